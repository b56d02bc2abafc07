#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace fb {
class Database;
class Query;
} // namespace fb

namespace app {

class Shell;

// Writes one activity-log row into the database of the connection, with
// the server's time and this machine's facts, and commits retaining the
// connection's default transaction so the row stays whatever the caller
// does afterwards. The row names the person, the profile and the active
// window of the main window `shell` (none without one). Database errors
// reach the caller.
void CRIALOG(Shell *shell, fb::Database &db, int projeto, const QString &mensagem, int tipo);

// The values of one activity-log row as CRIALOG writes it (person, project,
// profile, machine facts, type, "Formulário: ... -- " text), read when the
// row is made, without its time; texts already cut to their columns.
struct LinhaLog {
    int pessoa = 0;
    int projeto = 0;
    int tipo = 0;
    QString perfil, pc, usuario, so, hd, descricao;
};
LinhaLog linhaLog(Shell *shell, fb::Database &db, int projeto, const QString &mensagem, int tipo);
// The insert of GER_LOG that CRIALOG runs, with its parameters (the time is :DATA).
QString textoInsercaoLog();
// Sets the parameters of textoInsercaoLog() on `q` from the row and its time.
void poeLinhaLog(fb::Query &q, const LinhaLog &l, const QDateTime &quando);

// Component name of the window active now ("FormPrincipal",
// "FEnvioProjetos", ...): the active child of the main window `shell` when
// there is one; the main window itself when no window is active.
QString activeFormName(Shell *shell);

} // namespace app
