// Every command the demo profiles reach, after the first login (which runs
// the synchronisation): the windows each role uses are reachable, and no
// command ends the application or leaves the main window locked, whether
// its window exists yet or not.

#include "AppFixture.h"
#include "Componentes.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "Janelas.h"
#include "Login.h"
#include "UPrincipal.h"

#include "access/UFrLogin.h"
#include "app/Application.h"
#include "app/OutlookBar.h"
#include "consult/UResultRelatorio.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using acesso::TFrLogin;
using principal::TFormPrincipal;

using testsupport::ScriptedMessages;

// Each test prepares its own machine, logs a demo user in through the main window, then drives
// commands and checks that the window is locked while a working window is open and unlocked after
// it closes.
class TstMenus : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/menus-XXXXXX")};
    // Increased before each preparaMaquina call, so every test and data row gets its own round
    // number and central file name.
    int round_ = 0;

    // The commands a user can reach: menu entries under a shown menu,
    // side-bar buttons in a shown group of a shown side bar.
    static QList<QObject *> reachable(TFormPrincipal &w) { return testsupport::comandosAlcancaveis(w); }

    // Keeps the input order, so failure messages list commands as reachable() found them.
    static QStringList names(const QList<QObject *> &objects)
    {
        QStringList out;
        for (const QObject *o : objects)
            out << o->objectName();
        return out;
    }

    // Everything TravaForm switches is enabled again (a hidden menu entry
    // reads as disabled).
    static bool unlocked(TFormPrincipal &w)
    {
        // A top-level entry or an entry of its menu that is visible but disabled means the window
        // is still locked; hidden entries are skipped.
        for (QAction *top : w.menuBar()->actions()) {
            if (top->isVisible() && !top->isEnabled())
                return false;
            for (QAction *a : top->menu()->actions())
                if (a->isVisible() && !a->isEnabled())
                    return false;
        }
        // Besides the menus, the side bar and the BitBtn1 and BtEncerrar buttons must all be
        // enabled.
        return w.sideBar()->isEnabled() && w.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isEnabled() &&
               w.findChild<QPushButton *>(QStringLiteral("BtEncerrar"))->isEnabled();
    }

private slots:
    void everyCommandOfEveryProfile_data()
    {
        // `uses` names the commands, by object name, that must be among the reachable ones for
        // that login.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("uses");
        // The windows each role works with, by the command that opens them.
        QTest::newRow("researcher") << "joao" << "joao123"
                                    << QStringList{"BarDownloaddeEditais1", "FDProjeto", "BarFDProjeto",
                                                   "BarParecerRelatrioBolsista1", "ProduoCientfica1",
                                                   "AtualizarTabelasdoSistema1", "GerarRecibo1", "ReceberProjetos1"};
        QTest::newRow("extension") << "maria" << "maria123"
                                   << QStringList{"BarDownloaddeEditais1", "FDProjeto", "BarFDProjeto",
                                                  "AtualizarTabelasdoSistema1", "GerarRecibo1", "ReceberProjetos1"};
        QTest::newRow("scholarship holder") << "rafael" << "rafa123"
                                            << QStringList{"BarRelatriodeBolsista1", "AtualizarTabelasdoSistema1",
                                                           "GerarRecibo1", "ReceberProjetos1"};
    }

    void everyCommandOfEveryProfile()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, uses);
        // A fresh machine per row, so each login is a first login.
        testsupport::preparaMaquina(dir_.path(), ++round_);

        ScriptedMessages messages;
        TFormPrincipal w;
        registraJanelas(w);
        w.show();
        // The first login activates the user and runs the synchronisation,
        // whose closing refreshes the menus.
        QVERIFY(testsupport::entraEAguarda(w, user, password));
        // The synchronisation's closing must leave nothing locked.
        QVERIFY(unlocked(w));

        // Collected once after login. The loop then runs every command from this same list, even
        // though running one could change the menus.
        const QList<QObject *> commands = reachable(w);
        for (const QString &use : uses)
            QVERIFY2(names(commands).contains(use), qPrintable(use + QStringLiteral(" / ") + names(commands).join(u' ')));

        for (QObject *command : commands) {
            const QString name = command->objectName();
            // Cleared per command so the error check below sees only this command's messages.
            messages.clear();
            // reachable() returns menu actions and side-bar buttons; anything that is not a
            // QAction is treated as a QToolButton.
            if (auto *a = qobject_cast<QAction *>(command))
                a->trigger();
            else
                static_cast<QToolButton *>(command)->click();
            // The command must neither end the application nor hide the main window.
            QVERIFY2(!w.encerrado() && w.isVisible(), qPrintable(name));
            // A window that opened is closed with the title bar's close button.
            if (QMdiSubWindow *sub = w.clientArea()->subWindowList().value(0)) {
                // An open working window must lock the main window.
                QVERIFY2(!unlocked(w), qPrintable(name));
                QPointer<QWidget> window = sub->widget();
                sub->close();
                // Waits, while processing events, until the inner widget is destroyed and the area
                // holds no sub-window.
                QTRY_VERIFY2(!window && w.clientArea()->subWindowList().isEmpty(), qPrintable(name));
            }
            QVERIFY2(unlocked(w), qPrintable(name + QStringLiteral(" / ") + messages.texts().join(u' ')));
            // Windows that hide the side bar or the top panel must bring both back on close.
            QVERIFY2(!w.sideBar()->isHidden() && !w.topPanel()->isHidden(), qPrintable(name));
            // Any message starting "Ocorreu o Seguinte Erro" is an error report and fails the
            // command.
            for (const app::ShownMessage &m : messages.shown)
                QVERIFY2(!m.text.startsWith(QStringLiteral("Ocorreu o Seguinte Erro")), qPrintable(name + QStringLiteral(": ") + m.text));
        }
        // The local database connection is dropped before `w` goes out of scope.
        w.DBLocal0().disconnect();
    }

    // After a login the status bar says what this machine holds that the
    // university does not (nothing when there is nothing).
    void pendingLineAfterLogin()
    {
        // Only the path of this machine's local database is kept, for the direct insert below.
        const QString local = testsupport::preparaMaquina(dir_.path(), ++round_).local;
        ScriptedMessages messages;
        TFormPrincipal w;
        registraJanelas(w);
        w.show();
        QVERIFY(testsupport::entraEAguarda(w, QStringLiteral("joao"), QStringLiteral("joao123")));
        // Each call logs off and logs in again through a new login form, which updates the status
        // bar.
        const auto entraPelaJanela = [&] {
            w.Logoff();
            auto *login = qobject_cast<acesso::TFrLogin *>(w.criaLogin());
            QVERIFY(login);
            testsupport::preencheLogin(*login, QStringLiteral("joao"), QStringLiteral("joao123"));
        };
        // Right after synchronising, nothing here is missing from the university's database, so
        // panel 0 is empty.
        entraPelaJanela();
        QCOMPARE(w.panelText(0), QString());
        {
            fb::Database db(local, testsupport::sysdba());
            db.connect();
            // One project written straight into the local database and committed, so the next
            // login counts it as not sent.
            fb::Query(db, QStringLiteral("insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) "
                                         "values (1, 'Projeto novo', 1, 'S')")).exec();
            db.defaultTransaction().commit();
        }
        entraPelaJanela();
        // The single inserted project gives the singular text.
        QCOMPARE(w.panelText(0), QStringLiteral("1 item não enviado"));
        w.DBLocal0().disconnect();
    }

    // The report and the opinion commands, with nothing on this machine to
    // report on, say so and open "Receber Projetos" in their place; with a
    // plan to report on they open their editor.
    void reportsWithNothingHereOpenTheReceiving_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        // Only whether this is empty matters: any non-empty value inserts the same three rows.
        QTest::addColumn<QString>("localRows"); // a plan here to report on
        const QString relatorio = QStringLiteral("Não existem projetos nesta base de dados para lançar Relatório. "
                                                 "Efetue o download de Projetos");
        const QString parecer = QStringLiteral("Não existem projetos nesta base de dados para lançar Parecer. "
                                               "Efetue o download de Projetos");
        QTest::newRow("holder's report") << "rafael" << "rafa123" << "BarRelatriodeBolsista1" << relatorio << QString();
        QTest::newRow("advisor's opinion") << "joao" << "joao123" << "BarParecerRelatrioBolsista1" << parecer
                                           << QString();
        QTest::newRow("holder with a plan here") << "rafael" << "rafa123" << "BarRelatriodeBolsista1" << QString()
                                                 << "10";
        QTest::newRow("advisor with a plan here") << "joao" << "joao123" << "BarParecerRelatrioBolsista1" << QString()
                                                  << "1";
    }
    void reportsWithNothingHereOpenTheReceiving()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QString, localRows);
        const QString local = testsupport::preparaMaquina(dir_.path(), ++round_).local;

        ScriptedMessages messages;
        TFormPrincipal w;
        registraJanelas(w);
        w.show();
        QVERIFY(testsupport::entraEAguarda(w, user, password));
        if (!localRows.isEmpty()) {
            // plan 1 advised by joao (person 1), held by rafael (person 10)
            fb::Database db(local, testsupport::sysdba());
            db.connect();
            fb::Query(db, QStringLiteral("insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) "
                                         "values (1, 'Projeto', 1, 'S')")).exec();
            fb::Query(db, QStringLiteral("insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, TITULO, "
                                         "COD_PESSOA) values (1, 1, 'Plano', 1)")).exec();
            // Links person 10 as holder of plan 1 in project 1, whose person is 1. This gives both
            // the holder and the advisor something to report on.
            fb::Query(db, QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_BOLSISTAXPROJETO, COD_PROJETO, "
                                         "COD_PLANOTRABALHO, COD_PESSOA, ATIVO) values (1, 1, 1, 10, 'S')")).exec();
            db.defaultTransaction().commit();
        }
        // The side-bar button is found by the command's object name and must be shown for this
        // user.
        auto *button = w.findChild<QToolButton *>(command);
        QVERIFY(button && !button->isHidden());
        messages.clear();
        button->click();
        QVERIFY(!w.encerrado() && w.isVisible());
        // An empty expected text means the editor must open directly, with no message at all.
        if (text.isEmpty()) {
            QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u' ')));
            QCOMPARE(w.clientArea()->subWindowList().size(), 1);
            QPointer<QWidget> editor = w.clientArea()->subWindowList().first()->widget();
            // The editor's object name depends on whether the command name contains "Parecer".
            QCOMPARE(editor->objectName(), command.contains(QLatin1String("Parecer"))
                                               ? QStringLiteral("FParecerBolsista")
                                               : QStringLiteral("FRelatorioBolsista"));
            // The editor hides both the side bar and the top panel while it is open.
            QVERIFY(w.sideBar()->isHidden() && w.topPanel()->isHidden());
            QVERIFY(!unlocked(w));
            w.clientArea()->subWindowList().first()->close();
            QTRY_VERIFY(!editor && w.clientArea()->subWindowList().isEmpty());
            QVERIFY(unlocked(w));
            w.DBLocal0().disconnect();
            return;
        }
        // Exactly this one message, then the receiving window opens in the editor's place.
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(w.clientArea()->subWindowList().size(), 1);
        QPointer<QWidget> window = w.clientArea()->subWindowList().first()->widget();
        QCOMPARE(window->objectName(), QStringLiteral("FRecebeProjetos"));
        // Only the side bar is checked hidden here; the top panel is not tested in this case.
        QVERIFY(w.sideBar()->isHidden());
        QVERIFY(!unlocked(w));
        w.clientArea()->subWindowList().first()->close();
        QTRY_VERIFY(!window && w.clientArea()->subWindowList().isEmpty());
        QVERIFY(unlocked(w));
        QVERIFY(!w.sideBar()->isHidden());
        w.DBLocal0().disconnect();
    }

    // The synchronisation refreshes the menus from every profile of the
    // person: rafael's profile of the other module shows the commands
    // tagged -1, so "Situação de Relatório" is reachable and prints the
    // results of his reports.
    void situacaoDeRelatorioAposSincronizacao()
    {
        // The third argument is false, and a central database with the demo projects, its
        // configuration and a published digest are then set up here instead.
        const testsupport::Maquina m = testsupport::preparaMaquina(dir_.path(), ++round_, false);
        const QString central = testsupport::centralWithDemoProjects(dir_.path(), QStringLiteral("central%1-projetos.fdb").arg(round_));
        testsupport::writeConfig(dir_.path(), m.local, central);
        testsupport::publishDigest(central);

        ScriptedMessages messages;
        TFormPrincipal w;
        registraJanelas(w);
        w.show();
        QVERIFY(testsupport::entraEAguarda(w, QStringLiteral("rafael"), QStringLiteral("rafa123")));
        auto *item = w.findChild<QAction *>(QStringLiteral("SituaodeRelatrio1"));
        QVERIFY(item);
        QVERIFY2(reachable(w).contains(item), qPrintable(names(reachable(w)).join(u' ')));
        item->trigger();
        QCOMPARE(w.clientArea()->subWindowList().size(), 1);
        QPointer<consult::TFResultRelatorio> janela =
            qobject_cast<consult::TFResultRelatorio *>(w.clientArea()->subWindowList().first()->widget());
        QVERIFY(janela);
        QStringList titulos;
        // Replaces printing with a capture of each document's title, so nothing is printed.
        janela->imprime = [&](const print::Documento &d, print::Zoom) { titulos << d.titulo; };
        messages.clear();
        // One Yes answer is queued for the single question the print button asks.
        messages.answers << app::Answer::Yes;
        janela->BitBtn1->click();
        // Exactly one message must appear; more would mean an unanswered question or an error.
        QVERIFY2(messages.texts().size() == 1, qPrintable(messages.texts().join(u' ')));
        QCOMPARE(titulos, QStringList{"Resultados Avaliação Relatórios de Bolsistas"});
        // BtFechar closes the window, which must then be destroyed and leave the main window
        // unlocked.
        janela->BtFechar->click();
        QTRY_VERIFY(!janela);
        QVERIFY(unlocked(w));
        w.DBLocal0().disconnect();
    }
};

int main(int argc, char **argv)
{
    // The application object is built before the test object, unlike with QTEST_MAIN.
    app::TalvoApplication application(argc, argv);
    TstMenus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menus.moc"
