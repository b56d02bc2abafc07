#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace app {

// Ends the current operation without a report: the message the user needed
// has already been shown.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "operação abandonada"; }
};

// The application object: every exception that escapes an event handler of
// any window arrives here, at one dispatch point. A silent abort ends
// quietly; anything else goes to the installed error handler and the
// application goes on.
class TalvoApplication : public QApplication {
public:
    TalvoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The handler of unexpected errors; called with the exception in flight.
    std::function<void(std::exception_ptr)> onError;
};

// Runs f the way an event handler runs: a silent abort is swallowed, any
// other exception goes to the application's error handler (or is logged
// when there is none). Returns false when f did not complete.
bool runHandler(const std::function<void()> &f);

} // namespace app
