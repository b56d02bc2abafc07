/*
 * Holds the rows a query returned as name-to-value hashes and shows a chosen few columns in a Qt
 * view, keeping the user's edits in memory until the caller marks a row saved or discards it. Each
 * edited field keeps its first-read value in `lidos`, so descarta can restore it and carrega can
 * reapply the edit over freshly read values when a row with the same key comes back.
 * comparaValores serves both procura and ordena, so key matching and sorting share one equality
 * rule. Sorting rebuilds the rows through a permutation and moves persistent indexes, so the
 * view's selection follows its row.
 */
#include "reports/TabelaMemoria.h"

#include "fb/Query.h"

#include <QBrush>
#include <QCollator>
#include <QColor>
#include <QDateTime>

#include <algorithm>
#include <numeric>

namespace reports {

namespace {

// Maps a field to the variant kinds the model relies on: integers as qint64 so that comparaValores
// compares them as numbers, dates as QDateTime, text blobs as QString and binary blobs as
// QByteArray. A null field becomes an invalid QVariant.
QVariant valorDoCampo(const fb::Field &f)
{
    if (f.isNull())
        return {};
    switch (f.kind()) {
    case fb::FieldKind::Integer:
        return QVariant(f.asInt64());
    case fb::FieldKind::Date:
    case fb::FieldKind::DateTime:
        return QVariant(f.asDateTime());
    case fb::FieldKind::Blob:
        return f.isText() ? QVariant(f.asString()) : QVariant(f.asBytes());
    default:
        return QVariant(f.asString());
    }
}

// Cell text: a date-time as day/month/year with seconds; anything else through QVariant::toString,
// so a null shows as empty.
QString mostra(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v.toString();
}

} // namespace

// Negative, zero or positive. An invalid value sorts before a valid one (a invalid, b valid gives
// 0 - 1 = -1), and two invalid values compare equal, so null key columns match in procura. Mixed
// types, such as a qint64 against a string, fall through to the collator on their text.
int comparaValores(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Built once; texts are compared by Brazilian Portuguese collation rather than by code point.
    static const QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return collator.compare(a.toString(), b.toString());
}

TabelaMemoria::TabelaMemoria(QList<Coluna> visiveis, QStringList chave, QObject *parent)
    : QAbstractTableModel(parent)
    , visiveis_(std::move(visiveis))
    , chave_(std::move(chave))
{
}

// Order matters: the pending edits are collected by key before the rows are cleared, because the
// keys are read from the old rows.
void TabelaMemoria::carrega(fb::Query &q)
{
    // the unsaved edits, by row key
    QList<QPair<QVariantList, Linha>> pendentes;
    for (int i = 0; i < linhas(); ++i)
        if (linhas_[i].alterada)
            pendentes << qMakePair(chaveDe(i), linhas_[i]);

    beginResetModel();
    linhas_.clear();
    const QStringList nomes = q.columnNames();
    for (; !q.eof(); q.next()) {
        Linha l;
        for (int c = 0; c < nomes.size(); ++c)
            l.valores.insert(nomes[c], valorDoCampo(q.field(c)));
        linhas_ << l;
    }
    // The new rows come in the query's order, so the previous sort is forgotten and the next click
    // on a column starts ascending.
    colunaOrdem_ = -1;
    sentido_ = Qt::AscendingOrder;
    // For each field the old row had edited, `lidos` takes the value just read and `valores` the
    // edited one, so a later descarta returns to the fresh database value. A pending row whose key
    // is no longer returned is dropped with its edits.
    for (const auto &[chave, anterior] : pendentes) {
        const int i = procura(chave);
        if (i < 0)
            continue;
        Linha &l = linhas_[i];
        for (auto it = anterior.lidos.cbegin(); it != anterior.lidos.cend(); ++it) {
            l.lidos.insert(it.key(), l.valores.value(it.key()));
            l.valores.insert(it.key(), anterior.valores.value(it.key()));
        }
        l.alterada = true;
    }
    endResetModel();
}

QVariant TabelaMemoria::valor(int linha, const QString &campo) const
{
    if (linha < 0 || linha >= linhas())
        return {};
    return linhas_[linha].valores.value(campo);
}

QByteArray TabelaMemoria::bytes(int linha, const QString &campo) const
{
    const QVariant v = valor(linha, campo);
    // A binary blob comes back as is; any other value is encoded from its text as Latin-1, and a
    // null gives an empty array.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
}

void TabelaMemoria::altera(int linha, const QString &campo, const QVariant &v)
{
    if (linha < 0 || linha >= linhas())
        return;
    Linha &l = linhas_[linha];
    if (l.valores.value(campo) == v)
        return; // nothing changes (a file choice cancelled on an empty path)
    // Only the first edit of a field records the read value, so after several edits descarta still
    // goes back to what was read.
    if (!l.lidos.contains(campo))
        l.lidos.insert(campo, l.valores.value(campo));
    l.valores.insert(campo, v);
    l.alterada = true;
    // Only the grid cells that show this field are signalled; an edit of a hidden column changes
    // no cell.
    for (int c = 0; c < visiveis_.size(); ++c)
        if (visiveis_[c].campo == campo)
            emit dataChanged(index(linha, c), index(linha, c));
}

bool TabelaMemoria::alterada(int linha) const
{
    return linha >= 0 && linha < linhas() && linhas_[linha].alterada;
}

QList<int> TabelaMemoria::alteradas() const
{
    QList<int> r;
    for (int i = 0; i < linhas(); ++i)
        if (linhas_[i].alterada)
            r << i;
    return r;
}

void TabelaMemoria::descarta(int linha)
{
    if (linha < 0 || linha >= linhas())
        return;
    Linha &l = linhas_[linha];
    for (auto it = l.lidos.cbegin(); it != l.lidos.cend(); ++it)
        l.valores.insert(it.key(), it.value());
    l.lidos.clear();
    l.alterada = false;
    // The whole row is repainted, since any of its fields may have gone back.
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void TabelaMemoria::marcaGravada(int linha)
{
    if (linha < 0 || linha >= linhas())
        return;
    // The values stay as edited and now count as read, so a later descarta keeps them.
    linhas_[linha].lidos.clear();
    linhas_[linha].alterada = false;
}

QVariantList TabelaMemoria::chaveDe(int linha) const
{
    QVariantList r;
    for (const QString &c : chave_)
        r << valor(linha, c);
    return r;
}

// Linear scan returning the first match, so with duplicate keys the earliest row wins; keys of
// different lengths never match.
int TabelaMemoria::procura(const QVariantList &chave) const
{
    for (int i = 0; i < linhas(); ++i) {
        const QVariantList k = chaveDe(i);
        bool igual = k.size() == chave.size();
        for (int j = 0; igual && j < k.size(); ++j)
            igual = comparaValores(k[j], chave[j]) == 0;
        if (igual)
            return i;
    }
    return -1;
}

void TabelaMemoria::ordena(int coluna)
{
    if (coluna < 0 || coluna >= visiveis_.size())
        return;
    // A click on the current ascending column turns it descending; any other click goes ascending.
    // Example: three clicks on column 2 give ascending, descending, ascending.
    sentido_ = coluna == colunaOrdem_ && sentido_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    colunaOrdem_ = coluna;
    const QString campo = visiveis_[coluna].campo;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> ordem(linhas());
    // Sorts row positions rather than rows, so the old-to-new mapping is known for the persistent
    // indexes; the stable sort keeps the query order among equal values.
    std::iota(ordem.begin(), ordem.end(), 0);
    const bool descendo = sentido_ == Qt::DescendingOrder;
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const int c = comparaValores(linhas_[a].valores.value(campo), linhas_[b].valores.value(campo));
        return descendo ? c > 0 : c < 0;
    });
    QList<Linha> novas;
    // novaPosicao maps an old position to its new one: ordem {2, 0, 1} gives novaPosicao {1, 2,
    // 0}.
    QList<int> novaPosicao(linhas());
    for (int i = 0; i < ordem.size(); ++i) {
        novas << linhas_[ordem[i]];
        novaPosicao[ordem[i]] = i;
    }
    linhas_ = novas;
    // The persistent indexes, such as the view's current row, are moved between the two layout
    // signals so that they follow their rows.
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList depois;
    for (const QModelIndex &i : antes)
        depois << index(novaPosicao.value(i.row()), i.column());
    changePersistentIndexList(antes, depois);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TabelaMemoria::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : linhas();
}

int TabelaMemoria::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(visiveis_.size());
}

QVariant TabelaMemoria::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= linhas() || index.column() >= visiveis_.size())
        return {};
    const Linha &l = linhas_[index.row()];
    // Any COD_STATUS other than 2 paints the row; a row without that column reads 0 and is red.
    const bool vermelha = l.valores.value(QStringLiteral("COD_STATUS")).toInt() != 2;
    switch (role) {
    case Qt::DisplayRole:
        return mostra(l.valores.value(visiveis_[index.column()].campo));
    case Qt::BackgroundRole:
        return vermelha ? QVariant(QBrush(QColor(Qt::red))) : QVariant();
    case Qt::ForegroundRole:
        return vermelha ? QVariant(QBrush(QColor(Qt::white))) : QVariant();
    case Qt::ToolTipRole: {
        // the grid shows no titles: the row's plan and type as a hint
        const QString plano = l.valores.value(QStringLiteral("TITULO_PLANO")).toString();
        const QString tipo = l.valores.value(QStringLiteral("TIPO_RELATORIO")).toString();
        const QString bolsista = l.valores.value(QStringLiteral("NOME_BOLSISTA")).toString();
        // Blank parts are left out, so a row with only a plan title shows it without separators.
        QStringList partes;
        for (const QString &p : {tipo, plano, bolsista})
            if (!p.trimmed().isEmpty())
                partes << p.trimmed();
        return partes.join(QStringLiteral(" - "));
    }
    default:
        return {};
    }
}

QVariant TabelaMemoria::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles come from the visible column list; vertical headers and other roles go to the base
    // class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < visiveis_.size())
        return visiveis_[section].titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace reports
