/*
 * Rewrites a select of whole rows so that its short text blobs also travel in the row as VARCHAR
 * columns named with the EMLINHA$ prefix, and reads those values back. abreComTextosEmLinha
 * prepares the select to find its text blob columns, runs one aggregate query for the longest text
 * of each, shares the row's inline budget among them, and opens the select as selecaoEmLinha
 * rewrites it. poeDe then takes a column's value from its inline twin when the row carries one,
 * and from the column itself otherwise.
 */
#include "transfer/TextoEmLinha.h"

#include "fb/Metadata.h"
#include "fb/Query.h"

#include <QStringList>

#include <algorithm>

namespace transfer {

namespace {

const QString kPrefixo = QStringLiteral("EMLINHA$");
constexpr int kNomeMaximo = 31; // the longest identifier of the databases

} // namespace

QString nomeEmLinha(const QString &coluna)
{
    return kPrefixo + coluna;
}

bool ehEmLinha(const QString &coluna)
{
    return coluna.startsWith(kPrefixo);
}

QString selecaoEmLinha(const QString &selecao, const QList<TextoEmLinha> &textos)
{
    QStringList extras;
    for (const TextoEmLinha &t : textos) {
        // A column with no width is left out, and so is one whose prefixed name would pass the
        // identifier limit: a 25-character name gives a 33-character inline name. Such a column
        // stays a blob only.
        if (t.largura <= 0 || nomeEmLinha(t.coluna).size() > kNomeMaximo)
            continue;
        const QString c = QStringLiteral("Q.") + fb::quoteIdentifier(t.coluna);
        extras << QStringLiteral("CASE WHEN OCTET_LENGTH(%1) <= %2 THEN CAST(%1 AS VARCHAR(%2)) END AS %3")
                      .arg(c)
                      .arg(t.largura)
                      .arg(fb::quoteIdentifier(nomeEmLinha(t.coluna)));
    }
    if (extras.isEmpty())
        return selecao;
    return QStringLiteral("Select Q.*, %1\nFrom (%2) Q").arg(extras.join(QStringLiteral(", ")), selecao);
}

void poeDe(fb::Query &destino, const QString &parametro, const fb::Query &origem, const QString &coluna)
{
    const QString emLinha = nomeEmLinha(coluna);
    // A null inline value means the text was null or longer than its width, so the column itself
    // decides.
    if (origem.hasField(emLinha)) {
        const fb::Field f = origem.field(emLinha);
        if (!f.isNull()) {
            destino.setFrom(parametro, f);
            return;
        }
    }
    destino.setFrom(parametro, origem.field(coluna));
}

void abreComTextosEmLinha(fb::Query &q, const QString &selecao, const std::function<void(fb::Query &)> &parametros)
{
    q.setSql(selecao);
    q.prepare();
    QStringList textos;
    for (int i = 0; i < q.columnCount(); ++i) {
        const fb::Field f = q.field(i);
        if (f.kind() == fb::FieldKind::Blob && f.isText() && nomeEmLinha(f.name()).size() <= kNomeMaximo)
            textos << f.name();
    }
    if (!textos.isEmpty()) {
        // The longest text of each column among the rows: the narrowest
        // widths that carry them all, as far as the row allows.
        QStringList maiores;
        for (const QString &t : std::as_const(textos))
            maiores << QStringLiteral("MAX(OCTET_LENGTH(Q.%1))").arg(fb::quoteIdentifier(t));
        fb::Query medida(q.database(), q.transaction());
        medida.setSql(QStringLiteral("Select %1 From (%2) Q").arg(maiores.join(QStringLiteral(", ")), selecao));
        if (parametros)
            parametros(medida);
        medida.open();
        // the narrowest first: each takes what its texts need, as far as
        // its share of what is left allows
        QList<std::pair<int, QString>> pedidos;
        for (int i = 0; i < textos.size(); ++i)
            pedidos.append({int(qMin<qint64>(medida.field(i).asInt64(), kLarguraEmLinha)), textos.at(i)});
        std::sort(pedidos.begin(), pedidos.end());
        QList<TextoEmLinha> larguras;
        int resta = kLarguraEmLinha;
        for (int i = 0; i < pedidos.size(); ++i) {
            // Three columns that need 100, 9000 and 12000 bytes get 100 (16000/3 allows 5333),
            // then min(9000, 15900/2) = 7950, then min(12000, 7950) = 7950. The share a narrow
            // column leaves unused goes to the wider ones.
            const int largura = qMin(pedidos.at(i).first, resta / int(pedidos.size() - i));
            if (largura > 0)
                larguras << TextoEmLinha{pedidos.at(i).second, largura};
            resta -= qMax(0, largura);
        }
        medida.close();
        q.setSql(selecaoEmLinha(selecao, larguras));
    }
    // The parameters are set again because setSql has replaced the text.
    if (parametros)
        parametros(q);
    q.open();
}

} // namespace transfer
