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
    virtual ~Transaction(); // commits work still pending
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

protected:
    void forget(); // the database or the connection is going away

private:
    friend class Database;

    Database &db_;
    Firebird::ITransaction *handle_ = nullptr;
};

// The transaction of one piece of work that must land whole (a save, a
// transfer): committed only by commit(); leaving its scope any other way
// (an exception, an early return) rolls back what it holds.
class ScopedTransaction : public Transaction {
public:
    explicit ScopedTransaction(Database &db)
        : Transaction(db)
    {
    }
    ~ScopedTransaction();
};

// One piece of work that must land whole inside a long-lived transaction
// (the main window's, which commits when the connection closes): commit()
// commits it keeping the transaction; leaving the scope any other way rolls
// back to the last commit, the transaction kept.
class RetainingScope {
public:
    explicit RetainingScope(Transaction &tr)
        : tr_(tr)
    {
    }
    ~RetainingScope();
    RetainingScope(const RetainingScope &) = delete;
    RetainingScope &operator=(const RetainingScope &) = delete;

    void commit();

private:
    Transaction &tr_;
    bool committed_ = false;
};

} // namespace fb
