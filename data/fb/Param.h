#pragma once

// Private to the data layer: a parameter's value as set, and its encoding
// into the message sent with a statement.

#include "Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <variant>

namespace fb {

// A text already encoded in the connection's character set.
struct TextBytes {
    QByteArray bytes;
};

// Bytes that travel untouched (blobs, texts copied from another row).
struct RawBytes {
    QByteArray bytes;
};

// std::monostate is null.
struct ParamValue {
    std::variant<std::monostate, qint64, Decimal, double, QDate, QTime, QDateTime, TextBytes, RawBytes> v;
};

// How one value is laid out in the message: the SQL type (with its null
// flag bit), its length, scale and character set, and the image of the
// value. A long text or byte array meant for a blob column travels as a
// blob: `blob` then points at its bytes and the image is filled with the
// blob's id when it has been written.
struct EncodedParam {
    bool null = false;
    unsigned type = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned subType = 0;
    QByteArray image;
    const QByteArray *blob = nullptr;
};

// Encodes `value` for a parameter whose declared type is `declaredType`
// (without the null bit); `textCharset` is the connection's character set.
// Throws fb::Error for a text too long for a non-blob parameter.
EncodedParam encodeParam(const ParamValue &value, unsigned declaredType, unsigned textCharset, const QString &name);

} // namespace fb
