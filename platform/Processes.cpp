/*
 * Lists the running processes with the full path of each program file, and stops those that match
 * a name. runningProcesses walks a Toolhelp snapshot on Windows or the numeric entries of /proc
 * elsewhere. It asks programPath for each process and drops those whose path cannot be read.
 * terminateProcesses filters that list through processMatches, skips the calling process, stops
 * each match, then waits within one shared kGoneWaitMs deadline for the stopped processes to go.
 */
#include "Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include "WindowsApi.h"
#include <tlhelp32.h>
#include <vector>
#else
#include <QFile>
#include <climits>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// How long the caller waits for stopped processes to disappear.
constexpr int kGoneWaitMs = 5000;

bool hasFolderPart(const QString &name)
{
#ifdef Q_OS_WIN
    // On Windows a backslash, slash or drive colon makes the name a path; elsewhere only a slash
    // does.
    return name.contains(u'\\') || name.contains(u'/') || name.contains(u':');
#else
    return name.contains(u'/');
#endif
}

QString normalisedPath(const QString &path)
{
    // Separators become "/" and ".", ".." and doubled separators are resolved, so "C:\a\..\b.exe"
    // and "C:/b.exe" compare equal.
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

#ifdef Q_OS_WIN

QString programPath(DWORD pid)
{
    // Limited query access is enough to read the image name; a process that cannot be opened
    // yields an empty path and is left out of the list.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return {};
    std::vector<wchar_t> buffer(32768);
    DWORD size = DWORD(buffer.size());
    QString path;
    if (QueryFullProcessImageNameW(process, 0, buffer.data(), &size))
        path = QString::fromWCharArray(buffer.data(), int(size));
    CloseHandle(process);
    return path;
}

#else

QString programPath(qint64 pid)
{
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    char buffer[PATH_MAX];
    // readlink does not terminate the text and returns its length; a result that fills the whole
    // buffer may be cut off, so it is refused.
    const ssize_t size = ::readlink(link.constData(), buffer, sizeof buffer);
    if (size <= 0 || size_t(size) >= sizeof buffer)
        return {};  // kernel thread, zombie, another user's process, or too long
    QString path = QFile::decodeName(QByteArray(buffer, int(size)));
    // A program file replaced while running (an update) reads "<path> (deleted)".
    static const QString deleted = QStringLiteral(" (deleted)");
    // The suffix is removed only when no file by the literal name exists, so a program whose real
    // name ends in " (deleted)" keeps it.
    if (path.endsWith(deleted) && !QFileInfo::exists(path))
        path.chop(deleted.size());
    return path;
}

#endif

} // namespace

bool processMatches(const QString &name, const QString &programPath)
{
    if (name.isEmpty() || programPath.isEmpty())
        return false;
    if (hasFolderPart(name))
        return normalisedPath(name).compare(normalisedPath(programPath), Qt::CaseInsensitive) == 0;

    const QString fileName = QFileInfo(programPath).fileName();
    if (fileName.compare(name, Qt::CaseInsensitive) == 0)
        return true;
#ifndef Q_OS_WIN
    static const QString exe = QStringLiteral(".exe");
    // The name "zebedee.exe" matches the program file "zebedee". The name must be longer than
    // ".exe" itself, so a bare ".exe" never reduces to an empty name.
    if (name.size() > exe.size() && name.endsWith(exe, Qt::CaseInsensitive))
        return fileName.compare(name.chopped(exe.size()), Qt::CaseInsensitive) == 0;
#endif
    return false;
}

#ifdef Q_OS_WIN

QList<ProcessInfo> runningProcesses()
{
    QList<ProcessInfo> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return processes;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // Process id 0 is skipped.
        if (entry.th32ProcessID == 0)
            continue;
        const QString path = programPath(entry.th32ProcessID);
        if (!path.isEmpty())
            processes.append({qint64(entry.th32ProcessID), path});
    }
    CloseHandle(snapshot);
    return processes;
}

bool terminateProcesses(const QString &name)
{
    const qint64 self = qint64(GetCurrentProcessId());
    QList<HANDLE> stopped;
    for (const ProcessInfo &process : runningProcesses()) {
        // Skipping the calling process means a name that matches this program can never stop it.
        if (process.pid == self || !processMatches(name, process.path))
            continue;
        // SYNCHRONIZE lets the handle be waited on below; a process that cannot be opened is
        // passed over.
        HANDLE handle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, DWORD(process.pid));
        if (!handle)
            continue;
        // Handles of terminated processes stay open for the wait; the others are closed at once.
        if (TerminateProcess(handle, 0))
            stopped.append(handle);
        else
            CloseHandle(handle);
    }
    // Each wait gets only the time left on the one deadline, so all waits together stay within
    // kGoneWaitMs.
    const QDeadlineTimer deadline(kGoneWaitMs);
    for (HANDLE handle : stopped) {
        WaitForSingleObject(handle, DWORD(deadline.remainingTime()));
        CloseHandle(handle);
    }
    // True when at least one process was terminated, even if it had not gone by the deadline.
    return !stopped.isEmpty();
}

#else

QList<ProcessInfo> runningProcesses()
{
    QList<ProcessInfo> processes;
    // Each numeric directory of /proc is a process; other entries, such as "self", fail toLongLong
    // and are skipped.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString path = programPath(pid);
        if (!path.isEmpty())
            processes.append({pid, path});
    }
    return processes;
}

bool terminateProcesses(const QString &name)
{
    const qint64 self = qint64(::getpid());
    QList<ProcessInfo> stopped;
    for (const ProcessInfo &process : runningProcesses()) {
        if (process.pid == self || !processMatches(name, process.path))
            continue;
        // Unix cannot make another process end with an exit code of our
        // choosing (Windows ends it with 0): SIGKILL ends it at once and its
        // parent sees "killed by signal 9".
        if (::kill(pid_t(process.pid), SIGKILL) == 0)
            stopped.append(process);
    }

    // A killed process keeps its /proc entry as a zombie until its parent
    // reaps it, but its program file link goes away as soon as it has died,
    // which is what runningProcesses() looks at.
    const QDeadlineTimer deadline(kGoneWaitMs);
    for (const ProcessInfo &process : std::as_const(stopped)) {
        // Polls every 5 ms until the program link no longer reads the same path, or the shared
        // deadline passes.
        while (programPath(process.pid) == process.path && !deadline.hasExpired())
            QThread::msleep(5);
    }
    // True when at least one signal was delivered, whether or not that process was gone by the
    // deadline.
    return !stopped.isEmpty();
}

#endif

} // namespace platform
