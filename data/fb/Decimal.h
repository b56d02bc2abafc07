#pragma once

#include <QString>
#include <QtGlobal>

namespace fb {

// An exact decimal number as Firebird's NUMERIC and DECIMAL hold it:
// value = units * 10^-scale.
struct Decimal {
    qint64 units = 0;
    int scale = 0;

    // Parses "123", "-0.5", "1234,56" (comma or point). Throws fb::Error on anything else.
    static Decimal fromString(const QString &text);
    // Rounds half away from zero to the given number of places.
    static Decimal fromDouble(double value, int scale);

    QString toString() const;
    double toDouble() const;

    // Same value at another scale, rounding half away from zero.
    Decimal rescaled(int newScale) const;

    friend bool operator==(const Decimal &a, const Decimal &b)
    {
        const int s = qMax(a.scale, b.scale);
        return a.rescaled(s).units == b.rescaled(s).units;
    }
};

} // namespace fb
