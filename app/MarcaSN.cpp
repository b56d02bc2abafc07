/*
 * Flips S/N mark strings and decides which key presses should flip them.
 */
#include "app/MarcaSN.h"

namespace app {

QString alternaSN(const QString &marca)
{
    // Only the exact text "N" becomes "S"; "S", empty or any other text becomes "N".
    return marca == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N");
}

bool teclaAlternaSN(int tecla)
{
    switch (tecla) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return false;
    default:
        return true;
    }
}

} // namespace app
