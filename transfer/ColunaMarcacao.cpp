/*
 * Key handling and display for the tick column (column 0) of a table: which key presses toggle the
 * current row's mark, and how a mark shows as a check state.
 */
#include "transfer/ColunaMarcacao.h"

#include "app/MarcaSN.h"

#include <QKeyEvent>
#include <QTableWidget>

namespace transfer {

bool alternaPorTecla(const QTableWidget *grade, const QEvent *ev)
{
    return ev->type() == QEvent::KeyPress && grade->currentColumn() == 0
        && app::teclaAlternaSN(static_cast<const QKeyEvent *>(ev)->key());
}

void mostraMarca(QTableWidget *grade, int linha, const QString &marca)
{
    QTableWidgetItem *item = grade->item(linha, 0);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grade->setItem(linha, 0, item);
    }
    // Only "S" ticks the box; any other mark, empty included, shows unticked.
    item->setData(Qt::CheckStateRole, marca == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
}

} // namespace transfer
