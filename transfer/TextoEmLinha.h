#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace fb {
class Query;
} // namespace fb

namespace transfer {

// Short text blobs read in the row. Over a slow link every blob read costs
// round trips of its own (open, segments, close), row after row; a text
// that fits travels in the row instead, cast to a VARCHAR by the select,
// and only a longer one is still read as its blob.
//
// The select is wrapped, so that its rows keep every column in its order
// and carry the inline texts after them:
//   Select Q.*, CASE WHEN OCTET_LENGTH(Q.C) <= n THEN CAST(Q.C AS VARCHAR(n))
//   END AS "EMLINHA$C" From (<select>) Q
// The inline column is null when the text is null or longer than n.

struct TextoEmLinha {
    QString coluna;
    int largura = 0; // characters (bytes in the single-byte character set of both databases)
};

// The widest text one row carries inline, all its columns together: wider
// rows make the server send fewer rows at a time.
constexpr int kLarguraEmLinha = 16000;

// The select wrapped to carry the given text columns inline (those whose
// inline name would not be a valid identifier stay blobs only).
QString selecaoEmLinha(const QString &selecao, const QList<TextoEmLinha> &textos);

// The name of the inline column of a column, and whether a result column
// is one (such columns are not the table's).
QString nomeEmLinha(const QString &coluna);
bool ehEmLinha(const QString &coluna);

// The value of a column of the current row as a statement's parameter: the
// inline text when the row carries it, otherwise the column itself (its
// blob when the text was too long, or null).
void poeDe(fb::Query &destino, const QString &parametro, const fb::Query &origem, const QString &coluna);

// Opens a select of whole rows with its text blobs inline: the select is
// prepared to learn its columns; when it has text blobs, one question asks
// the length of the longest text of each among the rows it will return,
// and the select is opened wrapped with widths that fit them (within
// kLarguraEmLinha for the row; a longer text stays a blob). `parametros`
// sets the parameters of whichever statement runs.
void abreComTextosEmLinha(fb::Query &q, const QString &selecao, const std::function<void(fb::Query &)> &parametros);

} // namespace transfer
