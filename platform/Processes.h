#pragma once

#include <QList>
#include <QString>

namespace platform {

// A running process and the full path of its program file.
struct ProcessInfo {
    qint64 pid = 0;
    QString path;
};

// Every process whose program file can be read; the others are skipped.
QList<ProcessInfo> runningProcesses();

// The matching rule of TerminateProcesso: a name without a folder part
// matches the program file's name, a name with one matches the full path;
// letter case is ignored. Where programs carry no ".exe" a bare name ending
// in ".exe" also matches the same name without it, so "zebedee.exe" names
// the tunnel program on every desktop.
bool processMatches(const QString &name, const QString &programPath);

// Stops every process that matches `name`, never the calling process, and
// waits (bounded) until they are gone. True when at least one was stopped.
bool terminateProcesses(const QString &name);

} // namespace platform
