// The application folder (where kebocfg.ini lives) and the suite folder.

#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

class TstFolders : public QObject {
    Q_OBJECT

    static void setOrUnset(const char *variable, const QString &value)
    {
        if (value.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, value.toLocal8Bit());
    }

private slots:
    void cleanup()
    {
        qunsetenv("TALVO_APP_DIR");
        qunsetenv("KEBO_DIR");
    }

    void applicationFolder_data()
    {
        QTest::addColumn<QString>("variable");   // null: not set
        QTest::addColumn<QString>("folder");     // "@": the executable's folder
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
        folder.replace(u'@', QCoreApplication::applicationDirPath());
        QCOMPARE(platform::applicationFolder(), QDir::toNativeSeparators(folder));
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
