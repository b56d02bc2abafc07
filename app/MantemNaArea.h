#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace app {

// The place of a window of size `janela.size()` at `janela.topLeft()` kept
// inside an area of size `area` (coordinates of the area): narrowed to the
// area when larger, then moved left and up so that its right and bottom
// edges stay inside, and right and down so that its left and top are at
// least 0.
QRect dentroDaArea(const QRect &janela, const QSize &area);

// Keeps a window inside the widget that holds it (the main window's client
// area): whenever the window moves or changes size, and whenever the area
// shrinks, the window is put back inside (dentroDaArea). A maximised or
// minimised window is left to the area.
class MantemNaArea : public QObject {
public:
    // Watches `janela` and its parent; owned by `janela`.
    explicit MantemNaArea(QWidget *janela);

    // Puts the window back inside now.
    void ajusta();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QPointer<QWidget> janela_;
    bool ajustando_ = false;
};

} // namespace app
