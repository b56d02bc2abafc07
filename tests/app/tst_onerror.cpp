// Errors that escape a window's handler: the report files, the messages in
// order, and the window in error closed while the application lives on.

#include "ScriptedMessages.h"
#include "SmtpSink.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "app/Application.h"
#include "app/ErrorReport.h"
#include "app/Errors.h"
#include "app/OutlookBar.h"

#include "fb/FbError.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using principal::TFormPrincipal;

using testsupport::ScriptedMessages;

namespace {

// A working window whose button fails with the given exception.
QWidget *failingWindow(std::function<void()> fail)
{
    // The object name is what the report's "Formulário" line prints, so it must stay
    // FEnvioProjetos for reportOfAnError to match.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("FEnvioProjetos"));
    auto *button = new QPushButton(QStringLiteral("Enviar"), w);
    button->setObjectName(QStringLiteral("BtEnviar"));
    // The exception is thrown inside a slot run by the click, so it leaves Qt's signal dispatch
    // and reaches the handler installed in main rather than the test.
    QObject::connect(button, &QPushButton::clicked, w, [fail] { fail(); });
    w->resize(300, 200);
    return w;
}

// An unopenable file yields an empty array, so a missing report fails the comparison instead of
// aborting the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each slot builds its own main window and message script, but dir_ is one application folder
// shared by every slot, so report files written by one test are still there for the next unless a
// test removes them.
class TstOnError : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/onerror-XXXXXX")};
    // The exception the failing window's button throws. Each test sets it before openFailing,
    // because the window factory copies fail_ into the button's lambda when the window is built.
    std::function<void()> fail_;

    // Opens the failing window from the main window's menu, as a user would.
    QPushButton *openFailing(TFormPrincipal &w)
    {
        // Registered with the flag true, the window hides the side bar and disables its item while
        // open, which reportOfAnError checks before and after the error.
        w.registerWindow(QStringLiteral("GerarRecibo1"), {[this](TFormPrincipal &) { return failingWindow(fail_); }, true});
        auto *item = w.findChild<QAction *>(QStringLiteral("GerarRecibo1"));
        // A fresh main window shows no command, so the item is made visible as a login granting it
        // would.
        item->setVisible(true);
        item->trigger();
        QWidget *child = w.openedWindow(QStringLiteral("GerarRecibo1"));
        auto *button = child->findChild<QPushButton *>(QStringLiteral("BtEnviar"));
        // The report's "Controle" line names the focused control, so focus is placed before the
        // click.
        button->setFocus();
        return button;
    }

private slots:
    void initTestCase()
    {
        // The report, screenshot and configuration file are read from this folder, and the
        // "Caminho do Sistema" line is this path with a trailing separator.
        qputenv("TALVO_APP_DIR", dir_.path().toLocal8Bit());
    }

    void reportOfAnError()
    {
        ScriptedMessages messages;
        // Answers are used in order: Ok for the error box, No for the question about sending the
        // report.
        messages.answers << app::Answer::Ok << app::Answer::No;
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CodPessoaLogada = 42;
        w.setPanelText(4, QStringLiteral("Maria da Conceição"));
        // Only the message of fb::Error reaches the report; the two numbers do not appear in any
        // expected line.
        fail_ = [] { throw fb::Error(QStringLiteral("lock conflict on no wait transaction"), -913, 335544345); };
        QPushButton *button = openFailing(w);
        // Read before the click, because the report names the control that had focus when the
        // error happened.
        const QString focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QVERIFY(!w.sideBar()->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);

        const QStringList block{"Código do Usuário: 42",
                                "Nome: Maria da Conceição",
                                "Caminho do Sistema: " + QDir::toNativeSeparators(dir_.path()) + QDir::separator(),
                                "Controle: " + focused,
                                "Formulário: FEnvioProjetos",
                                "Erro : fb::Error",
                                "Descrição do Erro: lock conflict on no wait transaction"};
        // Each line is written in Latin-1 and ended by CR LF, so the accented letters are single
        // bytes in the file.
        QByteArray expected;
        for (const QString &line : block)
            expected += line.toLatin1() + "\r\n";
        QCOMPARE(readAll(dir_.filePath(QStringLiteral("erro.txt"))), expected);
        const QImage shot(dir_.filePath(QStringLiteral("erro.jpg")), "JPG");
        // The screenshot has the primary screen's size, so it shows the whole screen and not just
        // the main window.
        QCOMPARE(shot.size(), QGuiApplication::primaryScreen()->size());

        QCOMPARE(messages.shown.size(), 2);
        // The same seven lines are joined by a lone CR, after a heading that also ends in CR.
        QCOMPARE(messages.shown[0].text, QStringLiteral("Ocorreu o Seguinte Erro: \r") + block.join(u'\r'));
        QCOMPARE(messages.shown[0].title, QStringLiteral("Erro!"));
        QCOMPARE(messages.shown[0].icon, app::Icon::Error);
        QCOMPARE(messages.shown[1].text, QStringLiteral("Deseja enviar descrição deste erro para a Reitoria?"));
        QCOMPARE(messages.shown[1].buttons, app::Buttons::YesNo);

        // Answering No still closes the window in error and frees the main window.
        QTRY_VERIFY(!w.openedWindow(QStringLiteral("GerarRecibo1")));
        // The error closes only the failing window; the main window stays shown.
        QVERIFY(w.isVisible());
        QVERIFY(w.findChild<QAction *>(QStringLiteral("GerarRecibo1"))->isEnabled());
        QVERIFY(w.sideBar()->isVisible());
    }

    void maskedFieldAndConversionErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("masked field") << 0;
        QTest::newRow("conversion") << 1;
    }

    void maskedFieldAndConversionErrors()
    {
        QFETCH(int, kind);
        // The folder is shared, so an earlier report is removed first; otherwise the check that no
        // report is written could not fail.
        QFile::remove(dir_.filePath(QStringLiteral("erro.txt")));
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        // Both kinds give the same warning box, write no report and leave the window open.
        fail_ = [kind] {
            if (kind == 0)
                throw app::EDBEditError("'31/02/2026' is not a valid date");
            throw app::EConvertError("'1a' is not a valid integer value");
        };
        QPushButton *button = openFailing(w);
        QTest::mouseClick(button, Qt::LeftButton);
        // No answers are scripted, and only one box appears.
        QCOMPARE(messages.texts(), QStringList{"Erro - Data inválida, pressione \"ESC\" para cancelar"});
        QCOMPARE(messages.shown[0].title, QStringLiteral("ERRO"));
        QCOMPARE(messages.shown[0].icon, app::Icon::Warning);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("erro.txt"))));
        QVERIFY(w.openedWindow(QStringLiteral("GerarRecibo1"))); // nothing closed
    }

    // Answering Yes mails the report: the seven lines, the heading and the
    // machine lines, with the screenshot and the configuration attached.
    void reportMailed()
    {
        testmail::SmtpSink sink;
        QVERIFY2(sink.running(), qPrintable(sink.error()));
        qputenv("TALVO_SMTP_URL", sink.url().toLatin1());
        // A configuration file in the application folder is attached to the mail;
        // screenCaptureOnF12 checks that without it there is no such attachment.
        QFile ini(dir_.filePath(QStringLiteral("kebocfg.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[BD_PESQUISADOR]\r\nTIPOCON=LOCAL\r\n");
        ini.close();
        ScriptedMessages messages;
        // Ok for the error box, Yes to send, Ok for the success notice.
        messages.answers << app::Answer::Ok << app::Answer::Yes << app::Answer::Ok;
        TFormPrincipal w;
        w.show();
        fail_ = [] { throw std::runtime_error("falha ao gravar"); };
        QTest::mouseClick(openFailing(w), Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 3);
        QCOMPARE(messages.shown[2].text, QStringLiteral("Mensagem Enviada com Sucesso!!!"));
        const auto mails = sink.received();
        QCOMPARE(mails.size(), 1);
        const QByteArray raw = mails[0].raw;
        QVERIFY(raw.contains("filename=\"erro.jpg\""));
        QVERIFY(raw.contains("filename=\"kebocfg.ini\""));
        QVERIFY(raw.contains("Informa"));
        QTRY_VERIFY(!w.openedWindow(QStringLiteral("GerarRecibo1")));
        // Removing the file and the variable keeps this test from changing what later tests attach
        // or where they send.
        QFile::remove(ini.fileName());
        qunsetenv("TALVO_SMTP_URL");
    }

    // A mail server that refuses: the user is told, and the window in error
    // still closes.
    void mailRefused()
    {
        testmail::SmtpSink sink({true, false});
        // The sink must be running, so the failure reported comes from the server refusing and not
        // from a missing server.
        QVERIFY2(sink.running(), qPrintable(sink.error()));
        qputenv("TALVO_SMTP_URL", sink.url().toLatin1());
        ScriptedMessages messages;
        messages.answers << app::Answer::Ok << app::Answer::Yes << app::Answer::Ok;
        TFormPrincipal w;
        w.show();
        fail_ = [] { throw std::runtime_error("falha"); };
        QTest::mouseClick(openFailing(w), Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 3);
        // The third box reports the failure with an error icon instead of the success text.
        QVERIFY(messages.shown[2].text.startsWith(QStringLiteral("Não foi possível enviar")));
        QCOMPARE(messages.shown[2].icon, app::Icon::Error);
        QTRY_VERIFY(!w.openedWindow(QStringLiteral("GerarRecibo1")));
        qunsetenv("TALVO_SMTP_URL");
    }

    // F12 mails the screen without an error: six lines in the file, the
    // notice, the mail (with one attachment when there is no configuration
    // file), and nothing closed.
    void screenCaptureOnF12()
    {
        testmail::SmtpSink sink;
        QVERIFY2(sink.running(), qPrintable(sink.error()));
        qputenv("TALVO_SMTP_URL", sink.url().toLatin1());
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // F12 on the main window starts the capture with no exception and no window in error.
        QTest::keyClick(&w, Qt::Key_F12);
        // No answers are scripted; both boxes are notices.
        QCOMPARE(messages.texts(), QStringList({"Você irá enviar informações do Sistema para a Reitoria",
                                                "Mensagem Enviada com Sucesso!!!"}));
        const QList<QByteArray> lines = readAll(dir_.filePath(QStringLiteral("erro.txt"))).split('\n');
        // Splitting on LF gives seven parts: six lines each ending in CR LF, then an empty part
        // after the last LF.
        QCOMPARE(lines.size(), 7); // six lines ended by CR LF
        // Each part keeps its CR because only LF was split on.
        QCOMPARE(lines[0], ("Versão e Revisão: " + w.windowTitle() + "\r").toLatin1());
        const auto mails = sink.received();
        QCOMPARE(mails.size(), 1);
        QVERIFY(mails[0].raw.contains("filename=\"erro.jpg\""));
        // reportMailed removed the configuration file, so the mail carries only the screenshot.
        QVERIFY(!mails[0].raw.contains("filename=\"kebocfg.ini\""));
        QVERIFY(w.isVisible());
        qunsetenv("TALVO_SMTP_URL");
    }

    void anyExceptionIsReported()
    {
        ScriptedMessages messages;
        messages.answers << app::Answer::Ok << app::Answer::No;
        TFormPrincipal w;
        w.show();
        fail_ = [] { throw std::out_of_range("índice fora da lista"); };
        QTest::mouseClick(openFailing(w), Qt::LeftButton);
        // The exception's type name is printed in the "Erro" line; for a standard exception that
        // is its std:: name.
        QVERIFY(readAll(dir_.filePath(QStringLiteral("erro.txt"))).contains("Erro : std::out_of_range\r\n"));
        QCOMPARE(messages.shown.size(), 2);
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    // Installed once, before qExec runs any slot, so every exception thrown from a click in any
    // test reaches it.
    app::installErrorHandler();
    TstOnError test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_onerror.moc"
