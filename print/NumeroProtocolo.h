#pragma once

#include <QDateTime>
#include <QString>

namespace print {

// Protocol number of a moment T: D x 86 400 + S in decimal, where D counts
// the days from 1 January of year 1 (that day is day 1) to T's date and S
// the whole seconds since T's midnight. Eleven digits for any date of our era.
QString numeroProtocolo(const QDateTime &t);

// The candidature number made at the moment T: the number of T plus one day.
QString numeroProtocoloCandidatura(const QDateTime &t);

// The production (and appeal) protocol: the first 11 characters of the
// decimal millisecond count of T from the start of 1 January of year 1.
QString protocoloProducao(const QDateTime &t);

// The number of the protocol one second later than `numero` (the next free
// second when a number is already taken).
QString proximoSegundo(const QString &numero);

} // namespace print
