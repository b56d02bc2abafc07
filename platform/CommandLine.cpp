#include "CommandLine.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_WIN
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace platform {

namespace {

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
    if (found.isEmpty() && word != word.toLower())
        found = QStandardPaths::findExecutable(word.toLower());
    return found;
#endif
}

} // namespace

bool startDetachedCommand(const QString &commandLine)
{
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
    return process.startDetached();
}

} // namespace platform
