#pragma once

// What of a window's texts does not show whole: a one-line field shorter
// than its text, a grid caption shorter than its section, a grid that must
// be scrolled sideways, a cell whose text, wrapped in its column, is taller
// than its row or has a word wider than the column.
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <climits>

namespace testsupport {

inline QStringList textosCortados(const QWidget *janela)
{
    // Room a field and a cell keep around their texts.
    constexpr int kMargem = 8;
    constexpr int kMargemCelula = 6;
    QStringList r;
    for (const QLineEdit *e : janela->findChildren<QLineEdit *>()) {
        if (!e->isVisible() || e->text().isEmpty() || qobject_cast<const QAbstractItemView *>(e->parentWidget()))
            continue;
        if (e->fontMetrics().horizontalAdvance(e->text()) > e->width() - kMargem)
            r << e->objectName() + QStringLiteral(": \"") + e->text() + QStringLiteral("\" cut");
    }
    for (const QTableView *g : janela->findChildren<QTableView *>()) {
        if (!g->isVisible())
            continue;
        const QHeaderView *h = g->horizontalHeader();
        const QAbstractItemModel *m = g->model();
        if (g->horizontalScrollBar()->maximum() > 0)
            r << g->objectName() + QStringLiteral(": scrolls sideways");
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            if (h->fontMetrics().horizontalAdvance(titulo) > h->sectionSize(c) - kMargem)
                r << g->objectName() + QStringLiteral(": caption \"") + titulo + QStringLiteral("\" cut");
            for (int l = 0; l < m->rowCount(); ++l) {
                const QString texto = m->index(l, c).data().toString();
                const QFontMetrics fm = g->fontMetrics();
                const int largura = g->columnWidth(c) - kMargemCelula;
                const QRect ocupa = fm.boundingRect(QRect(0, 0, largura, INT_MAX / 2), Qt::TextWordWrap, texto);
                if (ocupa.width() > largura || ocupa.height() > g->rowHeight(l))
                    r << g->objectName() + QStringLiteral(": \"") + texto + QStringLiteral("\" cut");
            }
        }
    }
    return r;
}

} // namespace testsupport
