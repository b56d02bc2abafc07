/*
 * Keeps a child window inside its parent's client area. It filters the window's move, resize and
 * show events and the parent's move and resize events, then clamps the window's geometry with
 * dentroDaArea.
 */
#include "MantemNaArea.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace app {

// For example, a window at 100,50 of size 300×200 in a 250×180 area becomes 250×180, and x =
// max(0, min(100, 0)) = 0, y = max(0, min(50, 0)) = 0.
QRect dentroDaArea(const QRect &janela, const QSize &area)
{
    const int w = std::min(janela.width(), area.width());
    const int h = std::min(janela.height(), area.height());
    const int x = std::max(0, std::min(janela.x(), area.width() - w));
    const int y = std::max(0, std::min(janela.y(), area.height() - h));
    return QRect(x, y, w, h);
}

MantemNaArea::MantemNaArea(QWidget *janela)
    : QObject(janela)
    , janela_(janela)
{
    // The parent is watched so that shrinking it triggers ajusta. The parent is only taken at
    // construction.
    janela->installEventFilter(this);
    if (QWidget *area = janela->parentWidget())
        area->installEventFilter(this);
}

void MantemNaArea::ajusta()
{
    QWidget *j = janela_;
    // janela_ becomes null once the window is deleted. ajustando_ stops re-entry, because
    // setGeometry sends Move and Resize events back through this filter.
    if (!j || ajustando_ || !j->parentWidget() || j->isMaximized() || j->isMinimized())
        return;
    const QSize area = j->parentWidget()->size();
    if (area.isEmpty())
        return;
    const QRect atual = j->geometry();
    const QRect certo = dentroDaArea(atual, area);
    if (certo == atual)
        return;
    ajustando_ = true;
    j->setGeometry(certo);
    ajustando_ = false;
}

bool MantemNaArea::eventFilter(QObject *obj, QEvent *ev)
{
    const QEvent::Type t = ev->type();
    if (t == QEvent::Move || t == QEvent::Resize || (t == QEvent::Show && obj == janela_))
        ajusta();
    // The event is never consumed; it continues to its target.
    return QObject::eventFilter(obj, ev);
}

} // namespace app
