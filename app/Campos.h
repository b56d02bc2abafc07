#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace app {

// A field that shows a value and takes no typing (titles, dates and codes
// read from the databases).
QLineEdit *campoSomenteLeitura(const QString &nome, QWidget *pai);

} // namespace app
