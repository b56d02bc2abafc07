#pragma once

#include <QList>
#include <QString>

class QMainWindow;

namespace fb {
class Database;
}

namespace acesso {

// One row of GER_PERMISSAO as the visibility rule reads it.
struct Permissao {
    int tag = 0;
    QString habilitaMenu;
};

// Who applies the rule: the login, or the refresh after a synchronisation.
enum class Aplicacao { Login, Atualizacao };

// Shows and hides the commands of the main window by the rows given: for a
// command with tag t the first row with TAG = t decides ('S' shows, anything
// else hides); without one, the command is shown exactly when its tag is 1.
// The side-bar groups, their buttons and the side bar itself follow the
// rule; menu items whose tag is 0 or less are left as they are, except
// that the refresh treats menu items tagged -1 like the side bar's
// commands tagged -1 (so that "Situação de Relatório" and the other
// commands tagged -1 can be reached through the menu too).
void aplicarPermissoes(QMainWindow *principal, const QList<Permissao> &rows,
                       Aplicacao aplicacao = Aplicacao::Login);

// The refresh after a synchronisation: every permission row, of any module,
// of every profile of the logged-in person's users. No row: nothing changes.
void MENUS(fb::Database &local, int codPessoa, QMainWindow *principal);

} // namespace acesso
