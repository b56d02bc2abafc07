#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace fb {

class Transaction;
class Query;

// The four connection parameters of the system's connections.
struct ConnectionParams {
    QString userName;
    QString password;
    QString lcCtype = QStringLiteral("WIN1252");
    QString sqlRoleName;

    // "user_name=SYSDBA" style lines, as the configuration writes them.
    QStringList toLines() const;
    static ConnectionParams fromLines(const QStringList &lines);
};

// One connection to a Firebird database: an embedded file path
// ("/home/u/KEBO/local.fdb") or a server name ("host:path",
// "host/port:path"). Owns its default transaction. Transactions and
// queries of a connection must not outlive it.
class Database {
public:
    Database();
    explicit Database(const QString &name, const ConnectionParams &params = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &databaseName() const { return name_; }
    void setDatabaseName(const QString &name);

    const ConnectionParams &params() const { return params_; }
    ConnectionParams &params() { return params_; }
    void setParams(const ConnectionParams &params) { params_ = params; }

    void connect();
    // Ends every transaction of the connection (committing its work), then detaches.
    void disconnect();
    bool connected() const { return attachment_ != nullptr; }

    // Creates a new database file (or a database on a server) and leaves
    // this object connected to it.
    void create(int pageSize = 16384, const QString &defaultCharset = QStringLiteral("WIN1252"));

    Transaction &defaultTransaction();

    // Text conversion for this connection's character set.
    QString decodeText(const char *data, int size) const;
    QByteArray encodeText(const QString &text) const;
    // Firebird's id of the connection character set (WIN1252 = 53).
    unsigned charsetId() const;

    Firebird::IAttachment *attachment() const;

private:
    friend class Transaction;
    friend class Query;
    void attach(Transaction *t);
    void detach(Transaction *t);
    void attach(Query *q);
    void detach(Query *q);
    // Cursors must be closed before their transaction ends, and statements
    // freed before the connection goes: the client library does not survive
    // handles used after their owner has gone.
    void closeCursorsOf(const Transaction *t);
    void ensureNotConnected(const char *what) const;

    QString name_;
    ConnectionParams params_;
    Firebird::IAttachment *attachment_ = nullptr;
    bool utf8_ = false;
    std::unique_ptr<Transaction> default_;
    std::vector<Transaction *> transactions_;
    std::vector<Query *> queries_;
};

} // namespace fb
