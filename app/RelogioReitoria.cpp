#include "RelogioReitoria.h"

#include <chrono>

namespace app {

RelogioReitoria::RelogioReitoria(Monotonico monotonico)
    : monotonico_(std::move(monotonico))
{
    if (!monotonico_)
        monotonico_ = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
}

void RelogioReitoria::registra(const QDateTime &servidor)
{
    if (!servidor.isValid())
        return;
    leitura_ = servidor;
    marco_ = monotonico_();
    lido_ = true;
}

qint64 RelogioReitoria::idadeMs() const
{
    if (!lido_)
        return 0;
    const qint64 idade = monotonico_() - marco_;
    return idade > 0 ? idade : 0;
}

QDateTime RelogioReitoria::agora() const
{
    if (!lido_)
        return {};
    return leitura_.addMSecs(idadeMs());
}

bool RelogioReitoria::desatualizado() const
{
    return !lido_ || idadeMs() > kUmDiaMs;
}

QString RelogioReitoria::aviso() const
{
    if (!lido_)
        return QStringLiteral("Sem conexão com a Reitoria nesta sessão: os prazos seguem a hora deste computador "
                              "até a próxima conexão.");
    if (idadeMs() > kUmDiaMs)
        return QStringLiteral("Sem conexão com a Reitoria desde %1: os prazos seguem a hora da Reitoria lida "
                              "naquela conexão.")
            .arg(leitura_.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    return {};
}

} // namespace app
