#include "transfer/AtividadesEnvio.h"

#include "app/ConectaReitoria.h"
#include "fb/Database.h"
#include "fb/Transaction.h"
#include "transfer/LoteCentral.h"

namespace transfer {

AtividadesEnvio::AtividadesEnvio(fb::Database &central)
    : db_(central)
{
}

void AtividadesEnvio::registra(const QString &texto, int tipo)
{
    if (!juntando_) {
        app::CRIALOG(db_, 0, texto, tipo);
        ++gravadas_;
        return;
    }
    pendentes_ << app::linhaLog(db_, 0, texto, tipo);
}

void AtividadesEnvio::grava(const QDateTime &quando)
{
    juntando_ = false;
    if (pendentes_.isEmpty())
        return;
    const QList<app::LinhaLog> linhas = std::exchange(pendentes_, {});
    const QDateTime hora = quando.isValid() ? quando : app::DATAHORA(db_);
    fb::Transaction &tr = db_.defaultTransaction();
    LoteCentral lote(db_, tr);
    for (const app::LinhaLog &l : linhas)
        lote.adiciona(app::textoInsercaoLog(), {{"CDPESSOA", l.pessoa},
                                                {"CDPROJETO", l.projeto},
                                                {"TIPOPERMISSAO", l.perfil},
                                                {"PC", l.pc},
                                                {"USUARIO", l.usuario},
                                                {"SO", l.so},
                                                {"HD", l.hd},
                                                {"DATA", hora},
                                                {"TIPOLOG", l.tipo},
                                                {"DESCRICAO", l.descricao}});
    lote.envia();
    tr.commitRetaining();
    gravadas_ += linhas.size();
}

} // namespace transfer
