#pragma once

#include <QList>
#include <QString>

namespace fb {

class Database;
class Transaction;

// What a database's own catalogue says about one column of a table.
struct ColumnInfo {
    QString name;        // as stored in the catalogue (normally upper case)
    bool integer = false; // SMALLINT, INTEGER or BIGINT without decimals
    int charLength = 0;  // characters of a CHAR or VARCHAR column, 0 for other kinds
};

// The columns of a table in their order, read from the database's
// catalogue; empty when the database has no such table. The name is
// matched as written, or in upper case (how an unquoted name is stored).
QList<ColumnInfo> tableColumns(Database &db, Transaction &tr, const QString &table);

// The catalogue name of a table, found as tableColumns finds it; empty
// when there is none.
QString tableName(Database &db, Transaction &tr, const QString &table);

// The column of a list found by name the way tableColumns matches names;
// nullptr when absent.
const ColumnInfo *findColumn(const QList<ColumnInfo> &columns, const QString &name);

// A name written as a quoted identifier: "NAME", inner quotes doubled.
QString quoteIdentifier(const QString &name);

// The start of a text, at most `length` characters long (a pair of
// surrogates is never split). A length of 0 or less leaves the text whole.
QString cutToLength(const QString &text, int length);

} // namespace fb
