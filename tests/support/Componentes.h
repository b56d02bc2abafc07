#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QComboBox;
class QPushButton;
class QWidget;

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

// The texts of a combo box's items, in order.
QStringList itens(const QComboBox *combo);

// Lets the layouts and the posted events settle.
void assenta();

} // namespace testsupport
