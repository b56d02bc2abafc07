#pragma once

#include "Error.h"

#include <QByteArray>
#include <QString>

namespace config {

// Packed values of "kebocfg.ini" (USER and PASS of the database sections,
// MAIL of SUPORTE). A packed value is the Base64 text of
//     salt (8 bytes) + vector (8 bytes) + Base64 text of the ciphertext,
// where the ciphertext is the plain value in Windows-1252, enciphered with
// Triple DES (EDE, three keys) in 8-bit cipher feedback, vector as the
// initial register, key = the first 24 bytes of HAVAL-256/5 over the salt
// followed by the key text (one Windows-1252 byte per character).

// Unpacks a value. Line breaks in the packed text are skipped; any other
// character outside the Base64 alphabet, a wrong length or misplaced '='
// throws UnpackError, and so does a decoded value shorter than 16 bytes.
// The inner Base64 text is read four characters at a time: an incomplete
// final group is ignored, and a character outside the alphabet counts as
// zero bits (a damaged value unpacks to other text, as a wrong key does;
// neither is detected). The result is as long as the ciphertext; nothing
// is stripped from it. Throws Error when keyText has a character that
// Windows-1252 lacks.
QString Desempacota(const QString &packed, const QString &keyText);

// Packs plain under keyText with the given salt and vector (8 bytes each).
// Throws Error for a character of plain or keyText that Windows-1252
// lacks, or for a salt or vector of another length.
QString Empacota(const QString &plain, const QString &keyText,
                 const QByteArray &salt, const QByteArray &iv);

// The same with a fresh random salt and vector.
QString Empacota(const QString &plain, const QString &keyText);

// n bytes from OpenSSL's cryptographically secure generator; throws Error
// if the generator fails.
QByteArray randomBytes(int n);

// Unpacking key of a configuration section, chosen by its exact name:
// BD_PESQUISADOR and BD_REITORIA have their own, any other section the
// empty text.
QString unpackKeyFor(const QString &section);

// Key of the support mail credentials (the same as BD_PESQUISADOR's).
QString mailKey();

} // namespace config
