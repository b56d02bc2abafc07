/*
 * Finds what a window does not show whole by walking its visible child widgets and comparing their
 * geometry with their parents, size hints and font metrics. It returns one readable line per
 * finding, such as "EName in QGroupBox: cut". cortes checks placement and size, textosCortados
 * checks text widths in line edits and table views, and guardaCaptura saves a picture only when
 * TALVO_CAPTURAS is set. The anonymous helpers name widgets and leave out the parts that item
 * views and text boxes arrange themselves.
 */
#include "Geometria.h"

#include "Componentes.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include <climits>

namespace testsupport {

namespace {

QString descricao(const QWidget *w)
{
    // An unnamed widget is described by its class name, e.g. "QLabel".
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A part of a list, grid or text box (its headers, its scroll bars), which
// the box itself arranges.
bool parteDeCaixa(const QWidget *w, const QWidget *janela)
{
    // The walk stops at janela, so views above the window being checked do not count.
    for (const QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QPlainTextEdit *>(p))
            return true;
    return false;
}

// A page of fields that scrolls inside its frame.
bool paginaRolada(const QWidget *w)
{
    // A widget is a scrolled page only when its parent is the area's viewport and the area's
    // widget is itself; other children of the viewport fail the last test.
    const QWidget *viewport = w->parentWidget();
    const auto *area = viewport ? qobject_cast<const QScrollArea *>(viewport->parentWidget()) : nullptr;
    return area && area->viewport() == viewport && area->widget() == w;
}

} // namespace

QStringList cortes(const QWidget *janela)
{
    QStringList r;
    for (const QWidget *w : janela->findChildren<QWidget *>()) {
        // Hidden widgets, top-level ones such as popups and dialogs, and the parts of views are
        // skipped.
        if (!w->isVisible() || w->isWindow() || parteDeCaixa(w, janela))
            continue;
        const QWidget *pai = w->parentWidget();
        const QString nome = descricao(w) + QStringLiteral(" in ") + descricao(pai);
        // A scrolled page may be taller than its viewport, so only a page wider than it is
        // reported; every other widget must lie wholly inside its parent's rect.
        if (paginaRolada(w)) {
            if (w->width() > pai->width())
                r << nome + QStringLiteral(": scrolls sideways");
        } else if (!pai->rect().contains(w->geometry())) {
            r << nome + QStringLiteral(": cut");
        }
        // The size needed is the larger of minimumSizeHint and minimumSize in each direction, e.g.
        // a hint of 80x20 and a minimum of 100x10 give 100x20.
        const QSize precisa = w->minimumSizeHint().expandedTo(w->minimumSize());
        const QSizePolicy politica = w->sizePolicy();
        // A direction with the Ignored policy accepts any size, so only the other direction is
        // checked.
        if ((politica.horizontalPolicy() != QSizePolicy::Ignored && w->width() < precisa.width())
            || (politica.verticalPolicy() != QSizePolicy::Ignored && w->height() < precisa.height()))
            r << nome + QStringLiteral(": squeezed");
        if (auto *barra = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < barra->count(); ++i) {
                if (!barra->isTabVisible(i))
                    continue;
                const QRect aba = barra->tabRect(i);
                const int texto = barra->fontMetrics().horizontalAdvance(barra->tabText(i));
                // The comparison uses <=, so a tab exactly as wide as its caption's advance is
                // reported as cut, as is a tab lying outside the bar.
                if (!barra->rect().contains(aba) || aba.width() <= texto)
                    r << barra->tabText(i) + QStringLiteral(": caption cut");
            }
            // A tab bar shows tool-button children as scroll arrows when its tabs do not fit; each
            // visible arrow adds its own line, so two arrows give two identical lines.
            for (const QToolButton *seta : barra->findChildren<QToolButton *>())
                if (seta->isVisible())
                    r << descricao(barra) + QStringLiteral(": scroll arrows");
        }
    }
    return r;
}

QStringList textosCortados(const QWidget *janela)
{
    // Room a field and a cell keep around their texts.
    constexpr int kMargem = 8;
    constexpr int kMargemCelula = 6;
    QStringList r;
    for (const QLineEdit *e : janela->findChildren<QLineEdit *>()) {
        // Empty fields and editors whose parent is an item view are skipped.
        if (!e->isVisible() || e->text().isEmpty() || qobject_cast<const QAbstractItemView *>(e->parentWidget()))
            continue;
        // With the margin, a 100-pixel field holds text up to 92 pixels wide.
        if (e->fontMetrics().horizontalAdvance(e->text()) > e->width() - kMargem)
            r << e->objectName() + QStringLiteral(": \"") + e->text() + QStringLiteral("\" cut");
    }
    for (const QTableView *g : janela->findChildren<QTableView *>()) {
        if (!g->isVisible())
            continue;
        const QHeaderView *h = g->horizontalHeader();
        const QAbstractItemModel *m = g->model();
        // A horizontal scroll bar maximum above zero means the columns together are wider than the
        // viewport.
        if (g->horizontalScrollBar()->maximum() > 0)
            r << g->objectName() + QStringLiteral(": scrolls sideways");
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            if (h->fontMetrics().horizontalAdvance(titulo) > h->sectionSize(c) - kMargem)
                r << g->objectName() + QStringLiteral(": caption \"") + titulo + QStringLiteral("\" cut");
            for (int l = 0; l < m->rowCount(); ++l) {
                const QString texto = m->index(l, c).data().toString();
                const QFontMetrics fm = g->fontMetrics();
                const int largura = g->columnWidth(c) - kMargemCelula;
                // The text is wrapped in a box as wide as the column and of almost unbounded
                // height, so the height is that of the wrapped text and the width exceeds the box
                // only when a single word cannot be broken.
                const QRect ocupa = fm.boundingRect(QRect(0, 0, largura, INT_MAX / 2), Qt::TextWordWrap, texto);
                // E.g. a 100-pixel column leaves 94; text wrapping into three 15-pixel lines needs
                // 45 and is reported in a 30-pixel row.
                if (ocupa.width() > largura || ocupa.height() > g->rowHeight(l))
                    r << g->objectName() + QStringLiteral(": \"") + texto + QStringLiteral("\" cut");
            }
        }
    }
    return r;
}

void guardaCaptura(QWidget *w, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("TALVO_CAPTURAS");
    // Without TALVO_CAPTURAS, nothing is saved and no events are processed either.
    if (pasta.isEmpty())
        return;
    // The layouts settle first, so the picture shows their final geometry.
    assenta();
    w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

} // namespace testsupport
