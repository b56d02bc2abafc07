#pragma once

#include <QByteArray>
#include <QString>

namespace config {

// Windows-1252 bytes of text. Throws Error naming the first character the
// code page lacks; what names the text at the start of the message
// ("O texto a empacotar", ...).
QByteArray toWin1252(const QString &text, const QString &what);

} // namespace config
