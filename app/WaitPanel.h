#pragma once

#include <QFrame>
#include <QPoint>
#include <QSize>

class QLabel;
class QTimer;

namespace app {

// The wait panel (a TFrame1) shown over a window during every long
// operation: an animated picture and, below it, the message in bold on at
// most two lines.
class TFrame1 : public QFrame {
    Q_OBJECT
public:
    explicit TFrame1(QWidget *host);

    void setMessage(const QString &text);
    QString message() const;
    void startAnimation();
    bool animating() const;

    static constexpr QSize kSize{244, 123};
    static constexpr QSize kLabelSize{238, 32};

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *label_;
    QTimer *timer_;
    int step_ = 0;
};

// Where the panel goes inside its host. dx and dy are the distances from
// the main window's outer top-left corner to the top-left corner of its
// client area; w and h the panel's size (the login window's own size when
// the host is the login window). Halves are truncated toward zero.
QPoint waitPanelPosition(int mainWindowWidth, int mainClientHeight, int dx, int dy, QSize panel);

} // namespace app
