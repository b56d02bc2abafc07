#pragma once

#include <QString>

namespace platform {

// The folder of the running application file, or TALVO_APP_DIR when that
// variable is set and not empty; with a trailing separator. Needs the
// application object.
QString applicationFolder();

// The suite's shared folder: "c:\KEBO\" on Windows, "$HOME/KEBO/" elsewhere,
// or KEBO_DIR when that variable is set and not empty; with a trailing
// separator.
QString suiteFolder();

} // namespace platform
