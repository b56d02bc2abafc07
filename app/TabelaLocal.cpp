/*
 * Creates a table in one transaction unless RDB$RELATIONS already lists one with that name,
 * committing only after the CREATE.
 */
#include "TabelaLocal.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

namespace app {

void garanteTabelaLocal(fb::Database &local, const QString &nome, const QString &colunas)
{
    fb::ScopedTransaction tr(local);
    {
        fb::Query q(local, tr);
        // The name is compared as given, so it must match the stored form; otherwise the check
        // misses the table and the CREATE fails.
        q.setSql(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NOME"));
        q.setText(QStringLiteral("NOME"), nome);
        q.open();
        if (q.field(0).asInt() > 0)
            return;
    }
    fb::Query q(local, tr);
    // The %1 inside colunas is filled first, so "PK_%1" becomes, for example,
    // "PK_GER_ENVIO_LOCAL".
    q.setSql(QStringLiteral("CREATE TABLE %1 (%2)").arg(nome, QString(colunas).arg(nome)));
    q.exec();
    tr.commit();
}

} // namespace app
