#pragma once

#include <QString>

namespace fb {
class Database;
}

namespace app {

// Writes one activity-log row into the database of the connection, with
// the server's time and this machine's facts, and commits retaining the
// connection's default transaction so the row stays whatever the caller
// does afterwards. Database errors reach the caller.
void CRIALOG(fb::Database &db, int projeto, const QString &mensagem, int tipo);

// Component name of the window active now ("FormPrincipal",
// "FEnvioProjetos", ...): the active child of the main window when there is one.
QString activeFormName();

} // namespace app
