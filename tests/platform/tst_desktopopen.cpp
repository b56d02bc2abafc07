// Opening a file with its application (ExecFile): the shell-style result
// codes and the texts ExecFile shows for them.

#include "platform/DesktopOpen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// -1 marks "no script"; the constructor writes no xdg-open for it.
constexpr int kNoOpener = -1;

// Puts a stand-in for xdg-open that ends with `exitCode` alone on PATH;
// with kNoOpener, PATH holds no xdg-open at all.
class FakeOpener {
public:
    // PATH is replaced rather than prefixed, so a system xdg-open cannot answer in place of the
    // script; the script names /bin/sh by full path and still runs.
    explicit FakeOpener(int exitCode)
        : savedPath_(qgetenv("PATH"))
    {
        if (exitCode != kNoOpener) {
            QFile script(bin_.filePath(QStringLiteral("xdg-open")));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\nexit " + QByteArray::number(exitCode) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin_.path()));
    }
    // PATH comes back only when the object is destroyed, so it must outlive the call under test.
    ~FakeOpener() { qputenv("PATH", savedPath_); }

private:
    // The script folder is removed with the object, after PATH has been restored.
    QTemporaryDir bin_;
    QByteArray savedPath_;
};

} // namespace

class TstDesktopOpen : public QObject {
    Q_OBJECT

private slots:
    void missingFileOrFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("code");
        // A missing file in an existing folder gives 2 and a missing folder gives 3; the opener is
        // never involved in these rows.
        QTest::newRow("file missing in an existing folder") << "absent.pdf" << 2;
        QTest::newRow("folder missing") << "absent/report.pdf" << 3;
    }

    void missingFileOrFolder()
    {
        QFETCH(QString, relative);
        QFETCH(int, code);
        QTemporaryDir dir;
        // The fresh temporary folder is empty, so both relative paths are missing.
        QCOMPARE(platform::openWithAssociatedApplication(dir.filePath(relative)), code);
    }

#ifdef Q_OS_UNIX
    void existingFileByOpener_data()
    {
        QTest::addColumn<int>("openerExit");
        // Results above 32 count as success, as in the shell-style codes; the exact value is not
        // fixed.
        QTest::addColumn<int>("code");   // 33 stands for any success code
        QTest::newRow("opener accepts") << 0 << 33;
        // Any failure of the opener, or its absence, is reported as 31 whatever its exit code.
        QTest::newRow("opener finds no application") << 3 << 31;
        QTest::newRow("opener fails") << 4 << 31;
        QTest::newRow("no opener installed") << kNoOpener << 31;
    }

    void existingFileByOpener()
    {
        QFETCH(int, openerExit);
        QFETCH(int, code);

        QTemporaryDir dir;
        // An empty file is enough to make the path exist so the call reaches the opener.
        QFile file(dir.filePath(QStringLiteral("receipt.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        FakeOpener opener(openerExit);
        const int result = platform::openWithAssociatedApplication(file.fileName());
        // For success only the range is checked; the result is printed on failure to show what
        // came back.
        if (code > 32)
            QVERIFY2(result > 32, qPrintable(QString::number(result)));
        else
            QCOMPARE(result, code);
    }
#endif

    void failureTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Each known code maps to a fixed text, compared verbatim.
        QTest::newRow("2") << 2 << "Arquivo especificado não encontrado.";
        QTest::newRow("3") << 3 << "Caminho especificado não encontrado";
        QTest::newRow("5") << 5 << "Windows 95 only: The operating system denied access to the specified file.";
        QTest::newRow("30") << 30
                            << "The DDE transaction could not be completed because other DDE transactions were being processed.";
        QTest::newRow("31") << 31 << "There is no application associated with the given filename extension.";
        QTest::newRow("32") << 32 << "Windows 95 only: The specified dynamic-link library was not found.";
        // Codes not in the table, 0 and 4 here, and success codes above 32 all give an empty text.
        QTest::newRow("0 (not in the table)") << 0 << "";
        QTest::newRow("4 (not in the table)") << 4 << "";
        QTest::newRow("33 (success)") << 33 << "";
        QTest::newRow("42 (success)") << 42 << "";
    }

    void failureTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(platform::openFailureText(code), text);
    }
};

QTEST_GUILESS_MAIN(TstDesktopOpen)
#include "tst_desktopopen.moc"
