// The application's own emblem on the main window and on its working
// windows, instead of the toolkit's logo.

#include "UPrincipal.h"

#include "app/Application.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using principal::TFormPrincipal;

class TstIcone : public QObject {
    Q_OBJECT

    // The emblem drawn at a size: not empty, and in the university's blue.
    static void drawn(const QIcon &icon, int size)
    {
        const QImage image = icon.pixmap(size, size).toImage();
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), size);
        const QColor centre = image.pixelColor(size / 2, size * 85 / 100);
        QVERIFY2(centre.blue() > centre.red() && centre.alpha() == 255, qPrintable(centre.name()));
    }

private slots:
    void everyWindowShowsTheEmblem()
    {
        const QIcon emblem = QApplication::windowIcon();
        QVERIFY(!emblem.isNull());
        drawn(emblem, 16);
        drawn(emblem, 48);

        TFormPrincipal w;
        w.registerWindow(QStringLiteral("GerarRecibo1"), {[](TFormPrincipal &) { return new QWidget; }});
        w.show();
        QCOMPARE(w.windowIcon().cacheKey(), emblem.cacheKey());
        w.openWindow(QStringLiteral("GerarRecibo1"));
        QMdiSubWindow *child = w.clientArea()->subWindowList().value(0);
        QVERIFY(child);
        QCOMPARE(child->windowIcon().cacheKey(), emblem.cacheKey());
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    TstIcone test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_icone.moc"
