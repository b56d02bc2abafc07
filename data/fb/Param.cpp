/*
 * Turns a parameter value into the SQL type, length, scale, character set and raw bytes a
 * statement's input expects, choosing by the alternative the value holds. Exact numbers always
 * travel as 64-bit integers; texts as VARCHAR or, when long and the column is a blob, as a blob
 * written from the bytes.
 */
#include "Param.h"

#include "Api.h"
#include "FbError.h"

#include <ibase.h>

#include <cstring>

namespace fb {

namespace {

constexpr unsigned kMaxInlineBlob = 32000; // blobs up to this size travel as VARCHAR
constexpr unsigned kMaxVarchar = 32765;
constexpr unsigned kCharsetOctets = 1;

// The usual overload set for std::visit: one lambda per alternative.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

template <typename T>
QByteArray imageOf(const T &x)
{
    // The bytes are the value's in-memory image, in the host's byte order.
    return QByteArray(reinterpret_cast<const char *>(&x), sizeof x);
}

ISC_DATE encodeDate(const QDate &d)
{
    return api::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime &t)
{
    // Milliseconds become Firebird's ten-thousandths of a second.
    return api::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                   unsigned(t.msec()) * 10);
}

// A value of fixed length: its SQL type and its bytes.
template <typename T>
EncodedParam fixed(unsigned type, const T &x)
{
    EncodedParam e;
    e.type = type;
    e.length = sizeof(T);
    e.image = imageOf(x);
    return e;
}

EncodedParam exact(qint64 units, int scale)
{
    EncodedParam e = fixed(SQL_INT64, ISC_INT64(units));
    // Firebird's scale is the negative of Decimal's places: Decimal{1234, 2} goes as INT64 1234
    // with scale -2.
    e.scale = -scale;
    return e;
}

// A text or byte array: VARCHAR in the given character set, or a blob when
// the column is one and the bytes are too many for a VARCHAR.
EncodedParam bytesParam(const QByteArray &bytes, unsigned charset, bool blobTarget, const QString &name)
{
    EncodedParam e;
    if (blobTarget && unsigned(bytes.size()) > kMaxInlineBlob) {
        e.type = SQL_BLOB;
        e.length = sizeof(ISC_QUAD);
        // Points at the bytes inside the caller's value, which must stay alive while the encoded
        // parameter is used.
        e.blob = &bytes;
        return e;
    }
    if (!blobTarget && unsigned(bytes.size()) > kMaxVarchar)
        throw Error(QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes).").arg(name).arg(bytes.size()),
                    0, 0);
    e.type = SQL_VARYING;
    // An empty text still declares length 1; its image is only the 2-byte length 0.
    e.length = unsigned(qMax<qsizetype>(1, bytes.size()));
    e.charset = charset;
    const auto len = static_cast<unsigned short>(bytes.size());
    e.image = imageOf(len) + bytes;
    return e;
}

} // namespace

EncodedParam encodeParam(const ParamValue &value, unsigned declaredType, unsigned textCharset, const QString &name)
{
    // The declared type only decides whether a text may go as a blob.
    const bool blobTarget = declaredType == SQL_BLOB;
    // A value holding nothing becomes a NULL parameter; texts go in textCharset, raw bytes in the
    // octets character set so the server does not convert them.
    EncodedParam e = std::visit(
        Overloaded{
            [](std::monostate) {
                EncodedParam n;
                n.null = true;
                return n;
            },
            [](qint64 i) { return exact(i, 0); },
            [](const Decimal &d) { return exact(d.units, d.scale); },
            [](double f) { return fixed(SQL_DOUBLE, f); },
            [](const QDate &d) { return fixed(SQL_TYPE_DATE, encodeDate(d)); },
            [](const QTime &t) { return fixed(SQL_TYPE_TIME, encodeTime(t)); },
            [](const QDateTime &dt) {
                return fixed(SQL_TIMESTAMP, ISC_TIMESTAMP{encodeDate(dt.date()), encodeTime(dt.time())});
            },
            [&](const TextBytes &t) { return bytesParam(t.bytes, textCharset, blobTarget, name); },
            [&](const RawBytes &b) { return bytesParam(b.bytes, kCharsetOctets, blobTarget, name); },
        },
        value.v);
    return e;
}

} // namespace fb
