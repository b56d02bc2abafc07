#pragma once

#include "Shell.h"

#include <QWidget>

class QCloseEvent;
class QKeyEvent;
class QShowEvent;

namespace app {

// The base of the working windows that open inside the main window. It
// keeps the main window's side of a working window in one place:
//
// - shown, the window locks the main window (TravaForm(false));
// - closed by any means ("Fechar", the title bar's close button, Escape
//   where the window allows it, the error handler), it runs the window's own
//   closing steps (aoFechar), shows the side bar and the top panel again if
//   they were shown when it opened, commits the local transaction (COMITA)
//   and unlocks the main window (TravaForm(true));
// - F12 mails the screen-capture report (CapturaTela);
// - it installs the error handler when it is created, and offers the wait
//   panel over itself.
//
// A window's "Fechar" button only calls close().
//
// The window reaches the main window through shell(): the main window it is
// created in (its parent), or the one that takes it in (setShell).
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget *parent = nullptr);
    ~ChildWindow() override;

    // The services of the window's main window. Throws std::logic_error for a
    // window that no main window has taken in.
    Shell &shell() const;
    bool temShell() const { return shell_ != nullptr; }
    void setShell(Shell &shell) { shell_ = &shell; }

    // Escape closes the window (off unless the window asks for it).
    void setFechaComEsc(bool fecha) { fechaComEsc_ = fecha; }
    // F12 mails the screen (on unless the window turns it off).
    void setCapturaTela(bool captura) { capturaTela_ = captura; }

protected:
    // The window's own closing steps, run once, before the local commit and
    // the unlocking. An error here is reported (unless the window is being
    // closed by the error handler, after its report); the window still closes.
    virtual void aoFechar() {}
    // False keeps the window open for now (a run that must stop first).
    virtual bool podeFechar() { return true; }

    // The wait panel over this window for as long as the guard lives.
    [[nodiscard]] PainelAguarde aguarde(const QString &texto) { return PainelAguarde(texto, this); }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Shell *shell_ = nullptr;
    bool fechaComEsc_ = false;
    bool capturaTela_ = true;
    bool aberta_ = false;
    bool fechada_ = false;
    bool barraVisivel_ = true;
    bool topoVisivel_ = true;
};

// A window property naming the local projects (a list of keys) that the
// projects' sending window ticks once it lists what may be sent: set by a
// window that opens it for one project ("Minhas Pendências").
inline constexpr const char *kProjetosAMarcar = "projetosAMarcar";

} // namespace app
