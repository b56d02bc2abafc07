#include "app/ColunasNaLargura.h"

#include <QEvent>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <vector>

namespace app {

ColunasNaLargura::ColunasNaLargura(QTableView *grade)
    : QObject(grade)
    , grade_(grade)
{
    grade->setWordWrap(true);
    grade->setTextElideMode(Qt::ElideNone);
    grade->horizontalHeader()->setStretchLastSection(false);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grade->viewport()->installEventFilter(this);
}

void ColunasNaLargura::ajusta()
{
    QTableView *g = grade_;
    if (!g || ajustando_ || !g->model())
        return;
    QHeaderView *cabecalho = g->horizontalHeader();
    const int colunas = g->model()->columnCount();
    if (colunas == 0)
        return;
    ajustando_ = true;
    // What each column must have (its caption) and would like (its longest
    // text on one line).
    std::vector<int> minimo(colunas), desejado(colunas);
    // A cell wraps between words, never inside one: its longest word is
    // part of what the column must have.
    const int margem = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 2;
    const QFontMetrics fm = g->fontMetrics();
    for (int c = 0; c < colunas; ++c) {
        minimo[c] = cabecalho->sectionSizeHint(c);
        for (int l = 0; l < g->model()->rowCount(); ++l)
            for (const QString &palavra :
                 g->model()->index(l, c).data().toString().split(QRegularExpression(QStringLiteral("\\s+")),
                                                                Qt::SkipEmptyParts))
                minimo[c] = std::max(minimo[c], fm.horizontalAdvance(palavra) + margem);
        desejado[c] = std::max(minimo[c], static_cast<QAbstractItemView *>(g)->sizeHintForColumn(c));
    }
    // The width the columns share: the grid's, less a vertical scroll bar
    // that may come once the rows wrap.
    int largura = g->viewport()->width();
    if (!g->verticalScrollBar()->isVisible())
        largura -= g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    const int somaMinimo = std::accumulate(minimo.begin(), minimo.end(), 0);
    const int somaDesejado = std::accumulate(desejado.begin(), desejado.end(), 0);
    std::vector<int> larguras = minimo;
    if (largura > somaMinimo) {
        const int sobra = largura - somaMinimo;
        const int falta = somaDesejado - somaMinimo;
        int dado = 0;
        for (int c = 0; c < colunas; ++c) {
            // Short of room, the columns that want more share what is left
            // by how much more they want; with room to spare, by how wide
            // they would be.
            const qint64 parte = falta > sobra
                ? qint64(sobra) * (desejado[c] - minimo[c]) / falta
                : (desejado[c] - minimo[c]) + qint64(sobra - falta) * desejado[c] / std::max(1, somaDesejado);
            larguras[c] += int(parte);
            dado += int(parte);
        }
        larguras[colunas - 1] += sobra - dado; // what rounding left
    }
    for (int c = 0; c < colunas; ++c)
        cabecalho->resizeSection(c, larguras[c]);
    g->resizeRowsToContents();
    ajustando_ = false;
}

bool ColunasNaLargura::eventFilter(QObject *obj, QEvent *ev)
{
    if (grade_ && obj == grade_->viewport() && ev->type() == QEvent::Resize)
        ajusta();
    return QObject::eventFilter(obj, ev);
}

} // namespace app
