/*
 * Checks text one character at a time before encoding it, so that a failure can name the first
 * character Windows-1252 lacks.
 */
#include "Win1252Text.h"

#include "Error.h"

#include "text/Win1252.h"

namespace config {

QByteArray toWin1252(const QString &text, const QString &what)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A valid surrogate pair is checked as one character; an unpaired surrogate is checked on
        // its own.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString ch = text.mid(i, pair ? 2 : 1);
        if (text::win1252::canEncode(ch)) {
            continue;
        }
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        // The code is shown in upper-case hexadecimal with at least four digits: 0x3A9 prints as
        // "03A9", 0x1F600 as "1F600".
        throw Error(QStringLiteral("%1 contém o caractere U+%2 (\"%3\"), que não existe no conjunto Windows-1252.")
                        .arg(what, QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'), ch));
    }
    return text::win1252::encode(text);
}

} // namespace config
