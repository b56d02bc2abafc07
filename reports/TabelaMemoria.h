#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fb {
class Query;
}

namespace reports {

// The in-memory list of an editor (CDSRelatorio, CDSParecer): every column
// of the rows a local routine returned, by name, of which a few show in the
// grid. Edits stay here until the editor saves them; reopening the list
// keeps the edits of the rows that are still listed.
//
// Rows whose COD_STATUS is not 2 are painted red; a click on a column title
// sorts by that column (ascending first, then switching).
class TabelaMemoria : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Coluna {
        QString campo;
        QString titulo;
    };

    // `chave`: the columns that find a row again after the list is reopened.
    TabelaMemoria(QList<Coluna> visiveis, QStringList chave, QObject *parent = nullptr);

    // Replaces the rows by those of the open query, in its order; a row
    // that had unsaved edits and comes again (same key) gets them back.
    void carrega(fb::Query &q);

    int linhas() const { return int(linhas_.size()); }
    // A column of a row: an integer (qint64), a text, the bytes of a binary
    // blob, a date-time, or an invalid QVariant for null.
    QVariant valor(int linha, const QString &campo) const;
    int inteiro(int linha, const QString &campo) const { return valor(linha, campo).toInt(); }
    QString texto(int linha, const QString &campo) const { return valor(linha, campo).toString(); }
    QByteArray bytes(int linha, const QString &campo) const;

    // An edit of a row, kept in memory: the row counts as changed (unless
    // the value stays the same).
    void altera(int linha, const QString &campo, const QVariant &v);
    bool alterada(int linha) const;
    QList<int> alteradas() const;
    // The row as last read (its edits dropped), or only marked as saved.
    void descarta(int linha);
    void marcaGravada(int linha);

    // The row whose key columns hold these values; -1 when none.
    int procura(const QVariantList &chave) const;
    QVariantList chaveDe(int linha) const;

    // Sorting by a grid column: ascending first, then switching on each
    // click on the same column.
    void ordena(int coluna);
    int colunaOrdem() const { return colunaOrdem_; }
    Qt::SortOrder sentidoOrdem() const { return sentido_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Linha {
        QHash<QString, QVariant> valores;
        QHash<QString, QVariant> lidos; // as read, for the fields edited
        bool alterada = false;
    };
    QList<Coluna> visiveis_;
    QStringList chave_;
    QList<Linha> linhas_;
    int colunaOrdem_ = -1;
    Qt::SortOrder sentido_ = Qt::AscendingOrder;
};

// Values compared for sorting: nulls first, numbers as numbers, dates as
// dates, texts in the user's language.
int comparaValores(const QVariant &a, const QVariant &b);

} // namespace reports
