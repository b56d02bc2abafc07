#pragma once

// What the benchmarks print beside their figures: the machine's load and a
// series of timings with its median and spread.
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>

// The load average of the last 1, 5 and 15 minutes ("?" when unknown).
inline QString cargaDaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

// The figures of several runs.
struct Serie {
    QList<double> v;
    double mediana() const
    {
        QList<double> o = v;
        std::sort(o.begin(), o.end());
        return o.isEmpty() ? 0 : o.size() % 2 ? o.at(o.size() / 2) : (o.at(o.size() / 2 - 1) + o.at(o.size() / 2)) / 2;
    }
    // "min-max"
    QString faixa() const
    {
        return QStringLiteral("%1-%2").arg(*std::min_element(v.begin(), v.end()), 0, 'f', 2).arg(
            *std::max_element(v.begin(), v.end()), 0, 'f', 2);
    }
    // "median s (min-max, n runs)"
    QString texto(const char *unidade = "s") const
    {
        if (v.isEmpty())
            return QStringLiteral("-");
        return QStringLiteral("%1 %2 (%3, %4 runs)")
            .arg(mediana(), 0, 'f', 2)
            .arg(QLatin1String(unidade))
            .arg(faixa())
            .arg(v.size());
    }
};
