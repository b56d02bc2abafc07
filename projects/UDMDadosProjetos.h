#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace fb {
class Database;
class Field;
class Query;
class Transaction;
} // namespace fb

namespace projects {

struct DadosProjeto;
struct Entrada;
struct SubRegistros;

// One row of a lookup list: the key, the text shown and, by column name,
// the further columns the list carries (the edital's modality, the group's
// type and areas, ...).
struct OpcaoLista {
    int chave = 0;
    QString texto;
    QVariantMap extras;

    QVariant extra(const QString &coluna) const { return extras.value(coluna); }
};
using ListaOpcoes = QList<OpcaoLista>;

// A column of the current row as a value of its own type (null: invalid;
// text blobs as text, binary blobs as bytes).
QVariant valorDaColuna(const fb::Field &f);

// Rows of the working tables.
struct LinhaCEP {                 // CDSCEP: ethics questionnaire answers
    int CODIGO_QUESTAO = 0;
    QString DESCRICAO;            // 200
    QString RESPOSTA = QStringLiteral("N"); // 'S' / 'N'
    QString OBS;
};

struct LinhaPlanoTrabalho {       // CDSPlanoTrabalho: work plans
    int COD_PLANO = 0;
    QString TITULO;               // 200
    int COD_IMP = 0;
    int COD_CAMPUS = 0;
    QByteArray ARQUIVO;
    QString ORIENTADOR;           // 200
    int COD_ORIENTADOR = 0;
    int COD_EDITAL = 0;
    QString NUM_EDITAL;           // 50
    QString IMPLEMENTADO;         // 20
};

struct LinhaProjeto {             // CDSProjetos: candidates to link, from the central database
    int COD_PROJETO = 0;
    QString TITULO;               // 200
};

struct LinhaEvento {              // CDSEventos: event dates
    int COD_EVENTO = 0;
    QString LOCAL_EVENTO;         // 100
    int COD_TIPODATA = 0;
    QString DATA;                 // 100
    QDateTime DT_INICIO;
    QDateTime DT_FIM;
    int COD_TIPOTAXA = 0;
    QString TAXA;                 // 100
    double VALOR = 0;
};

struct LinhaRecurso {             // CDSRecursos: financial resources
    int COD_RECURSO = 0;
    QString RECURSO;              // 200
    double VALOR = 0;             // shown "#0.00"
};

// Data module of the project editor: the lookup lists it offers, read from
// the local database, and the working tables that hold the collections the
// entry lists do not. Every statement of the editor's lists sits here.
class TDMDadosProjetos : public QObject {
    Q_OBJECT

public:
    // On the main window's local connection and its transaction.
    explicit TDMDadosProjetos(QObject *parent = nullptr);
    TDMDadosProjetos(fb::Database &db, fb::Transaction &tr, QObject *parent = nullptr);
    ~TDMDadosProjetos() override;

    // QEdital: active editais with a period 2, 3, 25, 32 or 33 open at the
    // database's current time (or at the time given). Text NUM_EDITAL, key
    // COD_EDITAL, extras COD_MODALIDADE and MODALIDADE (its description).
    ListaOpcoes editais();
    ListaOpcoes editais(const QDateTime &agora);
    // QEdital for an opened project: only its own edital, no period condition.
    ListaOpcoes editalDoProjeto(int codEdital);
    // QFinanciamento: funding sources of the edital.
    ListaOpcoes financiamentos(int codEdital);

    // QCampus / QCampusPlano: ZUV campuses of the person (PROF_PROFESSOR).
    ListaOpcoes campi(int codPessoa);
    // QCampus for an opened project: only the project's campus.
    ListaOpcoes campusDoProjeto(int codInstituicao);

    // QGrupoPesquisa: groups reached from the person's IC_ORIENTADOR rows
    // through their lines; only active ones for a new project. Extras TIPO,
    // GAREACONHECIMENTO, AREACONHECIMENTO and CODIGO (the area's code).
    ListaOpcoes gruposPesquisa(int codPessoa, bool somenteAtivos);
    // QLinhaPesquisa: lines of the group in which the person advises.
    ListaOpcoes linhasPesquisa(int codGrupo, int codPessoa);
    // QSubArea: level-3 areas under the group's area code (extra CODIGO).
    ListaOpcoes subAreas(const QString &codigoArea);
    // The CODIGO bounds of the sub-areas of an area code.
    static QString inicioSubAreas(const QString &codigoArea);
    static QString fimSubAreas(const QString &codigoArea);

    // QCep: the questions (extra OBSERVACOES).
    ListaOpcoes questionario();
    // QOrientadores: active people with a professor row, except the person.
    ListaOpcoes orientadores(int codPessoa);
    // QAuxiliares: active auxiliaries of active people (text NOMECOMPLETO).
    ListaOpcoes auxiliares();
    ListaOpcoes tiposParticipantes();
    ListaOpcoes recursos();
    ListaOpcoes vincOrgaos();
    ListaOpcoes vincCursos();

    // QAtividades in its forms: of one type, of every type but one, and for
    // an opened project only the project's activity.
    ListaOpcoes atividadesDoTipo(const QString &tipo);
    ListaOpcoes atividadesExceto(const QString &tipo);
    ListaOpcoes atividadeDoProjeto(int codAtividade);
    // QProgramas: active programs; for an opened project only its program.
    ListaOpcoes programas();
    ListaOpcoes programaDoProjeto(int codPrograma);
    ListaOpcoes linhasExtensao();
    ListaOpcoes areasTematicas();
    // QAreaConhecimento: the knowledge areas of level 1.
    ListaOpcoes areasConhecimento();
    ListaOpcoes departamentos();
    ListaOpcoes publicos();
    ListaOpcoes docOutros();
    // The event dialog's lists: date types by ORDEM, fee types by DESCRICAO.
    ListaOpcoes tiposDatas();
    ListaOpcoes tiposTaxas();

    // ---- Projects ----

    // Writes the project through the local routines, in the order the
    // sending relies on, and commits once at the end. Any failure rolls the
    // whole save back, so the stored project stays exactly as it was, and is
    // rethrown. On success the new keys are written back into dados
    // (project, extension complement, each plan written with its edital).
    void gravaProjeto(DadosProjeto &dados);
    // Deletes a project never sent with its plans and sub-records.
    void excluiProjeto(int codProjeto);
    // Deletes one plan at once.
    void excluiPlano(int codPlano);
    // QLocaliza: the search rows of the user's projects whose title
    // matches; each row by column name, without RESUMO and ARQUIVO_RTF.
    QList<QVariantMap> localizaProjetos(const QString &titulo, int codPessoa);
    // The summary (RESUMO) and document (ARQUIVO_RTF) of a project, which
    // the search rows leave out.
    QVariantMap textoDoProjeto(int codProjeto);
    // PROJ_PROJETOS_ALT_REN: COD_ALTERACAO, COD_EDITAL, COD_EDITAL_RENOVACAO
    // (COD_ALTERACAO 0 when the routine gives no row).
    QVariantMap alteracaoPermitida(int codProjeto, int codProjetoImp, int codPlano, int codPessoa);
    // The stored sub-records of a project, as the editor shows them.
    SubRegistros carregaSubRegistros(int codProjeto, int codProjetoImp, int codEdital, int codProjetoExtensao);
    // A project of the search (a row of localizaProjetos) with its summary,
    // document and sub-records, as the editor shows it when opened.
    DadosProjeto carregaProjeto(const QVariantMap &linhaBusca);
    // Funding sources of the project's scholarship holders whose plan
    // belongs to the edital (the renewal's list).
    QList<Entrada> fontesDosBolsistas(int codProjeto, int codEdital);
    // QReitoria: candidate projects to link, read from the central database
    // through DBReitoria (connected by the caller) into CDSProjetos.
    void buscaCandidatos(int codPessoa, int codProjetoImp);

    // The module's own central connection (candidate projects to link);
    // configured and opened by whoever uses it.
    fb::Database &DBReitoria() { return *DBReitoria_; }

    // NOMECOMPLETO of a person (the coordinator label); empty when unknown.
    QString nomePessoa(int codPessoa);

    // Working tables.
    QList<LinhaCEP> CDSCEP;
    QList<LinhaPlanoTrabalho> CDSPlanoTrabalho;
    QList<LinhaProjeto> CDSProjetos;
    QList<LinhaEvento> CDSEventos;
    QList<LinhaRecurso> CDSRecursos;

    // Empties the five working tables.
    void esvaziaTabelas();
    // A fresh questionnaire: one row per question, answered 'N'.
    void novoQuestionario();

private:
    using Parametros = std::function<void(fb::Query &)>;
    ListaOpcoes le(const QString &sql, const QString &chave, const QString &texto,
                   const Parametros &parametros = {});

    fb::Database &db_;
    fb::Transaction &tr_;
    std::unique_ptr<fb::Database> DBReitoria_;
};

} // namespace projects
