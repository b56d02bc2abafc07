#include "transfer/ReservasChaves.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace transfer {

void garanteReservas(fb::Database &local)
{
    fb::ScopedTransaction tr(local);
    {
        fb::Query q(local, tr);
        q.setSql(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '%1'")
                     .arg(QLatin1String(TabelaReservas)));
        q.open();
        if (q.field(0).asInt() > 0)
            return;
    }
    fb::Query q(local, tr);
    q.setSql(QStringLiteral("CREATE TABLE %1 (TABELA VARCHAR(31) NOT NULL, COD_LOCAL INTEGER NOT NULL, COD_IMP INTEGER "
                            "NOT NULL, CONSTRAINT PK_%1 PRIMARY KEY (TABELA, COD_LOCAL))")
                 .arg(QLatin1String(TabelaReservas)));
    q.exec();
    tr.commit();
}

} // namespace transfer
