#pragma once

#include <QString>

#include <stdexcept>

namespace Firebird {
class IStatus;
}

namespace fb {

// The one exception of the data layer: every error of the Firebird client
// library, and every value this layer refuses, arrives as an Error carrying
// the server's text, its SQL code and its first GDS code.
class Error : public std::runtime_error {
public:
    Error(const QString &message, int sqlCode, long gdsCode);

    // Builds the exception from a Firebird status vector.
    static Error fromStatus(const Firebird::IStatus *status);

    const QString &message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    long gdsCode() const { return gdsCode_; }

private:
    QString message_;
    int sqlCode_;
    long gdsCode_;
};

} // namespace fb
