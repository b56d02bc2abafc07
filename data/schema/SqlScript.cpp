/*
 * Splits an isql-style script into statements and runs them in the database's default transaction.
 * splitScript honours quotes, comments and SET TERM, drops isql-only settings, and records each
 * statement's starting line for error messages. runScript commits after each definition and at
 * each COMMIT, and on error rolls back and reports the script name and line.
 */
#include "SqlScript.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QRegularExpression>

namespace schema {
namespace {

// isql settings that are not SQL; SET GENERATOR and SET STATISTICS are SQL and stay.
bool isIsqlSetting(const QString &upper)
{
    // Matched against the upper-cased statement, anchored at its start.
    static const QRegularExpression re(QStringLiteral(
        "^SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|ECHO|LIST|BAIL|WARNINGS|HEADING|COUNT|STATS|PLAN|BLOBDISPLAY|WNG|TIME)\\b"));
    return re.match(upper).hasMatch();
}

bool isDefinition(const QString &upper)
{
    // Statements whose effects later statements need committed; runScript commits after each.
    static const QRegularExpression re(
        QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE|SET\\s+GENERATOR)\\b"));
    return re.match(upper).hasMatch();
}

} // namespace

std::vector<Statement> splitScript(const QString &script)
{
    std::vector<Statement> out;
    QString term = QStringLiteral(";");
    QString current;
    int line = 1;
    int startLine = 0;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto flush = [&] {
        const QString text = current.trimmed();
        current.clear();
        if (text.isEmpty())
            return;
        const QString upper = text.toUpper();
        // Switches the terminator. For "SET TERM ^ ;" the text reaching flush is "SET TERM ^", so
        // term becomes "^" until "SET TERM ; ^" restores ";".
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"));
        const auto m = setTerm.match(upper);
        if (m.hasMatch()) {
            // Taken from the original text, not the upper-cased copy, so a letter terminator keeps
            // its case.
            term = text.mid(text.size() - m.captured(1).size());
            return;
        }
        if (isIsqlSetting(upper))
            return;
        out.push_back({text, startLine});
    };

    while (i < n) {
        const QChar c = script[i];
        // The line is recorded at the first non-space character of a statement, so leading blank
        // lines and dropped comments do not count.
        if (current.trimmed().isEmpty() && !c.isSpace())
            startLine = line;
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2; // doubled quote inside the text
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const QString piece = script.mid(i, qMin(j + 1, n) - i);
            line += int(piece.count(u'\n'));
            current += piece;
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // The newline itself is left for the general branch, which counts the line.
            qsizetype j = script.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            // A comment before a statement starts is dropped. Inside a statement it is kept.
            if (!current.trimmed().isEmpty())
                current += script.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            const QString piece = script.mid(i, j - i);
            line += int(piece.count(u'\n'));
            if (!current.trimmed().isEmpty())
                current += piece;
            i = j;
        } else if (QStringView(script).mid(i).startsWith(term)) {
            i += term.size();
            flush();
        } else {
            if (c == u'\n')
                ++line;
            current += c;
            ++i;
        }
    }
    // Text after the last terminator still becomes a statement.
    flush();
    return out;
}

void runScript(fb::Database &db, const QString &script, const QString &scriptName)
{
    fb::Transaction &tr = db.defaultTransaction();
    for (const Statement &st : splitScript(script)) {
        const QString upper = st.text.toUpper();
        if (upper == u"COMMIT" || upper == u"COMMIT WORK") {
            tr.commit();
            continue;
        }
        try {
            fb::Query q(db, tr);
            // Text reaches the server as written; a ':name' in a PSQL body stays a variable.
            q.setParamCheck(false); // scripts have no parameters; PSQL bodies use :variables
            q.setSql(st.text);
            q.exec();
        } catch (const fb::Error &e) {
            // The failed script's uncommitted work is rolled back before the error is rethrown
            // with the script name and line.
            tr.rollback();
            throw fb::Error(QStringLiteral("%1, linha %2: %3").arg(scriptName).arg(st.line).arg(e.message()),
                            e.sqlCode(), e.gdsCode());
        }
        if (isDefinition(upper))
            tr.commit();
    }
    // Commits whatever the last statements left pending.
    tr.commit();
}

} // namespace schema
