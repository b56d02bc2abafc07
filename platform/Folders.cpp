#include "Folders.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {

QString withTrailingSeparator(const QString &folder)
{
    QString native = QDir::toNativeSeparators(folder);
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

} // namespace

QString applicationFolder()
{
    const QString chosen = qEnvironmentVariable("TALVO_APP_DIR");
    return withTrailingSeparator(chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen);
}

QString suiteFolder()
{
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
