/*
 * Reads the columns of a query's current row: each Field looks up its column's type, scale,
 * character set and offsets in the query's output layout and decodes the bytes at that offset in
 * the output buffer. Every accessor first asks isNull, which checks the row through the query, and
 * gives an empty or zero value for NULL. Conversions chain: integers pass through Decimal, text
 * and blobs through asBytes and the connection's character set, dates and times through
 * asDateTime.
 */
#include "Query.h"

#include "Api.h"
#include "Database.h"
#include "QueryImpl.h"
#include "Transaction.h"

#include <ibase.h>

#include <cstring>

using namespace Firebird;

namespace fb {

namespace {

constexpr unsigned kSegment = 65535;
constexpr unsigned kCharsetOctets = 1;

QDate decodeDate(ISC_DATE v)
{
    unsigned y, m, d;
    api::util()->decodeDate(v, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

QTime decodeTime(ISC_TIME v)
{
    unsigned h, m, s, frac;
    api::util()->decodeTime(v, &h, &m, &s, &frac);
    // Firebird keeps the fraction in ten-thousandths of a second, hence the division by 10 to get
    // milliseconds.
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

} // namespace

const QString &Field::name() const
{
    return q_->d_->columns[index_];
}

FieldKind Field::kind() const
{
    const auto &c = q_->d_->outCols[size_t(index_)];
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // An integer type with a negative scale holds NUMERIC or DECIMAL values.
        return c.scale < 0 ? FieldKind::Decimal : FieldKind::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldKind::Double;
    case SQL_TYPE_DATE:
        return FieldKind::Date;
    case SQL_TYPE_TIME:
        return FieldKind::Time;
    case SQL_TIMESTAMP:
        return FieldKind::DateTime;
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldKind::Text;
    case SQL_BLOB:
        return FieldKind::Blob;
    case SQL_BOOLEAN:
        return FieldKind::Boolean;
    default:
        return FieldKind::Other;
    }
}

bool Field::isText() const
{
    const auto &c = q_->d_->outCols[size_t(index_)];
    if (c.type == SQL_BLOB)
        return c.subType == 1;
    return (c.type == SQL_TEXT || c.type == SQL_VARYING) && (c.charset & 0xFF) != kCharsetOctets;
}

bool Field::isNull() const
{
    q_->requireRow(index_);
    const auto &c = q_->d_->outCols[size_t(index_)];
    short flag;
    std::memcpy(&flag, q_->d_->outBuffer.data() + c.nullOffset, sizeof flag);
    return flag != 0;
}

namespace {

template <typename T>
T readAt(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

QByteArray Field::asBytes() const
{
    if (isNull())
        return {};
    const auto &c = q_->d_->outCols[size_t(index_)];
    const unsigned char *p = q_->d_->outBuffer.data() + c.offset;
    switch (c.type) {
    case SQL_TEXT:
        // CHAR yields its whole declared length, trailing blanks included; VARCHAR starts with a
        // 2-byte length.
        return QByteArray(reinterpret_cast<const char *>(p), int(c.length));
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char *>(p) + 2, readAt<unsigned short>(p));
    case SQL_BLOB: {
        ISC_QUAD id = readAt<ISC_QUAD>(p);
        IAttachment *att = q_->db_.attachment();
        ITransaction *tra = q_->tr_->handle();
        // Holding the blob in a Handle cancels it if reading throws; after a full read finish
        // closes it, and a failing close reaches the caller as fb::Error.
        api::Handle<IBlob> blob(api::cancelBlob);
        QByteArray out;
        api::call([&] {
            api::Status st;
            blob.reset(att->openBlob(&st, tra, &id, 0, nullptr));
            char buf[kSegment];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(&st, sizeof buf, buf, &got);
                if (r == IStatus::RESULT_NO_DATA)
                    break;
                out.append(buf, qsizetype(got));
            }
        });
        blob.finish([](IBlob *b, ThrowStatusWrapper *st) { b->close(st); });
        return out;
    }
    default:
        // Other kinds give their text form, as asString makes it, in Latin-1 bytes.
        return asString().toLatin1();
    }
}

Decimal Field::asDecimal() const
{
    if (isNull())
        return {};
    const auto &c = q_->d_->outCols[size_t(index_)];
    const unsigned char *p = q_->d_->outBuffer.data() + c.offset;
    switch (c.type) {
    case SQL_SHORT:
        // Firebird's scale is negative and Decimal counts places, hence the sign change: 12.34 in
        // a column of scale -2 is stored as 1234 and becomes Decimal{1234, 2}.
        return Decimal{readAt<short>(p), -c.scale};
    case SQL_LONG:
        return Decimal{readAt<ISC_LONG>(p), -c.scale};
    case SQL_INT64:
        return Decimal{readAt<ISC_INT64>(p), -c.scale};
    case SQL_FLOAT:
        // Floating values are rounded to 4 places.
        return Decimal::fromDouble(readAt<float>(p), 4);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Decimal::fromDouble(readAt<double>(p), 4);
    case SQL_BOOLEAN:
        return Decimal{*p ? 1 : 0, 0};
    default:
        // Text is parsed with Decimal::fromString, which throws when it is not a number.
        return Decimal::fromString(asString());
    }
}

qint64 Field::asInt64() const
{
    if (isNull())
        return 0;
    // Rounds half away from zero, so 2.5 reads as 3 and -2.5 as -3.
    return asDecimal().rescaled(0).units;
}

int Field::asInt() const
{
    return int(asInt64());
}

double Field::asDouble() const
{
    if (isNull())
        return 0;
    const auto &c = q_->d_->outCols[size_t(index_)];
    const unsigned char *p = q_->d_->outBuffer.data() + c.offset;
    // Floating columns are read directly, so they escape the 4-place rounding of asDecimal.
    if (c.type == SQL_DOUBLE || c.type == SQL_D_FLOAT)
        return readAt<double>(p);
    if (c.type == SQL_FLOAT)
        return readAt<float>(p);
    return asDecimal().toDouble();
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return {};
    const auto &c = q_->d_->outCols[size_t(index_)];
    const unsigned char *p = q_->d_->outBuffer.data() + c.offset;
    switch (c.type) {
    case SQL_TIMESTAMP: {
        const auto ts = readAt<ISC_TIMESTAMP>(p);
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_TYPE_DATE:
        return QDateTime(decodeDate(readAt<ISC_DATE>(p)), QTime(0, 0));
    case SQL_TYPE_TIME:
        // A time alone is placed on the fixed base date written here.
        return QDateTime(QDate(1899, 12, 30), decodeTime(readAt<ISC_TIME>(p)));
    default: {
        const QString s = asString().trimmed();
        // Text is accepted in the two formats asString writes, with and without the time; anything
        // else throws, naming the field.
        QDateTime dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(s, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        if (!dt.isValid())
            throw Error(QStringLiteral("\"%1\" não é uma data válida (campo %2).").arg(s, name()), 0, 0);
        return dt;
    }
    }
}

QDate Field::asDate() const
{
    return asDateTime().date();
}

QTime Field::asTime() const
{
    return asDateTime().time();
}

QString Field::asString() const
{
    if (isNull())
        return {};
    const auto &c = q_->d_->outCols[size_t(index_)];
    const unsigned char *p = q_->d_->outBuffer.data() + c.offset;
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        const QByteArray bytes = asBytes();
        // Text, VARCHAR and blobs are decoded in the connection's character set, UTF-8 or
        // Windows-1252.
        return q_->db_.decodeText(bytes.constData(), int(bytes.size()));
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Going through Decimal keeps every decimal place: units 1234 with scale 2 prints "12.34".
        return asDecimal().toString();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QString::number(asDouble(), 'g', 15);
    case SQL_TYPE_DATE:
        return asDate().toString(QStringLiteral("dd/MM/yyyy"));
    case SQL_TYPE_TIME:
        return asTime().toString(QStringLiteral("hh:mm:ss"));
    case SQL_TIMESTAMP:
        return asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case SQL_BOOLEAN:
        return *p ? QStringLiteral("True") : QStringLiteral("False");
    default:
        throw Error(QStringLiteral("Tipo de campo não suportado (%1) em %2.").arg(c.type).arg(name()), 0, 0);
    }
}

} // namespace fb
