#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A Firebird server of the test's own, on a free loopback port, with its
// own configuration, lock folder and security database (SYSDBA/masterkey),
// started from scripts/fbserver.sh and stopped when the object goes away.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    bool running() const { return port_ > 0; }
    const QString &error() const { return error_; }
    int port() const { return port_; }
    qint64 pid() const { return pid_; }

    // "127.0.0.1/PORT:path", the name of a database file served by this server.
    QString databaseName(const QString &path) const;

    void stop();

private:
    QTemporaryDir dir_;
    int port_ = 0;
    qint64 pid_ = 0;
    QString error_;
};

} // namespace testsupport
