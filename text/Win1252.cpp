/*
 * Converts between Windows-1252 bytes and UTF-16 text. Every byte outside 0x80..0x9F keeps its
 * value as the code unit, and kHigh gives those 32. decode is a lookup per byte, while encode and
 * canEncode go the other way through byteFor: a range test, then a linear search of kHigh.
 */
#include "Win1252.h"

#include <array>

namespace text::win1252 {
namespace {

// Bytes 0x80..0x9F; every other byte has the Unicode value of the byte.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns the byte for a character, or -1 when the code page has none.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // 0x20AC is found at index 0 and gives byte 0x80; the undefined bytes map to themselves
    // through kHigh, so 0x81 round-trips.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QChar decode(unsigned char b)
{
    return QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
}

QString decode(const char *data, int size)
{
    // One code unit per byte, so the result has the input's length.
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (int i = 0; i < size; ++i)
        dst[i] = decode(static_cast<unsigned char>(data[i]));
    return out;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), int(bytes.size()));
}

QByteArray encode(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteFor(text[i].unicode());
        // The first unit with no byte throws, so no partial array is returned; for a surrogate
        // pair the message names the whole code point.
        if (b < 0) {
            const char32_t code = text[i].isHighSurrogate() && i + 1 < text.size()
                ? QChar::surrogateToUcs4(text[i], text[i + 1])
                : text[i].unicode();
            throw Error(QStringLiteral("O caractere U+%1 (\"%2\") não pode ser gravado: o banco de dados usa o conjunto de caracteres Windows-1252.")
                            .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                                 QString::fromUcs4(&code, 1)));
        }
        out[i] = char(b);
    }
    return out;
}

bool canEncode(const QString &text)
{
    for (QChar c : text)
        if (byteFor(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace text::win1252
