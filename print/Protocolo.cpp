/*
 * Stores protocol numbers in the central GER_PROTOCOLO table. The insert is retried with the
 * number one second later each time the database reports the number as taken. One overload works
 * inside the caller's transaction; the other wraps it in a scoped transaction and commits it.
 * numeroOcupado decides which errors mean "taken": those are retried, and every other error goes
 * straight back to the caller.
 */
#include "Protocolo.h"

#include "NumeroProtocolo.h"

#include "app/Shell.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace print {

namespace {

// Firebird's codes for a duplicate key and for a row another transaction
// is writing.
constexpr long kUniqueKeyViolation = 335544665;
constexpr long kNoDup = 335544349;
constexpr long kLockConflict = 335544345;
constexpr long kDeadlock = 335544336;
constexpr int kSqlDuplicate = -803;

// How many later seconds are tried before giving up.
constexpr int kTentativas = 3600;

} // namespace

// Only the user, the shell and the module's version and revision are filled; the project, call and
// period keep their zero defaults for the caller to set.
ContextoEnvio ContextoEnvio::doUsuario(app::Shell &shell)
{
    ContextoEnvio c;
    c.shell = &shell;
    c.codPessoa = shell.CodPessoaLogada;
    c.versaoModulo = shell.VersaoModulo;
    c.revisaoModulo = shell.RevisaoModulo;
    return c;
}

// Either the SQL code for a duplicate or one of the four listed engine codes counts as taken.
bool numeroOcupado(const fb::Error &e)
{
    const long g = e.gdsCode();
    return e.sqlCode() == kSqlDuplicate || g == kUniqueKeyViolation || g == kNoDup || g == kLockConflict
        || g == kDeadlock;
}

QString PROTOCOLO(fb::Database &central, fb::Transaction &tr, const ContextoEnvio &ctx, const QString &numero,
                  int tipo, const QDateTime &datahora)
{
    fb::Query q(central, tr);
    q.setSql(QStringLiteral("Insert into GER_PROTOCOLO (COD_PROJETO, NUM_PROTOCOLO, ATIVO, DATAHORA, COD_PESSOA, "
                            "COD_TIPO, COD_PERIODO, COD_EDITAL) Values (:CDPROJETO, :PROTOCOLO, :ATIVO, :DATA, "
                            ":CDPESSOA, :CDTIPO, :CDPERIODO, :CDEDITAL)"));
    QString n = numero;
    // Every parameter is bound again on each pass because the number changes between attempts. The
    // first pass uses the given number and each retry the next second, so one call makes at most
    // kTentativas + 1 inserts.
    for (int tentativa = 0;; ++tentativa) {
        q.setInt(QStringLiteral("CDPROJETO"), ctx.codProjeto);
        q.setText(QStringLiteral("PROTOCOLO"), n);
        q.setText(QStringLiteral("ATIVO"), QStringLiteral("S"));
        q.setDateTime(QStringLiteral("DATA"), datahora);
        q.setInt(QStringLiteral("CDPESSOA"), ctx.codPessoa);
        q.setInt(QStringLiteral("CDTIPO"), tipo);
        q.setInt(QStringLiteral("CDPERIODO"), ctx.codPeriodo);
        q.setInt(QStringLiteral("CDEDITAL"), ctx.codEdital);
        try {
            // a refused insert undoes only itself: the transaction goes on
            q.exec();
            return n;
        } catch (const fb::Error &e) {
            // Any other error is rethrown at once. A taken number is rethrown only after the last
            // permitted retry. Otherwise "63800000000" becomes "63800000001" and the loop tries
            // again.
            if (!numeroOcupado(e) || tentativa >= kTentativas)
                throw;
            n = proximoSegundo(n);
        }
    }
}

QString PROTOCOLO(fb::Database &central, const ContextoEnvio &ctx, const QString &numero, int tipo,
                  const QDateTime &datahora)
{
    fb::ScopedTransaction tr(central);
    const QString n = PROTOCOLO(central, tr, ctx, numero, tipo, datahora);
    tr.commit();
    return n;
}

} // namespace print
