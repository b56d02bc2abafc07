#pragma once

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;

// A transaction on one database: read committed, record versions, no wait.
// Any use while inactive starts it. Its work is kept only by commit():
// going away any other way (an exception, an early return) rolls back what
// it holds. (Closing the connection is another matter: Database::disconnect
// commits what its transactions hold.)
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction(); // rolls back work still pending
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    // Ends the transaction keeping its work when it can: when the commit
    // fails, the work is rolled back (and let go if even that fails: the
    // connection has gone). Nothing to do when inactive.
    void commitOrRollback() noexcept;
    bool active() const { return handle_ != nullptr; }

    Database &database() const { return db_; }
    // The handle of the running transaction, started if needed.
    Firebird::ITransaction *handle();

private:
    friend class Database;
    void forget(); // the database or the connection is going away

    Database &db_;
    Firebird::ITransaction *handle_ = nullptr;
};

// The name the pieces of work that must land whole (a save, a transfer)
// give their transaction: like every transaction, committed only by commit().
using ScopedTransaction = Transaction;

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
