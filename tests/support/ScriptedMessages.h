#pragma once

#include "app/MessageService.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace testsupport {

// Records every message box and answers from a queue (Yes/Ok when the
// queue is empty). Installed for as long as it lives.
class ScriptedMessages : public app::MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    app::Answer show(QWidget *parent, const app::ShownMessage &message) override;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override;
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override;
    // Records the window's title; shows it only when `mostraJanelas`.
    void showWindow(QWidget *parent, const QString &title, const std::function<void()> &mostra) override;

    QQueue<app::Answer> answers;
    QQueue<QString> fileNames;
    QList<app::ShownMessage> shown;
    QStringList janelas;
    bool mostraJanelas = false;

    QStringList texts() const;
    void clear() { shown.clear(); }
};

} // namespace testsupport
