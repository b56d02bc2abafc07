#pragma once

// Private to the data layer: access to the Firebird client's interfaces and
// the translation of its exceptions into fb::Error.

#include "FbError.h"

#include <firebird/Interface.h>

namespace fb::api {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// A status wrapper that throws; `check` turns the thrown FbException into fb::Error.
class Status {
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::ThrowStatusWrapper *operator&() { return &wrapper_; }

private:
    Firebird::IStatus *status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

// Runs f, converting Firebird's exception into fb::Error.
template <typename F>
auto call(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException &e) {
        throw Error::fromStatus(e.getStatus());
    }
}

} // namespace fb::api
