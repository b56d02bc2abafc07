// The record transfer of one project to the central database: a whole
// sending copies every row; a sending repeated any number of times, or after
// a fault at any point, leaves exactly one central copy; a checksum that does
// not match leaves nothing of the sending; two machines sending the same
// project at once do not mix.
#include "ScriptedMessages.h"
#include "TestDatabases.h"

#include "app/Application.h"
#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "projects/DadosProjeto.h"
#include "projects/UDMDadosProjetos.h"
#include "transfer/EnvioProjeto.h"

#include <QTemporaryDir>
#include <QTest>

using testsupport::rows;

namespace {

// Rows of a table of the project, without the keys that differ between the
// two databases, sorted.
struct Tabela {
    const char *nome;
    const char *colunas;
    const char *porProjeto; // the condition that picks the project's rows (":P" its key)
};

const Tabela Tabelas[] = {
    {"PROJ_PROJETOS", "TITULO, SUBTITULO, COD_PESSOA, COD_INSTITUICAO, DT_INICIO, DT_TERMINO, CARGAHORARIA",
     "COD_PROJETO = :P"},
    {"PROJ_ARQUIVO", "PALAVRASCHAVE, RESUMO, CRC_MD5", "COD_PROJETO = :P"},
    {"PROJ_EDITAL", "COD_EDITAL", "COD_PROJETO = :P"},
    {"PROJ_FINANCIAMENTO", "COD_FINANCIAMENTO, COD_EDITAL, EDITAL", "COD_PROJETO = :P"},
    {"PROJ_PLANOTRABALHO", "TITULO, COD_EDITAL, COD_PESSOA, COD_INSTITUICAO, CRC_MD5", "COD_PROJETO = :P"},
    {"PROJ_CURSOS", "COD_CURSO", "COD_PROJETO = :P"},
    {"PROJ_OUTROSDOCXPROJETO", "COD_OUTROSDOC, NUM_PROTOCOLO", "COD_PROJETO = :P"},
    {"PROJ_MODALIDADE", "COD_MODALIDADE", "COD_PROJETO = :P"},
    {"PROJ_ORIENTADORXPROJETO", "COD_PESSOA, CARGAHORARIA", "COD_PROJETO = :P"},
    {"PROJ_AUXXPROJETO", "COD_AUXILIAR, CARGAHORARIA", "COD_PROJETO = :P"},
    {"PROJ_PROJETOXQUESTIONARIO", "COD_QUESTIONARIO, RESPOSTA", "COD_PROJETO = :P"},
    {"PROJ_PARCERIA", "COD_INSTITUICAO, DESCRICAO", "COD_PROJETO = :P"},
    {"PROJ_VINCULOS", "COD_PROJETOVINCULADO, TITULO, NOME_INSTITUICAO", "COD_PROJETO = :P"},
    {"PROJ_AREAVINCULADA", "COD_AREAVINCULADA", "COD_PROJETO = :P"},
    {"PROJ_RECURSOSFINANCEIROS", "COD_RECURSO, VALOR", "COD_PROJETO = :P"},
    {"PROJ_PARTICIPANTES", "COD_PESSOA, NOME_PARTICIPANTE, COD_TIPOPARTICIPANTE, CARGA_HORARIA", "COD_PROJETO = :P"},
    {"EXT_PROJETOS", "COD_ATIVIDADE, COD_PROGRAMA, COD_LINHAPROGRAMATICA, COD_AREATEMATICA", "COD_PROJETO = :P"},
    {"EXT_PROJETOXAREACONHECIMENTO", "COD_AREACONHECIMENTO",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_PROJETOXAREATEMATICA", "COD_AREATEMATICA",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_PROJETOXPUBLICO", "COD_PUBLICO, QUANTIDADE",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_PROJETOXDEPARTAMENTO", "COD_DEPARTAMENTO",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_EVENTOS", "NUM_VAGAS_MIN, NUM_VAGAS_MAX, CARGA_HORARIA, FREQ_MINIMA, COMPLEMENTO",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_DATAEVENTOS", "COD_TIPODATA, DT_INICIO, DT_FIM, LOCAL_EVENTO",
     "COD_EVENTO in (select V.COD_EVENTO from EXT_EVENTOS V join EXT_PROJETOS X on X.COD_PROJETOEXTENSAO = "
     "V.COD_PROJETOEXTENSAO where X.COD_PROJETO = :P)"},
    {"EXT_TAXAEVENTOS", "COD_TIPOTAXA, VALOR",
     "COD_EVENTO in (select V.COD_EVENTO from EXT_EVENTOS V join EXT_PROJETOS X on X.COD_PROJETOEXTENSAO = "
     "V.COD_PROJETOEXTENSAO where X.COD_PROJETO = :P)"},
};

} // namespace

class TstEnvioProjeto : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/envioprojeto-XXXXXX")};
    int n_ = 0;
    std::unique_ptr<fb::Database> local_, central_;
    std::unique_ptr<fb::Transaction> trLocal_;
    int projeto_ = 0;
    QStringList log_;

    // An extension project of person 2 under call 3 with every collection,
    // a 300 KB document and two plans.
    int salvaProjeto()
    {
        projects::TDMDadosProjetos dm(*local_, *trLocal_);
        projects::DadosProjeto d;
        d.codPessoa = 2;
        d.codPessoaLogada = 2;
        d.titulo = QStringLiteral("Águas \"claras\" d'Oeste");
        d.subtitulo = QStringLiteral("Subtítulo");
        d.codInstituicao = 1;
        d.inicio = QDate(2027, 3, 1);
        d.termino = QDate(2028, 2, 28);
        d.cargaHoraria = QStringLiteral("20");
        d.resumo = QString(QStringLiteral("palavra ")).repeated(10000);
        d.palavrasChave = QStringLiteral("água, solo, clima");
        for (int i = 0; i < 300000; ++i)
            d.arquivo.append(char(i * 7 % 256));
        d.modalidade = 3;
        d.codEdital = 3;
        d.numEdital = QStringLiteral("003");
        d.fontes = {projects::Entrada{QStringLiteral("Fonte"), 0, 1}};
        d.documentos = {projects::Entrada{QStringLiteral("Doc. Nº: 12 | Órgão Emissor: X"), 0, 1}};
        d.orientadores = {projects::Entrada{QStringLiteral("Outro"), 10, 3}};
        d.auxiliares = {projects::Entrada{QStringLiteral("Aux"), 8, 1}};
        d.participantes = {projects::Entrada{QStringLiteral("Ana | Aluno | C.H.: 4"), 4, 1}};
        d.entidades = {projects::Entrada{QStringLiteral("Cooperativa"), 0, 0}};
        d.vincOrgaos = {projects::Entrada{QStringLiteral("Setor"), 0, 2}};
        d.vincProjetos = {projects::Entrada{QStringLiteral("Irmão"), 0, 0}};
        d.vincCursos = {projects::Entrada{QStringLiteral("Curso"), 0, 3}};
        d.recursos = {projects::LinhaRecurso{1, QStringLiteral("Material"), 1500.5}};
        d.questionario = {projects::LinhaCEP{1, QStringLiteral("Q"), QStringLiteral("S"), QString()},
                          projects::LinhaCEP{2, QStringLiteral("Q2"), QStringLiteral("N"), QString()}};
        for (int i = 0; i < 2; ++i) {
            projects::LinhaPlanoTrabalho p;
            p.TITULO = QStringLiteral("Plano %1").arg(i);
            p.COD_CAMPUS = 1;
            p.ARQUIVO = QByteArray(100000 + i, char('a' + i));
            p.COD_ORIENTADOR = 2;
            p.COD_EDITAL = 3;
            p.IMPLEMENTADO = QStringLiteral("N");
            d.planos << p;
        }
        d.codAtividade = 1;
        d.codPrograma = 1;
        d.codLinhaProgramatica = 1;
        d.codAreaTematica = 1;
        d.demaisAreas = {2};
        d.areasConhecimento = {1};
        d.departamentos = {projects::Entrada{QStringLiteral("Dep"), 0, 1}};
        d.publicos = {projects::Entrada{QStringLiteral("Público"), 30, 1}};
        d.temEvento = true;
        d.vagasMin = 10;
        d.vagasMax = 40;
        d.cargaHorariaEvento = 8;
        d.frequencia = 75;
        d.complemento = QStringLiteral("Na praça.");
        d.eventos = {projects::LinhaEvento{0, QStringLiteral("Auditório"), 1, QString(),
                                           QDateTime(QDate(2027, 1, 10), QTime(8, 0)),
                                           QDateTime(QDate(2027, 1, 12), QTime(18, 0)), 1, QString(), 25.0}};
        dm.gravaProjeto(d);
        return d.codProjeto;
    }

    // A whole sending of the project as the window runs it.
    void envia(fb::Database &central, const std::function<void(transfer::EnvioProjeto &)> &antesDeConcluir = {})
    {
        transfer::EnvioProjeto e(*local_, *trLocal_, central, 2);
        e.linhaLog = [this](const QString &l) { log_ << l; };
        e.inicia(projeto_, remoto(), 3);
        e.ENVIAPRINCIPAL();
        e.ENVIA_PLANO();
        e.ENVIAAUXILIARES();
        e.ENVIAOUTROS();
        e.ENVIAEXT();
        e.ENVIABOLSISTAS();
        if (antesDeConcluir)
            antesDeConcluir(e);
        else
            e.conclui();
    }

    int remoto()
    {
        return rows(*local_, QStringLiteral("select coalesce(COD_PROJETO_IMP, 0) from PROJ_PROJETOS where "
                                            "COD_PROJETO = %1")
                                 .arg(projeto_))
            .value(0)
            .toInt();
    }

    QStringList linhas(fb::Database &db, const Tabela &t, int chave)
    {
        QStringList r = rows(db, QStringLiteral("select %1 from %2 where %3")
                                     .arg(QLatin1String(t.colunas), QLatin1String(t.nome),
                                          QString::fromLatin1(t.porProjeto).replace(QStringLiteral(":P"),
                                                                                    QString::number(chave))));
        std::sort(r.begin(), r.end());
        return r;
    }

    // Every table of the project holds, centrally, exactly the local rows.
    void centralIgualALocal()
    {
        const int k = remoto();
        QVERIFY(k > 0);
        for (const Tabela &t : Tabelas)
            QVERIFY2(linhas(*central_, t, k) == linhas(*local_, t, projeto_), t.nome);
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PROJETOS where TITULO = 'Águas \"claras\" d''Oeste'"),
                 QStringList{"1"});
        QCOMPARE(rows(*central_, QStringLiteral("select ARQUIVO_RTF from PROJ_ARQUIVO where COD_PROJETO = %1").arg(k)),
                 rows(*local_, QStringLiteral("select ARQUIVO_RTF from PROJ_ARQUIVO where COD_PROJETO = %1").arg(projeto_)));
    }

    void executaCentral(const QString &sql)
    {
        fb::Query q(*central_, central_->defaultTransaction());
        q.setSql(sql);
        q.exec();
        central_->defaultTransaction().commit();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        ++n_;
        const QString local =
            testsupport::localWithReferenceData(dir_.path(), QStringLiteral("local-%1.fdb").arg(n_));
        const QString central = testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                                          QStringLiteral("central-%1.fdb").arg(n_), true);
        local_ = std::make_unique<fb::Database>(local, testsupport::sysdba());
        local_->connect();
        trLocal_ = std::make_unique<fb::Transaction>(*local_);
        central_ = std::make_unique<fb::Database>(central, testsupport::sysdba());
        central_->connect();
        projeto_ = salvaProjeto();
        trLocal_->commitRetaining();
        log_.clear();
    }

    void cleanup()
    {
        trLocal_.reset();
        local_.reset();
        central_.reset();
    }

    // The first sending inserts under new keys; every later one, with or
    // without changes, updates the same central rows.
    void enviosRepetidos()
    {
        envia(*central_);
        centralIgualALocal();
        QVERIFY(log_.contains(QStringLiteral("PROJ_ARQUIVO - Finalizado Envio Arquivo de Projeto")));
        const int k = remoto();
        QCOMPARE(rows(*local_, "select ALTENV_IMP from PROJ_PROJETOS"), QStringList{"N"});
        QCOMPARE(rows(*local_, "select count(*) from PROJ_PLANOTRABALHO where COD_PLANOTRABALHO_IMP > 0"),
                 QStringList{"2"});

        for (int i = 0; i < 20; ++i) {
            if (i % 2 == 1) {
                fb::Query q(*local_, *trLocal_);
                q.setSql(QStringLiteral("update PROJ_PROJETOS set SUBTITULO = :S, ALTENV_IMP = 'S'"));
                q.setText(QStringLiteral("S"), QStringLiteral("Versão %1").arg(i));
                q.exec();
                trLocal_->commitRetaining();
            }
            log_.clear();
            envia(*central_);
            QCOMPARE(remoto(), k);
            if (i % 2 == 0)
                QVERIFY(log_.contains(QStringLiteral("PROJ_PROJETOS - Sem alterações para envio")));
        }
        centralIgualALocal();
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PROJETOS"), QStringList{"1"});
        QCOMPARE(rows(*central_, "select count(*) from PROJ_ARQUIVO"), QStringList{"1"});
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PLANOTRABALHO"), QStringList{"2"});
        QCOMPARE(rows(*central_, "select count(*) from EXT_PROJETOS"), QStringList{"1"});
        QCOMPARE(rows(*central_, "select SUBTITULO from PROJ_PROJETOS"), QStringList{"Versão 19"});
    }

    // A sending that stops anywhere leaves the central database as it was;
    // the next one completes with one copy of everything. The same when
    // the program dies between the central commit and the local write-back.
    void interrupcoes()
    {
        using Passo = void (transfer::EnvioProjeto::*)();
        const QList<Passo> passos = {&transfer::EnvioProjeto::ENVIAPRINCIPAL, &transfer::EnvioProjeto::ENVIA_PLANO,
                                     &transfer::EnvioProjeto::ENVIAAUXILIARES, &transfer::EnvioProjeto::ENVIAOUTROS,
                                     &transfer::EnvioProjeto::ENVIAEXT};
        for (int ate = 1; ate <= passos.size(); ++ate) {
            {
                transfer::EnvioProjeto e(*local_, *trLocal_, *central_, 2);
                e.inicia(projeto_, remoto(), 3);
                for (int i = 0; i < ate; ++i)
                    (e.*passos.at(i))();
                // ends here, without concluding: as a lost connection would
            }
            QCOMPARE(rows(*central_, "select count(*) from PROJ_PROJETOS"), QStringList{"0"});
            QCOMPARE(rows(*central_, "select count(*) from PROJ_PLANOTRABALHO"), QStringList{"0"});
        }
        envia(*central_);
        centralIgualALocal();

        // dead after the central commit, before the local write-back
        {
            fb::Query q(*local_, *trLocal_);
            q.setSql(QStringLiteral("update PROJ_PROJETOS set TITULO = 'Novo título', ALTENV_IMP = 'S'"));
            q.exec();
            trLocal_->commitRetaining();
        }
        envia(*central_, [](transfer::EnvioProjeto &e) { e.transacaoCentral().commit(); });
        QCOMPARE(rows(*local_, "select ALTENV_IMP from PROJ_PROJETOS"), QStringList{"S"});
        envia(*central_);
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PROJETOS"), QStringList{"1"});
        QCOMPARE(rows(*central_, "select count(*) from PROJ_ARQUIVO"), QStringList{"1"});
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PLANOTRABALHO"), QStringList{"2"});
        QCOMPARE(rows(*central_, "select count(*) from EXT_PROJETOS"), QStringList{"1"});
        QCOMPARE(rows(*central_, "select TITULO from PROJ_PROJETOS"), QStringList{"Novo título"});
    }

    // The central database stores a document other than the one sent: the
    // message, and nothing of the sending stays; the next sending sends the
    // file again.
    void arquivoCorrompido()
    {
        // a checksum that is not the stored document's
        executaCentral(QStringLiteral("alter trigger PROJ_ARQUIVO_CRC inactive"));
        executaCentral(QStringLiteral("create trigger ESTRAGA for PROJ_ARQUIVO active before insert or update "
                                      "position 99 as begin new.CRC_MD5 = 'd41d8cd98f00b204e9800998ecf8427e'; end"));
        testsupport::ScriptedMessages msg;
        QVERIFY_THROWS_EXCEPTION(app::SilentAbort, envia(*central_));
        QCOMPARE(msg.texts(), QStringList{QStringLiteral(
                                  "Ocorreu um erro durante o recebeimento do Arquivo. Inicie Novamente!")});
        QVERIFY(log_.contains(QStringLiteral("Ocorreu um erro durante o Envio do Arquivo")));
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PROJETOS"), QStringList{"0"});
        QCOMPARE(rows(*central_, "select count(*) from PROJ_ARQUIVO"), QStringList{"0"});
        QCOMPARE(rows(*local_, "select ALTENV_IMP from PROJ_ARQUIVO"), QStringList{"S"});

        executaCentral(QStringLiteral("drop trigger ESTRAGA"));
        executaCentral(QStringLiteral("alter trigger PROJ_ARQUIVO_CRC active"));
        envia(*central_);
        centralIgualALocal();
        QCOMPARE(rows(*local_, "select ALTENV_IMP from PROJ_ARQUIVO"), QStringList{"N"});
    }

    // Two machines send the same project at once: the second is refused
    // with a message naming it; the first completes.
    void doisAoMesmoTempo()
    {
        envia(*central_);
        fb::Database outra(central_->databaseName(), testsupport::sysdba());
        outra.connect();
        transfer::EnvioProjeto primeiro(*local_, *trLocal_, *central_, 2);
        primeiro.inicia(projeto_, remoto(), 3);
        primeiro.ENVIAPRINCIPAL();
        transfer::EnvioProjeto segundo(*local_, *trLocal_, outra, 2);
        try {
            segundo.inicia(projeto_, remoto(), 3);
            QFAIL("the second sending went ahead");
        } catch (const transfer::EnvioRecusado &r) {
            QVERIFY2(r.motivo.contains(QStringLiteral("Águas \"claras\" d'Oeste")), qPrintable(r.motivo));
        }
        primeiro.ENVIA_PLANO();
        primeiro.conclui();
        centralIgualALocal();
    }
};

QTEST_MAIN(TstEnvioProjeto)
#include "tst_envioprojeto.moc"
