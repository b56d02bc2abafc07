// The project's sub-record lists, each described once: how it is loaded and
// how it is stored.
#include "projects/ColecoesProjeto.h"

#include "projects/DadosProjeto.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <array>
#include <variant>
#include <vector>

namespace projects {

namespace {

// Chooses which typed setter poe calls for a parameter.
enum class Tipo { Inteiro, Texto, Real };

struct Parametro {
    const char *nome;
    Tipo tipo;
};

// A routine that stores one row of a list per call: its statement, the
// parameter that takes the owner's key and the others, each cleared before a
// row sets the ones it uses.
struct Rotina {
    // What rotina() matches against.
    RotinaColecao id;
    const char *sql;
    // The owner-key parameter, which gravaColecoes sets again for each row.
    const char *dono;
    // All parameters except the owner's key. Each is cleared before every row, whichever list the
    // row comes from.
    std::vector<Parametro> parametros;
};

const std::array<Rotina, 4> &rotinas()
{
    // Built once, on the first call, with one entry per RotinaColecao enumerator.
    static const std::array<Rotina, 4> r = {{
        {RotinaColecao::Documentos,
         "execute procedure PROJ_CEP_INS(:COD_PROJETO, :COD_OUTROSDOC, :NUM_PROTOCOLO, :COD_QUESTIONARIO, :RESPOSTA)",
         "COD_PROJETO",
         {{"COD_OUTROSDOC", Tipo::Inteiro},
          {"NUM_PROTOCOLO", Tipo::Texto},
          {"COD_QUESTIONARIO", Tipo::Inteiro},
          {"RESPOSTA", Tipo::Texto}}},
        {RotinaColecao::Participantes,
         "execute procedure PROJ_PARTICIPANTES_INS(:COD_PROJETO, :COD_PESSOA, :CARGAHORARIA_ORIENTADOR, "
         ":NOME_PARTICIPANTE, :COD_TIPOPARTICIPANTE, :CARGAHORARIA_PARTICIPANTE, :COD_AUXILIAR, "
         ":CARGAHORARIA_AUXILIAR)",
         "COD_PROJETO",
         {{"COD_PESSOA", Tipo::Inteiro},
          {"CARGAHORARIA_ORIENTADOR", Tipo::Inteiro},
          {"NOME_PARTICIPANTE", Tipo::Texto},
          {"COD_TIPOPARTICIPANTE", Tipo::Inteiro},
          {"CARGAHORARIA_PARTICIPANTE", Tipo::Inteiro},
          {"COD_AUXILIAR", Tipo::Inteiro},
          {"CARGAHORARIA_AUXILIAR", Tipo::Inteiro}}},
        {RotinaColecao::Vinculos,
         "execute procedure PROJ_VINCULOS_INS(:COD_PROJETO, :COD_PROJETOVINCULADO, :TITULO, :NOME_INSTITUICAO, "
         ":COD_CURSO, :DESCRICAO, :COD_AREAVINCULADA, :COD_RECURSO, :VALOR)",
         "COD_PROJETO",
         {{"COD_PROJETOVINCULADO", Tipo::Inteiro},
          {"TITULO", Tipo::Texto},
          {"NOME_INSTITUICAO", Tipo::Texto},
          {"COD_CURSO", Tipo::Inteiro},
          {"DESCRICAO", Tipo::Texto},
          {"COD_AREAVINCULADA", Tipo::Inteiro},
          {"COD_RECURSO", Tipo::Inteiro},
          {"VALOR", Tipo::Real}}},
        {RotinaColecao::Extensao,
         "execute procedure EXT_AUXILIARES_INS(:COD_PROJETOEXTENSAO, :COD_AREACONHECIMENTO, :COD_AREATEMATICA, "
         ":COD_DEPARTAMENTO, :COD_PUBLICO, :QUANTIDADE)",
         "COD_PROJETOEXTENSAO",
         {{"COD_AREACONHECIMENTO", Tipo::Inteiro},
          {"COD_AREATEMATICA", Tipo::Inteiro},
          {"COD_DEPARTAMENTO", Tipo::Inteiro},
          {"COD_PUBLICO", Tipo::Inteiro},
          {"QUANTIDADE", Tipo::Inteiro}}},
    }};
    return r;
}

const Rotina &rotina(RotinaColecao id)
{
    // A linear search over the four entries. An id missing from the table has no defined result
    // (Q_UNREACHABLE).
    for (const Rotina &r : rotinas())
        if (r.id == id)
            return r;
    Q_UNREACHABLE();
}

using Membro = std::variant<QList<Entrada> SubRegistros::*, QList<LinhaRecurso> SubRegistros::*,
                            QList<int> SubRegistros::*, QList<LinhaCEP> SubRegistros::*>;

// One list: where it lives, the select that loads it (its parameter is
// :COD_PROJETO, or :COD_PROJETOEXTENSAO for the complement's lists), how its
// entry text is made from the columns (%1, %2, ... from colunasTexto), the
// columns of its value and key, and the routine parameters that store the
// key, the value and the entry text (up to its first bar). A null name means
// the list has no such part.
struct Colecao {
    // The pointer to member picks the list inside SubRegistros, and the variant alternative it
    // holds fixes that list's row type for loading and storing.
    Membro membro;
    // True for the complement's lists. They bind :COD_PROJETOEXTENSAO and are skipped when the
    // complement has no key.
    bool daExtensao;
    const char *consulta;
    const char *formato;
    // Up to three columns in order; the first null slot ends the list, and textoDaLinha passes
    // only that many arguments to the format.
    std::array<const char *, 3> colunasTexto;
    const char *colunaValor;
    // A null column leaves the row's key at 0, as for entidades, which keep only a description.
    const char *colunaChave;
    RotinaColecao rotina;
    const char *paramChave;
    const char *paramValor;
    const char *paramTexto;
};

// In the order the rows are stored.
const std::vector<Colecao> &colecoes()
{
    using R = RotinaColecao;
    // The order matters twice: loading fills the lists in this order, and each routine stores its
    // lists' rows in this order. For Documentos, all questionario rows are sent before any
    // documentos rows; a questionario row sets only COD_QUESTIONARIO and RESPOSTA, while a
    // documentos row sets COD_OUTROSDOC and NUM_PROTOCOLO.
    static const std::vector<Colecao> c = {
        {&SubRegistros::questionario, false,
         "select Q.COD_QUESTIONARIO, Q.DESCRICAO, Q.OBSERVACOES, P.RESPOSTA from PROJ_PROJETOXQUESTIONARIO P "
         "join GER_QUESTIONARIO Q on Q.COD_QUESTIONARIO = P.COD_QUESTIONARIO where P.COD_PROJETO = :COD_PROJETO "
         "order by Q.COD_QUESTIONARIO",
         "%1", {"DESCRICAO"}, nullptr, "COD_QUESTIONARIO", R::Documentos, "COD_QUESTIONARIO", nullptr, "RESPOSTA"},
        {&SubRegistros::documentos, false,
         "select D.NUM_PROTOCOLO, O.DESCRICAO, D.COD_OUTROSDOC from PROJ_OUTROSDOCXPROJETO D "
         "join PROJ_OUTROSDOCUMENTOS O on O.COD_OUTROSDOC = D.COD_OUTROSDOC where D.COD_PROJETO = :COD_PROJETO",
         "%1 | Órgão Emissor: %2", {"NUM_PROTOCOLO", "DESCRICAO"}, nullptr, "COD_OUTROSDOC", R::Documentos,
         "COD_OUTROSDOC", nullptr, "NUM_PROTOCOLO"},
        {&SubRegistros::orientadores, false,
         "select distinct P.NOMECOMPLETO, O.COD_PESSOA, O.CARGAHORARIA from PROJ_ORIENTADORXPROJETO O "
         "join GER_PESSOA P on P.COD_PESSOA = O.COD_PESSOA where O.COD_PROJETO = :COD_PROJETO",
         "%1 - Carga Horária: %2", {"NOMECOMPLETO", "CARGAHORARIA"}, "CARGAHORARIA", "COD_PESSOA", R::Participantes,
         "COD_PESSOA", "CARGAHORARIA_ORIENTADOR", nullptr},
        {&SubRegistros::auxiliares, false,
         "select P.NOMECOMPLETO, X.COD_AUXILIAR, X.CARGAHORARIA from PROJ_AUXXPROJETO X "
         "join GER_AUXILIAR A on A.COD_AUXILIAR = X.COD_AUXILIAR join GER_PESSOA P on P.COD_PESSOA = A.COD_PESSOA "
         "where X.COD_PROJETO = :COD_PROJETO",
         "%1 | C.H. : %2", {"NOMECOMPLETO", "CARGAHORARIA"}, "CARGAHORARIA", "COD_AUXILIAR", R::Participantes,
         "COD_AUXILIAR", "CARGAHORARIA_AUXILIAR", nullptr},
        {&SubRegistros::participantes, false,
         "select distinct X.COD_TIPOPARTICIPANTE, X.NOME_PARTICIPANTE, T.DESCRICAO, X.CARGA_HORARIA "
         "from PROJ_PARTICIPANTES X join GER_TIPOPARTICIPANTE T on T.COD_TIPOPARTICIPANTE = X.COD_TIPOPARTICIPANTE "
         "where X.COD_PROJETO = :COD_PROJETO",
         "%1 | %2 | C.H.: %3", {"NOME_PARTICIPANTE", "DESCRICAO", "CARGA_HORARIA"}, "CARGA_HORARIA",
         "COD_TIPOPARTICIPANTE", R::Participantes, "COD_TIPOPARTICIPANTE", "CARGAHORARIA_PARTICIPANTE",
         "NOME_PARTICIPANTE"},
        {&SubRegistros::entidades, false, "select DESCRICAO from PROJ_PARCERIA where COD_PROJETO = :COD_PROJETO", "%1",
         {"DESCRICAO"}, nullptr, nullptr, R::Vinculos, nullptr, nullptr, "DESCRICAO"},
        {&SubRegistros::vincOrgaos, false,
         "select G.DESCRICAO, X.COD_AREAVINCULADA from PROJ_AREAVINCULADA X "
         "join GER_AREAVINCULADA G on G.COD_AREAVINCULADA = X.COD_AREAVINCULADA where X.COD_PROJETO = :COD_PROJETO",
         "%1", {"DESCRICAO"}, nullptr, "COD_AREAVINCULADA", R::Vinculos, "COD_AREAVINCULADA", nullptr, nullptr},
        {&SubRegistros::vincProjetos, false,
         "select TITULO, COD_PROJETOVINCULADO from PROJ_VINCULOS where COD_PROJETO = :COD_PROJETO", "%1",
         {"TITULO"}, nullptr, "COD_PROJETOVINCULADO", R::Vinculos, "COD_PROJETOVINCULADO", nullptr, "TITULO"},
        {&SubRegistros::vincCursos, false,
         "select C.NOME_CURSO, X.COD_CURSO from PROJ_CURSOS X join CUR_CURSOS C on C.COD_CURSO = X.COD_CURSO "
         "where X.COD_PROJETO = :COD_PROJETO",
         "%1", {"NOME_CURSO"}, nullptr, "COD_CURSO", R::Vinculos, "COD_CURSO", nullptr, nullptr},
        {&SubRegistros::recursos, false,
         "select distinct X.COD_RECURSO, G.DESCRICAO, X.VALOR from PROJ_RECURSOSFINANCEIROS X "
         "join GER_RECURSOS G on G.COD_RECURSO = X.COD_RECURSO where X.COD_PROJETO = :COD_PROJETO",
         "%1", {"DESCRICAO"}, "VALOR", "COD_RECURSO", R::Vinculos, "COD_RECURSO", "VALOR", nullptr},
        {&SubRegistros::demaisAreas, true,
         "select COD_AREATEMATICA from EXT_PROJETOXAREATEMATICA where COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO",
         nullptr, {}, nullptr, "COD_AREATEMATICA", R::Extensao, "COD_AREATEMATICA", nullptr, nullptr},
        {&SubRegistros::areasConhecimento, true,
         "select COD_AREACONHECIMENTO from EXT_PROJETOXAREACONHECIMENTO "
         "where COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO",
         nullptr, {}, nullptr, "COD_AREACONHECIMENTO", R::Extensao, "COD_AREACONHECIMENTO", nullptr, nullptr},
        {&SubRegistros::departamentos, true,
         "select G.DESCRICAO, X.COD_DEPARTAMENTO from EXT_PROJETOXDEPARTAMENTO X "
         "join GER_DEPARTAMENTO G on G.COD_DEPARTAMENTO = X.COD_DEPARTAMENTO "
         "where X.COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO",
         "%1", {"DESCRICAO"}, nullptr, "COD_DEPARTAMENTO", R::Extensao, "COD_DEPARTAMENTO", nullptr, nullptr},
        {&SubRegistros::publicos, true,
         "select G.DESCRICAO, X.COD_PUBLICO, X.QUANTIDADE from EXT_PROJETOXPUBLICO X "
         "join GER_PUBLICO G on G.COD_PUBLICO = X.COD_PUBLICO where X.COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO",
         "%1 - %2", {"DESCRICAO", "QUANTIDADE"}, "QUANTIDADE", "COD_PUBLICO", R::Extensao, "COD_PUBLICO",
         "QUANTIDADE", nullptr},
    };
    return c;
}

// What a stored row carries: its key, its value and its text.
struct Campos {
    // Stays 0 for lists whose description names no key column.
    int chave = 0;
    QVariant valor;
    QString texto;
};

// What each kind of row stores.
Campos campos(const Entrada &e) { return {e.chave, e.valor, textoInicial(e.texto)}; }
// The resource's name is carried, but the recursos list names no text parameter, so only the key
// and VALOR are stored.
Campos campos(const LinhaRecurso &r) { return {r.COD_RECURSO, r.VALOR, r.RECURSO}; }
// Lists of plain keys carry no value and no text.
Campos campos(int chave) { return {chave, {}, {}}; }
// For the questionnaire, the text stored is the answer, while on loading the text built from "%1"
// is the question's DESCRICAO.
Campos campos(const LinhaCEP &l) { return {l.CODIGO_QUESTAO, {}, l.RESPOSTA}; }

// Each kind of row made from a loaded one.
void daLinha(Entrada &e, const Campos &c, const QVariantMap &) { e = Entrada{c.texto, c.valor.toInt(), c.chave}; }
void daLinha(LinhaRecurso &r, const Campos &c, const QVariantMap &)
{
    // The value comes back as a double, matching the Real type of the VALOR parameter when stored.
    r = LinhaRecurso{c.chave, c.texto, c.valor.toDouble()};
}
void daLinha(int &chave, const Campos &c, const QVariantMap &) { chave = c.chave; }
// OBSERVACOES and RESPOSTA are read straight from the row map. Only the questionario select
// provides them; for other selects they would come back as empty strings.
void daLinha(LinhaCEP &l, const Campos &c, const QVariantMap &m)
{
    l.CODIGO_QUESTAO = c.chave;
    l.DESCRICAO = c.texto;
    l.OBS = m.value(QStringLiteral("OBSERVACOES")).toString();
    l.RESPOSTA = m.value(QStringLiteral("RESPOSTA")).toString();
}

// Builds an entry text from the select's columns. For participantes, "%1 | %2 | C.H.: %3" with
// columns N, T and 20 gives "N | T | C.H.: 20". The multi-argument arg fills all placeholders in
// one pass, so a '%' inside a column value is not substituted again.
QString textoDaLinha(const Colecao &c, const QVariantMap &m)
{
    // Lists of keys only have no format and get empty text.
    if (!c.formato)
        return {};
    // A null slot gives an empty string instead of looking up a column.
    auto coluna = [&](int i) {
        return c.colunasTexto[i] ? m.value(QLatin1String(c.colunasTexto[i])).toString() : QString();
    };
    const QString formato = QString::fromUtf8(c.formato);
    if (!c.colunasTexto[1])
        return formato.arg(coluna(0));
    if (!c.colunasTexto[2])
        return formato.arg(coluna(0), coluna(1));
    return formato.arg(coluna(0), coluna(1), coluna(2));
}

void poe(fb::Query &q, const Parametro &p, const QVariant &v)
{
    const QString nome = QLatin1String(p.nome);
    switch (p.tipo) {
    case Tipo::Inteiro:
        q.setInt(nome, v.toLongLong());
        break;
    case Tipo::Texto:
        q.setText(nome, v.toString());
        break;
    case Tipo::Real:
        q.setDouble(nome, v.toDouble());
        break;
    }
}

// Sets the named parameter of the routine, if the list stores that part.
void poe(fb::Query &q, const Rotina &r, const char *nome, const QVariant &v)
{
    // A null name means the list stores no such part, e.g. orientadores have no text parameter.
    if (!nome)
        return;
    for (const Parametro &p : r.parametros)
        if (qstrcmp(p.nome, nome) == 0)
            return poe(q, p, v);
    // A name that is not among the routine's parameters stops debug builds. In release builds,
    // nothing is set.
    Q_ASSERT_X(false, "poe", nome);
}

} // namespace

// Runs one query per list, binding the project key or the complement key. Each row is turned into
// a map by column name, the key, value and text are taken from it, and the row is appended. Rows
// are appended with <<, so rows already in s stay.
void carregaColecoes(fb::Database &db, fb::Transaction &tr, SubRegistros &s, int codProjeto, int codProjetoExtensao)
{
    for (const Colecao &c : colecoes()) {
        // When codProjetoExtensao is 0 or negative, the four complement lists are not queried and
        // stay as they were.
        if (c.daExtensao && codProjetoExtensao <= 0)
            continue;
        fb::Query q(db, tr);
        q.setSql(QString::fromUtf8(c.consulta));
        if (c.daExtensao)
            q.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), codProjetoExtensao);
        else
            q.setInt(QStringLiteral("COD_PROJETO"), codProjeto);
        q.open();
        const QStringList colunas = q.columnNames();
        // std::visit resolves the pointer to member's exact type, so each list is filled with its
        // own row type.
        std::visit(
            [&](auto membro) {
                auto &lista = s.*membro;
                for (; !q.eof(); q.next()) {
                    QVariantMap m;
                    for (int i = 0; i < colunas.size(); ++i)
                        m.insert(colunas.at(i), valorDaColuna(q.field(i)));
                    Campos k;
                    // When a column is absent, the key becomes 0 and the value a null QVariant.
                    k.chave = c.colunaChave ? m.value(QLatin1String(c.colunaChave)).toInt() : 0;
                    k.valor = c.colunaValor ? m.value(QLatin1String(c.colunaValor)) : QVariant();
                    k.texto = textoDaLinha(c, m);
                    // A value-initialised row of the list's element type (Entrada, LinhaRecurso,
                    // int or LinhaCEP), then filled by the matching daLinha overload.
                    typename std::decay_t<decltype(lista)>::value_type linha{};
                    daLinha(linha, k, m);
                    lista << linha;
                }
            },
            c.membro);
        q.close();
    }
}

// Prepares the routine's statement once and runs it for every row of every list that names this
// routine, in the table's order. For Participantes, the orientadores rows go first, then
// auxiliares, then participantes. An orientador row sets COD_PESSOA and CARGAHORARIA_ORIENTADOR
// and leaves the other five parameters cleared.
void gravaColecoes(fb::Database &db, fb::Transaction &tr, RotinaColecao id, int dono, const SubRegistros &s)
{
    const Rotina &r = rotina(id);
    fb::Query q(db, tr);
    q.setSql(QString::fromUtf8(r.sql));
    for (const Colecao &c : colecoes()) {
        if (c.rotina != id)
            continue;
        std::visit(
            [&](auto membro) {
                for (const auto &linha : s.*membro) {
                    // The owner's key is set again on every row, alongside the parameters cleared
                    // just below.
                    q.setInt(QLatin1String(r.dono), dono);
                    // Clearing every parameter first stops values from an earlier row, possibly of
                    // another list, from carrying into this one.
                    for (const Parametro &p : r.parametros)
                        poe(q, p, QVariant());
                    // The campos overload for the row's type decides what key, value and text the
                    // row contributes.
                    const Campos k = campos(linha);
                    poe(q, r, c.paramChave, k.chave);
                    poe(q, r, c.paramValor, k.valor);
                    poe(q, r, c.paramTexto, k.texto);
                    // One execution per row, inside the caller's transaction; nothing is committed
                    // here.
                    q.exec();
                }
            },
            c.membro);
    }
}

} // namespace projects
