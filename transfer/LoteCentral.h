#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>

namespace fb {
class Database;
class Query;
class Transaction;
} // namespace fb

namespace transfer {

// A value (null, integer, decimal text, double, date, time, date-time,
// bytes or text) as the parameter of a statement, by its own type.
void poeValor(fb::Query &q, const QString &nome, const QVariant &v);

// Statements of one transaction sent together over a slow link: what is
// added runs, in the order added, at the next envia(), as a few EXECUTE
// BLOCKs (as many statements in each as the limits of one statement text
// allow) instead of one round trip per statement. Each statement keeps its
// own ":NAME" parameters and their values; the values still travel as
// parameters, declared in the block's header by the type of the value
// (integer, double, date, time stamp, text in the connection's character
// set, bytes in OCTETS pieces; a null as an integer). Bytes travel in
// pieces of 32,000 that the server assembles into the blob in one pass (a
// LIST over the pieces in order): a document costs part of one round trip,
// not one per segment, and each byte is written once. A block carries a few
// megabytes of documents at most (4 MB); a longer document names where it is
// stored (Documento), goes with its statement in its first part, and its
// other parts are appended to the stored column by statements of their own.
class LoteCentral {
public:
    using Valores = QList<std::pair<QString, QVariant>>;

    // Where the bytes of a parameter are stored: `coluna` of the row of
    // `tabela` whose `chave` is `valorChave`.
    struct Documento {
        QString parametro;
        QString tabela;
        QString coluna;
        QString chave;
        QVariant valorChave;
    };

    // Bytes one block carries in document pieces.
    static constexpr qsizetype kDocumentoPorBloco = 4000000;

    LoteCentral(fb::Database &db, fb::Transaction &tr);
    ~LoteCentral();

    void adiciona(const QString &sql, const Valores &valores = {}, const QList<Documento> &documentos = {});
    // Runs what was added; an error leaves the rest unrun (the caller's
    // transaction decides what stays).
    void envia();
    // Runs what was added, and last, in the same round trip, a select whose
    // rows come back (each column's text); `retornos` declares its columns
    // ("NAME TYPE", as the rows of an EXECUTE BLOCK are declared).
    QList<QStringList> envia(const QString &selecao, const Valores &valores, const QStringList &retornos);
    void descarta();
    bool vazio() const { return comandos_.isEmpty(); }
    // Blocks sent so far (each one statement on the wire).
    int blocos() const { return blocos_; }

private:
    struct Comando {
        QString texto;       // with '?' where each parameter occurs
        QStringList ocorrencias;
        Valores valores;
        QStringList retornos; // a select whose rows the block returns
        QByteArray dono;      // the whole document that byte values of this statement view
    };
    QList<QStringList> enviaTudo();
    QString declaracao(const QVariant &v) const;

    fb::Database &db_;
    fb::Transaction &tr_;
    QList<Comando> comandos_;
    QHash<QString, std::shared_ptr<fb::Query>> preparadas_;
    int blocos_ = 0;
};

} // namespace transfer
