#pragma once

#include <QString>

#include <memory>

class QTcpSocket;

namespace platform {

// The server check made before a network connection: a TCP connection to
// the database server (or the tunnel) that stays open until the next check
// or until the probe goes away.
class ServerProbe {
public:
    ServerProbe();
    ~ServerProbe();
    ServerProbe(const ServerProbe &) = delete;
    ServerProbe &operator=(const ServerProbe &) = delete;

    // Closes the previous connection, then connects to host:port, blocking
    // until it succeeds or fails. False on refusal, unknown host or timeout.
    bool check(const QString &host, int port, int timeoutMs = 10000);

    bool isConnected() const;
    void close();

private:
    std::unique_ptr<QTcpSocket> socket_;
};

} // namespace platform
