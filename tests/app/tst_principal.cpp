// The main window as the user finds it: caption, hidden commands, panels,
// the login toggle, locking, scaling for small screens, guards and the
// wait panel.

#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "app/OutlookBar.h"
#include "app/WaitPanel.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QShowEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using principal::TFormPrincipal;

// Each slot builds a fresh main window, so no state passes between slots except the screen-size
// override that cleanup clears.
class TstPrincipal : public QObject {
    Q_OBJECT

    static QAction *item(TFormPrincipal &w, const char *name)
    {
        // A missing item ends the whole run at once, instead of returning a null pointer that the
        // callers would then use.
        auto *a = w.findChild<QAction *>(QString::fromLatin1(name));
        if (!a)
            qFatal("no menu item %s", name);
        return a;
    }

    // Top-level menu items plus the items of their menus, one level deep; items of deeper submenus
    // are not included.
    static QList<QAction *> allItems(TFormPrincipal &w)
    {
        QList<QAction *> all;
        for (QAction *top : w.menuBar()->actions()) {
            all << top;
            all += top->menu()->actions();
        }
        return all;
    }

    // Side-bar buttons are not checked; a group counts as visible by itself.
    static bool anyCommandVisible(TFormPrincipal &w)
    {
        for (QAction *a : allItems(w))
            if (a->isVisible())
                return true;
        for (int g = 0; g < w.sideBar()->groupCount(); ++g)
            if (w.sideBar()->isGroupVisible(g))
                return true;
        return false;
    }

    // Shows every command, as a login granting everything would.
    static void showAll(TFormPrincipal &w)
    {
        // Shows every menu item at both levels and every side-bar group and button, so the tests
        // can see what a lock or logoff hides.
        for (QAction *a : allItems(w))
            a->setVisible(true);
        for (int g = 0; g < w.sideBar()->groupCount(); ++g) {
            w.sideBar()->setGroupVisible(g, true);
            for (QToolButton *b : w.sideBar()->groupButtons(g))
                b->setVisible(true);
        }
    }

private slots:
    void cleanup()
    {
        // Runs after every slot; an empty size clears the override so the ctrlResize rows do not
        // carry over into later tests.
        app::setScreenSizeOverride(QSize());
    }

    void construction()
    {
        TFormPrincipal w;
        // The double space before "Revisão" is part of the expected caption.
        QCOMPARE(w.windowTitle(), QStringLiteral("Sistema de Projetos ZUV : Módulo de Projetos Versão: 6 -  Revisão: 1"));
        QVERIFY(!anyCommandVisible(w));
        QVERIFY(w.sideBar()->isVisibleTo(&w));
        QCOMPARE(w.panelText(0), QString());
        // Panels 1 and 2 start with a leading blank; after ConectaLocal panel 1 reads "Local On"
        // without one.
        QCOMPARE(w.panelText(1), QStringLiteral(" Local Off"));
        QCOMPARE(w.panelText(2), QStringLiteral(" Reitoria Off"));
        // Fixed widths of StatusPanel0 to StatusPanel4, in that order.
        const int widths[] = {410, 65, 70, 90, 130};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i))->width(), widths[i]);
        QCOMPARE(w.CodPessoaLogada, 0);
        QCOMPARE(w.ModuloInativo, 0);
        QCOMPARE(int(w.VersaoReitoria), 6);
        QCOMPARE(int(w.RevisaoReitoria), 1);
        QVERIFY(!w.DBLocal0().connected());
        auto *login = w.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
        QCOMPARE(login->text(), QStringLiteral("Login"));
        // Tag 0 marks the Login state; after one click it is 1 and the text is Logoff.
        QCOMPARE(login->property("tag").toInt(), 0);
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("BtEncerrar"))->text(), QStringLiteral("Encerrar"));
        QVERIFY(!w.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->isVisibleTo(&w));
        QCOMPARE(w.clientArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(w.clientArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void menuAndSideBar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("tag");
        // Object names are plain Latin-1 with the accents dropped, while the captions carry them,
        // hence fromLatin1 for names and fromUtf8 for captions.
        const struct {
            const char *name, *caption;
            int tag;
        } rows[] = {
            {"Editais1", "Editais", -1}, {"DownloaddeEditais1", "Download de Editais", 1},
            {"Projetos1", "Projetos", 21}, {"FDProjeto", "Dados Principais", 211},
            {"IndicaodeBolsista1", "Indicação de Bolsista", 214},
            {"ParecerRelatrioBolsista1", "Parecer Relatório Bolsista", -1}, {"Produo1", "Produção", 2201},
            {"ProduoCientfica1", "Produção Científica", 221}, {"Bolsistas1", "Bolsistas", -1},
            {"RelatriodeBolsista1", "Relatório de Bolsista", 1}, {"Utilitrios1", "Utilitários", 1},
            {"VerificarErros1", "Verificar Pendências", 0}, {"ReceberProjetos1", "Receber Projetos", 252},
            {"GerarRecibo1", "Enviar Dados à Reitoria", 254},
            {"AtualizarTabelasdoSistema1", "Atualizar Tabelas do Sistema", 1},
            {"SituaodeProjetos1", "Situação de Projetos", 1}, {"SituaodeRelatrio1", "Situação de Relatório", -1},
            {"MinhasPendncias1", "Minhas Pendências", 1},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromUtf8(r.caption) << r.tag;
    }

    void menuAndSideBar()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, tag);
        TFormPrincipal w;
        QAction *a = item(w, name.toLatin1().constData());
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->property("tag").toInt(), tag);
    }

    void sideBarGroups()
    {
        TFormPrincipal w;
        app::OutlookBar *bar = w.sideBar();
        QCOMPARE(bar->property("tag").toInt(), 1);
        QCOMPARE(bar->groupCount(), 4);
        const QStringList captions{"Edital", "Projetos", "Produção", "Bolsistas"};
        const QList<int> tags{-1, 21, 2201, -1};
        // Group 1 has three buttons, each other group one; the tags are compared in button order.
        const QList<QList<int>> buttonTags{{1}, {211, 214, -1}, {22}, {231}};
        for (int g = 0; g < 4; ++g) {
            QCOMPARE(bar->groupHeader(g)->text(), captions[g]);
            QCOMPARE(bar->groupHeader(g)->property("tag").toInt(), tags[g]);
            QList<int> got;
            for (QToolButton *b : bar->groupButtons(g))
                got << b->property("tag").toInt();
            QCOMPARE(got, buttonTags[g]);
        }
        // Showing the window opens every group; a group's menu collapses the others.
        showAll(w);
        w.show();
        for (int g = 0; g < 4; ++g)
            QVERIFY(bar->isExpanded(g));
        // The menu's signal is emitted directly, without popping the menu up; the Produção menu
        // leaves only group 2 expanded.
        QMetaObject::invokeMethod(item(w, "Produo1")->menu(), "aboutToShow");
        QCOMPARE(QList<bool>({bar->isExpanded(0), bar->isExpanded(1), bar->isExpanded(2), bar->isExpanded(3)}),
                 QList<bool>({false, false, true, false}));
        // no caption is cut
        for (QToolButton *b : bar->allButtons())
            QVERIFY2(b->width() >= b->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3 (bar %4)").arg(b->text()).arg(b->width()).arg(b->sizeHint().width()).arg(bar->width())));
        // a restore (shown again) keeps the groups as the user left them
        QShowEvent restaurada;
        // The event is sent directly to imitate a restore without hiding the window, and the
        // collapsed groups must stay collapsed.
        QApplication::sendEvent(&w, &restaurada);
        QCOMPARE(QList<bool>({bar->isExpanded(0), bar->isExpanded(1), bar->isExpanded(2), bar->isExpanded(3)}),
                 QList<bool>({false, false, true, false}));
    }

    void loginToggleTwice()
    {
        TFormPrincipal w;
        auto *button = w.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
        // The button toggles without any database; one click is enough to reach the Logoff state.
        button->click();
        QCOMPARE(button->text(), QStringLiteral("Logoff"));
        QCOMPARE(button->property("tag").toInt(), 1);
        // What a login would have shown and written.
        showAll(w);
        w.setPanelText(3, QStringLiteral("x"));
        w.setPanelText(4, QStringLiteral("João da Silva"));
        w.CodPessoaLogada = 7;
        button->click();
        QCOMPARE(button->text(), QStringLiteral("Login"));
        QCOMPARE(button->property("tag").toInt(), 0);
        QCOMPARE(w.panelText(3), QString());
        QCOMPARE(w.panelText(4), QString());
        QVERIFY(!anyCommandVisible(w));
        // Logoff clears panels 3 and 4 and hides commands, but the logged-in person's code is not
        // reset.
        QCOMPARE(w.CodPessoaLogada, 7); // kept until the next login
    }

    void travaForm()
    {
        TFormPrincipal w;
        showAll(w);
        // Locking disables every menu item, the side bar and the three buttons; unlocking
        // re-enables them, and of the buttons only BitBtn1 is checked.
        w.TravaForm(false);
        for (QAction *a : allItems(w))
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(!w.sideBar()->isEnabled());
        for (const char *b : {"BitBtn1", "BtEncerrar", "SpeedButton2"})
            QVERIFY(!w.findChild<QAbstractButton *>(QString::fromLatin1(b))->isEnabled());
        w.TravaForm(true);
        for (QAction *a : allItems(w))
            QVERIFY(a->isEnabled());
        QVERIFY(w.sideBar()->isEnabled());
        QVERIFY(w.findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->isEnabled());
    }

    void ctrlResize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<int>("font");
        // Only exactly 800 x 600 scales, by 10/12: 96→80, 60→50, 30→25, and 481×10/12 = 400.8
        // rounds to 401; the 12-point font becomes 10. One more pixel of height leaves everything
        // unchanged.
        QTest::newRow("800 x 600") << QSize(800, 600) << QRect(80, 50, 401, 25) << 10;
        QTest::newRow("800 x 601") << QSize(800, 601) << QRect(96, 60, 481, 30) << 12;
        QTest::newRow("1024 x 768") << QSize(1024, 768) << QRect(96, 60, 481, 30) << 12;
    }

    void ctrlResize()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, expected);
        QFETCH(int, font);
        // Set before construction, because the constructor reads it: only the 800 x 600 window
        // starts maximised.
        app::setScreenSizeOverride(screen);
        TFormPrincipal w;
        QCOMPARE(w.isMaximized() || w.windowState().testFlag(Qt::WindowMaximized), screen == QSize(800, 600));
        QWidget child;
        QFont f = child.font();
        f.setPointSize(12);
        // The 12-point font is the size the scaling starts from, giving the expected 10 or 12.
        child.setFont(f);
        auto *edit = new QWidget(&child);
        edit->setGeometry(96, 60, 481, 30);
        auto *tabs = new QTabWidget(&child);
        tabs->setGeometry(10, 10, 300, 200);
        auto *page = new QWidget;
        tabs->addTab(page, QStringLiteral("Aba"));
        auto *onPage = new QWidget(page);
        onPage->setGeometry(96, 60, 481, 30);
        const QRect tabsBefore = tabs->geometry();
        w.CtrlResize(&child);
        QCOMPARE(edit->geometry(), expected);
        // The control on the tab page is scaled, while the tab widget keeps its own geometry.
        QCOMPARE(onPage->geometry(), expected); // controls on a page scale, the page does not
        QCOMPARE(tabs->geometry(), tabsBefore);
        QCOMPARE(child.font().pointSize(), font);
    }

    void situationGuard_data()
    {
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<bool>("refused");
        QTest::newRow("BOLS") << "BOLS" << true;
        // The check is case-sensitive and ignores the trailing blank: "BOLS " is refused, "bols"
        // is not.
        QTest::newRow("BOLS and a blank") << "BOLS " << true;
        QTest::newRow("lower case") << "bols" << false;
        QTest::newRow("PESQ") << "PESQ" << false;
    }

    void situationGuard()
    {
        QFETCH(QString, perfil);
        QFETCH(bool, refused);
        testsupport::ScriptedMessages messages;
        TFormPrincipal w;
        int opened = 0;
        // No lock flag is given here; the counter shows whether the guard let the factory run at
        // all.
        w.registerWindow(QStringLiteral("SituaodeProjetos1"), {[&](TFormPrincipal &) {
                                                                    ++opened;
                                                                    auto *f = new QWidget;
                                                                    f->setObjectName(QStringLiteral("FPesqProj"));
                                                                    return f;
                                                                }});
        w.PerfilUsuario = perfil;
        item(w, "SituaodeProjetos1")->trigger();
        QCOMPARE(opened, refused ? 0 : 1);
        QCOMPARE(messages.texts(),
                 refused ? QStringList{"A Verificação da Situação de Projetos está disponível apenas para Orientadores"}
                         : QStringList{});
        if (refused) {
            QCOMPARE(messages.shown[0].icon, app::Icon::Warning);
            QCOMPARE(messages.shown[0].title, QStringLiteral("Projetos de Pesquisa - ZUV - Projetos"));
        }
    }

    void windowsOpenOnceAndLock()
    {
        TFormPrincipal w;
        showAll(w);
        w.show();
        int created = 0;
        // With the flag true, the open window hides the side bar and disables its item until it
        // closes.
        w.registerWindow(QStringLiteral("GerarRecibo1"), {[&](TFormPrincipal &) {
                                                              ++created;
                                                              auto *f = new QWidget;
                                                              f->setObjectName(QStringLiteral("FEnvioProjetos"));
                                                              return f;
                                                          },
                                                          true});
        item(w, "GerarRecibo1")->trigger();
        QWidget *first = w.openedWindow(QStringLiteral("GerarRecibo1"));
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!w.sideBar()->isVisible());
        QVERIFY(!item(w, "GerarRecibo1")->isEnabled());
        QCOMPARE(w.clientArea()->subWindowList().size(), 1);
        // Opening a window that is already open does not call the factory again.
        w.openWindow(QStringLiteral("GerarRecibo1"));
        QCOMPARE(created, 1);
        // Closing the window clears the reference; the next command creates it again.
        first->close();
        QTRY_VERIFY(!w.openedWindow(QStringLiteral("GerarRecibo1")));
        // Closing may end in a later event-loop turn, so the test retries until the reference and
        // the empty subwindow frame are gone.
        QTRY_COMPARE(w.clientArea()->subWindowList().size(), 0); // no empty frame left behind
        w.openWindow(QStringLiteral("GerarRecibo1"));
        QCOMPARE(created, 2);
        // Commands whose windows are still to come do nothing.
        QVERIFY(!w.openWindow(QStringLiteral("DownloaddeEditais1")));
    }

    void waitPanel()
    {
        // Half distances truncate toward zero.
        QCOMPARE(app::waitPanelPosition(1000, 700, 4, 50, app::TFrame1::kSize), QPoint(374, 238));
        QCOMPARE(app::waitPanelPosition(245, 124, 0, 0, app::TFrame1::kSize), QPoint(0, 0));
        QCOMPARE(app::waitPanelPosition(200, 100, 3, 30, app::TFrame1::kSize), QPoint(-25, -41));

        TFormPrincipal w;
        w.show();
        app::TFrame1 *panel = w.AguardeProcessando(QStringLiteral("Aguarde Conectando ...\rServidor REITORIA-ZUV"), &w);
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), &w);
        QCOMPARE(panel->size(), QSize(244, 123));
        // The CR in the request is stored as a newline in the panel's message.
        QCOMPARE(panel->message(), QStringLiteral("Aguarde Conectando ...\nServidor REITORIA-ZUV"));
        QVERIFY(panel->animating());
        QVERIFY(panel->isVisible());
        QPointer<app::TFrame1> guard(panel);
        // The panel is already deleted when the call returns, so the guard is null without an
        // event-loop turn.
        w.DestroiAguardeProcessando(panel);
        QVERIFY(!guard);
    }

    void execFileFailures()
    {
        testsupport::ScriptedMessages messages;
        TFormPrincipal w;
        // A folder that does not exist gives the path message; an existing folder with a missing
        // file gives the file message, both without an icon.
        w.ExecFile(QStringLiteral("/tmp/nao-existe-%1/arquivo.pdf").arg(QCoreApplication::applicationPid()));
        QCOMPARE(messages.texts(), QStringList{"Caminho especificado não encontrado"});
        QCOMPARE(messages.shown[0].icon, app::Icon::None);
        messages.clear();
        w.ExecFile(QStringLiteral("/tmp/nao-existe-%1.pdf").arg(QCoreApplication::applicationPid()));
        QCOMPARE(messages.texts(), QStringList{"Arquivo especificado não encontrado."});
    }

    // COMITA commits the local work and leaves a transaction running; the
    // local connection announces itself in panel 1.
    void comitaAndLocalConnection()
    {
        QTemporaryDir dir(testsupport::testTmpRoot() + QStringLiteral("/principal-XXXXXX"));
        const QString path = testsupport::freshDatabase(schema::Kind::Local, dir.path(), QStringLiteral("local.fdb"));
        TFormPrincipal w;
        w.setPanelText(0, QStringLiteral("mensagem antiga"));
        w.DBLocal0().setDatabaseName(path);
        w.DBLocal0().setParams(testsupport::sysdba());
        w.ConectaLocal();
        QCOMPARE(w.panelText(0), QString());
        QCOMPARE(w.panelText(1), QStringLiteral("Local On"));
        fb::Query ins(w.DBLocal0(), QStringLiteral("INSERT INTO GER_LOG (DESCRICAOLOG) VALUES ('comitado')"));
        ins.exec();
        // After the commit a new transaction is already running, and a second connection sees the
        // inserted row, which shows the commit reached the database.
        w.COMITA();
        QVERIFY(w.IBTransact().active());
        fb::Database other(path, testsupport::sysdba());
        other.connect();
        fb::Query q(other, QStringLiteral("SELECT COUNT(*) FROM GER_LOG WHERE DESCRICAOLOG = 'comitado'"));
        q.open();
        QCOMPARE(q.field(0).asInt(), 1);
    }

    void f8PopsUpTheSupportMenu()
    {
        TFormPrincipal w;
        w.PopupMenu1()->addAction(QStringLiteral("Suporte"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int captures = 0;
        // The hook counts F12 captures so no mail or screenshot is needed.
        w.onCapturaTela = [&] { ++captures; };
        QTest::keyClick(&w, Qt::Key_F12);
        QCOMPARE(captures, 1);
        // The popup runs its own event loop when F8 opens it, so a zero timer queued beforehand
        // fires inside that loop to check it is shown and close it.
        QTimer::singleShot(0, [&] {
            QVERIFY(w.PopupMenu1()->isVisible());
            w.PopupMenu1()->close();
        });
        QTest::keyClick(&w, Qt::Key_F8);
        QTRY_VERIFY(!w.PopupMenu1()->isVisible());
    }
};

// Unlike the other application tests, this one runs under the plain application object created by
// QTEST_MAIN.
QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
