// The base of the working windows: opened, the main window is locked;
// closed by any means, the window's own steps run once and the main window
// is free again with the side bar it had; a window may keep itself open for
// a while, and may let Escape close it.

#include "ScriptedMessages.h"
#include "UPrincipal.h"

#include "app/Application.h"
#include "app/ChildWindow.h"
#include "app/ErrorReport.h"
#include "app/OutlookBar.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using principal::TFormPrincipal;

namespace {

class Janela : public app::ChildWindow {
public:
    static inline int fechamentos = 0; // closing steps run, over every window
    bool ocupada = false;
    bool falhaAoFechar = false;

protected:
    void aoFechar() override
    {
        ++fechamentos;
        if (falhaAoFechar)
            throw std::runtime_error("falha ao fechar");
    }
    bool podeFechar() override { return !ocupada; }
};

} // namespace

class TstJanelaFilha : public QObject {
    Q_OBJECT

    static bool locked(TFormPrincipal &w)
    {
        return !w.sideBar()->isEnabled() || !w.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isEnabled();
    }

    // Opens the window from the main window, as its menu entry does
    // (hiding the side bar like the project editor's entry).
    static QPointer<Janela> abre(TFormPrincipal &w)
    {
        w.registerWindow(QStringLiteral("GerarRecibo1"), {[](TFormPrincipal &) { return new Janela; }, true});
        Janela::fechamentos = 0;
        return static_cast<Janela *>(w.openWindow(QStringLiteral("GerarRecibo1")));
    }

private slots:
    void closingByAnyMeans_data()
    {
        QTest::addColumn<QString>("means");
        QTest::newRow("close()") << "close";
        QTest::newRow("title bar") << "title bar";
        QTest::newRow("Escape") << "Escape";
    }

    void closingByAnyMeans()
    {
        QFETCH(QString, means);
        testsupport::ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        QPointer<Janela> j = abre(w);
        QVERIFY(locked(w));
        QVERIFY(!w.sideBarVisible());
        if (means == u"close") {
            j->close();
        } else if (means == u"title bar") {
            w.clientArea()->subWindowList().value(0)->close();
        } else {
            // Escape closes only the windows that ask for it.
            QTest::keyClick(j, Qt::Key_Escape);
            QVERIFY(j->isVisible());
            j->setFechaComEsc(true);
            QTest::keyClick(j, Qt::Key_Escape);
        }
        QTRY_VERIFY(!j);
        QCOMPARE(Janela::fechamentos, 1);
        QVERIFY(!locked(w));
        QVERIFY(w.sideBarVisible());
        QVERIFY(messages.shown.isEmpty());
    }

    // A window busy with a run stays open and the main window locked; once
    // free it closes, its steps run once.
    void keptOpenWhileBusy()
    {
        TFormPrincipal w;
        w.show();
        QPointer<Janela> j = abre(w);
        j->ocupada = true;
        w.clientArea()->subWindowList().value(0)->close();
        QVERIFY(j && j->isVisible());
        QCOMPARE(Janela::fechamentos, 0);
        QVERIFY(locked(w));
        j->ocupada = false;
        j->close();
        QCOMPARE(Janela::fechamentos, 1);
        QTRY_VERIFY(!j);
        QVERIFY(!locked(w));
    }

    // Closing steps that fail are reported once; the window still closes
    // and the main window is free.
    void failingClosingStep()
    {
        testsupport::ScriptedMessages messages;
        messages.answers << app::Answer::Ok << app::Answer::No;
        TFormPrincipal w;
        w.show();
        QPointer<Janela> j = abre(w);
        j->falhaAoFechar = true;
        j->close();
        QTRY_VERIFY(!j);
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(messages.shown[0].text.startsWith(QStringLiteral("Ocorreu o Seguinte Erro")));
        QVERIFY(!locked(w));
        QVERIFY(w.isVisible());
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    app::installErrorHandler();
    TstJanelaFilha test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_janelafilha.moc"
