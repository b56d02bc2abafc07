// One copy per desktop: a second copy asks the first to come forward and
// ends; a first copy that crashed does not keep the next one from starting.

#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QProcess>
#include <QTest>
#include <QUuid>

namespace {

const QString kOther = QStringLiteral(" other");

// Waits (bounded) until `copy` has printed `line`.
bool printed(QProcess &copy, const QByteArray &line)
{
    QByteArray seen;
    while (true) {
        while (copy.canReadLine()) {
            seen = copy.readLine().trimmed();
            if (seen == line)
                return true;
        }
        if (!copy.waitForReadyRead(10000))
            return false;
    }
}

class Copy : public QProcess {
public:
    explicit Copy(const QString &key)
    {
        setProgram(QStringLiteral(SINGLE_INSTANCE_HELPER));
        setArguments({key});
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start();
    }
    ~Copy() override
    {
        kill();
        waitForFinished();
    }
};

// A copy that finds another running: it says so and ends with 3.
bool endsAsSecond(const QString &key)
{
    Copy second(key);
    return second.waitForFinished() && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 3
        && second.readAllStandardOutput().trimmed() == "another";
}

} // namespace

class TstSingleInstance : public QObject {
    Q_OBJECT

    QString key_;

private slots:
    void init()
    {
        // Each test its own application title, so that nothing else interferes.
        key_ = QStringLiteral("Projetos de Pesquisa test ") + QUuid::createUuid().toString();
    }

    void cleanup()
    {
        // The copies were killed; their sockets stay behind on Unix.
        for (const QString &key : {key_, key_ + kOther})
            QLocalServer::removeServer(platform::SingleInstance(key).serverName());
    }

    void secondCopyActivatesFirst()
    {
        Copy first(key_);
        QVERIFY(printed(first, "first"));

        QVERIFY(endsAsSecond(key_));
        QVERIFY(printed(first, "activated"));

        QVERIFY(endsAsSecond(key_));
        QVERIFY(printed(first, "activated"));
        QCOMPARE(first.state(), QProcess::Running);
    }

    void crashedCopyDoesNotBlockNextStart()
    {
        {
            Copy crashed(key_);
            QVERIFY(printed(crashed, "first"));
            crashed.kill();   // SIGKILL: no chance to clean up
            QVERIFY(crashed.waitForFinished());
        }

        Copy next(key_);
        QVERIFY(printed(next, "first"));
        QVERIFY(endsAsSecond(key_));
        QVERIFY(printed(next, "activated"));
    }

    void keysAreApart()
    {
        Copy first(key_);
        QVERIFY(printed(first, "first"));
        Copy other(key_ + kOther);
        QVERIFY(printed(other, "first"));
    }

    void serverNameFollowsKey()
    {
        const platform::SingleInstance a(key_), b(key_), c(key_ + u'x');
        QCOMPARE(a.serverName(), b.serverName());
        QVERIFY(a.serverName() != c.serverName());
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
