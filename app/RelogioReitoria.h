#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace app {

// The university's clock. Deadlines (report and opinion periods, the years
// of the scientific production) are judged by the central server's time,
// never by this machine's: the time read from the server at the last
// central connection, carried forward by a monotonic clock, so that neither
// a machine clock set ahead nor one changed while the application runs
// moves it. The reading grows old while the machine works offline; after a
// day the windows say so.
class RelogioReitoria {
public:
    // Milliseconds of a clock that never goes back (steady_clock unless given).
    using Monotonico = std::function<qint64()>;

    explicit RelogioReitoria(Monotonico monotonico = {});

    // The server's time, read just now (kept in the file given to guardaEm).
    void registra(const QDateTime &servidor);
    // Keeps every reading in this file and takes up the one it holds: a
    // session that starts offline goes on from the last connection's time,
    // carried forward by the time this machine counted since (a clock set
    // ahead or behind by a constant does not move it; one changed since
    // can only bring it forward), and says how old that reading is.
    void guardaEm(const QString &arquivo);
    // Whether the server's time is known: read in this session, or taken up
    // from the last one.
    bool lido() const { return lido_ || retomado_; }
    // The server's time now; invalid when it was never read.
    QDateTime agora() const;
    // The server's time of the last reading.
    QDateTime leitura() const { return leitura_; }
    // Milliseconds since the last reading (0 when never read).
    qint64 idadeMs() const;
    // Never read, or read more than a day ago: deadlines follow an old time.
    bool desatualizado() const;
    // What the windows that judge deadlines show about the clock: empty
    // while the reading is recent.
    QString aviso() const;

    static constexpr qint64 kUmDiaMs = 24LL * 60 * 60 * 1000;

private:
    Monotonico monotonico_;
    QString arquivo_;
    bool lido_ = false;
    bool retomado_ = false;
    QDateTime maquinaNaLeitura_; // this machine's UTC time at a reading taken up from the file
    QDateTime leitura_;
    qint64 marco_ = 0;
};

} // namespace app
