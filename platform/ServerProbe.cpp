/*
 * Holds at most one open TCP connection. check drops any previous one and keeps the new socket
 * only when it connected within the timeout. close and the destructor abort the socket and free
 * it.
 */
#include "ServerProbe.h"

#include <QTcpSocket>

namespace platform {

ServerProbe::ServerProbe() = default;

ServerProbe::~ServerProbe()
{
    close();
}

bool ServerProbe::check(const QString &host, int port, int timeoutMs)
{
    close();
    if (host.isEmpty() || port <= 0 || port > 65535)
        return false;
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(host, quint16(port));
    if (!socket->waitForConnected(timeoutMs))
        return false;
    socket_ = std::move(socket);
    return true;
}

bool ServerProbe::isConnected() const
{
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void ServerProbe::close()
{
    if (!socket_)
        return;
    socket_->abort();
    socket_.reset();
}

} // namespace platform
