/*
 * Wraps one Firebird transaction handle on a database. The handle is started lazily, with read
 * committed, record versions and no wait. commit and rollback end it through a helper that clears
 * the handle only after the server call succeeds, so a failed end leaves it available for another
 * attempt. The destructor and commitOrRollback fall back to rollback, and then to forget, which
 * drops the handle. RetainingScope keeps the transaction open and either commits it retaining or
 * rolls back retaining when the scope ends.
 */
#include "Transaction.h"

#include "Api.h"
#include "Database.h"

using namespace Firebird;

namespace fb {

Transaction::Transaction(Database &db)
    : db_(db)
{
    db_.attach(this);
}

Transaction::~Transaction()
{
    // A failed rollback in the destructor must not throw, so the handle is dropped instead.
    if (handle_) {
        try {
            rollback();
        } catch (...) {
            forget(); // the connection has gone, and the work with it
        }
    }
    db_.detach(this);
}

void Transaction::commitOrRollback() noexcept
{
    if (!handle_)
        return;
    try {
        commit();
    } catch (...) {
        try {
            rollback();
        } catch (...) {
            forget();
        }
    }
}

RetainingScope::~RetainingScope()
{
    // Nothing to undo when commit() already ran or the transaction never started.
    if (committed_ || !tr_.active())
        return;
    try {
        tr_.rollbackRetaining();
    } catch (...) {
        // the connection has gone, and the work with it
    }
}

void RetainingScope::commit()
{
    tr_.commitRetaining();
    committed_ = true;
}

void Transaction::forget()
{
    // Releases the handle and clears it, so active() is false and the next handle() starts a new
    // transaction.
    if (handle_)
        handle_->release();
    handle_ = nullptr;
}

void Transaction::start()
{
    if (handle_)
        return;
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    IAttachment *att = db_.attachment();
    api::call([&] {
        api::Status st;
        handle_ = att->startTransaction(&st, sizeof tpb, tpb);
    });
}

// Every use starts the transaction when it is inactive.
ITransaction *Transaction::handle()
{
    start();
    return handle_;
}

namespace {

// Ends a transaction; on failure the handle stays valid so the caller may retry or roll back.
template <typename End>
void finish(ITransaction *&handle, End end)
{
    if (!handle)
        return;
    api::call([&] {
        api::Status st;
        end(handle, &st);
    });
    // Reached only when end() did not throw. On failure the handle survives for a retry or a
    // rollback.
    handle = nullptr;
}

} // namespace

void Transaction::commit()
{
    // Cursors on this database are closed through db_.closeCursorsOf before the transaction ends.
    db_.closeCursorsOf(this);
    finish(handle_, [](ITransaction *t, ThrowStatusWrapper *st) { t->commit(st); });
}

void Transaction::rollback()
{
    db_.closeCursorsOf(this);
    finish(handle_, [](ITransaction *t, ThrowStatusWrapper *st) { t->rollback(st); });
}

void Transaction::commitRetaining()
{
    if (!handle_)
        return;
    api::call([&] {
        api::Status st;
        handle_->commitRetaining(&st);
    });
}

void Transaction::rollbackRetaining()
{
    if (!handle_)
        return;
    api::call([&] {
        api::Status st;
        handle_->rollbackRetaining(&st);
    });
}

} // namespace fb
