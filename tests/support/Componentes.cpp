#include "Componentes.h"

#include <QApplication>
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

void assenta()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace testsupport
