#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace fb {
class Database;
}

namespace acesso {

// The role tables that INSERE copies, in the order the activation copies them.
inline const QStringList kTabelasVinculo = {QStringLiteral("PROF_PROFESSOR"), QStringLiteral("IC_ORIENTADOR"),
                                            QStringLiteral("ALU_ALUNO"), QStringLiteral("GER_BOLSISTA")};

// Activation of a user from the central database: `central` is the login window's own central
// connection (configured with INICIABD/AguardeConectandoReitoria here when not connected), `host`
// the login window (for the wait panels). Returns after a successful activation; otherwise shows
// its message and throws app::SilentAbort.
//
// The typed user name and password only reach the central database as parameters; a text the
// connection's character set cannot carry simply matches no user. The password is never logged.
void ALTERASENHA(fb::Database &central, const QString &usuario, const QString &senha, int cdModulo, QWidget *host);

// Copies every central row of `table` with COD_PESSOA = codPessoa into the local table of the
// same name, committing retaining after each row. `table` must be one of kTabelasVinculo
// (anything else throws std::invalid_argument: table names never come from the user).
void INSERE(fb::Database &central, const QString &table, int codPessoa);

// The typed user name as the activity log records it: characters the log's character set has no
// byte for become "?".
QString usuarioParaLog(const QString &usuario);

} // namespace acesso
