// A click whose handler fails, pressed the way the application itself
// presses buttons (QAbstractButton::click, no event dispatch around it):
// exactly one error report, the window in error closed, the main window free,
// and the same window works when opened again.

#include "AppFixture.h"
#include "Componentes.h"
#include "Login.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "Janelas.h"
#include "UPrincipal.h"

#include "access/UFrLogin.h"

#include "app/Application.h"
#include "app/ErrorReport.h"
#include "app/OutlookBar.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using acesso::TFrLogin;
using principal::TFormPrincipal;

using testsupport::ScriptedMessages;

// Each test function builds its own main window and scripted message box, so no state carries over
// between tests except the temporary directory and the round counter.
class TstAcaoComErro : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/acaocomerro-XXXXXX")};
    // Database paths for the current round, set by init and read by writeConfig and by the second
    // half of transferWindows.
    QString local_, central_;
    // Incremented before every test function, so preparaMaquina gets a different number each round
    // under the same temporary directory.
    int round_ = 0;

    // Counts only messages whose text starts with the error report's opening words. Other
    // messages, such as the question answered No, are not counted, which is why login expects one
    // report among two shown messages.
    static int reports(const ScriptedMessages &messages)
    {
        int n = 0;
        for (const app::ShownMessage &m : messages.shown)
            n += m.text.startsWith(QStringLiteral("Ocorreu o Seguinte Erro")) ? 1 : 0;
        return n;
    }

    // Any one of the side bar, BitBtn1 or BtEncerrar being disabled counts as locked, so an
    // unlocked window needs all three enabled.
    static bool locked(TFormPrincipal &w)
    {
        return !w.sideBar()->isEnabled() || !w.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isEnabled() ||
               !w.findChild<QPushButton *>(QStringLiteral("BtEncerrar"))->isEnabled();
    }

    // The local database of the configuration file, or a file that does not exist.
    void writeConfig(bool localExists)
    {
        // The central database is always the real one; only the local path switches to a file name
        // in the temporary directory that is never created.
        testsupport::writeConfig(dir_.path(),
                                 localExists ? local_ : QDir(dir_.path()).filePath(QStringLiteral("nao-existe.fdb")),
                                 central_);
    }

private slots:
    void init()
    {
        ++round_;
        const testsupport::Maquina m = testsupport::preparaMaquina(dir_.path(), round_, false);
        local_ = m.local;
        central_ = m.central;
    }

    // The login's OK with a local database that cannot be opened.
    void login()
    {
        // The configuration names a local database that does not exist, so the login's OK handler
        // fails when it tries to open it.
        writeConfig(false);
        ScriptedMessages messages;
        // Answers are consumed in the order messages are shown: Ok for the first, No for the
        // second, matching the two messages expected below.
        messages.answers << app::Answer::Ok << app::Answer::No;
        TFormPrincipal w;
        registraJanelas(w);
        w.show();
        // Held through QPointer because the dialog may destroy itself; delete on l.data() below
        // then deletes nothing if it already has.
        QPointer<TFrLogin> l = new TFrLogin(&w);
        l->open();
        l->EUser->setText(QStringLiteral("joao"));
        l->EPass->setText(QStringLiteral("joao123"));
        // click() runs the handler directly, with no event loop around it, the way the application
        // presses its own buttons.
        l->BLogin->click();
        QCOMPARE(reports(messages), 1);
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(!l->isVisible());
        QVERIFY(w.isVisible() && !w.encerrado());
        QVERIFY(!locked(w));
        delete l.data();

        // Second half: with the real local database in place, the same main window must log in
        // normally and report nothing.
        writeConfig(true);
        messages.clear();
        QCOMPARE(testsupport::entra(w, QStringLiteral("joao"), QStringLiteral("joao123")), int(QDialog::Accepted));
        QCOMPARE(reports(messages), 0);
        // Polls with event processing, because sub-windows opened or closed during login can go
        // away only after pending events run.
        QTRY_VERIFY(w.clientArea()->subWindowList().isEmpty());
        w.DBLocal0().disconnect();
    }

    void transferWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        // Each row pairs the command that opens a transfer window with the caption of the button
        // that starts its work.
        QTest::newRow("calls") << "DownloaddeEditais1" << "Conectar e Obter Editais";
        QTest::newRow("synchronisation") << "AtualizarTabelasdoSistema1" << "Atualizar Tabelas do Sistema";
    }

    // The central database answers, the local one cannot be opened.
    void transferWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        // The configuration is valid; the failure is introduced after startup by pointing the main
        // window's local connection at a missing file.
        writeConfig(true);
        ScriptedMessages messages;
        messages.answers << app::Answer::Ok << app::Answer::No;
        TFormPrincipal w;
        registraJanelas(w);
        w.show();
        w.DBLocal0().setDatabaseName(QDir(dir_.path()).filePath(QStringLiteral("nao-existe.fdb")));
        w.DBLocal0().setParams(testsupport::sysdba());
        // Opening the window through its command locks the main window's menus, which the next
        // check confirms.
        QPointer<QWidget> window = w.openWindow(command);
        QVERIFY(locked(w));
        testsupport::botao(window, caption)->click();
        QCOMPARE(reports(messages), 1);
        QCOMPARE(messages.shown.size(), 2);
        // The window in error closes itself, possibly through deferred deletion, so the check
        // polls until the QPointer is null.
        QTRY_VERIFY(!window);
        QVERIFY(w.isVisible() && !w.encerrado());
        QVERIFY(!locked(w));

        // Opened again with the local database in place, it does its work.
        w.DBLocal0().setDatabaseName(local_);
        messages.clear();
        window = w.openWindow(command);
        QVERIFY(window);
        testsupport::botao(window, caption)->click();
        QCOMPARE(reports(messages), 0);
        // Either no message, or the calls window's completion notice; on failure the shown texts
        // are printed, one per line.
        QVERIFY2(messages.texts().isEmpty() || messages.texts() == QStringList{"Download de Editais Concluído"},
                 qPrintable(messages.texts().join(u'\n')));
        // The window may already have closed itself after its work; it is closed only if it still
        // exists.
        if (window)
            window->close();
        QTRY_VERIFY(!window);
        QVERIFY(!locked(w));
        w.DBLocal0().disconnect();
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    app::installErrorHandler();
    TstAcaoComErro test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_acaocomerro.moc"
