#include "ChildWindow.h"

#include "Application.h"
#include "ErrorReport.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include <stdexcept>

namespace app {

// A window made outside any main window (by a menu command's factory that
// gives it no parent) starts as the application's main window's, until the
// main window that opens it takes it in.
ChildWindow::ChildWindow(QWidget *parent)
    : QWidget(parent)
    , shell_(parent ? Shell::of(parent) : Shell::instance())
{
    // Created when its command is chosen, destroyed when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    installErrorHandler();
}

ChildWindow::~ChildWindow() = default;

Shell &ChildWindow::shell() const
{
    if (!shell_)
        throw std::logic_error("janela fora da janela principal: " + objectName().toStdString());
    return *shell_;
}

void ChildWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (aberta_)
        return;
    aberta_ = true;
    if (Shell *s = shell_) {
        barraVisivel_ = s->sideBarVisible();
        topoVisivel_ = s->topPanelVisible();
        s->TravaForm(false);
    }
}

void ChildWindow::closeEvent(QCloseEvent *event)
{
    if (!podeFechar()) {
        event->ignore();
        return;
    }
    if (!fechada_) {
        fechada_ = true;
        Shell *s = shell_;
        if (s && aberta_) {
            // What the window hid while open comes back first, so that the
            // window's own steps (a refresh of the permissions) have the last word.
            if (barraVisivel_)
                s->setSideBarVisible(true);
            if (topoVisivel_)
                s->setTopPanelVisible(true);
        }
        if (reportingError()) {
            // Closed by the error handler: what fails now follows from the
            // error just reported, and is not reported a second time.
            try {
                aoFechar();
            } catch (const std::exception &e) {
                qWarning("fechamento de %s: %s", qPrintable(objectName()), e.what());
            } catch (...) {
                qWarning("fechamento de %s interrompido", qPrintable(objectName()));
            }
        } else {
            runHandler([this] { aoFechar(); });
        }
        if (s) {
            s->COMITA();
            s->TravaForm(true);
        }
    }
    QWidget::closeEvent(event);
}

void ChildWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && capturaTela_) {
        runHandler([] { CapturaTela(); });
        return;
    }
    if (event->key() == Qt::Key_Escape && fechaComEsc_ && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace app
