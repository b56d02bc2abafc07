// The central server goes away in the middle of a transfer (the private
// server stopped for real, from the transfer log at a chosen line): a
// sending leaves the university's previous copy whole and, sent again to a
// new server on the same files, ends with exactly one copy equal to the
// local rows; a receiving leaves the local project exactly as it was and,
// repeated, completes.
#include "PrivateServer.h"
#include "ProjetoCompleto.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "transfer/EnvioProjeto.h"
#include "transfer/RecebeProjeto.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using testsupport::rows;

class TstTransferenciaInterrompida : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/interrompida-XXXXXX")};
    int n_ = 0;
    QString centralArq_;
    std::unique_ptr<testsupport::PrivateServer> servidor_;
    std::unique_ptr<fb::Database> a_, central_;
    std::unique_ptr<fb::Transaction> trA_;
    int projetoA_ = 0;
    int remoto_ = 0;

    std::unique_ptr<fb::Database> abre(const QString &nome)
    {
        auto db = std::make_unique<fb::Database>(nome, testsupport::sysdba());
        db->connect();
        return db;
    }

    // A server (again) on the central file, and a connection through it.
    void sobeServidor()
    {
        central_.reset();
        servidor_ = std::make_unique<testsupport::PrivateServer>();
        QVERIFY2(servidor_->running(), qPrintable(servidor_->error()));
        central_ = abre(servidor_->databaseName(centralArq_));
    }

    // The full sending of machine A's project; onLinha sees every
    // transfer-log line.
    void envia(const std::function<void(const QString &)> &onLinha = {})
    {
        transfer::EnvioProjeto e(*a_, *trA_, *central_, 2);
        e.linhaLog = onLinha;
        e.inicia(projetoA_, 3);
        testsupport::enviaEtapas(e);
        e.conclui();
        remoto_ = e.codProjetoImp();
    }

    // Every row of the project in a database, by its key there.
    static QStringList projeto(fb::Database &db, int chave)
    {
        QStringList r;
        for (const testsupport::Tabela &t : testsupport::Tabelas)
            r << QString::fromLatin1(t.nome) << testsupport::linhasDoProjeto(db, t, chave);
        return r;
    }

    // The active central holder rows of the project, by person; their keys
    // are the ones machine A holds.
    QStringList bolsistas()
    {
        const QStringList centrais = rows(*central_, QStringLiteral("select COD_BOLSISTAXPROJETO from "
                                                                    "PROJ_BOLSISTAXPROJETO where ATIVO = 'S' order by 1"));
        const QStringList locais = rows(*a_, "select COD_BOLSISTAXPROJETO_IMP from PROJ_BOLSISTAXPROJETO order by 1");
        if (centrais != locais)
            return centrais + QStringList{QStringLiteral("<>")} + locais;
        return rows(*central_, "select COD_PESSOA from PROJ_BOLSISTAXPROJETO where ATIVO = 'S' order by 1");
    }

    QStringList copiasCentrais()
    {
        return rows(*central_, "select (select count(*) from PROJ_PROJETOS), (select count(*) from PROJ_PLANOTRABALHO), "
                               "(select count(*) from PROJ_ARQUIVO), (select count(*) from EXT_PROJETOS), "
                               "(select count(*) from EXT_EVENTOS) from RDB$DATABASE");
    }

    void executa(fb::Database &db, fb::Transaction &tr, const QString &sql)
    {
        fb::Query q(db, tr);
        q.setSql(sql);
        q.exec();
        tr.commitRetaining();
    }

    // Stops the server when the transfer log reaches the line.
    std::function<void(const QString &)> paraEm(const QString &linha, bool &parou)
    {
        return [this, linha, &parou](const QString &l) {
            if (!parou && l.startsWith(linha)) {
                parou = true;
                servidor_->stop();
            }
        };
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        ++n_;
        a_ = abre(testsupport::localWithReferenceData(dir_.path(), QStringLiteral("a-%1.fdb").arg(n_)));
        centralArq_ = testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                                 QStringLiteral("central-%1.fdb").arg(n_), true);
        trA_ = std::make_unique<fb::Transaction>(*a_);
        projetoA_ = testsupport::salvaProjetoCompleto(*a_, *trA_);
        trA_->commitRetaining();
        remoto_ = 0;
        sobeServidor();
        envia();
        QVERIFY(remoto_ > 0);
        // two scholarship holders, sent with the project: each sending gives
        // them new central rows
        for (int pessoa : {10, 11})
            executa(*a_, *trA_, QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, "
                                               "COD_PESSOA, ATIVO, CARGAHORARIA) values (%1, 0, %2, 'S', 20)")
                                    .arg(projetoA_)
                                    .arg(pessoa));
        envia();
        QCOMPARE(bolsistas(), (QStringList{"10", "11"}));
    }

    void cleanup()
    {
        central_.reset();
        servidor_.reset();
        trA_.reset();
        a_.reset();
    }

    // Points in the middle of a sending: inside the record groups, among
    // the plans and their documents, in the extension data, at the holders.
    void envio_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::newRow("after the project record") << "PROJ_PROJETOS - Finalizado Envio Projeto";
        QTest::newRow("between the plans") << "PROJ_PLANOTRABALHO - Enviando Plano de Trabalho de Bolsista: Plano 1";
        QTest::newRow("auxiliaries") << "PROJ_ORIENTADORXPROJETO - Enviando Orientadores";
        QTest::newRow("event dates") << "EXT_DATAEVENTOS - Enviando Datas de Eventos de Extensão";
        QTest::newRow("last group, then the commit") << "PROJ_BOLSISTAXPROJETO - Enviando Bolsistas";
    }
    void envio()
    {
        QFETCH(QString, linha);
        const QStringList anterior = projeto(*central_, remoto_);
        const QStringList copias = copiasCentrais();
        // changed here since the sending
        executa(*a_, *trA_, QStringLiteral("update PROJ_PROJETOS set TITULO = 'Novo título', ALTENV_IMP = 'S' "
                                           "where COD_PROJETO = %1").arg(projetoA_));
        executa(*a_, *trA_, QStringLiteral("update PROJ_PARCERIA set DESCRICAO = 'Outra cooperativa' "
                                           "where COD_PROJETO = %1").arg(projetoA_));
        executa(*a_, *trA_, QStringLiteral("update PROJ_PLANOTRABALHO set TITULO = TITULO || ' revisto' "
                                           "where COD_PROJETO = %1").arg(projetoA_));
        QVERIFY(projeto(*a_, projetoA_) != anterior);

        bool parou = false;
        QVERIFY_THROWS_EXCEPTION(fb::Error, envia(paraEm(linha, parou)));
        QVERIFY(parou);

        // the server back on the same files: the previous version, whole,
        // and machine A still knows which holder rows are there
        sobeServidor();
        QCOMPARE(projeto(*central_, remoto_), anterior);
        QCOMPARE(copiasCentrais(), copias);
        QCOMPARE(bolsistas(), (QStringList{"10", "11"}));
        QCOMPARE(rows(*a_, "select ALTENV_IMP from PROJ_PROJETOS"), QStringList{"S"});

        // sent again: one copy, equal to the local rows
        envia();
        QCOMPARE(projeto(*central_, remoto_), projeto(*a_, projetoA_));
        QCOMPARE(copiasCentrais(), copias);
        QCOMPARE(bolsistas(), (QStringList{"10", "11"}));
        QCOMPARE(rows(*a_, "select count(*) from PROJ_RESERVA_IMP"), QStringList{"0"});
        QCOMPARE(rows(*central_, "select TITULO from PROJ_PROJETOS"), QStringList{"Novo título"});
    }

    // Points in the middle of a receiving of a project already here.
    void recebimento_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::newRow("after the header") << "PROJ_PROJETOS - Finalizado Recebimento Projeto";
        QTest::newRow("among the plans") << "PROJ_PLANOTRABALHO - Recebendo Plano de Trabalho de Bolsista: Plano 1";
        QTest::newRow("extension complement") << "EXT_EVENTOS - Recebendo Eventos de Extensão";
        QTest::newRow("auxiliary rows") << "PROJ_AUXXPROJETO - Recebendo Auxiliares";
    }
    void recebimento()
    {
        QFETCH(QString, linha);
        auto b = abre(testsupport::localWithReferenceData(dir_.path(), QStringLiteral("b-%1.fdb").arg(n_)));
        fb::Transaction trB(*b);
        auto recebe = [&](const std::function<void(const QString &)> &onLinha) {
            transfer::RecebeProjeto r(*b, trB, *central_, 2, true);
            r.linhaLog = onLinha;
            r.recebe(remoto_);
            return r.codProjetoLocal();
        };
        const int primeira = recebe({});
        QVERIFY(primeira > 0);
        // a report written on B, not sent
        executa(*b, trB, QStringLiteral("insert into PROJ_RELATORIO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, RESUMO) "
                                        "select COD_PROJETO, COD_PLANOTRABALHO, 10, 'Meu relatório' from "
                                        "PROJ_PLANOTRABALHO where TITULO = 'Plano 0'"));
        auto aqui = [&] {
            QStringList r = projeto(*b, primeira);
            r << rows(*b, "select COD_PROJETO, COD_PLANOTRABALHO, cast(RESUMO as varchar(100)) from PROJ_RELATORIO")
              << rows(*b, "select count(*) from PROJ_PROJETOS");
            return r;
        };
        const QStringList antes = aqui();

        bool parou = false;
        QVERIFY_THROWS_EXCEPTION(fb::Error, recebe(paraEm(linha, parou)));
        QVERIFY(parou);
        QCOMPARE(aqui(), antes);

        sobeServidor();
        const int segunda = recebe({});
        QVERIFY(segunda > 0 && segunda != primeira);
        QCOMPARE(projeto(*b, segunda), projeto(*a_, projetoA_));
        QCOMPARE(rows(*b, "select count(*) from PROJ_PROJETOS"), QStringList{"1"});
        QCOMPARE(rows(*b, "select R.COD_PROJETO, P.TITULO, cast(R.RESUMO as varchar(100)) from PROJ_RELATORIO R "
                          "join PROJ_PLANOTRABALHO P on P.COD_PLANOTRABALHO = R.COD_PLANOTRABALHO"),
                 QStringList{QStringLiteral("%1|Plano 0|Meu relatório").arg(segunda)});
    }
};

QTEST_MAIN(TstTransferenciaInterrompida)
#include "tst_transferencia_interrompida.moc"
