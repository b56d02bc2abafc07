#pragma once

#include <QByteArray>
#include <QString>

namespace text {

// True when the bytes start with "{\rtf" (an RTF document, not plain text).
bool ehRtf(const QByteArray &bytes);

// Plain text of an RTF document: paragraphs and line breaks become "\n",
// tabs "\t"; font, colour and style tables, document information, pictures,
// headers, footers, list tables and every "\*" destination are left out;
// "\'hh" is read in code page 1252 and "\uN" as a UTF-16 unit whose "\ucN"
// fallback characters (1 unless stated) are skipped.
// Bytes that are not RTF are returned as Windows-1252 text, unchanged.
// ok, when given, turns false for a document whose groups do not balance;
// the text read so far is still returned.
QString rtfParaTexto(const QByteArray &rtf, bool *ok = nullptr);

} // namespace text
