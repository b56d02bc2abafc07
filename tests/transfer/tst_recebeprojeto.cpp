// Receiving a project from the central database: a project sent from one
// machine arrives whole on another; replacing a present copy keeps the
// reports written on this machine; a document whose checksum does not match
// leaves the previous copy as it was; a scholarship holder receives only his
// plans and no team rows.
#include "ProjetoCompleto.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"

#include "app/Application.h"
#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "transfer/EnvioProjeto.h"
#include "transfer/RecebeProjeto.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::rows;

class TstRecebeProjeto : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/recebeprojeto-XXXXXX")};
    // Incremented by each init so every test function gets its own numbered database files
    // (a-1.fdb, a-2.fdb, and so on) in the shared temporary directory, and no test ever opens a
    // file left by an earlier one.
    int n_ = 0;
    // Machine A sends, machine B receives, and central_ is the database both talk to; init makes
    // all three fresh for each test and cleanup releases them.
    std::unique_ptr<fb::Database> a_, b_, central_;
    // Kept open for the whole test and used with commitRetaining; cleanup resets them before the
    // databases they were opened on.
    std::unique_ptr<fb::Transaction> trA_, trB_;
    // Local key of the full project saved on A, the reference copy that B's rows are compared
    // against.
    int projetoA_ = 0;
    // Key the central database gave the sent project; B is asked to receive by this key and stores
    // it as COD_PROJETO_IMP.
    int remoto_ = 0;
    // Lines that RecebeProjeto reports through linhaLog; emptied at the end of init so a test sees
    // only the lines of its own receives.
    QStringList log_;

    // Opens and connects as the test administrator; the caller owns the returned connection.
    std::unique_ptr<fb::Database> abre(const QString &caminho)
    {
        auto db = std::make_unique<fb::Database>(caminho, testsupport::sysdba());
        db->connect();
        return db;
    }

    // Runs one statement and commits it with commitRetaining, so the change is visible to later
    // reads while the same transaction stays usable.
    void executa(fb::Database &db, fb::Transaction &tr, const QString &sql)
    {
        fb::Query q(db, tr);
        q.setSql(sql);
        q.exec();
        tr.commitRetaining();
    }

    // Machine B receives the project as the user (professor or holder).
    bool recebe(int pessoa = 2, bool professor = true)
    {
        // Defaults to person 2, the one whose project A sent in init; returns whatever
        // RecebeProjeto::recebe returns, which is false for an inactive central header.
        transfer::RecebeProjeto r(*b_, *trB_, *central_, pessoa, professor);
        r.linhaLog = [this](const QString &l) { log_ << l; };
        return r.recebe(remoto_);
    }

    int localEmB()
    {
        // A project absent from B gives an empty list, so value(0) is an empty string and toInt
        // yields 0; callers treat 0 as not received.
        return rows(*b_, QStringLiteral("select COD_PROJETO from PROJ_PROJETOS where COD_PROJETO_IMP = %1").arg(remoto_))
            .value(0)
            .toInt();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        ++n_;
        a_ = abre(testsupport::localWithReferenceData(dir_.path(), QStringLiteral("a-%1.fdb").arg(n_)));
        b_ = abre(testsupport::localWithReferenceData(dir_.path(), QStringLiteral("b-%1.fdb").arg(n_)));
        central_ = abre(testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                                   QStringLiteral("central-%1.fdb").arg(n_), true));
        trA_ = std::make_unique<fb::Transaction>(*a_);
        trB_ = std::make_unique<fb::Transaction>(*b_);
        // The project is committed before sending, and trA_ is kept open because EnvioProjeto
        // works through that same transaction.
        projetoA_ = testsupport::salvaProjetoCompleto(*a_, *trA_);
        trA_->commitRetaining();
        // sent from machine A
        transfer::EnvioProjeto e(*a_, *trA_, *central_, 2);
        // The send runs in order: inicia, then every stage through enviaEtapas, then conclui; only
        // after conclui is codProjetoImp read.
        e.inicia(projetoA_, 3);
        testsupport::enviaEtapas(e);
        e.conclui();
        remoto_ = e.codProjetoImp();
        // the university grants the first plan a holder
        fb::Transaction trC(*central_);
        // Run and committed in a transaction of its own, so every receive in the test sees the
        // granted holder.
        executa(*central_, trC, testsupport::ConcedePrimeiroPlano);
        trC.commit();
        log_.clear();
    }

    void cleanup()
    {
        // Transactions go before their databases, the reverse of the order init creates them in.
        trA_.reset();
        trB_.reset();
        a_.reset();
        b_.reset();
        central_.reset();
    }

    // Sent from A, received on B: every table of the project equal, the
    // documents byte for byte, nothing marked as changed.
    void idaEVolta()
    {
        QVERIFY(recebe());
        const int b = localEmB();
        QVERIFY(b > 0);
        for (const testsupport::Tabela &t : testsupport::Tabelas)
            QCOMPARE(testsupport::linhasDoProjeto(*b_, t, b), testsupport::linhasDoProjeto(*a_, t, projetoA_));
        QCOMPARE(rows(*b_, QStringLiteral("select ARQUIVO_RTF from PROJ_ARQUIVO where COD_PROJETO = %1").arg(b)),
                 rows(*a_, QStringLiteral("select ARQUIVO_RTF from PROJ_ARQUIVO where COD_PROJETO = %1").arg(projetoA_)));
        QCOMPARE(rows(*b_, "select distinct ALTENV_IMP from PROJ_PROJETOS"), QStringList{"N"});
        QCOMPARE(rows(*b_, "select distinct ALTENV_IMP from PROJ_ARQUIVO"), QStringList{"N"});
        // Exactly one holder row linked to a plan: the grant made in init arrives together with
        // the project.
        QCOMPARE(rows(*b_, "select count(*) from PROJ_BOLSISTAXPROJETO B join PROJ_PLANOTRABALHO P on "
                           "P.COD_PLANOTRABALHO = B.COD_PLANOTRABALHO"),
                 QStringList{"1"});
        // The title holds double quotes and an apostrophe, so this shows it reaches the log as
        // stored, with no escaping.
        QVERIFY(log_.contains(QStringLiteral("PROJ_PROJETOS - Recebendo Projeto Águas \"claras\" d'Oeste")));

        // received again: replaced whole, nothing doubled
        QVERIFY(recebe());
        // Replacement may change the local key, so the second comparison looks the project up
        // again instead of reusing b.
        const int b2 = localEmB();
        for (const testsupport::Tabela &t : testsupport::Tabelas)
            QVERIFY2(testsupport::linhasDoProjeto(*b_, t, b2) == testsupport::linhasDoProjeto(*a_, t, projetoA_), t.nome);
        // One project row in all of B proves the earlier copy was removed rather than kept next to
        // the new one.
        QCOMPARE(rows(*b_, "select count(*) from PROJ_PROJETOS"), QStringList{"1"});
    }

    // A report and an opinion written on B survive the replacement and
    // follow the received plan; a report on a plan no longer sent is kept
    // and named.
    void relatoriosLocaisSobrevivem()
    {
        QVERIFY(recebe());
        const int b = localEmB();
        // A report by person 10 on Plan 0, written only on B and so absent from the central copy.
        executa(*b_, *trB_,
                QStringLiteral("insert into PROJ_RELATORIO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, RESUMO) "
                               "select COD_PROJETO, COD_PLANOTRABALHO, 10, 'Meu relatório' from PROJ_PLANOTRABALHO "
                               "where TITULO = 'Plano 0'"));
        // The opinion copies its keys from the report, so it points to the same project and plan
        // as that report.
        executa(*b_, *trB_,
                QStringLiteral("insert into PROJ_PARECERRELATORIO (COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO, "
                               "PARECER) select COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO, 'Meu parecer' from "
                               "PROJ_RELATORIO"));
        // The local plan key changes when the project is replaced, so the plan is tracked by its
        // central key instead.
        const QString centralDoPlano = rows(*b_, "select COD_PLANOTRABALHO_IMP from PROJ_PLANOTRABALHO where "
                                                 "TITULO = 'Plano 0'").value(0);
        QVERIFY(recebe());
        const int b2 = localEmB();
        // A new local key shows the report was moved to the new project, not left on the old one.
        QVERIFY(b2 != b);
        QCOMPARE(rows(*b_, "select R.COD_PROJETO, P.COD_PLANOTRABALHO_IMP, cast(R.RESUMO as varchar(100)) from "
                           "PROJ_RELATORIO R join PROJ_PLANOTRABALHO P on P.COD_PLANOTRABALHO = R.COD_PLANOTRABALHO"),
                 QStringList{QStringLiteral("%1|%2|Meu relatório").arg(b2).arg(centralDoPlano)});
        QCOMPARE(rows(*b_, "select cast(PARECER as varchar(100)), COD_PROJETO from PROJ_PARECERRELATORIO"),
                 QStringList{QStringLiteral("Meu parecer|%1").arg(b2)});

        // the plan is withdrawn centrally: the report stays, without a plan
        fb::Query q(*central_, central_->defaultTransaction());
        // Deleted straight on the central database and committed, so the next receive no longer
        // brings this plan.
        q.setSql(QStringLiteral("delete from PROJ_PLANOTRABALHO where COD_PLANOTRABALHO = ") + centralDoPlano);
        q.exec();
        central_->defaultTransaction().commit();
        log_.clear();
        QVERIFY(recebe());
        // The report remains with plan key 0 and its text unchanged.
        QCOMPARE(rows(*b_, "select COD_PLANOTRABALHO, cast(RESUMO as varchar(100)) from PROJ_RELATORIO"),
                 QStringList{"0|Meu relatório"});
        QVERIFY(log_.contains(QStringLiteral("PROJ_RELATORIO - Relatório mantido sem Plano de Trabalho: Plano 0")));
    }

    // The central document does not match its checksum: the message, and
    // the previous local copy exactly as it was.
    void documentoCorrompido()
    {
        QVERIFY(recebe());
        // Snapshot of every project table on B before the failing receive.
        QStringList antes;
        for (const testsupport::Tabela &t : testsupport::Tabelas)
            antes << testsupport::linhasDoProjeto(*b_, t, localEmB());
        fb::Query q(*central_, central_->defaultTransaction());
        // The document content and its stored checksum are changed in separate committed steps,
        // the second only once PROJ_ARQUIVO_CRC is inactive, so the checksum left stored is the
        // one this test writes.
        q.setSql(QStringLiteral("update PROJ_ARQUIVO set ARQUIVO_RTF = 'outro'"));
        q.exec();
        q.setSql(QStringLiteral("alter trigger PROJ_ARQUIVO_CRC inactive"));
        q.exec();
        central_->defaultTransaction().commit();
        {
            fb::Query u(*central_, central_->defaultTransaction());
            u.setSql(QStringLiteral("update PROJ_ARQUIVO set CRC_MD5 = 'd41d8cd98f00b204e9800998ecf8427e'"));
            u.exec();
            central_->defaultTransaction().commit();
        }
        // Captures the message boxes shown while it lives, so the test can read their texts.
        testsupport::ScriptedMessages msg;
        // The failed checksum ends the receive with app::SilentAbort instead of a false return.
        QVERIFY_THROWS_EXCEPTION(app::SilentAbort, recebe());
        QCOMPARE(msg.texts(),
                 QStringList{QStringLiteral("Ocorreu um erro durante o recebeimento do Arquivo. Inicie Novamente!")});
        QCOMPARE(log_.last(), QStringLiteral("Ocorreu um erro durante o Recebimento do Arquivo"));
        QStringList depois;
        for (const testsupport::Tabela &t : testsupport::Tabelas)
            depois << testsupport::linhasDoProjeto(*b_, t, localEmB());
        // The snapshot after the failure must equal the one before, table by table.
        QCOMPARE(depois, antes);
    }

    // A holder receives the plan he holds and no team rows.
    void bolsista()
    {
        // Person 10 as holder, not professor.
        QVERIFY(recebe(10, false));
        QCOMPARE(rows(*b_, "select TITULO from PROJ_PLANOTRABALHO"), QStringList{"Plano 0"});
        for (const char *t : {"PROJ_CURSOS", "PROJ_OUTROSDOCXPROJETO", "PROJ_ORIENTADORXPROJETO", "PROJ_AUXXPROJETO",
                              "PROJ_PROJETOXQUESTIONARIO"})
            QVERIFY2(rows(*b_, QStringLiteral("select count(*) from %1").arg(QLatin1String(t))) == QStringList{"0"}, t);
        // The holder's own row arrives, linked to a plan.
        QCOMPARE(rows(*b_, "select count(*) from PROJ_BOLSISTAXPROJETO where COD_PLANOTRABALHO > 0"), QStringList{"1"});
        // EXT_EVENTOS still gets its one row when a holder receives.
        QCOMPARE(rows(*b_, "select count(*) from EXT_EVENTOS"), QStringList{"1"});
    }

    // The demo's project at the university: rafael receives it with the
    // plan he holds, joao receives it whole.
    void projetoDaDemonstracao()
    {
        // A separate central database, filled from the demo script instead of by a send from A.
        const QString central = testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                                           QStringLiteral("demo-%1.fdb").arg(n_), true);
        QProcess isql;
        // Loads the demo SQL into the new database with the Firebird command-line tool, using
        // UTF8.
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"),
                    QStringLiteral("SYSDBA"), QStringLiteral("-password"), QStringLiteral("masterkey"), central,
                    QStringLiteral("-i"), QStringLiteral(TALVO_FONTES "/data/demo/demo-projetos.sql")});
        // Fails if the load takes longer than 60 seconds; the next check shows the tool's error
        // output.
        QVERIFY(isql.waitForFinished(60000));
        QVERIFY2(isql.exitCode() == 0, isql.readAllStandardError().constData());
        auto demo = abre(central);
        {
            // Each receiver lives in its own block, so the first is gone before the second starts
            // on A.
            transfer::RecebeProjeto r(*b_, *trB_, *demo, 10, false);
            QVERIFY(r.recebe(1));
        }
        QCOMPARE(rows(*b_, "select TITULO from PROJ_PROJETOS"),
                 QStringList{QStringLiteral("Qualidade da água das nascentes do Vale Verde")});
        QCOMPARE(rows(*b_, "select P.TITULO, B.COD_PESSOA from PROJ_PLANOTRABALHO P join PROJ_BOLSISTAXPROJETO B on "
                           "B.COD_PLANOTRABALHO = P.COD_PLANOTRABALHO"),
                 QStringList{QStringLiteral("Coleta e análise das amostras|10")});
        {
            transfer::RecebeProjeto r(*a_, *trA_, *demo, 1, true);
            QVERIFY(r.recebe(1));
        }
        // The professor receives the demo project once, keyed by its central code 1.
        QCOMPARE(rows(*a_, "select count(*) from PROJ_PROJETOS where COD_PROJETO_IMP = 1"), QStringList{"1"});
    }

    // A project whose central header is not active is not received.
    void cabecalhoInativo()
    {
        fb::Query q(*central_, central_->defaultTransaction());
        // Every central project is made inactive, which includes the one sent in init.
        q.setSql(QStringLiteral("update PROJ_PROJETOS set ATIVO = 'N'"));
        q.exec();
        central_->defaultTransaction().commit();
        QVERIFY(!recebe());
        // A refused receive writes no project row and no plan row on B.
        QCOMPARE(rows(*b_, "select count(*) from PROJ_PROJETOS"), QStringList{"0"});
        QCOMPARE(rows(*b_, "select count(*) from PROJ_PLANOTRABALHO"), QStringList{"0"});
    }
};

QTEST_MAIN(TstRecebeProjeto)
#include "tst_recebeprojeto.moc"
