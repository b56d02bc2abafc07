#pragma once

// Private to the data layer: owners of the client's interfaces, so that a
// statement, a cursor or a blob is let go however the work around it ends.

#include "Api.h"

namespace fb::api {

// Owns an interface that ends with a call of its own (a statement is freed,
// a cursor closed, a blob cancelled): the destructor makes that call, and if
// the call itself fails (the connection or the transaction has gone) the
// interface is simply released.
template <typename T>
class Handle {
public:
    using End = void (*)(T *, Firebird::ThrowStatusWrapper *);

    explicit Handle(End end)
        : end_(end)
    {
    }
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    T *get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Ends the interface held (if any) and holds `t`.
    void reset(T *t = nullptr)
    {
        T *old = p_;
        p_ = t;
        if (!old)
            return;
        try {
            Status st;
            end_(old, &st);
        } catch (const Firebird::FbException &) {
            old->release();
        }
    }

    // Ends the interface through `finish` (a close that may fail and must be
    // reported); on success the handle is empty, on failure it still holds
    // the interface and the exception travels on as fb::Error.
    template <typename Finish>
    void finish(Finish f)
    {
        if (!p_)
            return;
        call([&] {
            Status st;
            f(p_, &st);
        });
        p_ = nullptr;
    }

private:
    T *p_ = nullptr;
    End end_;
};

// Owns an interface that is released rather than ended (metadata, builders).
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T *t)
        : p_(t)
    {
    }
    ~Ref() { reset(); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    void reset(T *t = nullptr)
    {
        if (p_)
            p_->release();
        p_ = t;
    }
    T *get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T *p_ = nullptr;
};

inline void freeStatement(Firebird::IStatement *s, Firebird::ThrowStatusWrapper *st)
{
    s->free(st);
}

inline void closeCursor(Firebird::IResultSet *c, Firebird::ThrowStatusWrapper *st)
{
    c->close(st);
}

inline void cancelBlob(Firebird::IBlob *b, Firebird::ThrowStatusWrapper *st)
{
    b->cancel(st);
}

} // namespace fb::api
