/*
 * Acts as the application's message service in tests. Constructing it installs it and destroying
 * it installs none. While it is installed, each message box is recorded and answered from a queue,
 * file dialogs return queued names, and shown windows are recorded by title.
 */
#include "ScriptedMessages.h"

namespace testsupport {

ScriptedMessages::ScriptedMessages()
{
    app::MessageService::install(this);
}

ScriptedMessages::~ScriptedMessages()
{
    app::MessageService::install(nullptr);
}

app::Answer ScriptedMessages::show(QWidget *, const app::ShownMessage &message)
{
    shown.append(message);
    if (!answers.isEmpty())
        return answers.dequeue();
    // With the queue empty, YesNo and YesNoCancel boxes get Yes and every other box gets Ok.
    return message.buttons == app::Buttons::YesNo || message.buttons == app::Buttons::YesNoCancel ? app::Answer::Yes
                                                                                                   : app::Answer::Ok;
}

QString ScriptedMessages::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    // Open and save dialogs share one queue, so names are taken in dialog order whatever the kind;
    // an empty queue gives an empty name.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedMessages::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

void ScriptedMessages::showWindow(QWidget *, const QString &title, const std::function<void()> &mostra)
{
    janelas << title;
    if (mostraJanelas)
        mostra();
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto &m : shown)
        out << m.text;
    return out;
}

} // namespace testsupport
