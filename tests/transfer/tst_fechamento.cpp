// Closing the transfer windows by any means (the "Fechar" button, the title
// bar's close button, the error handler) runs what "Fechar" runs: the local
// work committed, the menus refreshed where the window does that, and the
// main window unlocked.

#include "AppFixture.h"
#include "Componentes.h"
#include "Login.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "Janelas.h"
#include "UPrincipal.h"

#include "app/Application.h"
#include "app/ErrorReport.h"
#include "app/OutlookBar.h"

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

using acesso::TFrLogin;
using principal::TFormPrincipal;

using testsupport::ScriptedMessages;

// Each data row opens one transfer window from a logged-in main window, leaves uncommitted local
// work and a changed permission behind, closes the window one of three ways, and then checks that
// the main window ends up in the same state every time.
class TstFechamento : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/fechamento-XXXXXX")};
    QString local_;
    // Incremented before each test, so every test gets its own numbered machine from
    // preparaMaquina.
    int round_ = 0;

    static bool locked(TFormPrincipal &w)
    {
        // One disabled control is enough to count as locked, so "not locked" means the side bar,
        // both buttons and the refresh action are all enabled again.
        return !w.sideBar()->isEnabled() || !w.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isEnabled() ||
               !w.findChild<QPushButton *>(QStringLiteral("BtEncerrar"))->isEnabled() ||
               !w.findChild<QAction *>(QStringLiteral("AtualizarTabelasdoSistema1"))->isEnabled();
    }

private slots:
    void init()
    {
        local_ = testsupport::preparaMaquina(dir_.path(), ++round_).local;
    }

    void anyWayOfClosing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("means");
        QTest::addColumn<bool>("refreshesMenus");
        // Both windows are tried with all three means, giving six rows. Only the synchronisation
        // window is expected to refresh the menus.
        for (const char *means : {"Fechar", "title bar", "error handler"}) {
            QTest::newRow(qPrintable(QStringLiteral("calls, %1").arg(QLatin1String(means))))
                << "DownloaddeEditais1" << means << false;
            QTest::newRow(qPrintable(QStringLiteral("synchronisation, %1").arg(QLatin1String(means))))
                << "AtualizarTabelasdoSistema1" << means << true;
        }
    }

    void anyWayOfClosing()
    {
        QFETCH(QString, command);
        QFETCH(QString, means);
        QFETCH(bool, refreshesMenus);
        ScriptedMessages messages;
        TFormPrincipal w;
        registraJanelas(w);
        w.show();
        QVERIFY(testsupport::entraEAguarda(w, QStringLiteral("joao"), QStringLiteral("joao123")));
        auto *send = w.findChild<QAction *>(QStringLiteral("GerarRecibo1"));
        QVERIFY(send->isVisible());

        // Work left pending in the local transaction, and a permission
        // changed on this machine that a refresh of the menus applies.
        fb::Query(w.DBLocal0(), QStringLiteral("UPDATE GER_PERMISSAO SET HABILITA_MENU = 'N' "
                                               "WHERE DESCRICAO = 'PESQ' AND TAG = 254")).exec();
        // This row is left uncommitted. It is counted later through a separate connection to the
        // local_ path, so it is seen only if closing the window committed it.
        fb::Query(w.DBLocal0(), QStringLiteral("INSERT INTO GER_LOG (DESCRICAOLOG) VALUES ('pendente')")).exec();

        QPointer<QWidget> window = w.openWindow(command);
        QVERIFY(window);
        QVERIFY(locked(w));
        messages.clear();
        if (means == u"Fechar") {
            testsupport::botao(window, QStringLiteral("Fechar"))->click();
        } else if (means == u"title bar") {
            w.clientArea()->subWindowList().value(0)->close();
        } else {
            // The two scripted answers cover the two messages the handler shows for the thrown
            // error. The second answer, No, is what lets the window be closed.
            messages.answers << app::Answer::Ok << app::Answer::No;
            app::runHandler([] { throw std::runtime_error("falha"); });
            QCOMPARE(messages.shown.size(), 2);
        }
        QTRY_VERIFY(!window);
        QTRY_VERIFY(w.clientArea()->subWindowList().isEmpty());
        QVERIFY(!locked(w));
        QVERIFY(w.isVisible());
        // After a menu refresh, the permission turned off above hides the send action. The calls
        // window does not refresh, so the action stays visible.
        QCOMPARE(send->isVisible(), !refreshesMenus);
        QCOMPARE(testsupport::rows(local_, QStringLiteral("SELECT COUNT(*) FROM GER_LOG WHERE DESCRICAOLOG = 'pendente'")),
                 QStringList{"1"});
        w.DBLocal0().disconnect();
    }
};

// A custom main, so that the test runs under the program's own application object with its error
// handler installed before any test slot runs.
int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    app::installErrorHandler();
    TstFechamento test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fechamento.moc"
