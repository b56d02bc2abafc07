#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace platform {

// One copy of the application per desktop. The key is the application
// title together with the desktop user; the first copy holds it by
// listening on a local socket named after it, a later copy finds that
// socket and asks the first to come to the front.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another copy holds the key; it has been asked to bring its
    // main window forward. Otherwise this copy takes the key (a socket left
    // behind by a copy that crashed is removed) and returns false.
    bool isAnotherRunning();

    // The local socket name derived from the key and the user.
    QString serverName() const { return serverName_; }

signals:
    // In the first copy: a later copy asked for the main window.
    void activationRequested();

private:
    bool askRunningCopy();
    bool listen();
    void acceptRequests();
    void readRequest(QLocalSocket *socket);

    QString serverName_;
    QLocalServer *server_ = nullptr;
};

} // namespace platform
