// The application folder (where kebocfg.ini lives) and the suite folder.

#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TstFolders : public QObject {
    Q_OBJECT

    static void setOrUnset(const char *variable, const QString &value)
    {
        // A null QString removes the variable while an empty one sets it to empty; the "set empty"
        // row depends on this difference.
        if (value.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, value.toLocal8Bit());
    }

private slots:
    // Runs after each data row, so a variable set in one row never leaks into the next or into
    // another test.
    void cleanup()
    {
        qunsetenv("TALVO_APP_DIR");
        qunsetenv("KEBO_DIR");
    }

    void applicationFolder_data()
    {
        QTest::addColumn<QString>("variable");   // null: not set
        QTest::addColumn<QString>("folder");     // "@": the executable's folder
        // Unset and empty both fall back to the executable's folder, and exactly one trailing
        // separator is added: "/opt/talvo/" does not become "/opt/talvo//".
        QTest::newRow("not set") << QString() << "@/";
        QTest::newRow("set empty") << "" << "@/";
        QTest::newRow("set") << "/opt/talvo" << "/opt/talvo/";
        QTest::newRow("set with separator") << "/opt/talvo/" << "/opt/talvo/";
    }

    void applicationFolder()
    {
        QFETCH(QString, variable);
        QFETCH(QString, folder);
        setOrUnset("TALVO_APP_DIR", variable);
        // "@" is swapped for the real executable folder before the comparison in native
        // separators.
        folder.replace(u'@', QCoreApplication::applicationDirPath());
        QCOMPARE(platform::applicationFolder(), QDir::toNativeSeparators(folder));
    }

    // Where an application file sits decides where its files go: beside it
    // in a build or a copied folder, in the user's data folder when it was
    // installed in a system folder; TALVO_APP_DIR chooses over both.
    void installedCopy_data()
    {
        QTest::addColumn<QString>("executable"); // "@": inside a scratch tree
        QTest::addColumn<bool>("installed");
        // Rows count as installed only when the folder is named bin and a sibling
        // share/talvo-projetos exists: build/bin lacks share, outro/bin has the wrong share
        // folder, and libexec is not bin.
        QTest::newRow("package under a scratch root") << "@/raiz/usr/bin" << true;
        QTest::newRow("package under a prefix") << "@/opt-talvo/bin" << true;
        QTest::newRow("build folder") << "@/build/bin" << false;
        QTest::newRow("bin without the data") << "@/outro/bin" << false;
        QTest::newRow("data beside, not a bin") << "@/raiz/usr/libexec" << false;
        // raiz/usr/lib is never created, yet "lib/../bin" still counts as installed, so ".." is
        // resolved on the text of the path.
        QTest::newRow("relative way in") << "@/raiz/usr/lib/../bin" << true;
    }

    void installedCopy()
    {
        QFETCH(QString, executable);
        QFETCH(bool, installed);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        const QDir root(tree.path());
        // Builds every layout the rows point at inside one scratch tree.
        for (const char *folder : {"raiz/usr/bin", "raiz/usr/libexec", "raiz/usr/share/talvo-projetos",
                                   "opt-talvo/bin", "opt-talvo/share/talvo-projetos", "build/bin",
                                   "outro/bin", "outro/share/outra-coisa"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        executable.replace(u'@', tree.path());
        // Points the user's data folder into the tree, so an installed copy resolves to
        // dados/TALVO_Projetos there and not into real user data.
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("dados")).toLocal8Bit());

        QCOMPARE(platform::installedLayout(executable), installed);
        // An installed copy uses the data folder; any other keeps the folder it was given, with a
        // separator added.
        const QString expected = installed ? root.filePath(QStringLiteral("dados/TALVO_Projetos")) : executable;
        QCOMPARE(platform::applicationFolderFor(executable), QDir::toNativeSeparators(expected + u'/'));
        qunsetenv("XDG_DATA_HOME");
    }

    void suiteFolder_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("folder");   // "~": the home folder
#ifdef Q_OS_WIN
        QTest::newRow("not set") << QString() << "c:\\KEBO\\";
#else
        QTest::newRow("not set") << QString() << "~/KEBO/";
#endif
        // A value that is set comes back with native separators and a trailing separator.
        QTest::newRow("set") << "/srv/kebo" << QDir::toNativeSeparators("/srv/kebo/");
    }

    void suiteFolder()
    {
        QFETCH(QString, variable);
        QFETCH(QString, folder);
        setOrUnset("KEBO_DIR", variable);
        folder.replace(u'~', QDir::homePath());
        QCOMPARE(platform::suiteFolder(), folder);
    }
};

QTEST_GUILESS_MAIN(TstFolders)
#include "tst_folders.moc"
