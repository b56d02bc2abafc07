#include "transfer/ExclusoesCentrais.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace transfer {

void aplicaExclusoesCentrais(fb::Database &central, fb::Database &local, fb::Transaction &trLocal, int codPessoa)
{
    fb::Query ordens(central, QStringLiteral("Select * From PROJ_EXCLUIDOS Where COD_PESSOA = :COD_PESSOA"));
    ordens.setInt(QStringLiteral("COD_PESSOA"), codPessoa);
    ordens.open();
    fb::Query projeto(local, trLocal);
    projeto.setSql(QStringLiteral("Delete From PROJ_PROJETOS where COD_PROJETO_IMP = :COD_PROJETO"));
    fb::Query plano(local, trLocal);
    plano.setSql(QStringLiteral("Delete From PROJ_PLANOTRABALHO where COD_PLANOTRABALHO_IMP = :COD_PLANO"));
    for (; !ordens.eof(); ordens.next()) {
        const fb::Field acao = ordens.field(QStringLiteral("ACAO"));
        const int a = acao.isNull() ? 0 : acao.asInt();
        if (a == 1) {
            projeto.setFrom(QStringLiteral("COD_PROJETO"), ordens.field(QStringLiteral("COD_PROJETO")));
            projeto.exec();
        } else if (a == 2) {
            plano.setFrom(QStringLiteral("COD_PLANO"), ordens.field(QStringLiteral("COD_PLANOTRABALHO")));
            plano.exec();
        } else {
            continue;
        }
        trLocal.commitRetaining();
    }
}

} // namespace transfer
