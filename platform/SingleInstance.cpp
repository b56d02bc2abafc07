#include "SingleInstance.h"

#include "MachineInfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace platform {

namespace {

const QByteArray kActivate = "activate\n";
const QByteArray kDone = "ok\n";

// Bounds for talking to a copy that is running but slow to answer.
constexpr int kConnectWaitMs = 2000;
constexpr int kAnswerWaitMs = 2000;
// Two copies started together take turns in deciding who is first.
constexpr int kDecisionWaitMs = 5000;

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
{
    // Socket names are short on Unix and pipe names global on Windows: a
    // digest of key and user keeps them short and apart per user.
    const QByteArray identity = key.toUtf8() + '\n' + genericInfo().networkUserName.toUtf8();
    serverName_ = QStringLiteral("talvo-")
        + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isAnotherRunning()
{
    if (server_)
        return false;

    // If the turn cannot be had the decision is made without it.
    QLockFile turn(QDir(QDir::tempPath()).filePath(serverName_ + QStringLiteral(".lock")));
    turn.tryLock(kDecisionWaitMs);

    if (askRunningCopy())
        return true;
    listen();
    return false;
}

bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kConnectWaitMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kAnswerWaitMs);
    // The answer only tells that the request was read before we go.
    socket.waitForReadyRead(kAnswerWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName_)) {
        // Nobody answered on the name, so whatever still holds it was left by
        // a copy that crashed (a socket file on Unix, which Qt usually
        // replaces by itself).
        QLocalServer::removeServer(serverName_);
        if (!server->listen(serverName_)) {
            // Better an unguarded copy than none.
            delete server;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptRequests);
    server_ = server;
    return true;
}

void SingleInstance::acceptRequests()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        if (socket->readLine() == kActivate) {
            socket->write(kDone);
            socket->flush();
            emit activationRequested();
        }
    }
}

} // namespace platform
