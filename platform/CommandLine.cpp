/*
 * Holds process helpers. passwordArgument takes a password as given or from one input line.
 * startDetachedCommand resolves a command line's first word with findProgram and starts it
 * detached, with null standard streams. keepDescriptorsFromChildren runs before any program
 * starts, so open descriptors are not inherited.
 */
#include "CommandLine.h"

#include <QIODevice>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_WIN
#include "WindowsApi.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

QString passwordArgument(const QString &argument, QIODevice &input)
{
    if (argument != u"-")
        return argument;
    // Reads one line, capped by the 4096 limit. "secret\r\n" gives "secret" once both line ends
    // are chopped; empty input gives an empty password.
    QByteArray line = input.readLine(4096);
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

namespace {

// An empty result means not found. On Windows a backslash, slash or drive colon marks a path, used
// as given; anything else is searched in PATH.
QString findProgram(const QString &word)
{
#ifdef Q_OS_WIN
    if (word.contains(u'\\') || word.contains(u'/') || word.contains(u':'))
        return word;
    return QStandardPaths::findExecutable(word);
#else
    if (word.contains(u'/'))
        return word;
    // The tunnel is named "ZeBedee" on the command line and installed as
    // "zebedee" on Unix.
    QString found = QStandardPaths::findExecutable(word);
    // Retried in lower case only when that differs from the word.
    if (found.isEmpty() && word != word.toLower())
        found = QStandardPaths::findExecutable(word.toLower());
    return found;
#endif
}

} // namespace

void keepDescriptorsFromChildren()
{
#ifndef Q_OS_WIN
#if defined(Q_OS_LINUX) && defined(CLOSE_RANGE_CLOEXEC)
    // One call marks every descriptor from 3 up; if it fails, the loop below does the same work.
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    // sysconf gives -1 when there is no fixed limit, and the limit can be huge; capping at 65536
    // keeps the loop bounded. With a limit of 1024, descriptors 3 to 1023 are checked.
    long max = ::sysconf(_SC_OPEN_MAX);
    if (max < 0 || max > 65536)
        max = 65536;
    for (int fd = 3; fd < int(max); ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        // Only descriptors that exist (F_GETFD does not fail) and lack the flag are changed.
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
#endif
}

bool startDetachedCommand(const QString &commandLine)
{
    // splitCommand honours quotes; an empty or blank command line yields no words and returns
    // false.
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    const QString program = findProgram(words.takeFirst());
    if (program.isEmpty())
        return false;

    QProcess process;
    process.setProgram(program);
    process.setArguments(words);
    // Nothing of ours stays attached to it: no console, no inherited pipes.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NO_WINDOW;
    });
#endif
    keepDescriptorsFromChildren();
    return process.startDetached();
}

} // namespace platform
