#pragma once

#include <QString>

namespace fb {
class Database;
}

namespace app {

// A table of the client's own bookkeeping, made in a local database that
// predates it: CREATE TABLE <nome> (<colunas>) when the database has no
// table of that name, committed at once. The columns may name the table as
// %1 (for its constraints).
void garanteTabelaLocal(fb::Database &local, const QString &nome, const QString &colunas);

} // namespace app
