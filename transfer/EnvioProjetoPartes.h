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

// A value read by leLinhas as the parameter of a statement.
void poe(fb::Query &q, const QString &nome, const QVariant &v);

} // namespace transfer::envio

namespace transfer {

// A child table replaced under its parent: the central rows of the parent
// deleted, the local rows inserted under the parent's central key.
struct EnvioProjeto::Filhos {
    QString tabela;
    QStringList colunas;        // copied from the local row, besides the parent key and the time stamp
    QString chave = QStringLiteral("COD_PROJETO");
    int localPai = 0;
    int centralPai = 0;
    bool dataHora = false;      // DATAHORA_IMP := the sending's server time
    QString inicioLog, inicioAtividade, fimLog, fimAtividade;
    bool apagaSoComLinhas = false; // the questionnaire: no local answers, the central ones stay
};

} // namespace transfer
