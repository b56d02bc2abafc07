#include "transfer/ColunaMarcacao.h"

#include <QKeyEvent>
#include <QTableWidget>

namespace transfer {

QString alternaMarca(const QString &marca)
{
    return marca == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N");
}

bool teclaAlternaMarca(int tecla)
{
    switch (tecla) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return false;
    default:
        return true;
    }
}

bool alternaPorTecla(const QTableWidget *grade, const QEvent *ev)
{
    return ev->type() == QEvent::KeyPress && grade->currentColumn() == 0
        && teclaAlternaMarca(static_cast<const QKeyEvent *>(ev)->key());
}

void mostraMarca(QTableWidget *grade, int linha, const QString &marca)
{
    QTableWidgetItem *item = grade->item(linha, 0);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grade->setItem(linha, 0, item);
    }
    item->setData(Qt::CheckStateRole, marca == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
}

} // namespace transfer
