// Starting the tunnel's command line without a window: "ZeBedee 3051:H:3050"
// finds the program installed as "zebedee" on Unix.

#include "platform/CommandLine.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Prepends a temporary folder of recording scripts to PATH for the whole class, so programs
// started by startDetachedCommand can be checked afterwards through their argument files.
class TstCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir bin_;
    // Holds PATH as it was before initTestCase so cleanupTestCase can put it back.
    QByteArray savedPath_;

    // A program on PATH that writes its arguments, one a line, into `<name>.args`.
    void install(const QString &name)
    {
        // The script writes to its own path plus ".args" through $0, so each installed name
        // records into its own file.
        QFile script(bin_.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        script.close();
        // Only the owner needs execute permission for the PATH lookup to run the script.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Returns an empty QByteArray if no non-empty file appears within 10 seconds, so a program
    // that never started fails the comparison instead of blocking.
    QByteArray argumentsSeenBy(const QString &name)
    {
        QFile file(bin_.filePath(name + QStringLiteral(".args")));
        // The program runs on its own; give it time to write.
        if (!QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, 10000))
            return {};
        file.open(QIODevice::ReadOnly);
        // trimmed removes the newline after the last argument, so several arguments come back
        // joined by single '\n'.
        return file.readAll().trimmed();
    }

private slots:
    void passwordArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");
        // A literal password is returned as given, and the input is not used.
        QTest::newRow("on the command line") << "segredo" << QByteArray("outro\n") << "segredo";
        // Only the first line of the input is taken.
        QTest::newRow("from the input") << "-" << QByteArray("segredo\noutra linha\n") << "segredo";
        // The CR of a CR LF ending is stripped too.
        QTest::newRow("CR LF line end") << "-" << QByteArray("segredo\r\n") << "segredo";
        QTest::newRow("no line end") << "-" << QByteArray("segredo") << "segredo";
        // Blanks inside the password and at either end are kept; only the line end goes.
        QTest::newRow("blanks kept") << "-" << QByteArray(" se gredo \n") << " se gredo ";
        QTest::newRow("empty input") << "-" << QByteArray() << "";
        // Only a single "-" means read from the input.
        QTest::newRow("two dashes are a password") << "--" << QByteArray("x\n") << "--";
    }

    // "-" in place of the password reads it from standard input.
    void passwordArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        // The QBuffer over the row's bytes plays the part of standard input.
        QBuffer buffer(&input);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(platform::passwordArgument(argument, buffer), expected);
    }

    void initTestCase()
    {
        savedPath_ = qgetenv("PATH");
        // Putting the scripts' folder first makes them win over installed programs of the same
        // name; the ':' separator suits Unix PATH only.
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + savedPath_);
        install(QStringLiteral("zebedee"));
        install(QStringLiteral("Talvo-Mixed"));
    }

    void cleanupTestCase() { qputenv("PATH", savedPath_); }

#ifdef Q_OS_UNIX
    void tunnelCommandFindsLowerCaseProgram()
    {
        // Only "zebedee" is installed, so starting "ZeBedee" succeeds only if the name is also
        // looked up in lower case.
        QVERIFY(platform::startDetachedCommand(QStringLiteral("ZeBedee 3051:reitoria.example:3050")));
        QCOMPARE(argumentsSeenBy(QStringLiteral("zebedee")), QByteArray("3051:reitoria.example:3050"));
    }

    void programFoundAsWritten()
    {
        // The quoted words reach the program as one argument, and a mixed-case name that exists is
        // used as written.
        QVERIFY(platform::startDetachedCommand(QStringLiteral("Talvo-Mixed \"two words\" x")));
        QCOMPARE(argumentsSeenBy(QStringLiteral("Talvo-Mixed")), QByteArray("two words\nx"));
    }
#endif

    void unknownProgramIsNotStarted_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::newRow("not on PATH") << "talvo-no-such-program 3051:h:3050";
        QTest::newRow("no folder of that name") << "/talvo/no/such/zebedee 3051:h:3050";
        QTest::newRow("empty") << "";
    }

    void unknownProgramIsNotStarted()
    {
        QFETCH(QString, commandLine);
        QVERIFY(!platform::startDetachedCommand(commandLine));
    }
};

QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
