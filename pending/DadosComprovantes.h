#pragma once

#include "print/ComprovantesGuardados.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace pending {

// One receipt of the person: a protocol the university holds, a receipt
// kept on this machine, or both.
struct LinhaComprovante {
    QString tipo;      // "Projeto", "Candidatura", "Relatório", "Parecer", "Recurso", "Produção", "Indicação"
    QString protocolo;
    QDateTime momento;
    QString titulo;
    bool naReitoria = false;   // listed by the university in this session
    bool nestaMaquina = false; // its receipt kept here
    QString tipoGuardado;      // the kept receipt's kind (to read it again)
};

// The person's protocols at the university: his sendings of projects
// (a candidature registered by the project's coordinator is the project's,
// by anyone else a scholarship report), of opinions, and the appeals on his
// projects; newest first.
QList<LinhaComprovante> comprovantesDaReitoria(fb::Database &central, fb::Transaction &tr, qint32 pessoa);

// The university's list with the receipts kept here joined by protocol
// number, then the kept receipts the list does not name (all of them when
// the list is empty, offline); newest first.
QList<LinhaComprovante> juntaComprovantes(const QList<LinhaComprovante> &reitoria,
                                          const QList<print::ComprovanteGuardado> &guardados);

} // namespace pending
