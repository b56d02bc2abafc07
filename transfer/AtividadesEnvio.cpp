/*
 * Writes activity log rows to the central database, either one at a time or collected and sent
 * together. registra writes at once through CRIALOG unless juntando_ is set; in that case it only
 * builds the row into pendentes_. grava sends the collected rows in one LoteCentral batch and
 * commits. adicionaAoLote instead puts them into a caller's batch and parks them in noLote_ until
 * confirma counts them, while gravadas_ counts the rows written.
 */
#include "transfer/AtividadesEnvio.h"

#include "app/ConectaReitoria.h"
#include "fb/Database.h"
#include "fb/Transaction.h"
#include "transfer/LoteCentral.h"

namespace transfer {

AtividadesEnvio::AtividadesEnvio(app::Shell *shell, fb::Database &central)
    : shell_(shell)
    , db_(central)
{
}

void AtividadesEnvio::registra(const QString &texto, int tipo)
{
    if (!juntando_) {
        app::CRIALOG(shell_, db_, 0, texto, tipo);
        ++gravadas_;
        return;
    }
    pendentes_ << app::linhaLog(shell_, db_, 0, texto, tipo);
}

namespace {

void insere(LoteCentral &lote, const QList<app::LinhaLog> &linhas, const QDateTime &hora)
{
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
}

} // namespace

void AtividadesEnvio::grava(const QDateTime &quando)
{
    juntando_ = false;
    // rows whose sending's commit did not happen come first, in their order
    pendentes_ = std::exchange(noLote_, {}) + pendentes_;
    if (pendentes_.isEmpty())
        return;
    const QList<app::LinhaLog> linhas = std::exchange(pendentes_, {});
    // An invalid quando stamps every row of the batch with the database's time, read once.
    const QDateTime hora = quando.isValid() ? quando : app::DATAHORA(db_);
    fb::Transaction &tr = db_.defaultTransaction();
    LoteCentral lote(db_, tr);
    insere(lote, linhas, hora);
    lote.envia();
    tr.commitRetaining();
    gravadas_ += linhas.size();
}

void AtividadesEnvio::adicionaAoLote(LoteCentral &lote, const QDateTime &quando)
{
    insere(lote, pendentes_, quando);
    // Rows move to noLote_, so a grava before confirma sends them again, ahead of newer rows.
    noLote_ += std::exchange(pendentes_, {});
}

void AtividadesEnvio::confirma()
{
    gravadas_ += noLote_.size();
    noLote_.clear();
}

} // namespace transfer
