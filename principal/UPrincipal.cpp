/*
 * Builds the application's main window: a top panel with login, close and support buttons, a menu
 * bar and a collapsible side bar that share command names, an MDI client area for working windows,
 * and five status-bar panels. Menu items and side-bar buttons both call runCommand, which applies
 * the report guards and the "BOLS" profile check and then calls openWindow. openWindow builds the
 * registered window once per command, frames it in the client area unless it is a dialog, and
 * locks the menus through TravaForm. The window starts logged off, with every menu item and
 * side-bar group hidden. It becomes app::Shell's instance and the application-wide event filter,
 * and undoes both on destruction.
 */
#include "UPrincipal.h"

#include "access/Permissoes.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ChildWindow.h"
#include "app/ErrorReport.h"
#include "app/MessageService.h"
#include "app/OutlookBar.h"
#include "app/SuporteOnline.h"
#include "app/WaitPanel.h"

#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/DesktopOpen.h"
#include "platform/Processes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace principal {

namespace {

// Rounds to the nearest integer, halves to the even neighbour.
int roundHalfEven(double x)
{
    // std::nearbyint follows the current rounding mode, so halves go to the even neighbour only
    // under the default mode: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(x));
}

} // namespace

TFormPrincipal::TFormPrincipal(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormPrincipal"));
    setProperty("helpContext", app::kMainHelpContext);
    // The shell instance is set before any child window exists, so windows built later can reach
    // it.
    app::Shell::setInstance(this);

    // Top panel.
    topPanel_ = new QWidget;
    topPanel_->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(topPanel_);
    top->setContentsMargins(6, 4, 6, 4);
    // The tag property holds the login state: 0 means logged off and the button reads "Login", 1
    // means logged in; BitBtn1Click switches on it.
    BitBtn1_ = new QPushButton(QStringLiteral("Login"));
    BitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1_->setToolTip(QStringLiteral("Login"));
    BitBtn1_->setProperty("tag", 0);
    BtEncerrar_ = new QPushButton(QStringLiteral("Encerrar"));
    BtEncerrar_->setObjectName(QStringLiteral("BtEncerrar"));
    BtEncerrar_->setToolTip(QStringLiteral("Conectar Reitoria"));
    SpeedButton2_ = new QToolButton;
    SpeedButton2_->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2_->setToolTip(QStringLiteral("Suporte On Line"));
    SpeedButton2_->setText(QStringLiteral("?"));
    SpeedButton1_ = new QToolButton;
    SpeedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1_->setToolTip(QStringLiteral("Perguntas Freqüentes"));
    // This button stays hidden and gets no click connection here, but TravaForm still enables and
    // disables it along with the other buttons.
    SpeedButton1_->setVisible(false);
    top->addWidget(BitBtn1_);
    top->addWidget(BtEncerrar_);
    top->addStretch();
    top->addWidget(SpeedButton1_);
    top->addWidget(SpeedButton2_);
    app::connectAction(BitBtn1_, &QPushButton::clicked, this, &TFormPrincipal::BitBtn1Click);
    app::connectAction(BtEncerrar_, &QPushButton::clicked, this, &TFormPrincipal::BtEncerrarClick);
    app::connectAction(SpeedButton2_, &QToolButton::clicked, this, &TFormPrincipal::SpeedButton2Click);

    // Opened by the "?" button and by F8, and handed to app::SUPORTEONLINE below.
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));

    // Side bar and client area side by side under the top panel.
    sideBar_ = new app::OutlookBar;
    sideBar_->setObjectName(QStringLiteral("mxOutlookBarPro1"));
    sideBar_->setProperty("tag", 1);
    clientArea_ = new QMdiArea;
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    // The client area never shows scroll bars.
    clientArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clientArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A window opens at its own size even while a maximised one is active
    // (the editor opens the sending window so): maximised by the area, its
    // restored size would be whatever the area first gave it.
    clientArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);

    auto *central = new QWidget;
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(topPanel_);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(sideBar_);
    // A stretch of 1 gives the client area all the width the side bar leaves.
    body->addWidget(clientArea_, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    // The menu, the side bar and the status panels must exist before the steps below hide,
    // collapse and index them.
    buildMenu();
    buildSideBar();
    buildStatusBar();

    // Creation steps.
    Logoff();
    // Collapses every side-bar group; the first showEvent expands them all again.
    FechaBar();
    resize(1000, 700);
    // On an 800×600 screen the window opens maximised; anywhere else it opens at 1000×700.
    if (app::screenSize() == QSize(800, 600))
        setWindowState(windowState() | Qt::WindowMaximized);
    app::SUPORTEONLINE(*this, PopupMenu1());
    app::installErrorHandler();
    // F12 in eventFilter calls this hook, so it can be replaced after construction.
    onCapturaTela = [] { app::CapturaTela(); };
    // Panels 1 and 2 show the state of the local and reitoria connections; ConectaLocal later sets
    // panel 1 to "Local On".
    panels_[1]->setText(QStringLiteral(" Local Off"));
    panels_[2]->setText(QStringLiteral(" Reitoria Off"));
    ModuloInativo = 0;
    VersaoModulo = app::kVersaoModulo;
    RevisaoModulo = app::kRevisaoModulo;
    VersaoReitoria = 6;
    RevisaoReitoria = 1;
    setWindowTitle(app::mainCaption(VersaoModulo, RevisaoModulo));
    // The local database starts disconnected; ConectaLocal connects it on first need.
    DBLocal0_.disconnect();

    // As an application-wide filter, the window sees key presses in every widget; eventFilter
    // keeps only those inside this window.
    qApp->installEventFilter(this);
}

TFormPrincipal::~TFormPrincipal()
{
    qApp->removeEventFilter(this);
    // The working windows still open go first, while the main window they
    // reach is whole.
    QList<QPointer<app::ChildWindow>> janelas;
    // The windows are collected as QPointers first, because deleting one can delete another from
    // the same list. That one then reads null, and deleting null does nothing.
    for (app::ChildWindow *janela : findChildren<app::ChildWindow *>())
        janelas << janela;
    for (const QPointer<app::ChildWindow> &janela : janelas)
        delete janela.data();
    // The instance is cleared only if it still points here, so a shell set later is kept.
    if (app::Shell::instance() == this)
        app::Shell::setInstance(nullptr);
}

// ---- construction -------------------------------------------------------

QAction *TFormPrincipal::addItem(QMenu *menu, const QString &name, const QString &caption, int tag)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setProperty("tag", tag);
    // The action's object name is the command name, captured by value; triggering the action runs
    // runCommand with it.
    app::connectAction(a, &QAction::triggered, this, [this, name] { runCommand(name); });
    return a;
}

QMenu *TFormPrincipal::addGroupMenu(const QString &name, const QString &caption, int tag, int group)
{
    QMenu *m = menuBar()->addMenu(caption);
    m->setObjectName(name + QStringLiteral("Menu"));
    // The menu's action takes the bare name, so menuActions finds it by that name, while the menu
    // itself gets the "Menu" suffix.
    m->menuAction()->setObjectName(name);
    m->menuAction()->setProperty("tag", tag);
    // A group of -1, as for Utilitários, ties the menu to no side-bar group.
    if (group >= 0) {
        // Choosing the group's menu collapses the side bar and opens its group.
        app::connectAction(m, &QMenu::aboutToShow, this, [this, group] {
            FechaBar();
            sideBar_->setExpanded(group, true);
        });
    }
    return m;
}

void TFormPrincipal::buildMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *editais = addGroupMenu(QStringLiteral("Editais1"), QStringLiteral("Editais"), -1, 0);
    addItem(editais, QStringLiteral("DownloaddeEditais1"), QStringLiteral("Download de Editais"), 1);
    QMenu *projetos = addGroupMenu(QStringLiteral("Projetos1"), QStringLiteral("Projetos"), 21, 1);
    addItem(projetos, QStringLiteral("FDProjeto"), QStringLiteral("Dados Principais"), 211);
    addItem(projetos, QStringLiteral("IndicaodeBolsista1"), QStringLiteral("Indicação de Bolsista"), 214);
    addItem(projetos, QStringLiteral("ParecerRelatrioBolsista1"), QStringLiteral("Parecer Relatório Bolsista"), -1);
    QMenu *producao = addGroupMenu(QStringLiteral("Produo1"), QStringLiteral("Produção"), 2201, 2);
    addItem(producao, QStringLiteral("ProduoCientfica1"), QStringLiteral("Produção Científica"), 221);
    QMenu *bolsistas = addGroupMenu(QStringLiteral("Bolsistas1"), QStringLiteral("Bolsistas"), -1, 3);
    addItem(bolsistas, QStringLiteral("RelatriodeBolsista1"), QStringLiteral("Relatório de Bolsista"), 1);
    QMenu *util = addGroupMenu(QStringLiteral("Utilitrios1"), QStringLiteral("Utilitários"), 1, -1);
    addItem(util, QStringLiteral("VerificarErros1"), QStringLiteral("Verificar Pendências"), 0);
    addItem(util, QStringLiteral("ReceberProjetos1"), QStringLiteral("Receber Projetos"), 252);
    addItem(util, QStringLiteral("GerarRecibo1"), QStringLiteral("Enviar Dados à Reitoria"), 254);
    addItem(util, QStringLiteral("AtualizarTabelasdoSistema1"), QStringLiteral("Atualizar Tabelas do Sistema"), 1);
    addItem(util, QStringLiteral("SituaodeProjetos1"), QStringLiteral("Situação de Projetos"), 1);
    addItem(util, QStringLiteral("SituaodeRelatrio1"), QStringLiteral("Situação de Relatório"), -1);
    // shown to whoever sees this menu
    addItem(util, QStringLiteral("MinhasPendncias1"), QStringLiteral("Minhas Pendências"), 1);
}

void TFormPrincipal::buildSideBar()
{
    struct Button {
        int group;
        const char *caption;
        int tag;
        const char *command;
    };
    // The menus expand groups by the fixed indexes 0 to 3, so these four groups must stay first
    // and in this order.
    const int g0 = sideBar_->addGroup(QStringLiteral("Edital"), -1);
    const int g1 = sideBar_->addGroup(QStringLiteral("Projetos"), 21);
    const int g2 = sideBar_->addGroup(QStringLiteral("Produção"), 2201);
    const int g3 = sideBar_->addGroup(QStringLiteral("Bolsistas"), -1);
    const Button buttons[] = {
        {g0, "Download Editais", 1, "DownloaddeEditais1"},
        {g1, "Cadastro de Projetos", 211, "FDProjeto"},
        {g1, "Indicação de Bolsista", 214, "IndicaodeBolsista1"},
        {g1, "Parecer Relatório Bolsista", -1, "ParecerRelatrioBolsista1"},
        {g2, "Produção Científica", 22, "ProduoCientfica1"},
        {g3, "Relatório de Bolsista", 231, "RelatriodeBolsista1"},
    };
    for (const Button &b : buttons) {
        QToolButton *tb = sideBar_->addButton(b.group, QString::fromUtf8(b.caption), b.tag);
        const QString command = QString::fromLatin1(b.command);
        // Buttons are named "Bar" plus the command, for example "BarFDProjeto", which keeps them
        // apart from the menu actions with the same command.
        tb->setObjectName(QStringLiteral("Bar") + command);
        app::connectAction(tb, &QToolButton::clicked, this, [this, command] { runCommand(command); });
    }
}

void TFormPrincipal::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // The panels keep their widths in pixels; a small font lets the texts fit.
    QFont small = statusBar()->font();
    small.setPointSize(8);
    statusBar()->setFont(small);
    // Design widths in pixels: panel 0 holds messages, 1 and 2 the local and reitoria connection
    // states, 3 and 4 are cleared at logoff.
    const int widths[] = {410, 65, 70, 90, 130};
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // The message panel keeps its width; the others are at least as wide
        // as designed and widen when their text needs it (the user's full
        // name in the last one).
        if (i == 0)
            label->setFixedWidth(widths[i]);
        else
            label->setMinimumWidth(widths[i]);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // Only the last panel takes the spare width of the status bar.
        statusBar()->addWidget(label, i == 4 ? 1 : 0);
        panels_.append(label);
    }
}

QList<QAction *> TFormPrincipal::menuActions() const
{
    QList<QAction *> all;
    // Collects the top-level menu actions and the items one level below them; deeper submenus are
    // left out.
    for (QAction *top : menuBar()->actions()) {
        all << top;
        if (top->menu())
            all += top->menu()->actions();
    }
    return all;
}

// ---- shell operations ---------------------------------------------------

void TFormPrincipal::TravaForm(bool enabled)
{
    // Locks or unlocks together every menu action, the whole side bar and the four top-panel
    // buttons; the client area and its windows are left alone.
    for (QAction *a : menuActions())
        a->setEnabled(enabled);
    sideBar_->setEnabled(enabled);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(BitBtn1_), static_cast<QAbstractButton *>(BtEncerrar_),
                               static_cast<QAbstractButton *>(SpeedButton2_), static_cast<QAbstractButton *>(SpeedButton1_)})
        b->setEnabled(enabled);
}

void TFormPrincipal::FechaBar()
{
    for (int g = 0; g < sideBar_->groupCount(); ++g)
        sideBar_->setExpanded(g, false);
}

void TFormPrincipal::Logoff()
{
    // Hides every menu action, including the top-level menus, and every side-bar group and button,
    // which is the logged-off state.
    for (QAction *a : menuActions())
        a->setVisible(false);
    for (int g = 0; g < sideBar_->groupCount(); ++g) {
        sideBar_->setGroupVisible(g, false);
        for (QToolButton *b : sideBar_->groupButtons(g))
            b->setVisible(false);
    }
}

namespace {

// Scales the controls placed on a container: each control's box, and the
// controls inside plain containers and on the pages of page controls. Page
// controls and their pages keep their size; the parts that composite
// controls are made of follow their control.
void scaleControls(QWidget *container, double fx, double fy)
{
    // Only direct children are visited; separate top-level windows, such as dialogs parented here,
    // are skipped.
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        // A page control keeps its box; only the controls on its pages are scaled.
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                scaleControls(tabs->widget(i), fx, fy);
            continue;
        }
        const QRect g = w->geometry();
        // Position and size are scaled separately, each rounded: at a factor of 5/6, an x of 24
        // becomes 20 and a width of 100 becomes 83.
        w->setGeometry(roundHalfEven(g.x() * fx), roundHalfEven(g.y() * fy), roundHalfEven(g.width() * fx),
                       roundHalfEven(g.height() * fy));
        const QMetaObject *mo = w->metaObject();
        // The metaobject comparison is exact, so subclasses such as QLabel, a kind of QFrame, are
        // scaled as one box and not entered.
        if (mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject || qobject_cast<QGroupBox *>(w))
            scaleControls(w, fx, fy);
    }
}

} // namespace

void TFormPrincipal::CtrlResize(QWidget *window)
{
    const QSize screen = app::screenSize();
    // Scaling happens only on an 800×600 screen, from a design of 960×720, so both factors are
    // 5/6; any other screen, or a null window, is left as it is.
    if (screen != QSize(800, 600) || !window)
        return;
    scaleControls(window, screen.width() / 960.0, screen.height() / 720.0);
    QFont f = window->font();
    // A font sized in points or in pixels scales by the height factor: 9 pt gives exactly 7.5,
    // which rounds to 8.
    if (f.pointSize() > 0)
        f.setPointSize(roundHalfEven(f.pointSize() * screen.height() / 720.0));
    else if (f.pixelSize() > 0)
        f.setPixelSize(roundHalfEven(f.pixelSize() * screen.height() / 720.0));
    window->setFont(f);
}

fb::Transaction &TFormPrincipal::IBTransact()
{
    return DBLocal0_.defaultTransaction();
}

void TFormPrincipal::COMITA()
{
    fb::Transaction &tr = IBTransact();
    // Ends the current work, then starts a new transaction only while the database is connected,
    // so that later queries have one.
    tr.commitOrRollback();
    if (DBLocal0_.connected())
        tr.start();
}

void TFormPrincipal::ConectaLocal()
{
    if (DBLocal0_.connected())
        return;
    panels_[0]->clear();
    panels_[1]->setText(QStringLiteral("Local On"));
    DBLocal0_.connect();
}

void TFormPrincipal::ExecFile(const QString &path)
{
    const int code = platform::openWithAssociatedApplication(path);
    // An empty text means the file was opened; otherwise the text is shown in a plain message box
    // over the main window.
    const QString text = platform::openFailureText(code);
    if (!text.isEmpty())
        app::message(text, app::Icon::None, app::Buttons::Ok, QString(), this);
}

bool TFormPrincipal::TerminateProcesso(const QString &name)
{
    return platform::terminateProcesses(name);
}

app::TFrame1 *TFormPrincipal::AguardeProcessando(const QString &message, QWidget *host)
{
    // A null host puts the panel on the main window.
    if (!host)
        host = this;
    try {
        auto *panel = new app::TFrame1(host);
        panel->setMessage(message);
        // Centred on the main window, corrected by the frame and menu around its client area.
        const QRect frame = frameGeometry();
        const QPoint client = mapToGlobal(QPoint(0, menuBar()->height()));
        const int dx = client.x() - frame.x();
        const int dy = client.y() - frame.y();
        // A panel on the login window takes the login window's size; every other host gets the
        // panel's standard size.
        const QSize size = host->objectName() == u"FrLogin" ? host->size() : app::TFrame1::kSize;
        // dx and dy are the offsets from the outer frame to the client area below the menu bar;
        // the height passed excludes the menu bar.
        panel->move(app::waitPanelPosition(frame.width(), height() - menuBar()->height(), dx, dy, size));
        panel->startAnimation();
        panel->show();
        panel->raise();
        panel->repaint();
        // Lets the panel paint before the caller's long work starts, without handling clicks or
        // keys in the meantime.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return panel;
    } catch (...) {
        // Any exception yields no panel, so callers must accept nullptr.
        return nullptr;
    }
}

void TFormPrincipal::DestroiAguardeProcessando(app::TFrame1 *panel)
{
    // Deleting null does nothing, so the null from AguardeProcessando can be passed back here.
    delete panel;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TFormPrincipal::panelText(int panel) const
{
    // QList::value gives null for an index outside 0 to 4, so a bad index reads empty text here
    // and setPanelText ignores it.
    return panels_.value(panel) ? panels_[panel]->text() : QString();
}

void TFormPrincipal::setPanelText(int panel, const QString &text)
{
    if (panels_.value(panel))
        panels_[panel]->setText(text);
}

void TFormPrincipal::AtualizaMenus()
{
    acesso::MENUS(DBLocal0_, CodPessoaLogada, this);
}

void TFormPrincipal::setSideBarVisible(bool visible)
{
    sideBar_->setVisible(visible);
}

void TFormPrincipal::setTopPanelVisible(bool visible)
{
    topPanel_->setVisible(visible);
}

bool TFormPrincipal::sideBarVisible() const
{
    // isHidden reflects what was asked for, even while the main window itself is not shown.
    return !sideBar_->isHidden();
}

bool TFormPrincipal::topPanelVisible() const
{
    return !topPanel_->isHidden();
}

void TFormPrincipal::closeMainWindow()
{
    encerrado_ = true;
    close();
}

QWidget *TFormPrincipal::criaLogin()
{
    // Built once and kept in loginWindow_ until BitBtn1Click deletes it; null when no factory is
    // set.
    if (!loginWindow_ && createLoginWindow)
        loginWindow_ = createLoginWindow(*this);
    return loginWindow_;
}

// ---- windows --------------------------------------------------------------

void TFormPrincipal::registerWindow(const QString &command, WindowEntry entry)
{
    // Registering the same command again replaces the earlier entry.
    registry_[command] = std::move(entry);
}

QWidget *TFormPrincipal::openedWindow(const QString &command) const
{
    // Null when the window was never opened or has since closed, because the QPointer clears
    // itself when the window is deleted.
    return opened_.value(command).data();
}

QWidget *TFormPrincipal::openWindow(const QString &command)
{
    const auto it = registry_.constFind(command);
    if (it == registry_.constEnd())
        return nullptr; // a window still to be built
    // One QPointer per command. The window deletes itself on close (WA_DeleteOnClose), which nulls
    // the slot, so the next call builds a new window.
    QPointer<QWidget> &slot = opened_[command];
    if (!slot) {
        QWidget *w = it->create(*this);
        if (!w)
            return nullptr;
        if (auto *janela = qobject_cast<app::ChildWindow *>(w))
            janela->setShell(*this);
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!qobject_cast<QDialog *>(w)) {
            // WA_Resized shows that the window set its own size; only then is that size kept,
            // otherwise the area sizes the frame.
            const QSize designed = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
            QMdiSubWindow *sub = clientArea_->addSubWindow(w);
            if (designed.isValid()) {
                // The frame keeps the size the window gave itself, also as
                // the size a window that maximises itself as it shows is
                // restored to.
                sub->show();
                const bool maximizada = sub->isMaximized();
                // A frame that maximised itself on showing is first restored, so the resize
                // applies to its normal size, and is maximised again afterwards.
                if (maximizada)
                    sub->showNormal();
                // Grows the frame by whatever the window lacks of its designed size, never
                // shrinking it. A 400×300 frame around a 380×270 window designed at 420×300
                // becomes 440×330.
                sub->resize(sub->size() + (designed - w->size()).expandedTo(QSize(0, 0)));
                // The area placed the frame at its first, smaller size: grown,
                // it is brought back inside the area where it can be.
                const QSize area = clientArea_->viewport()->size();
                QPoint canto = sub->pos();
                // Clamps the corner so the frame fits; a frame larger than the area gets its
                // corner at 0.
                canto.setX(qMax(0, qMin(canto.x(), area.width() - sub->width())));
                canto.setY(qMax(0, qMin(canto.y(), area.height() - sub->height())));
                sub->move(canto);
                if (maximizada)
                    sub->showMaximized();
            }
            // The frame goes with the window it holds.
            connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
        }
        slot = w;
        // createOnly windows are built and framed but not shown here, and the main window is not
        // locked.
        if (it->createOnly)
            return w;
    }
    // The frame is the MDI sub-window when there is one, and the window itself for a dialog.
    QWidget *frame = slot->parentWidget() && qobject_cast<QMdiSubWindow *>(slot->parentWidget())
        ? slot->parentWidget()
        : slot.data();
    // Both the frame and the window are shown, since a reopened window may have been hidden, and
    // the frame is brought to the top.
    frame->show();
    slot->show();
    frame->raise();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
        clientArea_->setActiveSubWindow(sub);
    if (it->hideSideBar)
        sideBar_->setVisible(false);
    if (it->hideTopPanel)
        topPanel_->setVisible(false);
    // Every opening, whether new or repeated, locks the menus, the side bar and the top-panel
    // buttons.
    TravaForm(false);
    return slot;
}

bool TFormPrincipal::guardReports(const QString &routine, const QString &message)
{
    ConectaLocal();
    // Selects from a stored routine that takes the logged-in person's code; any row means there is
    // something to report on.
    fb::Query q(DBLocal0_, QStringLiteral("Select * From %1(:COD_BOLSISTA) ").arg(routine));
    q.setInt(QStringLiteral("COD_BOLSISTA"), CodPessoaLogada);
    q.open();
    if (!q.eof())
        return true;
    app::message(message);
    // "Receber Projetos" instead; opening it hides the side bar and locks
    // the main window, and its closing undoes both.
    openWindow(QStringLiteral("ReceberProjetos1"));
    return false;
}

void TFormPrincipal::runCommand(const QString &command)
{
    // With nothing here to report on, the report and opinion commands open
    // "Receber Projetos"; otherwise a command whose window is still to come
    // does nothing.
    if (command == u"RelatriodeBolsista1") {
        // A refusal from the guard, or no registered editor, ends the command.
        if (!guardReports(QStringLiteral("RELATORIO_BOLSISTA"),
                          QStringLiteral("Não existem projetos nesta base de dados para lançar Relatório. "
                                         "Efetue o download de Projetos")) || !registry_.contains(command))
            return;
    } else if (command == u"ParecerRelatrioBolsista1") {
        if (!guardReports(QStringLiteral("PARECER_RELATORIO"),
                          QStringLiteral("Não existem projetos nesta base de dados para lançar Parecer. "
                                         "Efetue o download de Projetos")) || !registry_.contains(command))
            return;
    } else if (command == u"SituaodeProjetos1") {
        // The "BOLS" profile, with spaces trimmed, may not check the situation of projects; every
        // other profile goes on.
        if (PerfilUsuario.trimmed() == u"BOLS") {
            app::message(QStringLiteral("A Verificação da Situação de Projetos está disponível apenas para Orientadores"));
            return;
        }
    }
    openWindow(command);
}

// ---- events ---------------------------------------------------------------

void TFormPrincipal::BitBtn1Click()
{
    if (BitBtn1_->property("tag").toInt() == 0) {
        Logoff();
        if (criaLogin()) {
            if (auto *dialog = qobject_cast<QDialog *>(loginWindow_.data()))
                dialog->exec();
            // The login window is deleted whether accepted or not, and built anew at the next
            // login.
            delete loginWindow_.data();
            loginWindow_.clear();
        }
        BitBtn1_->setText(QStringLiteral("Logoff"));
        BitBtn1_->setProperty("tag", 1);
    } else {
        Logoff();
        BitBtn1_->setProperty("tag", 0);
        // Logging off also clears panels 3 and 4.
        panels_[3]->clear();
        panels_[4]->clear();
        BitBtn1_->setText(QStringLiteral("Login"));
    }
}

void TFormPrincipal::BtEncerrarClick()
{
    try {
        DBLocal0_.disconnect();
        close();
    } catch (...) {
        // If disconnecting or closing throws, the process ends at once with code 0, skipping
        // destructors and atexit handlers.
        std::_Exit(0);
    }
}

void TFormPrincipal::SpeedButton2Click()
{
    // Opens at the mouse pointer, as F8 does.
    popupMenu1_->popup(QCursor::pos());
}

void TFormPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    qCInfo(app::lcWindows).noquote() << "window:" << windowTitle();
    if (jaExibida_)
        return; // a restore keeps the groups as the user left them
    jaExibida_ = true;
    // The first show expands every side-bar group, undoing the FechaBar call made in the
    // constructor.
    for (int g = 0; g < sideBar_->groupCount(); ++g)
        sideBar_->setExpanded(g, true);
}

void TFormPrincipal::closeEvent(QCloseEvent *event)
{
    encerrado_ = true;
    // Stops every other process named zebedee.exe, or zebedee where programs have no extension,
    // waiting up to five seconds for them to go.
    TerminateProcesso(QStringLiteral("zebedee.exe"));
    QMainWindow::closeEvent(event);
}

bool TFormPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        const auto key = static_cast<QKeyEvent *>(event)->key();
        // Only keys pressed in widgets whose window is this one are handled, MDI children
        // included; dialogs and other top-level windows pass through untouched.
        if (w && w->window() == this && (key == Qt::Key_F12 || key == Qt::Key_F8 || key == Qt::Key_F1)) {
            if (key == Qt::Key_F12) {
                if (onCapturaTela)
                    onCapturaTela();
            } else if (key == Qt::Key_F1) {
                ExecFile(app::arquivoDeAjuda());
            } else {
                popupMenu1_->popup(QCursor::pos());
            }
            // Handled keys are consumed and reach no widget.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace principal
