#pragma once

#include <QString>

class QIODevice;

namespace platform {

// The password given on this program's command line: the argument itself,
// or, when the argument is "-", the first line read from `input` (standard
// input), without its line end, so that the password never shows in the
// list of processes. Nothing but the line end is taken away.
QString passwordArgument(const QString &argument, QIODevice &input);

// Starts a command line ("ZeBedee 3051:HOST:3050") without a visible window
// and without waiting for it. The first word is the program, looked up in
// PATH unless it names a folder; where file names are case-sensitive a
// program not found as written is looked up again in lower case. False when
// the program cannot be found or started.
bool startDetachedCommand(const QString &commandLine);

// Marks every descriptor past the standard ones to close when a program is
// started, so no child keeps a database file (and its lock) open after we
// close it. Called before every program this application starts.
void keepDescriptorsFromChildren();

} // namespace platform
