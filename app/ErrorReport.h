#pragma once

#include <QImage>
#include <QPoint>
#include <QStringList>

#include <exception>

class QObject;

namespace app {

// The application-wide handler of unexpected errors: reports the error,
// writes "erro.txt" and "erro.jpg" in the application folder, offers to
// mail them to the support mailbox, then closes the active window and
// unlocks the main window.
void OnError(QObject *sender, std::exception_ptr error);

// True while OnError reports an error (and closes the window in error).
bool reportingError();

// F12: mails what is on the screen, with the same kind of report.
void CapturaTela();

// A picture of the screen, as large as the screen, from the given corner.
QImage CaptureScreenRect(QPoint corner);

// Makes OnError the handler of every exception that escapes an event handler.
void installErrorHandler();

// The lines of the reports, for whoever needs them again.
QStringList machineReportLines(bool withVersionLine);

} // namespace app
