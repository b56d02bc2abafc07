#pragma once

#include <QString>

#include <stdexcept>

namespace config {

// Every refusal of the configuration layer. what() holds the message in
// UTF-8; message() the same text for the user interface.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString &message() const { return message_; }

private:
    QString message_;
};

// A packed value that cannot be unpacked: not Base64, or shorter than the
// 16 bytes of salt and vector once decoded (an empty value included).
class UnpackError : public Error {
public:
    using Error::Error;
};

} // namespace config
