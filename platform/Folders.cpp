#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

QString withTrailingSeparator(const QString &folder)
{
    QString native = QDir::toNativeSeparators(folder);
    // "/home/u/KEBO" becomes "/home/u/KEBO/"; on Windows "c:/x" becomes "c:\x\".
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

QString userFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QString::fromLatin1(kUserFolderName));
}

} // namespace

bool installedLayout(const QString &executableFolder)
{
    // Cleaned and made absolute, so a trailing slash or a relative path still yields "bin" as the
    // last name.
    const QDir bin(QDir::cleanPath(QFileInfo(executableFolder).absoluteFilePath()));
    if (bin.dirName() != u"bin")
        return false;
    // For example, /usr/bin counts only when /usr/share/ plus kInstalledDataName exists as a
    // folder.
    return QFileInfo(bin.filePath(QStringLiteral("../share/") + QString::fromLatin1(kInstalledDataName))).isDir();
}

bool installedCopy()
{
    return installedLayout(QCoreApplication::applicationDirPath());
}

QString applicationFolderFor(const QString &executableFolder)
{
    return withTrailingSeparator(installedLayout(executableFolder) ? userFolder() : executableFolder);
}

QString applicationFolder()
{
    // A folder given in the variable is used as given and not created; only the computed folder is
    // created.
    const QString chosen = qEnvironmentVariable("TALVO_APP_DIR");
    if (!chosen.isEmpty())
        return withTrailingSeparator(chosen);
    const QString folder = applicationFolderFor(QCoreApplication::applicationDirPath());
    QDir().mkpath(folder);
    return folder;
}

QString suiteFolder()
{
    // Same override rule as the application folder: the variable wins and nothing is created.
    const QString chosen = qEnvironmentVariable("KEBO_DIR");
    if (!chosen.isEmpty())
        return withTrailingSeparator(chosen);
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\KEBO\\");
#else
    return withTrailingSeparator(QDir::homePath() + QStringLiteral("/KEBO"));
#endif
}

} // namespace platform
