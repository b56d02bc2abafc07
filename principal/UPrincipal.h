#pragma once

#include "app/Shell.h"

#include "fb/Database.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QToolButton;

namespace app {
class OutlookBar;
}

namespace principal {

// The main window: a multiple-document frame with the login state, the local
// connection and the shell operations every working window uses.
class TFormPrincipal : public QMainWindow, public app::Shell {
    Q_OBJECT
public:
    explicit TFormPrincipal(QWidget *parent = nullptr);
    ~TFormPrincipal() override;

    // How a working window opened from the menu is made and shown.
    struct WindowEntry {
        std::function<QWidget *(TFormPrincipal &)> create;
        bool hideSideBar = false;
        bool hideTopPanel = false;
        bool createOnly = false; // the window shows itself
    };
    // Registers the window of a command (a menu item's name, e.g. "GerarRecibo1").
    void registerWindow(const QString &command, WindowEntry entry);
    // Opens (creating it at most once) the window registered for a command.
    QWidget *openWindow(const QString &command) override;
    void AtualizaMenus() override;
    QWidget *openedWindow(const QString &command) const;

    // The login window; until one is registered the toggle only changes state.
    std::function<QWidget *(TFormPrincipal &)> createLoginWindow;
    // The login window, created if it does not exist (at start-up the entry
    // creates it, which may log in from the command line).
    QWidget *criaLogin();
    // True once the main window was asked to close (the application is ending).
    bool encerrado() const { return encerrado_; }

    // app::Shell
    void TravaForm(bool enabled) override;
    void FechaBar() override;
    void Logoff() override;
    void CtrlResize(QWidget *window) override;
    void COMITA() override;
    void ExecFile(const QString &path) override;
    bool TerminateProcesso(const QString &name) override;
    app::TFrame1 *AguardeProcessando(const QString &message, QWidget *host) override;
    void DestroiAguardeProcessando(app::TFrame1 *panel) override;
    fb::Database &DBLocal0() override { return DBLocal0_; }
    fb::Transaction &IBTransact() override;
    void ConectaLocal() override;
    QString panelText(int panel) const override;
    void setPanelText(int panel, const QString &text) override;
    void setSideBarVisible(bool visible) override;
    void setTopPanelVisible(bool visible) override;
    bool sideBarVisible() const override;
    bool topPanelVisible() const override;
    QWidget *mainWidget() override { return this; }
    void closeMainWindow() override;

    // Event handlers.
    void BitBtn1Click();
    void BtEncerrarClick();
    void SpeedButton2Click();

    // Key handling that runs before the controls see the key (F12, F8, F1).
    std::function<void()> onCapturaTela;
    QMenu *PopupMenu1() const { return popupMenu1_; }

    app::OutlookBar *sideBar() const { return sideBar_; }
    QMdiArea *clientArea() const { return clientArea_; }
    QWidget *topPanel() const { return topPanel_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, int tag);
    QMenu *addGroupMenu(const QString &name, const QString &caption, int tag, int group);
    void buildMenu();
    void buildSideBar();
    void buildStatusBar();
    void runCommand(const QString &command);
    bool guardReports(const QString &routine, const QString &message);
    QList<QAction *> menuActions() const;

    fb::Database DBLocal0_;
    QWidget *topPanel_ = nullptr;
    QPushButton *BitBtn1_ = nullptr;
    QPushButton *BtEncerrar_ = nullptr;
    QToolButton *SpeedButton2_ = nullptr;
    QToolButton *SpeedButton1_ = nullptr;
    QMenu *popupMenu1_ = nullptr;
    app::OutlookBar *sideBar_ = nullptr;
    QMdiArea *clientArea_ = nullptr;
    QList<QLabel *> panels_;
    QMap<QString, WindowEntry> registry_;
    QMap<QString, QPointer<QWidget>> opened_;
    QPointer<QWidget> loginWindow_;
    bool encerrado_ = false;
    bool jaExibida_ = false; // the side bar's groups open at the first showing only
};

} // namespace principal
