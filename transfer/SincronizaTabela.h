#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

namespace fb {
class Database;
class Query;
class Transaction;
} // namespace fb

namespace transfer::sincroniza {

// How a copy commits and reports: a batch is committed when it holds
// loteLinhas rows or is loteMs milliseconds old, whichever comes first.
struct Opcoes {
    int loteLinhas = 500;
    int loteMs = 1000;
    int passo = 100;                          // rows between two calls of lote
    std::function<void(int linha)> linha;     // after every row written (1-based)
    std::function<void(int linha)> lote;      // every passo rows and after every commit
    std::function<bool()> cancelado;          // asked at every row boundary
};

// The rows written through one transaction, committed in batches. A row is
// either wholly in a committed batch or not at all, so a copy cut short at
// any point loses only the batch in progress, which the next run copies again.
class Lote {
public:
    Lote(fb::Transaction &tr, const Opcoes &opcoes);

    // One more row written. Commits when the batch is full or old, and
    // reports progress. False when the copy is to stop (after committing).
    bool linhaGravada();
    // Commits what is pending.
    void conclui();
    // After a failure: the rows written before it are committed, or, when
    // even that fails, rolled back (the batch in progress is copied again).
    void guardaAteAqui() noexcept;
    int linhas() const { return linhas_; }

private:
    fb::Transaction &tr_;
    const Opcoes &op_;
    QElapsedTimer relogio_;
    int linhas_ = 0;
    int pendentes_ = 0;
};

// Copies the rows of an open central query into the local table of the
// same name, whose integer key column is chave: a row whose key the local
// table has is updated (every column but the key), any other is inserted
// with all its columns. The statements are prepared once for the table,
// every value a parameter. GER_PESSOA keeps its own statements: the local
// copy of a person never carries the CPF.
//
// The local keys are read once at the start; a row inserted here is not
// updated again. A failure (local or central) commits the rows written
// before it and throws fb::Error naming the table. Returns false when the
// copy was cancelled (the rows before the cancellation are committed).
// The central query may carry its text blobs inline (opened with
// transfer::abreComTextosEmLinha): a text that came in the row is written
// from there, a longer one from its blob.
bool copiaTabela(fb::Query &central, fb::Database &local, fb::Transaction &tr, const QString &tabela,
                 const QString &chave, const Opcoes &opcoes);

// The generic statements, as copiaTabela prepares them for the given
// columns: every name a quoted identifier (so the names must be the local
// catalogue's own), the values the parameters V0, V1, ... in column order.
QString textoInsercao(const QString &tabela, const QStringList &colunas);
QString textoAtualizacao(const QString &tabela, const QStringList &colunas, const QString &chave);

// The catalogue names of a listed table, its date column and its key, as
// the local database has them. The names come from the central database, so
// each is checked: the table must exist locally, the date column (unless
// null) and the key must be its columns, the key an integer one. Throws
// fb::Error naming the table and the offending name.
struct NomesLocais {
    QString tabela, campo, chave;
};
NomesLocais confereNomes(fb::Database &local, fb::Transaction &tr, const QString &tabela, const QString &campo,
                         const QString &chave);

// The local catalogue names of the columns of a central result; fb::Error
// naming the table and the column when the local table lacks one.
QStringList colunasLocais(fb::Database &local, fb::Transaction &tr, const QString &tabela, const QStringList &centrais);

// Empties a local table and fills it with every row of an open central
// query, through tr and without committing: in one transaction the table
// is never seen emptier than before, whatever cuts the work short.
void recarregaTabela(fb::Query &central, fb::Database &local, fb::Transaction &tr, const QString &tabela);

// Runs f; an fb::Error escaping it comes out again with the table named.
void comTabela(const QString &tabela, const std::function<void()> &f);

} // namespace transfer::sincroniza
