#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace transfer {

// Documents read back in few round trips. A blob read by its segments costs
// a round trip for each 64 KB (and one to open it); here the server cuts
// each document into rows of 32,000 bytes that come many to a round trip.
//
// The documents of `coluna` in the rows of `tabela` that `filtro` selects,
// by the row's `chave`. `filtro` names its parameters as :"NAME" (quoted),
// and `parametros` gives their integer values. A null document is absent
// from the result; an empty one is present and empty.
QHash<qint64, QByteArray> leDocumentos(fb::Database &db, fb::Transaction &tr, const QString &tabela,
                                       const QString &chave, const QString &coluna, const QString &filtro,
                                       const QList<std::pair<QString, qint64>> &parametros);

} // namespace transfer
