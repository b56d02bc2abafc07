#include "Componentes.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

namespace testsupport {

QPushButton *botao(const QWidget *janela, const QString &legenda)
{
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == legenda)
            return b;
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
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace testsupport
