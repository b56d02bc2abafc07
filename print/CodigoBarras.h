#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace print {

// The bars of a Code 128 symbol carrying `texto`, without human-readable
// text or quiet zone, as rectangles in a unit square (x and width are
// fractions of the symbol's width, the bars span the whole height).
// Empty for an empty text; throws std::runtime_error when zint refuses it.
QList<QRectF> barrasCode128(const QString &texto);

} // namespace print
