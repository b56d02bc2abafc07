/*
 * Opens a file with the desktop's application and always answers in the Windows shell's result
 * codes, so callers test one convention everywhere. On Windows that is ShellExecuteW's own result.
 * Elsewhere checks made here and xdg-open's outcome are mapped onto those codes. openFailureText
 * turns a code into the message shown to the user.
 */
#include "DesktopOpen.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include "WindowsApi.h"
#include <shellapi.h>
#else
#include <QObject>
#include "CommandLine.h"

#include <QProcess>
#include <QStandardPaths>
#endif

namespace platform {

namespace {

// Values of the shell's result codes that the header names; 33 is above 32, so it counts as
// success.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kNoAssociation = 31;
[[maybe_unused]] constexpr int kOpened = 33;

#ifndef Q_OS_WIN
// xdg-open hands the file to the desktop and returns; without a desktop
// environment it runs the application itself and returns only when that
// ends. Past this wait the file is taken as open.
constexpr int kOpenerWaitMs = 3000;
// xdg-open's exit code for a file that does not exist.
constexpr int kOpenerFileNotFound = 2;
#endif

} // namespace

int openWithAssociatedApplication(const QString &path)
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    const HINSTANCE result = ShellExecuteW(nullptr, nullptr, reinterpret_cast<const wchar_t *>(native.utf16()),
                                           nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW returns its code inside a HINSTANCE, converted through INT_PTR to a plain int.
    return int(reinterpret_cast<INT_PTR>(result));
#else
    const QFileInfo file(path);
    // The folder is checked first, so a missing folder gives 3 rather than 2.
    if (!file.absoluteDir().exists())
        return kPathNotFound;
    if (!file.exists())
        return kFileNotFound;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return kNoAssociation;

    // Marked before xdg-open starts, so neither it nor the application it launches inherits our
    // open files.
    keepDescriptorsFromChildren();
    // Allocated on the heap because it may outlive this call while the application is still
    // running.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({file.absoluteFilePath()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    // A program that cannot even start is reported as no association.
    if (!process->waitForStarted()) {
        delete process;
        return kNoAssociation;
    }
    // Two outcomes: a desktop hands the file off and exits with 0 in well under 3 seconds, which
    // gives 33; with no desktop, the viewer is still running after 3 seconds, which also gives 33,
    // and the QProcess deletes itself when it later finishes.
    if (!process->waitForFinished(kOpenerWaitMs)) {
        // Still showing the file: leave it running and forget it when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return kOpened;
    }
    // Status and code are read before the process is deleted. A crash or a non-zero code is a
    // failure: code 2 becomes 2 (file not found), and any other code becomes 31.
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    const int exitCode = process->exitCode();
    delete process;
    if (opened)
        return kOpened;
    return exitCode == kOpenerFileNotFound ? kFileNotFound : kNoAssociation;
#endif
}

// Maps only the listed codes; success codes and every unlisted code give an empty text, so callers
// can show nothing for those.
QString openFailureText(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("Arquivo especificado não encontrado.");
    case 3:
        return QStringLiteral("Caminho especificado não encontrado");
    case 5:
        return QStringLiteral("Windows 95 only: The operating system denied access to the specified file.");
    case 8:
        return QStringLiteral("Windows 95 only: There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not be completed because other DDE transactions were being processed.");
    case 31:
        return QStringLiteral("There is no application associated with the given filename extension.");
    case 32:
        return QStringLiteral("Windows 95 only: The specified dynamic-link library was not found.");
    default:
        return {};
    }
}

} // namespace platform
