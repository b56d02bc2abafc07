#pragma once

#include "RelogioReitoria.h"

#include <QSize>
#include <QString>

class QObject;
class QWidget;

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace app {

class TFrame1;

// What every working window reaches of the main window: the login state and
// the shell operations. The main window implements it and hands it to the
// windows it opens (ChildWindow::shell()); a window passes it on to the data
// modules and helpers that need it.
class Shell {
public:
    virtual ~Shell();

    // Login state.
    qint32 CodPessoaLogada = 0;
    QString PerfilUsuario;
    quint8 VersaoModulo = 6;
    quint8 RevisaoModulo = 1;
    quint8 VersaoReitoria = 6;
    quint8 RevisaoReitoria = 1;
    quint8 ModuloInativo = 0;
    bool Confirmado = false;
    // The university's clock, set at every central connection.
    RelogioReitoria relogioReitoria;

    virtual void TravaForm(bool enabled) = 0;
    virtual void FechaBar() = 0;
    virtual void Logoff() = 0;
    virtual void CtrlResize(QWidget *window) = 0;
    virtual void COMITA() = 0;
    virtual void ExecFile(const QString &path) = 0;
    virtual bool TerminateProcesso(const QString &name) = 0;
    virtual TFrame1 *AguardeProcessando(const QString &message, QWidget *host) = 0;
    virtual void DestroiAguardeProcessando(TFrame1 *panel) = 0;

    // The local connection and its one transaction.
    virtual fb::Database &DBLocal0() = 0;
    virtual fb::Transaction &IBTransact() = 0;
    // Connects the local database if it is not connected: panel 0 emptied,
    // panel 1 "Local On" just before.
    virtual void ConectaLocal() = 0;

    virtual QString panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const QString &text) = 0;
    virtual void setSideBarVisible(bool visible) = 0;
    virtual void setTopPanelVisible(bool visible) = 0;
    // Whether the side bar and the top panel are shown (not hidden).
    virtual bool sideBarVisible() const = 0;
    virtual bool topPanelVisible() const = 0;

    // Opens (creating it at most once) the working window of a menu command
    // ("AtualizarTabelasdoSistema1", ...); nullptr when there is none.
    virtual QWidget *openWindow(const QString &command) = 0;
    // Shows and hides the menu commands by every permission row of the
    // logged-in person, as the local database holds them now.
    virtual void AtualizaMenus() = 0;

    // The main window itself, and closing it (which ends the application).
    virtual QWidget *mainWidget() = 0;
    virtual void closeMainWindow() = 0;

    // The shell of the main window an object lives in: the first of the
    // object and its parents that is one; nullptr outside a main window.
    static Shell *of(const QObject *object);

    // The application's main window, for the start of the application and
    // the error report of last resort; everything else is handed its shell.
    static Shell *instance();
    static void setInstance(Shell *shell);
};

// The wait panel over a window, shown by the window's main window, for as
// long as the guard lives (also when the work fails); remove() takes it away
// earlier. Outside a main window there is no panel.
class PainelAguarde {
public:
    PainelAguarde(const QString &texto, QWidget *host);
    PainelAguarde(Shell &shell, const QString &texto, QWidget *host);
    ~PainelAguarde() { remove(); }
    PainelAguarde(const PainelAguarde &) = delete;
    PainelAguarde &operator=(const PainelAguarde &) = delete;
    void remove();

private:
    Shell *shell_;
    TFrame1 *panel_ = nullptr;
};

// The size of the screen the application runs on; tests may pretend another.
QSize screenSize();
void setScreenSizeOverride(QSize size); // an empty size restores the real one

} // namespace app
