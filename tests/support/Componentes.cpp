/*
 * Finds and reads the widgets of a window test: buttons by caption, combo items, grid rows as
 * text, and the commands a user can reach in the main window. assenta pumps the event loop between
 * steps.
 */
#include "Componentes.h"

#include "UPrincipal.h"
#include "app/OutlookBar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace testsupport {

QPushButton *botao(const QWidget *janela, const QString &legenda)
{
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == legenda)
            return b;
    // qFatal ends the process, so the null return is never reached at run time.
    qFatal("no button %s", qPrintable(legenda));
    return nullptr;
}

QStringList itens(const QComboBox *combo)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i)
        r << combo->itemText(i);
    return r;
}

void assenta()
{
    // Several passes let events posted while earlier ones are handled, such as a layout request
    // raised by a resize, be handled too.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QStringList linhasDaGrade(const QAbstractItemView *grade, int colunas)
{
    QStringList r;
    const QAbstractItemModel *m = grade->model();
    // A negative colunas takes every column, e.g. a five-column model gives five cells per row; 2
    // gives only the first two.
    const int n = colunas < 0 ? m->columnCount() : colunas;
    for (int l = 0; l < m->rowCount(); ++l) {
        QStringList c;
        for (int k = 0; k < n; ++k)
            c << m->index(l, k).data().toString();
        // A row whose cells are "Ana", "12" and "sim" reads "Ana|12|sim".
        r << c.join(u'|');
    }
    return r;
}

QList<QObject *> comandosAlcancaveis(principal::TFormPrincipal &w)
{
    QList<QObject *> r;
    // Only direct entries under a visible top-level menu count; separators and entries that open
    // submenus are left out.
    for (QAction *topo : w.menuBar()->actions())
        if (topo->isVisible())
            for (QAction *a : topo->menu()->actions())
                if (a->isVisible() && !a->isSeparator() && !a->menu())
                    r << a;
    app::OutlookBar *barra = w.sideBar();
    // A hidden side bar contributes nothing, e.g. after a window opened with hideSideBar.
    if (!barra->isHidden())
        for (int g = 0; g < barra->groupCount(); ++g)
            if (barra->isGroupVisible(g))
                for (QToolButton *b : barra->groupButtons(g))
                    if (!b->isHidden())
                        r << b;
    return r;
}

} // namespace testsupport
