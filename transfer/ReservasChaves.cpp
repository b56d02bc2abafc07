/*
 * Creates the local reservations table, keyed by table name and local key, holding one central key
 * per row.
 */
#include "transfer/ReservasChaves.h"

#include "app/TabelaLocal.h"

namespace transfer {

void garanteReservas(fb::Database &local)
{
    app::garanteTabelaLocal(local, QLatin1String(TabelaReservas),
                            QStringLiteral("TABELA VARCHAR(31) NOT NULL, COD_LOCAL INTEGER NOT NULL, COD_IMP INTEGER "
                                           "NOT NULL, CONSTRAINT PK_%1 PRIMARY KEY (TABELA, COD_LOCAL)"));
}

} // namespace transfer
