#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace pending {

// What a local item is: the kinds the list shows, each sent its own way.
enum class Tipo { Projeto, Plano, Relatorio, Parecer, Producao };

// A period of a call as the local database holds it (GER_PERIODOXEDITAL):
// its code and its bounds, both included, as the university compares them.
struct Periodo {
    int codigo = 0;
    QDateTime inicio;
    QDateTime fim;
};

// How a local item stands with the university.
struct Envio {
    int chaveRemota = 0;  // the central key (`..._IMP`); 0 or less: never sent
    bool alterado = true; // changed since its last sending (`ALTENV_IMP` not 'N')
    QDateTime enviadoEm;  // the time of its last sending (`DATAHORA_IMP`)
    // What this machine recorded of its sendings (offline too).
    QString protocolo;    // of its last sending
    QDateTime falhouEm;   // its last failed attempt
    QString motivoFalha;  // why it failed
};

// The period that would take the item now, or why none would.
struct Prazo {
    bool aberto = false;
    QString periodo;  // "Inscrição de Projetos até 15/03/2025 18:00"; empty when none is open
    QString situacao; // "encerra em 2 dias e 4 horas", "Fora do Prazo desde 10/03/2025", ...
    qint64 restanteMs = -1; // the time left of the open period (-1: none open)
};

// The state in words of an item not held by the university as it is here:
// "Último envio falhou: <reason>" when an attempt failed after its last
// sending, else "Nunca enviado" or "Alterado após o envio de dd/mm/yyyy
// hh:mm"; empty when the university holds it as it is.
QString estadoEnvio(const Envio &envio);

// Its last sending: "dd/mm/yyyy hh:mm - protocolo N" (without the protocol
// when none was recorded); empty when never sent.
QString textoUltimoEnvio(const Envio &envio);

// The period codes under which the university takes an item of the kind:
// projects and their plans in the inscription (2, 32, 33) and renewal (25)
// periods, and, once sent, in the pre-qualification (3) too; reports in the
// report periods of their type ('P' 11 and 17, 'F' 12 and 18, any other
// type all four) and opinions in the opinion periods of their report's type
// ('P' 13 and 21, 'F' 14 and 22). Production takes no period: none.
QList<int> periodosQueAceitam(Tipo tipo, bool jaEnviado, const QString &tipoRelatorio = QString());

// The name of a period code, as the university names it.
QString nomePeriodo(int codigo);

// Of the periods of the item's call, those of the codes given, judged at the
// university's time `agora`: the one open now that ends last, with the time
// left; else the next one to open; else the one that ended last; else none.
// An invalid `agora` (the university's time never read) judges nothing.
Prazo prazo(const QList<Periodo> &periodos, const QList<int> &codigos, const QDateTime &agora);

// "2 dias e 4 horas", "1 dia", "3 horas e 20 minutos", "5 minutos",
// "menos de um minuto": the time left, in its two largest units.
QString tempoRestante(qint64 ms);

// The texts the list shows for the university's time never read.
inline constexpr const char *kSemHoraReitoria = "hora da Reitoria não lida";

} // namespace pending
