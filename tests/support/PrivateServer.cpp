#include "PrivateServer.h"

#include "TestDatabases.h"

#include <QProcess>

namespace testsupport {
namespace {

const QString kScript = QStringLiteral(TALVO_SOURCE_DIR "/scripts/fbserver.sh");

} // namespace

PrivateServer::PrivateServer()
    : dir_(testTmpRoot() + QStringLiteral("/fbserver-XXXXXX"))
{
    QProcess p;
    p.start(QStringLiteral("bash"), {kScript, QStringLiteral("start"), dir_.path()});
    // The start may take up to 120 seconds; a timeout or a nonzero exit leaves port_ at 0, so
    // running() is false and error_ holds the script's stderr followed by its stdout.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        error_ = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return;
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (const QString &line : out.split(u'\n')) {
        // E.g. "PORT=40123" gives 40123; other lines are ignored, and a later PORT line overrides
        // an earlier one.
        if (line.startsWith(u"PORT="))
            port_ = line.mid(5).trimmed().toInt();
        else if (line.startsWith(u"PID="))
            pid_ = line.mid(4).trimmed().toLongLong();
    }
    if (port_ <= 0)
        error_ = QStringLiteral("fbserver.sh não informou a porta: ") + out;
}

PrivateServer::~PrivateServer()
{
    stop();
}

void PrivateServer::stop()
{
    // Nothing is stopped when the start reported neither a port nor a pid. Zeroing both makes a
    // second call, such as stop followed by the destructor, do nothing.
    if (port_ <= 0 && pid_ <= 0)
        return;
    QProcess::execute(QStringLiteral("bash"), {kScript, QStringLiteral("stop"), dir_.path()});
    port_ = 0;
    pid_ = 0;
}

QString PrivateServer::databaseName(const QString &path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(path);
}

} // namespace testsupport
