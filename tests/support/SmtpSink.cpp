/*
 * Runs an SMTP server script as a child process for a test and reads back what it accepted. The
 * constructor starts the script on port 0, then waits for a first stdout line "PORT=n". The script
 * writes each message into the object's temporary folder as a .eml file with a matching .session
 * file, and received() parses those pairs. port_ is the shared state: it is above zero only
 * between a successful start and stop(). error_ explains a failed start.
 */
#include "SmtpSink.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace testmail {

namespace {

constexpr int kStartMilliseconds = 20000;
constexpr int kStopMilliseconds = 5000;

// A file that cannot be opened reads as empty, so a missing .session file just leaves the envelope
// fields blank.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SmtpSink::SmtpSink(Options options)
{
    // With no folder the process is never started, port_ stays 0, and running() is false.
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder: %1").arg(dir_.errorString());
        return;
    }
    QStringList args{QStringLiteral(SMTP_SINK_SCRIPT), QStringLiteral("--port"), QStringLiteral("0"),
                     QStringLiteral("--out"), dir_.path()};
    if (options.refuse)
        args << QStringLiteral("--refuse");
    if (options.auth)
        args << QStringLiteral("--auth");
    // stdout carries PORT=; stderr goes to the test's log. stdin stays an
    // open pipe: closing it stops the server.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(SMTP_SINK_PYTHON), args);
    if (!process_.waitForStarted(kStartMilliseconds)) {
        error_ = QStringLiteral("smtp_sink.py did not start: %1").arg(process_.errorString());
        return;
    }

    // Reading the port line gets its own 20 s budget, separate from the wait for the start.
    const QDeadlineTimer deadline(kStartMilliseconds);
    // waitForReadyRead can return on a partial line, so the loop goes on until a whole line
    // arrives, the process exits or the deadline passes.
    while (!process_.canReadLine() && process_.state() == QProcess::Running && !deadline.hasExpired())
        process_.waitForReadyRead(int(deadline.remainingTime()));
    const QByteArray line = process_.readLine().trimmed();
    bool ok = false;
    // For "PORT=2525", mid(5) gives "2525" and the port is 2525. Any other first line leaves ok
    // false.
    const int port = line.startsWith("PORT=") ? line.mid(5).toInt(&ok) : 0;
    if (!ok || port <= 0) {
        error_ = QStringLiteral("smtp_sink.py gave no port (first line: \"%1\")").arg(QString::fromUtf8(line));
        // Ends the already started script so it does not outlive the failed object.
        stop();
        return;
    }
    port_ = port;
}

SmtpSink::~SmtpSink()
{
    stop();
}

void SmtpSink::stop()
{
    // Cleared before the early return, so running() is false even when the process had already
    // exited. A second call, such as from the destructor, does nothing more.
    port_ = 0;
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    // Allows 5 s for the script to end on its own, then kills it and waits up to another 5 s.
    if (!process_.waitForFinished(kStopMilliseconds)) {
        process_.kill();
        process_.waitForFinished(kStopMilliseconds);
    }
}

QList<SmtpSink::Received> SmtpSink::received() const
{
    QList<Received> out;
    const QDir dir(dir_.path());
    // The files are listed sorted by name.
    for (const QString &name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        Received message;
        message.raw = readAll(dir.filePath(name));
        // chopped(4) removes ".eml", so "a.eml" pairs with "a.session".
        const QString session = QString::fromUtf8(readAll(dir.filePath(name.chopped(4) + QStringLiteral(".session"))));
        for (const QString &line : session.split(u'\n', Qt::SkipEmptyParts)) {
            // section() splits at the first '=' only, so "password=a=b" gives the value "a=b".
            // rcpt_to lines add up, and unknown keys are ignored.
            const QString key = line.section(u'=', 0, 0);
            const QString value = line.section(u'=', 1);
            if (key == u"mail_from")
                message.mailFrom = value;
            else if (key == u"rcpt_to")
                message.rcptTo << value;
            else if (key == u"login")
                message.login = value;
            else if (key == u"password")
                message.password = value;
        }
        out << message;
    }
    return out;
}

} // namespace testmail
