#include "NumeroProtocolo.h"

namespace print {

namespace {

// Julian day of 1 January of year 1 (proleptic Gregorian) is 1721426; that
// day counts as day 1.
constexpr qint64 kJulianDayBeforeYear1 = 1721425;

qint64 diaDoCalendario(const QDate &d)
{
    return d.toJulianDay() - kJulianDayBeforeYear1;
}

} // namespace

QString numeroProtocolo(const QDateTime &t)
{
    const qint64 segundos = diaDoCalendario(t.date()) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
    return QString::number(segundos);
}

QString numeroProtocoloCandidatura(const QDateTime &t)
{
    return numeroProtocolo(t.addDays(1));
}

QString protocoloProducao(const QDateTime &t)
{
    const qint64 ms = diaDoCalendario(t.date()) * 86400000 + t.time().msecsSinceStartOfDay();
    return QString::number(ms).left(11);
}

QString proximoSegundo(const QString &numero)
{
    return QString::number(numero.toLongLong() + 1);
}

} // namespace print
