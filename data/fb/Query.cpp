#include "Query.h"

#include "Api.h"
#include "Database.h"
#include "Transaction.h"

#include <ibase.h>

#include <cstring>
#include <map>

using namespace Firebird;

namespace fb {

struct ParamValue {
    enum Kind { Null, Int, Dec, Double, Date, Time, DateTime, Text, Bytes } kind = Null;
    qint64 i = 0;
    int scale = 0;
    double f = 0;
    QDate date;
    QTime time;
    QByteArray bytes; // Text: already in the connection's character set
};

namespace {

constexpr unsigned kMaxInlineBlob = 32000;  // blobs up to this size travel as VARCHAR
constexpr unsigned kSegment = 65535;
constexpr unsigned kCharsetOctets = 1;

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

ISC_DATE encodeDate(const QDate &d)
{
    return api::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime &t)
{
    return api::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                   unsigned(t.msec()) * 10);
}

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
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

// RAII owner of an interface that is released rather than disposed.
template <typename T>
struct Ref {
    T *p = nullptr;
    Ref() = default;
    explicit Ref(T *t)
        : p(t)
    {
    }
    ~Ref() { reset(); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    void reset(T *t = nullptr)
    {
        if (p)
            p->release();
        p = t;
    }
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

} // namespace

struct Query::Impl {
    QStringList occurrences;        // parameter name of each '?', in order
    QStringList distinct;           // names, first appearance order
    std::map<QString, ParamValue> values;

    IStatement *statement = nullptr;
    Ref<IMessageMetadata> inMeta;   // as prepared
    Ref<IMessageMetadata> outMeta;
    IResultSet *cursor = nullptr;
    unsigned type = 0;
    bool hasCursor = false;

    std::vector<unsigned char> outBuffer;
    QStringList columns;

    struct Column {
        unsigned type, length, offset, nullOffset, charset, subType;
        int scale;
    };
    std::vector<Column> outCols;

    void closeCursor()
    {
        if (!cursor)
            return;
        IResultSet *c = cursor;
        cursor = nullptr;
        try {
            api::Status st;
            c->close(&st);
        } catch (const FbException &) {
            c->release(); // the transaction that owned it has ended
        }
    }

    void freeStatement()
    {
        closeCursor();
        inMeta.reset();
        outMeta.reset();
        outCols.clear();
        columns.clear();
        if (!statement)
            return;
        IStatement *s = statement;
        statement = nullptr;
        try {
            api::Status st;
            s->free(&st);
        } catch (const FbException &) {
            s->release(); // the connection is already gone
        }
    }
};

Query::Query(Database &db)
    : Query(db, db.defaultTransaction())
{
}

Query::Query(Database &db, Transaction &tr)
    : db_(db)
    , tr_(&tr)
    , d_(std::make_unique<Impl>())
{
    db_.attach(this);
}

Query::Query(Database &db, const QString &sql)
    : Query(db)
{
    setSql(sql);
}

Query::~Query()
{
    d_->freeStatement();
    db_.detach(this);
}

QString Query::translateParams(const QString &sql, QStringList *occurrences)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // literal or quoted name: copy through the closing quote (doubled quotes stay inside)
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (occurrences)
                occurrences->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += u'?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

void Query::setSql(const QString &sql)
{
    unprepare();
    sql_ = sql;
    d_->occurrences.clear();
    d_->distinct.clear();
    d_->values.clear();
    if (paramCheck_)
        translateParams(sql, &d_->occurrences);
    for (const QString &name : std::as_const(d_->occurrences))
        if (!d_->distinct.contains(name))
            d_->distinct.append(name);
}

void Query::setParamCheck(bool check)
{
    if (check == paramCheck_)
        return;
    paramCheck_ = check;
    setSql(QString(sql_));
}

void Query::setTransaction(Transaction &tr)
{
    close();
    tr_ = &tr;
}

QStringList Query::paramNames() const
{
    return d_->distinct;
}

bool Query::prepared() const
{
    return d_->statement != nullptr;
}

void Query::unprepare()
{
    eof_ = true;
    d_->freeStatement();
}

void Query::prepare()
{
    if (prepared())
        return;
    if (sql_.trimmed().isEmpty())
        throw Error(QStringLiteral("Comando SQL vazio."), 0, 0);
    const QString text = paramCheck_ ? translateParams(sql_, nullptr) : sql_;
    const QByteArray bytes = db_.encodeText(text);
    IAttachment *att = db_.attachment();
    ITransaction *tra = tr_->handle();
    api::call([&] {
        api::Status st;
        d_->statement = att->prepare(&st, tra, unsigned(bytes.size()), bytes.constData(), SQL_DIALECT_V6,
                                     IStatement::PREPARE_PREFETCH_METADATA);
        d_->type = d_->statement->getType(&st);
        d_->hasCursor = d_->statement->getFlags(&st) & IStatement::FLAG_HAS_CURSOR;
        d_->inMeta.reset(d_->statement->getInputMetadata(&st));
        d_->outMeta.reset(d_->statement->getOutputMetadata(&st));

        IMessageMetadata *out = d_->outMeta.p;
        const unsigned count = out->getCount(&st);
        d_->outBuffer.assign(out->getMessageLength(&st), 0);
        for (unsigned k = 0; k < count; ++k) {
            Impl::Column col{out->getType(&st, k) & ~1u, out->getLength(&st, k), out->getOffset(&st, k),
                             out->getNullOffset(&st, k), out->getCharSet(&st, k), unsigned(out->getSubType(&st, k)),
                             out->getScale(&st, k)};
            d_->outCols.push_back(col);
            const char *alias = out->getAlias(&st, k);
            d_->columns.append(db_.decodeText(alias, int(std::strlen(alias))));
        }
    });
    const unsigned inCount = api::call([&] {
        api::Status st;
        return d_->inMeta->getCount(&st);
    });
    if (inCount != unsigned(d_->occurrences.size())) {
        const unsigned expected = inCount;
        unprepare();
        throw Error(QStringLiteral("O comando tem %1 parâmetro(s) e o texto nomeia %2.")
                        .arg(expected)
                        .arg(d_->occurrences.size()),
                    0, 0);
    }
}

void Query::bind(const QString &name, ParamValue &&v)
{
    const QString key = name.startsWith(u':') ? name.mid(1).toUpper() : name.toUpper();
    if (!d_->distinct.contains(key))
        throw Error(QStringLiteral("Parâmetro não encontrado: %1").arg(name), 0, 0);
    d_->values[key] = std::move(v);
}

void Query::setNull(const QString &name)
{
    bind(name, ParamValue{});
}

void Query::setInt(const QString &name, qint64 value)
{
    ParamValue v;
    v.kind = ParamValue::Int;
    v.i = value;
    bind(name, std::move(v));
}

void Query::setDecimal(const QString &name, const Decimal &value)
{
    ParamValue v;
    v.kind = ParamValue::Dec;
    v.i = value.units;
    v.scale = value.scale;
    bind(name, std::move(v));
}

void Query::setDouble(const QString &name, double value)
{
    ParamValue v;
    v.kind = ParamValue::Double;
    v.f = value;
    bind(name, std::move(v));
}

void Query::setDate(const QString &name, const QDate &value)
{
    ParamValue v;
    if (value.isValid()) {
        v.kind = ParamValue::Date;
        v.date = value;
    }
    bind(name, std::move(v));
}

void Query::setTime(const QString &name, const QTime &value)
{
    ParamValue v;
    if (value.isValid()) {
        v.kind = ParamValue::Time;
        v.time = value;
    }
    bind(name, std::move(v));
}

void Query::setDateTime(const QString &name, const QDateTime &value)
{
    ParamValue v;
    if (value.isValid()) {
        v.kind = ParamValue::DateTime;
        v.date = value.date();
        v.time = value.time();
    }
    bind(name, std::move(v));
}

void Query::setText(const QString &name, const QString &value)
{
    ParamValue v;
    v.kind = ParamValue::Text;
    v.bytes = db_.encodeText(value); // refuses characters the connection cannot hold
    bind(name, std::move(v));
}

void Query::setBlob(const QString &name, const QByteArray &bytes)
{
    ParamValue v;
    v.kind = ParamValue::Bytes;
    v.bytes = bytes;
    bind(name, std::move(v));
}

void Query::setFrom(const QString &name, const Field &field)
{
    if (field.isNull()) {
        setNull(name);
        return;
    }
    switch (field.kind()) {
    case FieldKind::Integer:
    case FieldKind::Boolean:
        setInt(name, field.asInt64());
        break;
    case FieldKind::Decimal:
        setDecimal(name, field.asDecimal());
        break;
    case FieldKind::Double:
        setDouble(name, field.asDouble());
        break;
    case FieldKind::Date:
        setDate(name, field.asDate());
        break;
    case FieldKind::Time:
        setTime(name, field.asTime());
        break;
    case FieldKind::DateTime:
        setDateTime(name, field.asDateTime());
        break;
    case FieldKind::Text:
    case FieldKind::Blob:
        // The stored bytes travel untouched: both databases share one character set.
        setBlob(name, field.asBytes());
        break;
    case FieldKind::Other:
        setText(name, field.asString());
        break;
    }
}

void Query::clearParams()
{
    d_->values.clear();
}

bool Query::active() const
{
    return d_->cursor != nullptr || !eof_;
}

void Query::close()
{
    d_->closeCursor();
    eof_ = true;
}

namespace {

// Writes bytes into a new blob of the transaction and returns its id.
ISC_QUAD writeBlob(IAttachment *att, ITransaction *tra, const QByteArray &bytes)
{
    ISC_QUAD id{};
    api::Status st;
    IBlob *blob = att->createBlob(&st, tra, &id, 0, nullptr);
    try {
        for (qsizetype pos = 0; pos < bytes.size(); pos += kSegment) {
            const unsigned len = unsigned(qMin<qsizetype>(kSegment, bytes.size() - pos));
            blob->putSegment(&st, len, bytes.constData() + pos);
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

} // namespace

void Query::exec()
{
    prepare();
    close();
    rowsAffected_ = 0;
    IAttachment *att = db_.attachment();
    ITransaction *tra = tr_->handle();
    api::call([&] {
        api::Status st;
        // Message layout: the prepared types, changed to the type of each bound value.
        IMetadataBuilder *builder = d_->inMeta->getBuilder(&st);
        Ref<IMetadataBuilder> holdBuilder(builder);
        const int count = int(d_->occurrences.size());
        std::vector<const ParamValue *> bound(size_t(count), nullptr);
        std::vector<bool> asBlob(size_t(count), false);
        static const ParamValue nullValue;
        for (int k = 0; k < count; ++k) {
            auto it = d_->values.find(d_->occurrences[k]);
            const ParamValue &v = it == d_->values.end() ? nullValue : it->second;
            bound[size_t(k)] = &v;
            const unsigned declared = d_->inMeta->getType(&st, unsigned(k)) & ~1u;
            const bool blobTarget = declared == SQL_BLOB;
            switch (v.kind) {
            case ParamValue::Null:
                break;
            case ParamValue::Int:
            case ParamValue::Dec:
                builder->setType(&st, unsigned(k), SQL_INT64 + 1);
                builder->setLength(&st, unsigned(k), sizeof(ISC_INT64));
                builder->setScale(&st, unsigned(k), -v.scale);
                break;
            case ParamValue::Double:
                builder->setType(&st, unsigned(k), SQL_DOUBLE + 1);
                builder->setLength(&st, unsigned(k), sizeof(double));
                builder->setScale(&st, unsigned(k), 0);
                break;
            case ParamValue::Date:
                builder->setType(&st, unsigned(k), SQL_TYPE_DATE + 1);
                builder->setLength(&st, unsigned(k), sizeof(ISC_DATE));
                break;
            case ParamValue::Time:
                builder->setType(&st, unsigned(k), SQL_TYPE_TIME + 1);
                builder->setLength(&st, unsigned(k), sizeof(ISC_TIME));
                break;
            case ParamValue::DateTime:
                builder->setType(&st, unsigned(k), SQL_TIMESTAMP + 1);
                builder->setLength(&st, unsigned(k), sizeof(ISC_TIMESTAMP));
                break;
            case ParamValue::Text:
            case ParamValue::Bytes: {
                const unsigned charset = v.kind == ParamValue::Text ? db_.charsetId() : kCharsetOctets;
                if (blobTarget && unsigned(v.bytes.size()) > kMaxInlineBlob) {
                    asBlob[size_t(k)] = true;
                    builder->setType(&st, unsigned(k), SQL_BLOB + 1);
                    builder->setLength(&st, unsigned(k), sizeof(ISC_QUAD));
                } else {
                    if (!blobTarget && v.bytes.size() > 32765)
                        throw Error(QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes).")
                                        .arg(d_->occurrences[k])
                                        .arg(v.bytes.size()),
                                    0, 0);
                    builder->setType(&st, unsigned(k), SQL_VARYING + 1);
                    builder->setLength(&st, unsigned(k), unsigned(qMax<qsizetype>(1, v.bytes.size())));
                    builder->setCharSet(&st, unsigned(k), charset);
                    builder->setSubType(&st, unsigned(k), 0);
                    builder->setScale(&st, unsigned(k), 0);
                }
                break;
            }
            }
        }
        Ref<IMessageMetadata> meta(builder->getMetadata(&st));
        std::vector<unsigned char> buffer(meta->getMessageLength(&st), 0);
        for (int k = 0; k < count; ++k) {
            const ParamValue &v = *bound[size_t(k)];
            unsigned char *at = buffer.data() + meta->getOffset(&st, unsigned(k));
            auto *nullFlag = reinterpret_cast<short *>(buffer.data() + meta->getNullOffset(&st, unsigned(k)));
            *nullFlag = v.kind == ParamValue::Null ? -1 : 0;
            switch (v.kind) {
            case ParamValue::Null:
                break;
            case ParamValue::Int:
            case ParamValue::Dec: {
                const ISC_INT64 x = v.i;
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case ParamValue::Double:
                std::memcpy(at, &v.f, sizeof v.f);
                break;
            case ParamValue::Date: {
                const ISC_DATE x = encodeDate(v.date);
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case ParamValue::Time: {
                const ISC_TIME x = encodeTime(v.time);
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case ParamValue::DateTime: {
                ISC_TIMESTAMP x{encodeDate(v.date), encodeTime(v.time)};
                std::memcpy(at, &x, sizeof x);
                break;
            }
            case ParamValue::Text:
            case ParamValue::Bytes:
                if (asBlob[size_t(k)]) {
                    const ISC_QUAD id = writeBlob(att, tra, v.bytes);
                    std::memcpy(at, &id, sizeof id);
                } else {
                    const auto len = static_cast<unsigned short>(v.bytes.size());
                    std::memcpy(at, &len, sizeof len);
                    std::memcpy(at + 2, v.bytes.constData(), len);
                }
                break;
            }
        }

        if (d_->hasCursor) {
            d_->cursor = d_->statement->openCursor(&st, tra, meta.p, buffer.data(), d_->outMeta.p, 0);
        } else {
            const bool returnsRow = !d_->outCols.empty();
            d_->statement->execute(&st, tra, meta.p, buffer.data(), returnsRow ? d_->outMeta.p : nullptr,
                                   returnsRow ? d_->outBuffer.data() : nullptr);
            rowsAffected_ = int(d_->statement->getAffectedRecords(&st));
            eof_ = !returnsRow;
        }
    });
    if (d_->hasCursor)
        fetch();
}

void Query::open()
{
    prepare();
    if (!d_->hasCursor)
        throw Error(QStringLiteral("O comando não retorna registros: %1").arg(sql_.left(80)), 0, 0);
    exec();
}

void Query::fetch()
{
    if (!d_->cursor) {
        eof_ = true;
        return;
    }
    const int status = api::call([&] {
        api::Status st;
        return d_->cursor->fetchNext(&st, d_->outBuffer.data());
    });
    eof_ = status != IStatus::RESULT_OK;
    if (eof_)
        d_->closeCursor();
}

void Query::next()
{
    if (d_->cursor)
        fetch();
    else
        eof_ = true;
}

QStringList Query::columnNames() const
{
    return d_->columns;
}

int Query::columnCount() const
{
    return int(d_->columns.size());
}

bool Query::hasField(const QString &name) const
{
    return d_->columns.contains(name, Qt::CaseInsensitive);
}

Field Query::field(const QString &name) const
{
    for (int k = 0; k < d_->columns.size(); ++k)
        if (d_->columns[k].compare(name, Qt::CaseInsensitive) == 0)
            return Field(this, k);
    throw Error(QStringLiteral("Campo não encontrado: %1").arg(name), 0, 0);
}

Field Query::field(int index) const
{
    if (index < 0 || index >= columnCount())
        throw Error(QStringLiteral("Campo número %1 não existe.").arg(index), 0, 0);
    return Field(this, index);
}

void Query::requireRow(int) const
{
    if (eof_)
        throw Error(QStringLiteral("Não há registro corrente."), 0, 0);
}

// ---- Field --------------------------------------------------------------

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
        return QByteArray(reinterpret_cast<const char *>(p), int(c.length));
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char *>(p) + 2, readAt<unsigned short>(p));
    case SQL_BLOB: {
        ISC_QUAD id = readAt<ISC_QUAD>(p);
        IAttachment *att = q_->db_.attachment();
        ITransaction *tra = q_->tr_->handle();
        return api::call([&] {
            api::Status st;
            IBlob *blob = att->openBlob(&st, tra, &id, 0, nullptr);
            QByteArray out;
            try {
                char buf[kSegment];
                for (;;) {
                    unsigned got = 0;
                    const int r = blob->getSegment(&st, sizeof buf, buf, &got);
                    if (r == IStatus::RESULT_NO_DATA)
                        break;
                    out.append(buf, qsizetype(got));
                }
                blob->close(&st);
            } catch (...) {
                blob->release();
                throw;
            }
            return out;
        });
    }
    default:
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
        return Decimal{readAt<short>(p), -c.scale};
    case SQL_LONG:
        return Decimal{readAt<ISC_LONG>(p), -c.scale};
    case SQL_INT64:
        return Decimal{readAt<ISC_INT64>(p), -c.scale};
    case SQL_FLOAT:
        return Decimal::fromDouble(readAt<float>(p), 4);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Decimal::fromDouble(readAt<double>(p), 4);
    case SQL_BOOLEAN:
        return Decimal{*p ? 1 : 0, 0};
    default:
        return Decimal::fromString(asString());
    }
}

qint64 Field::asInt64() const
{
    if (isNull())
        return 0;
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
        return QDateTime(QDate(1899, 12, 30), decodeTime(readAt<ISC_TIME>(p)));
    default: {
        const QString s = asString().trimmed();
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
        return q_->db_.decodeText(bytes.constData(), int(bytes.size()));
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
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
