/*
 * Shows and hides the main window's commands from permission rows. Each command carries an integer
 * "tag" property, and its visibility is the HABILITA_MENU of the first row with that tag.
 * aplicarPermissoes walks the side bar (each group header, the group's buttons, then the bar
 * itself) and then every top-level menu action with the items of its direct submenu. MENUS reads
 * the rows of the person's profiles from the local database and applies them only when it finds
 * any.
 */
#include "Permissoes.h"

#include "app/OutlookBar.h"

#include "fb/Database.h"
#include "fb/Query.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace acesso {

namespace {

// Visible or not, by the first row with the tag; tag 1 by default.
bool visivel(int tag, const QList<Permissao> &rows)
{
    for (const Permissao &p : rows)
        if (p.tag == tag)
            return p.habilitaMenu == u"S";
    // With no row for the tag only tag 1 is shown, so a side-bar item with tag 0 or no "tag"
    // property (read as 0) is hidden.
    return tag == 1;
}

int tagOf(const QObject *o)
{
    return o->property("tag").toInt();
}

} // namespace

void aplicarPermissoes(QMainWindow *principal, const QList<Permissao> &rows, Aplicacao aplicacao)
{
    if (auto *bar = principal->findChild<app::OutlookBar *>()) {
        for (int g = 0; g < bar->groupCount(); ++g) {
            bar->setGroupVisible(g, visivel(tagOf(bar->groupHeader(g)), rows));
            for (QToolButton *b : bar->groupButtons(g))
                b->setVisible(visivel(tagOf(b), rows));
        }
        bar->setVisible(visivel(tagOf(bar), rows));
    }
    for (QAction *top : principal->menuBar()->actions()) {
        QList<QAction *> items{top};
        // Only one level below the menu bar is visited: items of nested submenus keep their
        // visibility.
        if (top->menu())
            items += top->menu()->actions();
        for (QAction *a : items) {
            const int tag = tagOf(a);
            if (tag > 0 || (tag == -1 && aplicacao == Aplicacao::Atualizacao))
                a->setVisible(visivel(tag, rows));
        }
    }
}

void MENUS(fb::Database &local, int codPessoa, QMainWindow *principal)
{
    // Permissions are joined to logins by DESCRICAO alone, without COD_MODULO, so the result mixes
    // the modules.
    fb::Query q(local, QStringLiteral("Select PERMISSAO.* "
                                      "From GER_PERMISSAO PERMISSAO, GER_LOGIN LOGIN, GER_USUARIO USUARIO "
                                      "Where PERMISSAO.DESCRICAO=LOGIN.DESCRICAO "
                                      "and LOGIN.COD_USUARIO=USUARIO.COD_USUARIO "
                                      "and USUARIO.COD_PESSOA=:CDPESSOA"));
    q.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    QList<Permissao> rows;
    for (q.open(); !q.eof(); q.next())
        rows.append({q.field(QStringLiteral("TAG")).asInt(), q.field(QStringLiteral("HABILITA_MENU")).asString()});
    if (!rows.isEmpty())
        aplicarPermissoes(principal, rows, Aplicacao::Atualizacao);
}

} // namespace acesso
