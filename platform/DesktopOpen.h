#pragma once

#include <QString>

namespace platform {

// Opens `path` with the desktop's associated application (its default
// action, in a normal window). The result follows the Windows shell: above
// 32 on success, 2 when the file does not exist, 3 when its folder does not
// exist, 31 when no application opens it; Windows may give its other codes.
int openWithAssociatedApplication(const QString &path);

// The text ExecFile shows for a failure code; empty for success and for any
// code it does not report.
QString openFailureText(int code);

} // namespace platform
