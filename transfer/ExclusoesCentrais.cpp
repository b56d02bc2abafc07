/*
 * Reads the person's deletion orders from PROJ_EXCLUIDOS in the central database and deletes the
 * matching local project or work plan. The local row is found by its remembered central key or by
 * a key reservation on this machine, and each deletion is committed as it is made.
 */
#include "transfer/ExclusoesCentrais.h"
#include "transfer/ReservasChaves.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace transfer {

void aplicaExclusoesCentrais(fb::Database &central, fb::Database &local, fb::Transaction &trLocal, int codPessoa)
{
    // This runs before the deletes because their subqueries read the reservation table.
    garanteReservas(local);
    fb::Query ordens(central, QStringLiteral("Select * From PROJ_EXCLUIDOS Where COD_PESSOA = :COD_PESSOA"));
    ordens.setInt(QStringLiteral("COD_PESSOA"), codPessoa);
    ordens.open();
    fb::Query projeto(local, trLocal);
    // Also a row whose key is only reserved here: its sending was stored
    // centrally, but this machine died before it learnt so.
    projeto.setSql(QStringLiteral("Delete From PROJ_PROJETOS where COD_PROJETO_IMP = :COD_PROJETO or COD_PROJETO in "
                                  "(select COD_LOCAL from %1 where TABELA = 'PROJ_PROJETOS' and COD_IMP = :COD_PROJETO)")
                       .arg(QLatin1String(TabelaReservas)));
    fb::Query plano(local, trLocal);
    plano.setSql(QStringLiteral("Delete From PROJ_PLANOTRABALHO where COD_PLANOTRABALHO_IMP = :COD_PLANO or "
                                "COD_PLANOTRABALHO in (select COD_LOCAL from %1 where TABELA = 'PROJ_PLANOTRABALHO' "
                                "and COD_IMP = :COD_PLANO)")
                     .arg(QLatin1String(TabelaReservas)));
    for (; !ordens.eof(); ordens.next()) {
        const fb::Field acao = ordens.field(QStringLiteral("ACAO"));
        // A null ACAO counts as 0 and falls into the ignored branch.
        const int a = acao.isNull() ? 0 : acao.asInt();
        if (a == 1) {
            // The same prepared statement is rebound for each order.
            projeto.setFrom(QStringLiteral("COD_PROJETO"), ordens.field(QStringLiteral("COD_PROJETO")));
            projeto.exec();
        } else if (a == 2) {
            plano.setFrom(QStringLiteral("COD_PLANO"), ordens.field(QStringLiteral("COD_PLANOTRABALHO")));
            plano.exec();
        } else {
            continue;
        }
        // commitRetaining keeps trLocal open for the next order; ignored orders skip the commit.
        trLocal.commitRetaining();
    }
}

} // namespace transfer
