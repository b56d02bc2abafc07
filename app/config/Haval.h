#pragma once

#include <QByteArray>

namespace config {

// HAVAL (Zheng, Pieprzyk and Seberry, AUSCRYPT'92), version 1, with a
// 256-bit result and 5 passes. Returns the 32 bytes of the digest in the
// byte order of the reference implementation (each 32-bit word of the
// final state little-endian, word 0 first).
QByteArray haval256_5(const QByteArray &data);

} // namespace config
