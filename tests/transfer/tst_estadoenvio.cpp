// What each machine shows after a sending that did not go through, and what
// a sending may write at the university: a failed first sending leaves the
// project "Não Enviado" (its plan deletable) and, repeated, ends with one
// copy; what the university deleted never comes back; keys edited on the
// machine never reach another person's rows; a row held by someone else is
// refused like a project being sent elsewhere; the protocols are the
// project's (both or neither); other research under a call gets its
// candidature. Through the sending window, on a private server.
#include "AmbienteJanela.h"
#include "Executa.h"
#include "ProjetoCompleto.h"
#include "TestDatabases.h"

#include "app/UConfirma.h"
#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "projects/DadosProjeto.h"
#include "projects/UDMDadosProjetos.h"
#include "transfer/UEnvioProjetos.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using app::TFConfirma;
using transfer::TFEnvioProjetos;

using testsupport::rows;

class TstEstadoEnvio : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("estadoenvio")};
    QPointer<TFEnvioProjetos> f_;
    QStringList abertos_; // receipts opened for the user
    std::function<void(const QString &)> aoAbrir;

    int salva(const QString &titulo, int edital = 1, int modalidade = 1)
    {
        projects::TDMDadosProjetos dm(amb_.w->DBLocal0(), amb_.w->IBTransact());
        projects::DadosProjeto d = testsupport::projetoDePesquisa(1, edital, titulo);
        d.modalidade = modalidade;
        dm.gravaProjeto(d);
        return d.codProjeto;
    }

    void abre()
    {
        delete f_.data();
        f_ = amb_.abre<TFEnvioProjetos>(QStringLiteral("GerarRecibo1"));
        QVERIFY(f_);
        f_->saida.pasta = amb_.dir.filePath(QStringLiteral("kebo-%1").arg(amb_.n));
        QDir().mkpath(f_->saida.pasta);
        f_->saida.abre = [this](const QString &arquivo) {
            abertos_ << arquivo;
            if (aoAbrir)
                aoAbrir(arquivo);
        };
    }

    // Connects, ticks every project and sends, through the window.
    void enviaTudo()
    {
        abre();
        f_->BitBtn1->click();
        if (f_->BitBtn1->text() != QLatin1String("Enviar"))
            return; // nothing to list
        for (int i = 0; i < f_->CDSProjetos.size(); ++i)
            f_->alternaEnvio(i);
        f_->BitBtn1->click();
    }

    QStringList central(const QString &sql) { return rows(amb_.centralNome(), sql); }
    void executaCentral(const QString &sql) { testsupport::executa(amb_.centralNome(), sql); }
    QStringList local(const QString &sql) { return rows(amb_.w->DBLocal0(), sql); }
    void executaLocal(const QString &sql) { testsupport::executaLocal(*amb_.w, sql); }
    QString log() const { return f_ ? f_->Memo1->toPlainText() : QString(); }

    // The project's remote keys on this machine: project, file, plans.
    QStringList chavesLocais()
    {
        return local("select coalesce(COD_PROJETO_IMP, 0) from PROJ_PROJETOS")
            + local("select coalesce(COD_ARQUIVO_IMP, 0) from PROJ_ARQUIVO")
            + local("select coalesce(COD_PLANOTRABALHO_IMP, 0) from PROJ_PLANOTRABALHO");
    }

    // What the university holds, whole.
    QStringList naReitoria()
    {
        return central("select COD_PROJETO, TITULO, COD_PESSOA from PROJ_PROJETOS order by 1")
            + central("select COD_PLANOTRABALHO, COD_PROJETO, TITULO, COD_PESSOA from PROJ_PLANOTRABALHO order by 1")
            + central("select COD_ARQUIVO, COD_PROJETO from PROJ_ARQUIVO order by 1")
            + central("select COD_BOLSISTAXPROJETO, COD_PROJETO, ATIVO from PROJ_BOLSISTAXPROJETO order by 1")
            + central("select COD_PROJETO, COD_TIPO, COD_PESSOA from GER_PROTOCOLO order by 1, 2");
    }

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.referencias = true, .servidor = true}), qPrintable(amb_.erro));
        abertos_.clear();
        aoAbrir = nullptr;
        TFConfirma::onShown = [](TFConfirma *c) { c->BConfirma->click(); };
        amb_.abrePrincipal(1, QStringLiteral("PESQ")).ConectaLocal();
    }

    void cleanup()
    {
        TFConfirma::onShown = nullptr;
        amb_.encerra(f_);
    }

    // A first sending the university refuses halfway: nothing of it there,
    // nothing here says it was sent, its plan can be deleted; sent again, one
    // copy with its protocols and the keys written back.
    void primeiroEnvioQueFalha()
    {
        salva(QStringLiteral("Solos do cerrado"));
        executaCentral("create exception PLANO_RECUSADO 'plano recusado'");
        executaCentral("create trigger RECUSA_PLANO for PROJ_PLANOTRABALHO active before insert position 50 as "
                       "begin if (new.TITULO = 'Plano') then exception PLANO_RECUSADO; end");
        enviaTudo();
        QVERIFY(log().contains(QStringLiteral("PROJ_PROJETOS - Enviando Projeto Solos do cerrado")));
        QVERIFY(!log().contains(QStringLiteral("Envio de Projetos Finalizado")));
        QCOMPARE(central("select count(*) from PROJ_PROJETOS"), QStringList{"0"});
        QCOMPARE(central("select count(*) from GER_PROTOCOLO"), QStringList{"0"});
        QCOMPARE(chavesLocais(), (QStringList{"0", "0", "0"}));
        QCOMPARE(local("select ENVIO from PROJ_PROJETOS_LOCALIZA('', 1)"), QStringList{"Não Enviado"});
        QCOMPARE(local("select count(*) from PROJ_PLANOTRABALHO_LOCALIZA((select COD_PROJETO from PROJ_PROJETOS), 0) "
                       "where COD_PLANOTRABALHO_IMP <> 0"),
                 QStringList{"0"});
        QCOMPARE(local("select ALTENV_IMP from PROJ_PROJETOS"), QStringList{"S"});

        executaCentral("drop trigger RECUSA_PLANO");
        amb_.msg->shown.clear();
        enviaTudo();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        const QStringList chaves = chavesLocais();
        QCOMPARE(central("select COD_PROJETO from PROJ_PROJETOS"), QStringList{chaves.at(0)});
        QCOMPARE(central("select COD_ARQUIVO from PROJ_ARQUIVO"), QStringList{chaves.at(1)});
        QCOMPARE(central("select COD_PLANOTRABALHO from PROJ_PLANOTRABALHO"), QStringList{chaves.at(2)});
        QCOMPARE(central("select COD_TIPO from GER_PROTOCOLO where COD_PROJETO = " + chaves.at(0) + " order by 1"),
                 (QStringList{"1", "2"}));
        QCOMPARE(local("select count(*) from PROJ_RESERVA_IMP"), QStringList{"0"});
        QCOMPARE(local("select ENVIO from PROJ_PROJETOS_LOCALIZA('', 1)"), QStringList{"Enviado"});
    }

    // The university deleted the project (or its plan) and listed it for the
    // owner: connecting deletes it here as receiving does, and nothing is
    // sent. Gone without being listed: the sending is refused, naming it.
    void excluidoPelaReitoria_data()
    {
        QTest::addColumn<QString>("ordem"); // the PROJ_EXCLUIDOS row, empty when none
        QTest::addColumn<QString>("apaga");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("project listed") << "insert into PROJ_EXCLUIDOS (COD_PESSOA, ACAO, COD_PROJETO) values (1, 1, %1)"
                                        << "delete from PROJ_PROJETOS where COD_PROJETO = %1"
                                        << "Não Existem Projetos nesta Base de Dados ";
        QTest::newRow("plan listed")
            << "insert into PROJ_EXCLUIDOS (COD_PESSOA, ACAO, COD_PLANOTRABALHO) values (1, 2, %2)"
            << "delete from PROJ_PLANOTRABALHO where COD_PLANOTRABALHO = %2" << QString();
        QTest::newRow("project gone") << QString() << "delete from PROJ_PROJETOS where COD_PROJETO = %1"
                                      << "O Projeto: \"Solos do cerrado\" não existe mais na Reitoria (foi "
                                         "excluído).\rNada foi enviado: um projeto excluído pela Reitoria não é "
                                         "enviado novamente.";
        QTest::newRow("plan gone") << QString() << "delete from PROJ_PLANOTRABALHO where COD_PLANOTRABALHO = %2"
                                   << "O Plano de Trabalho \"Plano\" do Projeto: \"Solos do cerrado\" não existe "
                                      "mais na Reitoria (foi excluído).\rNada foi enviado: um plano excluído pela "
                                      "Reitoria não é enviado novamente.";
    }
    void excluidoPelaReitoria()
    {
        QFETCH(QString, ordem);
        QFETCH(QString, apaga);
        QFETCH(QString, mensagem);
        salva(QStringLiteral("Solos do cerrado"));
        enviaTudo();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        const QStringList k = chavesLocais();
        executaCentral(QString(apaga).arg(k.at(0), k.at(2)));
        if (!ordem.isEmpty())
            executaCentral(QString(ordem).arg(k.at(0), k.at(2)));
        executaLocal("update PROJ_PROJETOS set TITULO = 'Solos do cerrado', ALTENV_IMP = 'S'");
        const QStringList antes = naReitoria();
        amb_.msg->shown.clear();
        enviaTudo();
        QCOMPARE(amb_.msg->texts(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        if (ordem.contains(QStringLiteral(", 2, "))) {
            // the project goes without the plan the university deleted
            QCOMPARE(central("select TITULO from PROJ_PROJETOS"), QStringList{"Solos do cerrado"});
            QCOMPARE(central("select count(*) from PROJ_PLANOTRABALHO"), QStringList{"0"});
        } else {
            QCOMPARE(naReitoria(), antes);
        }
        if (!ordem.isEmpty()) {
            // deleted here as well: the project, or the plan alone
            QCOMPARE(local("select count(*) from PROJ_PROJETOS"), QStringList{ordem.contains(", 1, ") ? "0" : "1"});
            QCOMPARE(local("select count(*) from PROJ_PLANOTRABALHO"), QStringList{"0"});
        } else {
            QVERIFY(log().contains(QString(mensagem).replace(u'\r', u' ')));
            QCOMPARE(local("select ALTENV_IMP from PROJ_PROJETOS"), QStringList{"S"});
        }
    }

    // A remote key edited on the machine to point at another person's rows:
    // refused, and nothing of that person's changes.
    void chavesForjadas_data()
    {
        QTest::addColumn<QString>("forja");
        QTest::newRow("project") << "update PROJ_PROJETOS set COD_PROJETO_IMP = 9001, ALTENV_IMP = 'S'";
        QTest::newRow("plan") << "update PROJ_PLANOTRABALHO set COD_PLANOTRABALHO_IMP = 9002";
        QTest::newRow("file") << "update PROJ_ARQUIVO set COD_ARQUIVO_IMP = 9003, ALTENV_IMP = 'S'";
        QTest::newRow("holder") << "insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, "
                                   "ATIVO, COD_BOLSISTAXPROJETO_IMP) select COD_PROJETO, 0, 10, 'S', 9004 from "
                                   "PROJ_PROJETOS";
        QTest::newRow("reserved project key")
            << "insert into PROJ_RESERVA_IMP (TABELA, COD_LOCAL, COD_IMP) select 'PROJ_PROJETOS', COD_PROJETO, 9001 "
               "from PROJ_PROJETOS";
    }
    void chavesForjadas()
    {
        QFETCH(QString, forja);
        executaCentral("insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (9001, 'De outra "
                       "pessoa', 2, 'S')");
        executaCentral("insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, TITULO, COD_PESSOA) values "
                       "(9002, 9001, 'Plano de outra pessoa', 2)");
        executaCentral("insert into PROJ_ARQUIVO (COD_ARQUIVO, COD_PROJETO) values (9003, 9001)");
        executaCentral("insert into PROJ_BOLSISTAXPROJETO (COD_BOLSISTAXPROJETO, COD_PROJETO, COD_PESSOA, ATIVO) "
                       "values (9004, 9001, 11, 'S')");
        salva(QStringLiteral("Solos do cerrado"));
        if (!forja.contains(QStringLiteral("PROJ_PROJETOS")) && !forja.contains(QStringLiteral("RESERVA"))) {
            enviaTudo(); // the project's own first sending
            QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
            amb_.msg->shown.clear();
        }
        executaLocal(forja);
        const QStringList antes = naReitoria();
        enviaTudo();
        QCOMPARE(amb_.msg->texts(),
                 QStringList{QStringLiteral("O Projeto: \"Solos do cerrado\" não pode ser enviado: as chaves da "
                                            "Reitoria guardadas nesta máquina apontam para dados de outro projeto ou "
                                            "de outra pessoa.\rNada foi enviado.")});
        QCOMPARE(naReitoria(), antes);
        QVERIFY(f_); // the window stays for the next try
    }

    // Another connection holds a plan row of the first project: that project
    // is refused with the clear message and the next one is sent.
    void linhaFilhaEmUso()
    {
        salva(QStringLiteral("Alfa"));
        enviaTudo();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        salva(QStringLiteral("Beta"));
        executaLocal("update PROJ_PROJETOS set ALTENV_IMP = 'S'");
        fb::Database outra(amb_.centralNome(), testsupport::sysdba());
        outra.connect();
        fb::Transaction tr(outra);
        tr.start();
        fb::Query q(outra, tr);
        q.setSql(QStringLiteral("update PROJ_PLANOTRABALHO set TITULO = TITULO"));
        q.exec();
        amb_.msg->shown.clear();
        enviaTudo();
        const QString recusa = QStringLiteral("O Projeto: \"Alfa\" está sendo enviado à Reitoria por outra máquina "
                                              "neste momento.\rNada foi enviado. Tente novamente em alguns instantes.");
        QCOMPARE(amb_.msg->texts(), QStringList{recusa});
        QVERIFY(log().contains(QString(recusa).replace(u'\r', u' ')));
        QVERIFY(log().endsWith(QStringLiteral("Envio de Projetos Finalizado")));
        QCOMPARE(central("select TITULO from PROJ_PROJETOS order by 1"), (QStringList{"Alfa", "Beta"}));
        tr.rollback();
    }

    // Between the last record and the receipt: the university holds the
    // project with both protocols, or nothing new at all.
    void protocolosComOProjeto_data()
    {
        QTest::addColumn<QString>("onde");
        QTest::addColumn<bool>("fica");
        QTest::newRow("server gone after the last record") << "log" << false;
        QTest::newRow("candidature refused") << "candidatura" << false;
        QTest::newRow("sending protocol refused") << "envio" << false;
        QTest::newRow("server gone once the receipt is drawn") << "abre" << true;
        QTest::newRow("receipt cannot be written") << "pdf" << true;
    }
    void protocolosComOProjeto()
    {
        QFETCH(QString, onde);
        QFETCH(bool, fica);
        salva(QStringLiteral("Solos do cerrado"));
        if (onde == QLatin1String("candidatura") || onde == QLatin1String("envio"))
            executaCentral(QStringLiteral("create trigger RECUSA_PROTOCOLO for GER_PROTOCOLO active before insert as "
                                          "begin if (new.COD_TIPO = %1) then new.COD_TIPO = 1 / 0; end")
                               .arg(onde == QLatin1String("candidatura") ? 1 : 2));
        abre();
        if (onde == QLatin1String("pdf"))
            f_->saida.pasta = amb_.dir.filePath(QStringLiteral("nao-existe/nem-esta"));
        if (onde == QLatin1String("abre"))
            aoAbrir = [this](const QString &) { amb_.servidor->stop(); };
        bool parou = false;
        if (onde == QLatin1String("log"))
            connect(f_->Memo1, &QPlainTextEdit::textChanged, this, [&] {
                if (!parou && log().contains(QStringLiteral("PROJ_PARTICIPANTES - Finalizado Envio"))) {
                    parou = true;
                    amb_.servidor->stop();
                }
            });
        f_->BitBtn1->click();
        for (int i = 0; i < f_->CDSProjetos.size(); ++i)
            f_->alternaEnvio(i);
        f_->BitBtn1->click();
        if (amb_.servidor && !amb_.servidor->running())
            QVERIFY(amb_.sobeServidor());
        const QStringList projeto = central("select COD_PROJETO from PROJ_PROJETOS");
        if (!fica) {
            QCOMPARE(projeto, QStringList{});
            QCOMPARE(central("select count(*) from GER_PROTOCOLO"), QStringList{"0"});
            QCOMPARE(chavesLocais(), (QStringList{"0", "0", "0"}));
            return;
        }
        QCOMPARE(projeto.size(), 1);
        QCOMPARE(central("select COD_TIPO from GER_PROTOCOLO where COD_PROJETO = " + projeto.first() + " order by 1"),
                 (QStringList{"1", "2"}));
        if (onde == QLatin1String("pdf")) {
            // told what happened: sent, receipt not issued
            QCOMPARE(amb_.msg->texts().size(), 1);
            QVERIFY2(amb_.msg->texts().first().startsWith(QStringLiteral("O Projeto: \"Solos do cerrado\" foi enviado "
                                                                         "à Reitoria (protocolo ")),
                     qPrintable(amb_.msg->texts().first()));
            QCOMPARE(central("select count(*) from GER_LOG where DESCRICAOLOG containing 'comprovante não emitido'"),
                     QStringList{"1"});
            QCOMPARE(central("select count(*) from GER_LOG where DESCRICAOLOG containing 'interrompido'"),
                     QStringList{"0"});
        }
    }

    // A project of other research under a call is a candidate like the
    // others: candidature and sending protocols, the project receipt, so a
    // later pre-qualification finds its candidature.
    void outrosComEdital()
    {
        salva(QStringLiteral("Fluxo contínuo"), 4, 4);
        enviaTudo();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        const QString k = central("select COD_PROJETO from PROJ_PROJETOS").value(0);
        QCOMPARE(central("select COD_TIPO, COD_EDITAL from GER_PROTOCOLO where COD_PROJETO = " + k + " order by 1"),
                 (QStringList{"1|4", "2|4"}));
        QCOMPARE(abertos_.size(), 1);
        QVERIFY(QFile::exists(abertos_.first()));
        QVERIFY(!central("select DESCRICAOLOG from GER_LOG where DESCRICAOLOG containing 'COMPROVANTE DE ENVIO - Pesquisa "
                         "Outros'")
                     .size());
    }
};

QTEST_MAIN(TstEstadoEnvio)
#include "tst_estadoenvio.moc"
