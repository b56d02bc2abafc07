#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QAbstractItemView;
class QComboBox;
class QObject;
class QPushButton;
class QWidget;

namespace principal {
class TFormPrincipal;
}

namespace testsupport {

// A component of a window by its name; a warning names a missing one.
template <typename T>
T *componente(const QObject *janela, const QString &nome)
{
    T *c = janela->findChild<T *>(nome);
    if (!c)
        qWarning("sem o componente %s", qPrintable(nome));
    return c;
}

// The button of a window that shows the caption; a window without one
// ends the test run, naming it.
QPushButton *botao(const QWidget *janela, const QString &legenda);

// The rows of a list or grid as the user reads them, cells joined by "|",
// of its first `colunas` columns (all when negative).
QStringList linhasDaGrade(const QAbstractItemView *grade, int colunas = -1);

// The texts of a combo box's items, in order.
QStringList itens(const QComboBox *combo);

// Lets the layouts and the posted events settle.
void assenta();

// The commands a user can reach in the main window: entries under a shown
// menu (not separators nor submenus), then the side bar's buttons in its
// shown groups.
QList<QObject *> comandosAlcancaveis(principal::TFormPrincipal &w);

} // namespace testsupport
