#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace app {

// An invalid value left in a masked field (a date that is no date).
class EDBEditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should have been a number or a date.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The class name and message of an exception in flight, as error reports
// show them ("fb::Error", "config::UnpackError", "app::EConvertError", ...).
struct ErrorDescription {
    QString className;
    QString message;
    // The class name without its namespace ("EConvertError").
    QString shortClassName() const;
};
ErrorDescription describe(std::exception_ptr error);

} // namespace app
