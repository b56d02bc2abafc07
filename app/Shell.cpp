/*
 * Keeps the registered main window and a screen size override in file-level statics. It finds an
 * object's shell by walking up its parents, and pairs each wait panel's creation with its removal.
 */
#include "Shell.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace app {

namespace {
Shell *current = nullptr;
QSize screenOverride;
} // namespace

Shell::~Shell()
{
    // Only the registered shell clears the pointer, so instance() never returns a destroyed shell.
    if (current == this)
        current = nullptr;
}

Shell *Shell::of(const QObject *object)
{
    // A cross-cast: it succeeds for an object whose class derives from Shell as well as QObject.
    for (; object; object = object->parent())
        if (auto *shell = dynamic_cast<const Shell *>(object))
            return const_cast<Shell *>(shell);
    return nullptr;
}

Shell *Shell::instance()
{
    return current;
}

void Shell::setInstance(Shell *shell)
{
    current = shell;
}

PainelAguarde::PainelAguarde(const QString &texto, QWidget *host)
    : shell_(Shell::of(host))
{
    // Without a shell, panel_ stays null and remove() does nothing.
    if (shell_)
        panel_ = shell_->AguardeProcessando(texto, host);
}

PainelAguarde::PainelAguarde(Shell &shell, const QString &texto, QWidget *host)
    : shell_(&shell)
    , panel_(shell.AguardeProcessando(texto, host))
{
}

void PainelAguarde::remove()
{
    // The null check makes remove() safe to call twice, as happens when it is called early and
    // then again by the destructor.
    if (panel_)
        shell_->DestroiAguardeProcessando(panel_);
    panel_ = nullptr;
}

QSize screenSize()
{
    // An invalid size, such as the default, means no override; with no primary screen the result
    // is an invalid QSize.
    if (screenOverride.isValid())
        return screenOverride;
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize();
}

void setScreenSizeOverride(QSize size)
{
    screenOverride = size;
}

} // namespace app
