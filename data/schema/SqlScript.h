#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace fb {
class Database;
}

namespace schema {

// One statement of a script, with the line where it starts.
struct Statement {
    QString text;
    int line = 0;
};

// Splits a script written for isql: statements end with the current
// terminator (";" unless "SET TERM" changes it); comments and quoted texts
// may hold terminators. isql's own settings ("SET NAMES", "SET SQL DIALECT",
// ...) are dropped; "COMMIT" stays a statement of its own.
std::vector<Statement> splitScript(const QString &script);

// Runs a script on a connected database: each statement in the database's
// default transaction, committing after every definition (CREATE, ALTER,
// ...), at each "COMMIT" and at the end. Errors name the script and line.
void runScript(fb::Database &db, const QString &script, const QString &scriptName);

} // namespace schema
