#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace text {

// A text the code page cannot hold; message() names the first character
// that has no byte.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString &message() const { return message_; }

private:
    QString message_;
};

// Windows-1252, the single-byte character set of both databases and of the
// user interface. Decoding never fails (the five bytes the code page leaves
// undefined map to the C1 controls of the same value); encoding refuses any
// character the code page cannot hold.
namespace win1252 {

QString decode(const QByteArray &bytes);
QString decode(const char *data, int size);
// The character of one byte.
QChar decode(unsigned char byte);

// Throws text::Error naming the first character that has no Windows-1252 byte.
QByteArray encode(const QString &text);

// True when every character of text has a Windows-1252 byte.
bool canEncode(const QString &text);

} // namespace win1252
} // namespace text
