/*
 * Carries the server's time forward from a reading. registra stores the reading together with a
 * mark from the monotonic clock, and writes the server time and the machine's UTC time to the
 * file. guardaEm takes up that pair only when nothing was read in this session; the age is then
 * counted by the machine's wall clock from the saved machine time. idadeMs picks which source
 * counts the age, agora adds that age to the reading, and desatualizado and aviso compare it with
 * one day.
 */
#include "RelogioReitoria.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <chrono>

namespace app {

RelogioReitoria::RelogioReitoria(Monotonico monotonico)
    : monotonico_(std::move(monotonico))
{
    // With no clock given, it uses steady_clock's milliseconds since that clock's own epoch.
    if (!monotonico_)
        monotonico_ = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
}

void RelogioReitoria::registra(const QDateTime &servidor)
{
    // An invalid time leaves the earlier reading and its state untouched.
    if (!servidor.isValid())
        return;
    leitura_ = servidor;
    marco_ = monotonico_();
    lido_ = true;
    // A fresh reading replaces one taken up from the file, so the age goes back to being counted
    // by the monotonic clock.
    retomado_ = false;
    // Without a file the reading stays in memory only; a guardaEm called afterwards does not write
    // it, so it is saved at the next registra.
    if (arquivo_.isEmpty())
        return;
    // The server's time and this machine's at the reading; a file that
    // cannot be written costs only the next offline start its reading.
    QSaveFile f(arquivo_);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(servidor.toString(Qt::ISODateWithMs).toUtf8() + '\n'
                + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + '\n');
        f.commit();
    }
}

void RelogioReitoria::guardaEm(const QString &arquivo)
{
    arquivo_ = arquivo;
    if (lido_)
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (linhas.size() < 2)
        return;
    const QDateTime servidor = QDateTime::fromString(linhas.at(0).trimmed(), Qt::ISODateWithMs);
    const QDateTime maquina = QDateTime::fromString(linhas.at(1).trimmed(), Qt::ISODateWithMs);
    if (!servidor.isValid() || !maquina.isValid())
        return;
    leitura_ = servidor;
    maquinaNaLeitura_ = maquina.toUTC();
    retomado_ = true;
}

qint64 RelogioReitoria::idadeMs() const
{
    if (retomado_) {
        // Counted by this machine's clock since the last session's reading;
        // never back.
        const qint64 idade = maquinaNaLeitura_.msecsTo(QDateTime::currentDateTimeUtc());
        // A machine clock set back after the reading gives a negative difference, which is clamped
        // to 0, so agora never falls before the reading.
        return idade > 0 ? idade : 0;
    }
    if (!lido_)
        return 0;
    const qint64 idade = monotonico_() - marco_;
    return idade > 0 ? idade : 0;
}

QDateTime RelogioReitoria::agora() const
{
    if (!lido())
        return {};
    // For example, a reading of 14:00:00 with idadeMs 90000 gives 14:01:30.
    return leitura_.addMSecs(idadeMs());
}

bool RelogioReitoria::desatualizado() const
{
    // One day is 86,400,000 ms; an age of exactly one day does not count as outdated.
    return !lido() || idadeMs() > kUmDiaMs;
}

QString RelogioReitoria::aviso() const
{
    if (!lido())
        return QStringLiteral("Sem conexão com a Reitoria nesta sessão: os prazos seguem a hora deste computador "
                              "até a próxima conexão.");
    // Same threshold as desatualizado, so the message is empty exactly while the reading is
    // recent.
    if (idadeMs() > kUmDiaMs)
        return QStringLiteral("Sem conexão com a Reitoria desde %1: os prazos seguem a hora da Reitoria lida "
                              "naquela conexão.")
            .arg(leitura_.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    return {};
}

} // namespace app
