#pragma once

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;

// A transaction on one database: read committed, record versions, no wait.
// Any use while inactive starts it.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction(); // commits work still pending
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    bool active() const { return handle_ != nullptr; }

    Database &database() const { return db_; }
    // The handle of the running transaction, started if needed.
    Firebird::ITransaction *handle();

private:
    friend class Database;
    void forget(); // the database is going away

    Database &db_;
    Firebird::ITransaction *handle_ = nullptr;
};

} // namespace fb
