/*
 * Implements fb::Decimal's parsing, formatting and rescaling over a 64-bit count of units and a
 * number of decimal places.
 */
#include "Decimal.h"

#include "FbError.h"

#include <cmath>
#include <limits>

namespace fb {
namespace {

qint64 pow10(int n)
{
    qint64 p = 1;
    // A count of zero or less gives 1.
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Decimal Decimal::fromString(const QString &text)
{
    const QString t = text.trimmed();
    Decimal d;
    bool negative = false;
    bool seenPoint = false;
    bool seenDigit = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // A sign counts only as the first character; a second point or comma, or any other
        // character, ends the loop with seenDigit false, so "1.2.3", "12a" and "-" all throw.
        if (i == 0 && (c == u'-' || c == u'+')) {
            negative = c == u'-';
        } else if ((c == u'.' || c == u',') && !seenPoint) {
            seenPoint = true;
        } else if (c.isDigit()) {
            // Refuses a digit before units * 10 + 9 could pass the qint64 maximum.
            if (d.units > (std::numeric_limits<qint64>::max() - 9) / 10)
                throw Error(QStringLiteral("Número grande demais: %1").arg(text), 0, 0);
            d.units = d.units * 10 + c.digitValue();
            if (seenPoint)
                ++d.scale;
            seenDigit = true;
        } else {
            seenDigit = false;
            break;
        }
    }
    if (!seenDigit)
        throw Error(QStringLiteral("\"%1\" não é um número válido.").arg(text), 0, 0);
    if (negative)
        d.units = -d.units;
    return d;
}

Decimal Decimal::fromDouble(double value, int scale)
{
    return Decimal{qint64(std::llround(value * double(pow10(scale)))), scale};
}

QString Decimal::toString() const
{
    if (scale <= 0)
        return QString::number(units * pow10(-scale));
    const qint64 p = pow10(scale);
    const qint64 whole = units / p;
    const qint64 frac = std::llabs(units % p);
    // Needed because whole is 0 between -1 and 0: units -5 at scale 1 gives whole 0 and frac 5,
    // printed "-0.5"; units -15 gets its sign from whole, "-1.5".
    const QString sign = units < 0 && whole == 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(whole) + u'.' + QString::number(frac).rightJustified(scale, u'0');
}

double Decimal::toDouble() const
{
    return double(units) / std::pow(10.0, scale);
}

Decimal Decimal::rescaled(int newScale) const
{
    if (newScale == scale)
        return *this;
    if (newScale > scale)
        return Decimal{units * pow10(newScale - scale), newScale};
    const qint64 p = pow10(scale - newScale);
    qint64 q = units / p;
    const qint64 r = units % p;
    // Rounds half away from zero: 125 at scale 2 to scale 1 gives q 12, r 5, and 10 >= 10, so 13
    // (1.3); -125 gives -13.
    if (std::llabs(r) * 2 >= p)
        q += units < 0 ? -1 : 1;
    return Decimal{q, newScale};
}

} // namespace fb
