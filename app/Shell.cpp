#include "Shell.h"

#include <QGuiApplication>
#include <QScreen>

namespace app {

namespace {
Shell *current = nullptr;
QSize screenOverride;
} // namespace

Shell::~Shell()
{
    if (current == this)
        current = nullptr;
}

Shell *Shell::instance()
{
    return current;
}

void Shell::setInstance(Shell *shell)
{
    current = shell;
}

QSize screenSize()
{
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
