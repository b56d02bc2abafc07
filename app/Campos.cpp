/*
 * Builds a read-only line edit, given an object name and owned by the given parent.
 */
#include "app/Campos.h"

#include <QLineEdit>

namespace app {

QLineEdit *campoSomenteLeitura(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

} // namespace app
