// The server check before a network connection: one TCP connection, kept
// open until the next check.

#include "platform/ServerProbe.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

// The server side of the probe's connection.
std::unique_ptr<QTcpSocket> accepted(QTcpServer &server)
{
    // The probe's connection may already be queued, so this waits only when none is. It returns
    // null after ten seconds without one.
    if (!server.hasPendingConnections() && !server.waitForNewConnection(10000))
        return nullptr;
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

// True once the probe has closed its end: at once if the socket is already unconnected, otherwise
// after waiting up to ten seconds for the disconnect.
bool closedByPeer(QTcpSocket &socket)
{
    return socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(10000);
}

} // namespace

class TstServerProbe : public QObject {
    Q_OBJECT

private slots:
    void listeningServerAnswers()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        platform::ServerProbe probe;
        QVERIFY(probe.check(QStringLiteral("127.0.0.1"), server.serverPort()));
        QVERIFY(probe.isConnected());
        QVERIFY(accepted(server));
    }

    void unreachable_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("closedPort");
        QTest::newRow("closed port") << "127.0.0.1" << true;
        QTest::newRow("unknown host") << "talvo-no-such-host.invalid" << false;
        QTest::newRow("no host") << "" << false;
    }

    void unreachable()
    {
        QFETCH(QString, host);
        QFETCH(bool, closedPort);
        int port = 3050;
        if (closedPort) {
            // A port that was free a moment ago and has no listener now.
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost));
            port = server.serverPort();
        }
        platform::ServerProbe probe;
        // Every unreachable case fails and leaves the probe not connected.
        QVERIFY(!probe.check(host, port, 3000));
        QVERIFY(!probe.isConnected());
    }

    void nextCheckClosesPreviousConnection()
    {
        QTcpServer first, second;
        QVERIFY(first.listen(QHostAddress::LocalHost));
        QVERIFY(second.listen(QHostAddress::LocalHost));
        // The probe is held by pointer so that reset() can destroy it mid-test and show that its
        // destructor closes the open connection.
        auto probe = std::make_unique<platform::ServerProbe>();

        QVERIFY(probe->check(QStringLiteral("127.0.0.1"), first.serverPort()));
        const auto firstSide = accepted(first);
        QVERIFY(firstSide);
        QVERIFY(probe->isConnected());

        QVERIFY(probe->check(QStringLiteral("127.0.0.1"), second.serverPort()));
        // The first server sees its side closed once the second check has succeeded.
        QVERIFY(closedByPeer(*firstSide));
        const auto secondSide = accepted(second);
        QVERIFY(secondSide);

        probe.reset();
        QVERIFY(closedByPeer(*secondSide));
    }

    void failedCheckAlsoClosesPreviousConnection()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        platform::ServerProbe probe;
        QVERIFY(probe.check(QStringLiteral("127.0.0.1"), server.serverPort()));
        const auto serverSide = accepted(server);
        QVERIFY(serverSide);

        // The empty host fails, yet the connection from the earlier check is closed all the same.
        QVERIFY(!probe.check(QString(), 3050));
        QVERIFY(closedByPeer(*serverSide));
    }
};

QTEST_GUILESS_MAIN(TstServerProbe)
#include "tst_serverprobe.moc"
