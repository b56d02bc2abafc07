#pragma once

#include "pending/SituacaoPendencia.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace pending {

// One item of the person on this machine that the university does not hold
// as it is here, with the window that sends it.
struct Pendencia {
    Tipo tipo = Tipo::Projeto;
    QString tipoTexto; // "Projeto", "Plano de Trabalho", "Relatório Parcial", "Parecer", ...
    QString titulo;
    int codEdital = 0;
    QString numEdital;
    Envio envio;
    QString estado;  // estadoEnvio()
    Prazo prazo;     // at the university's time given
    QString comando; // the main window's command of the window that sends it
    int chave = 0;   // the local key of the item (of its project, for a plan; of the person, for production)
};

// The main window's command that opens the window sending items of the kind.
QString comandoDeEnvio(Tipo tipo);

// Everything of the person in the local database not held by the university
// as it is here: the active projects he coordinates or advises and their
// plans never sent, his reports, and his opinions, each with the periods of
// its call as the local database holds them, judged at the university's time
// `agora` (invalid: never read). Projects first, then plans, reports and
// opinions, each by title.
QList<Pendencia> lePendencias(fb::Database &local, fb::Transaction &transacao, int pessoa, const QDateTime &agora);

// The line the main window shows after a login: "3 itens não enviados; o
// Edital 001/2025 - PIBIC encerra em 2 dias e 4 horas" (the call whose open
// period ends first), "1 item não enviado"; empty when nothing is pending.
QString resumoPendencias(const QList<Pendencia> &pendencias);

} // namespace pending
