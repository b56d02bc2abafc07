/*
 * Runs one SQL statement on a Firebird connection and exposes its result rows. setSql scans the
 * text for ":NAME" parameters, and each set* call stores a value under the upper-cased name.
 * prepare sends the text with each parameter replaced by '?', then caches the input and output
 * metadata and the result column layout. exec encodes the stored values into a message shaped by
 * the input metadata, then either opens a cursor and fetches the first row or executes once. fetch
 * and next move through the rows, and eof_ tracks whether a current row exists. Setting a new
 * text, changing the transaction or closing the query releases the cursor, and unprepare also
 * releases the statement.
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

// The largest piece of a blob handed to putSegment in one call. Longer byte arrays are written in
// several segments.
constexpr unsigned kSegment = 65535;

// A parameter name must start with a letter or '_'. Text such as ":1" or "::" is copied through
// unchanged.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Later characters of a name may also be digits or '$'.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

Query::Query(Database &db)
    : Query(db, db.defaultTransaction())
{
}

// Registers with the database (db_.attach) and is deregistered in the destructor.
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

// The statement is freed before detaching, while the database is still known to be alive.
Query::~Query()
{
    d_->freeStatement();
    db_.detach(this);
}

// Copies the text, replacing each :NAME outside quotes and comments with '?' and appending NAME in
// upper case to occurrences. For example "WHERE A = :a AND B = ':x' -- :y" becomes "WHERE A = ?
// AND B = ':x' -- :y" with occurrences ["A"].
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
            // For an unterminated quote j reaches n, so the rest of the text is copied and i = n +
            // 1 ends the loop.
            out += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment runs up to the newline but does not include it. The newline is copied
            // by the general branch on the next pass.
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // An unclosed block comment takes the rest of the text.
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

// Any previous statement is unprepared, and the bound values are dropped along with the parameter
// list.
void Query::setSql(const QString &sql)
{
    unprepare();
    sql_ = sql;
    d_->occurrences.clear();
    d_->distinct.clear();
    d_->values.clear();
    // With parameter checking off, occurrences stays empty. prepare then refuses any statement in
    // which the server finds parameters.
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
    // Re-parses a copy of the current text under the new setting. This unprepares the query and
    // clears the bound values.
    setSql(QString(sql_));
}

void Query::setTransaction(Transaction &tr)
{
    // The cursor belongs to the old transaction, so it is closed before switching. The prepared
    // statement is kept.
    close();
    tr_ = &tr;
}

QStringList Query::paramNames() const
{
    return d_->distinct;
}

bool Query::prepared() const
{
    return bool(d_->statement);
}

void Query::unprepare()
{
    eof_ = true;
    d_->freeStatement();
}

// Does nothing when already prepared, so exec and open can call it every time.
void Query::prepare()
{
    if (prepared())
        return;
    if (sql_.trimmed().isEmpty())
        throw Error(QStringLiteral("Comando SQL vazio."), 0, 0);
    // The server sees '?' placeholders only when parameter checking is on. Otherwise the text goes
    // as written.
    const QString text = paramCheck_ ? translateParams(sql_, nullptr) : sql_;
    const QByteArray bytes = db_.encodeText(text);
    IAttachment *att = db_.attachment();
    ITransaction *tra = tr_->handle();
    api::call([&] {
        api::Status st;
        d_->statement.reset(att->prepare(&st, tra, unsigned(bytes.size()), bytes.constData(), SQL_DIALECT_V6,
                                         IStatement::PREPARE_PREFETCH_METADATA));
        d_->type = d_->statement->getType(&st);
        d_->hasCursor = d_->statement->getFlags(&st) & IStatement::FLAG_HAS_CURSOR;
        d_->inMeta.reset(d_->statement->getInputMetadata(&st));
        d_->outMeta.reset(d_->statement->getOutputMetadata(&st));

        IMessageMetadata *out = d_->outMeta.get();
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
    // Every '?' the server sees must match one recorded occurrence, because exec maps parameter k
    // to occurrences[k].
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
    // Accepts a name with or without its leading colon, in any case. ":id" and "ID" both bind
    // "ID". Only names found by setSql are accepted.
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
    bind(name, ParamValue{value});
}

void Query::setDecimal(const QString &name, const Decimal &value)
{
    bind(name, ParamValue{value});
}

void Query::setDouble(const QString &name, double value)
{
    bind(name, ParamValue{value});
}

// An invalid date, time or date-time is null.
void Query::setDate(const QString &name, const QDate &value)
{
    bind(name, value.isValid() ? ParamValue{value} : ParamValue{});
}

void Query::setTime(const QString &name, const QTime &value)
{
    bind(name, value.isValid() ? ParamValue{value} : ParamValue{});
}

void Query::setDateTime(const QString &name, const QDateTime &value)
{
    bind(name, value.isValid() ? ParamValue{value} : ParamValue{});
}

void Query::setText(const QString &name, const QString &value)
{
    // refuses characters the connection cannot hold
    bind(name, ParamValue{TextBytes{db_.encodeText(value)}});
}

void Query::setBlob(const QString &name, const QByteArray &bytes)
{
    bind(name, ParamValue{RawBytes{bytes}});
}

// Copies the other field's value with a matching setter. Integers and booleans go as 64-bit
// integers, and kinds with no dedicated setter go as text.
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

// A query is active while it holds a cursor or a current row. The second case covers a procedure's
// single returned row.
bool Query::active() const
{
    return bool(d_->cursor) || !eof_;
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
    // The id is filled in by createBlob and is what the parameter image carries. For example,
    // 150000 bytes are written as segments of 65535, 65535 and 18930.
    ISC_QUAD id{};
    api::Handle<IBlob> blob(api::cancelBlob);
    api::call([&] {
        api::Status st;
        blob.reset(att->createBlob(&st, tra, &id, 0, nullptr));
        for (qsizetype pos = 0; pos < bytes.size(); pos += kSegment) {
            const unsigned len = unsigned(qMin<qsizetype>(kSegment, bytes.size() - pos));
            blob->putSegment(&st, len, bytes.constData() + pos);
        }
    });
    // The handle is built with api::cancelBlob, and finish is given a close call. The id is
    // returned after that close.
    blob.finish([](IBlob *b, ThrowStatusWrapper *st) { b->close(st); });
    return id;
}

} // namespace

// Prepares if needed and closes any open cursor before building the input message.
void Query::exec()
{
    prepare();
    close();
    rowsAffected_ = 0;
    IAttachment *att = db_.attachment();
    ITransaction *tra = tr_->handle();
    const int count = int(d_->occurrences.size());
    std::vector<EncodedParam> params;
    params.reserve(size_t(count));
    api::call([&] {
        api::Status st;
        // Message layout: the prepared types, changed to the type of each bound value.
        api::Ref<IMetadataBuilder> builder(d_->inMeta->getBuilder(&st));
        // A parameter that was never bound travels as null.
        static const ParamValue nullValue;
        for (int k = 0; k < count; ++k) {
            const auto it = d_->values.find(d_->occurrences[k]);
            const ParamValue &v = it == d_->values.end() ? nullValue : it->second;
            // The declared type, with its null bit masked, guides how encodeParam lays out the
            // value.
            const unsigned declared = d_->inMeta->getType(&st, unsigned(k)) & ~1u;
            params.push_back(encodeParam(v, declared, db_.charsetId(), d_->occurrences[k]));
            const EncodedParam &e = params.back();
            if (e.null)
                continue;
            // The encoded type replaces the prepared one, plus 1 to set the null flag bit. Null
            // parameters keep the prepared layout untouched.
            builder->setType(&st, unsigned(k), e.type + 1);
            builder->setLength(&st, unsigned(k), e.length);
            if (e.blob)
                continue; // a blob keeps the declared sub-type and character set
            builder->setScale(&st, unsigned(k), e.scale);
            if (e.type == SQL_VARYING) {
                builder->setCharSet(&st, unsigned(k), e.charset);
                builder->setSubType(&st, unsigned(k), 0);
            }
        }
        api::Ref<IMessageMetadata> meta(builder->getMetadata(&st));
        // The message layout can change with each execution's values, so the buffer is sized from
        // the rebuilt metadata.
        std::vector<unsigned char> buffer(meta->getMessageLength(&st), 0);
        for (int k = 0; k < count; ++k) {
            EncodedParam &e = params[size_t(k)];
            // A flag of -1 marks null and 0 marks a value present.
            auto *nullFlag = reinterpret_cast<short *>(buffer.data() + meta->getNullOffset(&st, unsigned(k)));
            *nullFlag = e.null ? -1 : 0;
            if (e.null)
                continue;
            if (e.blob) {
                // The blob is created and written before the statement runs. Its id becomes the
                // 8-byte image copied into the message.
                const ISC_QUAD id = writeBlob(att, tra, *e.blob);
                e.image = QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
            }
            std::memcpy(buffer.data() + meta->getOffset(&st, unsigned(k)), e.image.constData(), size_t(e.image.size()));
        }

        if (d_->hasCursor) {
            d_->cursor.reset(d_->statement->openCursor(&st, tra, meta.get(), buffer.data(), d_->outMeta.get(), 0));
        } else {
            const bool returnsRow = !d_->outCols.empty();
            d_->statement->execute(&st, tra, meta.get(), buffer.data(), returnsRow ? d_->outMeta.get() : nullptr,
                                   returnsRow ? d_->outBuffer.data() : nullptr);
            // For a statement without a cursor, -1 defers asking the server until rowsAffected is
            // called. For a select, rowsAffected_ stays 0.
            rowsAffected_ = -1;
            // A statement that returns values, such as a procedure call, leaves its single row in
            // outBuffer as the current row.
            eof_ = !returnsRow;
        }
    });
    if (d_->hasCursor)
        fetch();
}

// Asks the server at most once per execution and caches the answer. Without a statement the result
// is 0.
int Query::rowsAffected() const
{
    if (rowsAffected_ < 0) {
        rowsAffected_ = 0;
        if (d_->statement)
            rowsAffected_ = int(api::call([&] {
                api::Status st;
                return d_->statement->getAffectedRecords(&st);
            }));
    }
    return rowsAffected_;
}

void Query::open()
{
    prepare();
    // Checked after preparing, because only the prepared statement's flags tell whether it has a
    // cursor.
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
    // Any fetch result other than a row ends the cursor, so eof() then stays true.
    eof_ = status != IStatus::RESULT_OK;
    if (eof_)
        d_->closeCursor();
}

// Without a cursor there is no next row. For example, after a procedure's returned row, next
// simply ends it.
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

// Linear case-insensitive search. When aliases repeat, the first matching column wins.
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

// The index is ignored; only the presence of a current row is checked.
void Query::requireRow(int) const
{
    if (eof_)
        throw Error(QStringLiteral("Não há registro corrente."), 0, 0);
}


} // namespace fb
