#pragma once

#include <QString>

namespace app {

// The columns of 'S'/'N' marks (a questionnaire's answers, the rows ticked
// for a transfer) flip the same way: 'N' becomes 'S', anything else 'N'.
QString alternaSN(const QString &marca);
// True for a key that flips such a mark while its cell is current: any key
// but Tab, Shift+Tab and a modifier pressed alone (the start of another key).
bool teclaAlternaSN(int tecla);

} // namespace app
