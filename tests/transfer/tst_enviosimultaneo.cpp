// Two machines send the same project at the same moment, each from its own
// sending window over its own local database, to the one central database:
// the machine that reaches the project first sends it whole; the other is
// told, naming the project, that it is being sent from another machine, and
// nothing of its sending is mixed in; sent again afterwards, it completes.
#include "AmbienteJanela.h"
#include "ProjetoCompleto.h"
#include "TestDatabases.h"

#include "app/UConfirma.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "projects/DadosProjeto.h"
#include "projects/UDMDadosProjetos.h"
#include "transfer/RecebeProjeto.h"
#include "transfer/UEnvioProjetos.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using app::TFConfirma;
using principal::TFormPrincipal;
using transfer::TFEnvioProjetos;

using testsupport::rows;

class TstEnvioSimultaneo : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("enviosimultaneo")};

    // One machine: its main window over its own local database, and its
    // sending window.
    struct Maquina {
        QString nome;
        std::unique_ptr<TFormPrincipal> w;
        QPointer<TFEnvioProjetos> f;
    };
    Maquina a_, b_;

    void liga(Maquina &m, const QString &nome, const QString &local)
    {
        m.nome = nome;
        m.w = testsupport::janelaPrincipal(local, 1, QStringLiteral("PESQ"));
        m.w->ConectaLocal();
    }

    // Each window reaches its own machine through the main window it was
    // opened in, whatever main window the process knows last.
    void abre(Maquina &m)
    {
        m.f = testsupport::abreJanela<TFEnvioProjetos>(*m.w, QStringLiteral("GerarRecibo1"));
        QVERIFY(m.f);
        m.f->saida.pasta = amb_.dir.filePath(QStringLiteral("kebo-") + m.nome);
        QDir().mkpath(m.f->saida.pasta);
        m.f->saida.abre = [](const QString &) {};
        m.f->BitBtn1->click(); // connects and lists
        QCOMPARE(m.f->BitBtn1->text(), QStringLiteral("Enviar"));
        for (int i = 0; i < m.f->CDSProjetos.size(); ++i)
            m.f->alternaEnvio(i);
    }

    void envia(Maquina &m)
    {
        m.f->BitBtn1->click();
    }

    void executa(Maquina &m, const QString &sql) { testsupport::executaLocal(*m.w, sql); }

    QStringList central(const QString &sql) { return rows(amb_.central, sql); }

    // The project as the central database holds it.
    QStringList copiaCentral(const QString &remoto)
    {
        return central("select TITULO from PROJ_PROJETOS") +
               central("select TITULO from PROJ_PLANOTRABALHO where COD_PROJETO = " + remoto) +
               central("select COD_FINANCIAMENTO, EDITAL from PROJ_FINANCIAMENTO where COD_PROJETO = " + remoto +
                       " order by 1");
    }
    QStringList copiaLocal(Maquina &m)
    {
        return rows(m.w->DBLocal0(), "select TITULO from PROJ_PROJETOS") +
               rows(m.w->DBLocal0(), "select TITULO from PROJ_PLANOTRABALHO") +
               rows(m.w->DBLocal0(), "select COD_FINANCIAMENTO, EDITAL from PROJ_FINANCIAMENTO order by 1");
    }

private slots:
    void init()
    {
        // machine A's local database is the one of the configuration
        QVERIFY2(amb_.prepara({.referencias = true}), qPrintable(amb_.erro));
        TFConfirma::onShown = [](TFConfirma *c) { c->BConfirma->click(); };
        liga(b_, QStringLiteral("b"),
             testsupport::localWithReferenceData(amb_.dir.path(), QStringLiteral("b-%1.fdb").arg(amb_.n)));
        liga(a_, QStringLiteral("a"), amb_.local);
    }

    void cleanup()
    {
        TFConfirma::onShown = nullptr;
        for (Maquina *m : {&a_, &b_}) {
            delete m->f.data();
            m->w.reset();
        }
        amb_.encerra();
    }

    void oSegundoEhRecusadoEOPrimeiroEnviaInteiro()
    {
        // machine A writes the project and sends it; machine B receives it
        {
            projects::TDMDadosProjetos dm(a_.w->DBLocal0(), a_.w->IBTransact());
            projects::DadosProjeto d = testsupport::projetoDePesquisa(1, 1, QStringLiteral("Solos do cerrado"));
            dm.gravaProjeto(d);
        }
        abre(a_);
        envia(a_);
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        const QString remoto = central("select COD_PROJETO from PROJ_PROJETOS").value(0);
        QVERIFY(remoto.toInt() > 0);
        {
            fb::Database reitoria(amb_.central, testsupport::sysdba());
            reitoria.connect();
            transfer::RecebeProjeto r(b_.w->DBLocal0(), b_.w->IBTransact(), reitoria, 1, true);
            QVERIFY(r.recebe(remoto.toInt()));
            reitoria.defaultTransaction().commit();
        }
        delete a_.f.data();

        // both change it; B's sending starts while A's holds the project
        executa(a_, "update PROJ_PROJETOS set TITULO = 'Versão de A', ALTENV_IMP = 'S'");
        executa(a_, "update PROJ_FINANCIAMENTO set EDITAL = 'Fonte de A'");
        executa(b_, "update PROJ_PROJETOS set TITULO = 'Versão de B', ALTENV_IMP = 'S'");
        executa(b_, "update PROJ_FINANCIAMENTO set EDITAL = 'Fonte de B'");
        abre(a_);
        abre(b_);
        bool bEnviou = false;
        QStringList logB;
        connect(a_.f->Memo1, &QPlainTextEdit::textChanged, this, [&] {
            if (bEnviou || !a_.f->Memo1->toPlainText().contains(QStringLiteral("PROJ_EDITAL - Envio Editais de Projetos")))
                return;
            bEnviou = true;
            envia(b_);
            logB = b_.f->Memo1->toPlainText().split(u'\n');
        });
        envia(a_);
        QVERIFY(bEnviou);

        // B was refused, naming the project; A's sending went through whole
        const QString recusa = QStringLiteral("O Projeto: \"Versão de B\" está sendo enviado à Reitoria por outra "
                                              "máquina neste momento.\rNada foi enviado. Tente novamente em alguns "
                                              "instantes.");
        QCOMPARE(amb_.msg->texts(), QStringList{recusa});
        QVERIFY(logB.contains(QString(recusa).replace(u'\r', u' ')));
        QCOMPARE(a_.f->Memo1->toPlainText().split(u'\n').last(), QStringLiteral("Envio de Projetos Finalizado"));
        QCOMPARE(copiaCentral(remoto), copiaLocal(a_));
        QCOMPARE(central("select count(*) from PROJ_PROJETOS"), QStringList{"1"});
        // B's rows still wait to be sent
        QCOMPARE(rows(b_.w->DBLocal0(), "select ALTENV_IMP from PROJ_PROJETOS"), QStringList{"S"});

        // sent again once A is done, B's version replaces A's, whole
        amb_.msg->shown.clear();
        delete b_.f.data();
        abre(b_);
        envia(b_);
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(copiaCentral(remoto), copiaLocal(b_));
        QCOMPARE(central("select count(*) from PROJ_PLANOTRABALHO"), QStringList{"1"});
    }
};

QTEST_MAIN(TstEnvioSimultaneo)
#include "tst_enviosimultaneo.moc"
