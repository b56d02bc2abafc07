// The record transfer of one project to the central database: a whole
// sending copies every row; a sending repeated any number of times, or after
// a fault at any point, leaves exactly one central copy; a checksum that does
// not match leaves nothing of the sending; two machines sending the same
// project at once do not mix.
#include "ProjetoCompleto.h"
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


class TstEnvioProjeto : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/envioprojeto-XXXXXX")};
    int n_ = 0;
    std::unique_ptr<fb::Database> local_, central_;
    std::unique_ptr<fb::Transaction> trLocal_;
    int projeto_ = 0;
    QStringList log_;

    // A whole sending of the project as the window runs it.
    void envia(fb::Database &central, const std::function<void(transfer::EnvioProjeto &)> &antesDeConcluir = {})
    {
        transfer::EnvioProjeto e(*local_, *trLocal_, central, 2);
        e.linhaLog = [this](const QString &l) { log_ << l; };
        e.inicia(projeto_, 3);
        testsupport::enviaEtapas(e);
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

    // Every table of the project holds, centrally, exactly the local rows.
    void centralIgualALocal()
    {
        const int k = remoto();
        QVERIFY(k > 0);
        for (const testsupport::Tabela &t : testsupport::Tabelas)
            QVERIFY2(testsupport::linhasDoProjeto(*central_, t, k) == testsupport::linhasDoProjeto(*local_, t, projeto_), t.nome);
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
        projeto_ = testsupport::salvaProjetoCompleto(*local_, *trLocal_);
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
                e.inicia(projeto_, 3);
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

    // A plan's document stored wrong: the transfer log tells the plans in
    // order up to the failing one, then the error; nothing of the sending
    // stays; the next sending completes with one copy of every plan.
    void planoCorrompido()
    {
        executaCentral(QStringLiteral("alter trigger PROJ_PLANOTRABALHO_CRC inactive"));
        executaCentral(QStringLiteral("create trigger ESTRAGA for PROJ_PLANOTRABALHO active before insert or update "
                                      "position 99 as begin new.CRC_MD5 = iif(new.TITULO = 'Plano 1', 'x', "
                                      "CRC_BLOB('HEX', 'MD5', new.ARQUIVO)); end"));
        testsupport::ScriptedMessages msg;
        QStringList atividades;
        {
            transfer::EnvioProjeto e(*local_, *trLocal_, *central_, 2);
            e.linhaLog = [this](const QString &l) { log_ << l; };
            e.atividade = [&](const QString &t) { atividades << t; };
            e.inicia(projeto_, 3);
            e.ENVIAPRINCIPAL();
            log_.clear();
            QVERIFY_THROWS_EXCEPTION(app::SilentAbort, e.ENVIA_PLANO());
        }
        QCOMPARE(msg.texts(), QStringList{QStringLiteral(
                                  "Ocorreu um erro durante o recebimento do Arquivo. Inicie Novamente!")});
        QCOMPARE(log_.mid(log_.indexOf(QStringLiteral("PROJ_PLANOTRABALHO - Enviando Plano de Trabalho de Bolsista: "
                                                      "Plano 0"))),
                 (QStringList{"PROJ_PLANOTRABALHO - Enviando Plano de Trabalho de Bolsista: Plano 0", "",
                              "PROJ_PLANOTRABALHO - Enviando Planos de Trabalho",
                              "PROJ_PLANOTRABALHO - Finalizado Envio Plano de Trabalho : Plano 0", "",
                              "PROJ_PLANOTRABALHO - Enviando Plano de Trabalho de Bolsista: Plano 1", "",
                              "PROJ_PLANOTRABALHO - Enviando Planos de Trabalho",
                              "Ocorreu um erro durante o Envio do Arquivo"}));
        QCOMPARE(atividades.last(), QStringLiteral("Ocorreu um erro durante o recebimento do Arquivo. PROJ_PLANOTRABALHO"));
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PROJETOS"), QStringList{"0"});
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PLANOTRABALHO"), QStringList{"0"});

        executaCentral(QStringLiteral("drop trigger ESTRAGA"));
        executaCentral(QStringLiteral("alter trigger PROJ_PLANOTRABALHO_CRC active"));
        envia(*central_);
        centralIgualALocal();
        QCOMPARE(rows(*central_, "select count(*) from PROJ_PLANOTRABALHO"), QStringList{"2"});
    }

    // Two machines send the same project at once: the second is refused
    // with a message naming it; the first completes.
    void doisAoMesmoTempo()
    {
        envia(*central_);
        fb::Database outra(central_->databaseName(), testsupport::sysdba());
        outra.connect();
        transfer::EnvioProjeto primeiro(*local_, *trLocal_, *central_, 2);
        primeiro.inicia(projeto_, 3);
        primeiro.ENVIAPRINCIPAL();
        transfer::EnvioProjeto segundo(*local_, *trLocal_, outra, 2);
        try {
            segundo.inicia(projeto_, 3);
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
