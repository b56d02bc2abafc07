/*
 * Looks up tables and columns in a database's own catalogue through ordinary queries on the given
 * transaction, and writes names and cuts texts for columns. Names match as written or in upper
 * case, the exact spelling preferred.
 */
#include "Metadata.h"

#include "Database.h"
#include "Query.h"
#include "Transaction.h"

namespace fb {

namespace {

// The catalogue keeps names in CHAR columns, padded with blanks.
QString catalogueName(const Field &f)
{
    QString name = f.asString();
    // Only trailing blanks are removed; leading ones stay.
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

bool sameName(const QString &stored, const QString &wanted)
{
    return stored == wanted || stored == wanted.toUpper();
}

} // namespace

QString tableName(Database &db, Transaction &tr, const QString &table)
{
    // Longer than any name a catalogue holds: no table. The parameters are
    // cast so that a name longer than the catalogue's column is compared,
    // not refused as truncated.
    if (table.isEmpty() || table.size() > 252)
        return {};
    Query q(db, tr);
    q.setSql(QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS "
                            "where RDB$RELATION_NAME = CAST(:EXATO AS VARCHAR(252)) "
                            "or RDB$RELATION_NAME = CAST(:MAIUSCULO AS VARCHAR(252))"));
    q.setText(QStringLiteral("EXATO"), table);
    q.setText(QStringLiteral("MAIUSCULO"), table.toUpper());
    QString found;
    for (q.open(); !q.eof(); q.next()) {
        const QString name = catalogueName(q.field(0));
        // An exact match replaces an upper-case one found before: asked for "Notas" with both
        // "NOTAS" and "Notas" stored, "Notas" is returned; with only "NOTAS", that one.
        if (name == table || found.isEmpty())
            found = name;
    }
    return found;
}

QList<ColumnInfo> tableColumns(Database &db, Transaction &tr, const QString &table)
{
    QList<ColumnInfo> out;
    const QString name = tableName(db, tr, table);
    if (name.isEmpty())
        return out;
    Query q(db, tr);
    q.setSql(QStringLiteral("select RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH "
                            "from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                            "where RF.RDB$RELATION_NAME = :TABELA order by RF.RDB$FIELD_POSITION"));
    // Uses the catalogue's own spelling found by tableName, so this query compares exactly.
    q.setText(QStringLiteral("TABELA"), name);
    for (q.open(); !q.eof(); q.next()) {
        ColumnInfo c;
        c.name = catalogueName(q.field(0));
        // An integer column needs scale 0 because NUMERIC and DECIMAL columns are kept in the same
        // integer types with a negative scale.
        const int type = q.field(1).asInt();
        // 7 SMALLINT, 8 INTEGER, 16 BIGINT; 14 CHAR, 37 VARCHAR.
        c.integer = (type == 7 || type == 8 || type == 16) && q.field(2).asInt() == 0;
        if (type == 14 || type == 37)
            c.charLength = q.field(3).asInt();
        out.append(c);
    }
    return out;
}

const ColumnInfo *findColumn(const QList<ColumnInfo> &columns, const QString &name)
{
    const ColumnInfo *found = nullptr;
    for (const ColumnInfo &c : columns) {
        // An exact name returns at once wherever it stands; otherwise the first upper-case match
        // is kept. The pointer refers into the list and holds only while the list is unchanged.
        if (c.name == name)
            return &c;
        if (!found && sameName(c.name, name))
            found = &c;
    }
    return found;
}

QString quoteIdentifier(const QString &name)
{
    QString inner = name;
    // Example: a"b becomes "a""b".
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString cutToLength(const QString &text, int length)
{
    if (length <= 0 || text.size() <= length)
        return text;
    qsizetype n = length;
    // Length counts UTF-16 units: cutting "ab" followed by a character outside the basic plane to
    // 3 would end on a high surrogate, so the result is "ab", one shorter than asked.
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace fb
