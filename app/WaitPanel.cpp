/*
 * Builds the fixed-size wait panel: a bold, word-wrapped label along the bottom and, above it, a
 * ring of twelve dots that a timer advances every 80 ms. The timer's lambda increments step_ and
 * repaints only the strip above the label, and paintEvent reads step_ to set each dot's
 * transparency, so nothing turns until startAnimation is called. waitPanelPosition is a free
 * helper that centres a panel of a given size in a host and shifts it back by dx and dy.
 */
#include "WaitPanel.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace app {

TFrame1::TFrame1(QWidget *host)
    : QFrame(host)
    , label_(new QLabel(this))
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Frame1"));
    setFixedSize(kSize);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    label_->setObjectName(QStringLiteral("Label1"));
    // The label is centred with 3 px on each side ((244 - 238) / 2), and its bottom sits 6 px
    // above the panel's bottom: y = 123 - 32 - 6 = 85.
    label_->setGeometry((kSize.width() - kLabelSize.width()) / 2, kSize.height() - kLabelSize.height() - 6,
                        kLabelSize.width(), kLabelSize.height());
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        // step_ cycles through 0..11, one position per tick, so a full turn takes 12 × 80 ms = 960
        // ms.
        step_ = (step_ + 1) % 12;
        // Only the 85 px strip above the label is invalidated, so the label text is not repainted
        // on every tick.
        update(QRect(0, 0, width(), kSize.height() - kLabelSize.height() - 6));
    });
}

void TFrame1::setMessage(const QString &text)
{
    QString shown = text;
    // CR LF is replaced first so that a Windows line end becomes one break instead of two. Any
    // lone CR left over is then turned into LF.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    label_->setText(shown);
}

QString TFrame1::message() const
{
    return label_->text();
}

void TFrame1::startAnimation()
{
    timer_->start();
}

bool TFrame1::animating() const
{
    return timer_->isActive();
}

void TFrame1::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // A ring of twelve dots, the brightest one turning.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, 40);
    for (int i = 0; i < 12; ++i) {
        // Age 0 is the dot at step_ and is fully opaque. Each older dot loses 18 of alpha, so the
        // oldest (age 11) has 255 - 198 = 57.
        const int age = (step_ - i + 12) % 12;
        QColor c = palette().color(QPalette::Highlight);
        c.setAlpha(255 - age * 18);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.save();
        p.translate(centre);
        // Dot i is drawn 24 px above the centre and rotated by i × 30°, giving twelve positions
        // round the circle. save/restore keeps each rotation from adding to the next one.
        p.rotate(i * 30.0);
        p.drawEllipse(QPointF(0, -24), 4, 4);
        p.restore();
    }
}

QPoint waitPanelPosition(int mainWindowWidth, int mainClientHeight, int dx, int dy, QSize panel)
{
    // Example: width 800, client height 600, dx 8, dy 30, panel 244×123 gives ((800 - 244) / 2 -
    // 8, (600 - 123) / 2 - 30) = (278 - 8, 238 - 30) = (270, 208).
    return QPoint((mainWindowWidth - panel.width()) / 2 - dx, (mainClientHeight - panel.height()) / 2 - dy);
}

} // namespace app
