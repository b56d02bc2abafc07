#pragma once

#include "app/CriaLog.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace fb {
class Database;
}

namespace transfer {

class LoteCentral;

// The activity-log rows of a transfer window on its central connection.
// While a project is being sent or received they are collected (their texts, form name
// and machine facts taken at once) and written together afterwards: one
// statement and one commit instead of a server-time query, an insert and a
// commit each. Outside a project's sending every row is written at once.
class AtividadesEnvio {
public:
    // `shell`: the main window the rows name (none when null).
    AtividadesEnvio(app::Shell *shell, fb::Database &central);

    // From now on rows are collected until grava().
    void junta(bool sim) { juntando_ = sim; }
    bool juntando() const { return juntando_; }

    void registra(const QString &texto, int tipo);
    // Writes the collected rows, in order, with the one time of the
    // sending (the server's time when none is given), commits them in the
    // connection's default transaction and stops collecting.
    void grava(const QDateTime &quando = {});
    // Puts the collected rows into a block of the sending's own central
    // transaction, with the one time of the sending, to be committed with
    // it (no round trip of their own). They count as collected until
    // confirma(): a sending that fails at its commit writes them with
    // grava() after its rollback.
    void adicionaAoLote(LoteCentral &lote, const QDateTime &quando);
    void confirma();
    // Rows written so far.
    int gravadas() const { return gravadas_; }

private:
    app::Shell *shell_;
    fb::Database &db_;
    bool juntando_ = false;
    QList<app::LinhaLog> pendentes_;
    QList<app::LinhaLog> noLote_; // in a sending's transaction, not yet committed
    int gravadas_ = 0;
};

} // namespace transfer
