#pragma once

#include "Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>
#include <vector>

namespace fb {

class Database;
class Transaction;
class Query;
struct ParamValue;

// The kind of value a column holds.
enum class FieldKind { Integer, Decimal, Double, Date, Time, DateTime, Text, Blob, Boolean, Other };

// One column of the current row of a Query, read by type. A null reads as
// 0, an empty text, an invalid date or an empty byte array.
class Field {
public:
    bool isNull() const;
    qint64 asInt64() const;
    int asInt() const;
    Decimal asDecimal() const;
    double asDouble() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    // Texts and text blobs decoded from the connection's character set;
    // numbers, dates ("dd/MM/yyyy") and date-times ("dd/MM/yyyy hh:mm:ss") formatted.
    QString asString() const;
    // The stored bytes of a text or blob, unconverted.
    QByteArray asBytes() const;
    const QString &name() const;
    FieldKind kind() const;
    // Text blobs (as opposed to binary ones) and texts in a character set.
    bool isText() const;

private:
    friend class Query;
    Field(const Query *q, int index)
        : q_(q)
        , index_(index)
    {
    }
    const Query *q_;
    int index_;
};

// A statement with named parameters (":NAME"), prepared once and executed
// as often as needed. The same name may appear several times; colons inside
// string literals, quoted names and comments are not parameters.
class Query {
public:
    explicit Query(Database &db);            // runs in the database's default transaction
    Query(Database &db, Transaction &tr);
    Query(Database &db, const QString &sql); // default transaction
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }
    // When false the text is sent as written (for EXECUTE BLOCK bodies whose
    // ":variables" are the block's own).
    void setParamCheck(bool check);

    void setTransaction(Transaction &tr);
    Transaction &transaction() const { return *tr_; }

    // Distinct parameter names in order of first appearance.
    QStringList paramNames() const;

    void prepare();
    bool prepared() const;
    void unprepare();

    // Parameters keep their values between executions until set again.
    void setNull(const QString &name);
    void setInt(const QString &name, qint64 value);
    void setDecimal(const QString &name, const Decimal &value);
    void setDouble(const QString &name, double value);
    void setDate(const QString &name, const QDate &value);          // invalid date = null
    void setTime(const QString &name, const QTime &value);          // invalid time = null
    void setDateTime(const QString &name, const QDateTime &value);  // invalid = null
    // A text; also writes a text blob parameter.
    void setText(const QString &name, const QString &value);
    // Raw bytes; for blob parameters, and for texts whose bytes are already encoded.
    void setBlob(const QString &name, const QByteArray &bytes);
    // The value of a field of another query, with its own type (null stays null).
    void setFrom(const QString &name, const Field &field);
    void clearParams();

    // Executes any statement. A select is opened on its first row; an
    // EXECUTE PROCEDURE that returns values exposes them as the current row.
    void exec();
    // Opens a select and fetches its first row.
    void open();
    void next();
    bool eof() const { return eof_; }
    bool active() const;
    void close();
    // Rows inserted, updated or deleted by the last execution (asked of the
    // server only when wanted: over a link each question is a round trip).
    int rowsAffected() const;

    // Result columns in result order (aliases where the statement gives them).
    QStringList columnNames() const;
    int columnCount() const;
    bool hasField(const QString &name) const;
    Field field(const QString &name) const; // throws when there is no such column
    Field field(int index) const;
    Field operator[](const QString &name) const { return field(name); }

    Database &database() const { return db_; }

    // The text as sent to the server, with '?' for each parameter occurrence.
    static QString translateParams(const QString &sql, QStringList *occurrences);

private:
    friend class Field;
    struct Impl;
    void bind(const QString &name, ParamValue &&v);
    void fetch();
    void requireRow(int index) const;

    Database &db_;
    Transaction *tr_;
    QString sql_;
    bool paramCheck_ = true;
    bool eof_ = true;
    mutable int rowsAffected_ = -1; // -1: not asked yet
    std::unique_ptr<Impl> d_;
};

} // namespace fb
