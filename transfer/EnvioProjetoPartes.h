#pragma once

// What the parts of the sending of one project share: local rows read
// column by column, values passed on as parameters, the child tables.

#include "transfer/EnvioProjeto.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace transfer::envio {

// The rows of a local select, column by column with their own types.
struct Linha {
    QStringList nomes;
    QList<QVariant> valores;
    bool nulo(int i) const { return valores.at(i).isNull(); }
    QVariant operator[](const char *nome) const { return valores.value(nomes.indexOf(QLatin1String(nome))); }
};

QList<Linha> leLinhas(fb::Database &db, fb::Transaction &tr, const QString &sql,
                      const std::function<void(fb::Query &)> &parametros);

// A caption of the project's map as text (empty for none).
inline QString texto(const char *legenda)
{
    return legenda ? QString::fromUtf8(legenda) : QString();
}

// A value read by leLinhas as the parameter of a statement.
void poe(fb::Query &q, const QString &nome, const QVariant &v);

} // namespace transfer::envio
