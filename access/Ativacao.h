#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace app {
class ConexaoReitoria;
class Shell;
} // namespace app

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace acesso {

// The role tables that INSERE copies, in the order the activation copies them.
inline const QStringList kTabelasVinculo = {QStringLiteral("PROF_PROFESSOR"), QStringLiteral("IC_ORIENTADOR"),
                                            QStringLiteral("ALU_ALUNO"), QStringLiteral("GER_BOLSISTA")};

// Activation of a user from the central database: `central` is the login window's own central
// connection (connected here when it is not), `host` the login window (for the wait panels). Returns after a successful activation; otherwise shows
// its message and throws app::SilentAbort.
//
// The typed name and password must equal the central ones character for character (a trailing
// blank makes another password). Everything the activation writes locally (person, roles, user,
// logins, permissions) is one local transaction, committed once: an activation cut short anywhere
// leaves the machine as it was. A user already here who lacks this module's login or permission
// rows (a machine left half-activated by an older build) gets them from the central database.
//
// The typed user name and password only reach the central database as parameters; a text the
// connection's character set cannot carry simply matches no user. The password is never logged.
void ALTERASENHA(app::Shell &shell, app::ConexaoReitoria &central, const QString &usuario, const QString &senha, int cdModulo,
                 QWidget *host);

// Copies every central row of `table` with COD_PESSOA = codPessoa into the local table of the
// same name, through the local transaction `local` (not committed here). `table` must be one of
// kTabelasVinculo (anything else throws std::invalid_argument: table names never come from the
// user); every central column must be a column of the local table (fb::Error naming it otherwise).
void INSERE(fb::Database &central, const QString &table, int codPessoa, fb::Transaction &local);
// The same in a local transaction of its own (of the shell's local database), committed when
// every row is written.
void INSERE(app::Shell &shell, fb::Database &central, const QString &table, int codPessoa);

// Called after every row the activation writes locally, with the table's name (for watching a
// long activation).
inline std::function<void(const QString &tabela)> AoGravarLinha;

// The typed user name as the activity log records it: characters the log's character set has no
// byte for become "?".
QString usuarioParaLog(const QString &usuario);

} // namespace acesso
