#pragma once

#include <QString>

namespace platform {

// The folder of the running application file, or TALVO_APP_DIR when that
// variable is set and not empty; with a trailing separator. A copy installed
// in a system folder (see installedCopy) keeps its files in the user's own
// data folder instead ("~/.local/share/TALVO_Projetos/" on Linux), made
// when missing. Needs the application object.
QString applicationFolder();

// The suite's shared folder: "c:\KEBO\" on Windows, "$HOME/KEBO/" elsewhere,
// or KEBO_DIR when that variable is set and not empty; with a trailing
// separator.
QString suiteFolder();

// Name of the installed application's data under <prefix>/share, and of the
// user's own application folder under the user's data folder.
inline constexpr const char *kInstalledDataName = "talvo-projetos";
inline constexpr const char *kUserFolderName = "TALVO_Projetos";

// True when an application file in `executableFolder` belongs to an
// installation: the folder is <prefix>/bin beside <prefix>/share/talvo-projetos,
// as the package (or an install of the build) lays it out.
bool installedLayout(const QString &executableFolder);

// installedLayout of the running application file's folder.
bool installedCopy();

// The application folder an application file in `executableFolder` uses when
// TALVO_APP_DIR does not choose one (with a trailing separator, not made).
QString applicationFolderFor(const QString &executableFolder);

} // namespace platform
