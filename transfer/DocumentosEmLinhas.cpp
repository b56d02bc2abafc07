/*
 * Reads many blob documents through one EXECUTE BLOCK that slices each document on the server into
 * rows of kLinha bytes, then joins the slices again by row key into a hash.
 */
#include "transfer/DocumentosEmLinhas.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QStringList>

namespace transfer {

namespace {

// Piece size in bytes; it also sets the VARCHAR length of the block's returned piece column.
constexpr int kLinha = 32000;

} // namespace

QHash<qint64, QByteArray> leDocumentos(fb::Database &db, fb::Transaction &tr, const QString &tabela,
                                       const QString &chave, const QString &coluna, const QString &filtro,
                                       const QList<std::pair<QString, qint64>> &parametros)
{
    // Each parameter becomes a BIGINT input of the block, bound below by the same name; with no
    // parameters the block has no input list at all.
    QStringList cabecalho;
    for (const auto &[nome, valor] : parametros)
        cabecalho << QStringLiteral("%1 BIGINT = :%1").arg(nome);
    // One row per piece, in order; a null document gives one row with a
    // null piece, an empty one a row with an empty piece.
    const QString sql =
        QStringLiteral("EXECUTE BLOCK %1\n"
                       "RETURNS (K$ BIGINT, N$ INTEGER, D$ VARCHAR(%2) CHARACTER SET OCTETS)\nAS\n"
                       "DECLARE B$ BLOB SUB_TYPE 0;\nDECLARE L$ BIGINT;\nBEGIN\n"
                       "  FOR SELECT %3, %4, OCTET_LENGTH(%4) FROM %5 WHERE %6 INTO :\"K$\", :\"B$\", :\"L$\" DO\n"
                       "  BEGIN\n"
                       "    N$ = 0;\n"
                       "    IF (B$ IS NULL) THEN BEGIN D$ = NULL; SUSPEND; END\n"
                       "    ELSE WHILE (N$ = 0 OR N$ * %2 < L$) DO\n"
                       "    BEGIN\n"
                       "      D$ = SUBSTRING(B$ FROM N$ * %2 + 1 FOR %2);\n"
                       "      SUSPEND;\n"
                       "      N$ = N$ + 1;\n"
                       "    END\n"
                       "  END\n"
                       "END")
            .arg(cabecalho.isEmpty() ? QString() : QStringLiteral("(%1)").arg(cabecalho.join(QStringLiteral(", "))))
            .arg(kLinha)
            .arg(chave, coluna, tabela, filtro);
    fb::Query q(db, tr);
    q.setSql(sql);
    for (const auto &[nome, valor] : parametros)
        q.setInt(nome, valor);
    QHash<qint64, QByteArray> documentos;
    // Pieces of one key arrive in order because the block suspends them in order, so appending
    // rebuilds each document; a null piece, the mark of a null document, is skipped and its key
    // stays absent.
    for (q.open(); !q.eof(); q.next()) {
        if (q.field(2).isNull())
            continue;
        QByteArray &d = documentos[q.field(0).asInt64()];
        d.append(q.field(2).asBytes());
        // An empty document arrives as one empty piece; if the array is still null after appending
        // it, it is set to an empty non-null array so the key is present but empty.
        if (d.isNull())
            d = QByteArray(""); // empty, not null
    }
    return documentos;
}

} // namespace transfer
