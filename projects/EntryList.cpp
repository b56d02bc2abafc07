// Entry lists of the project editor.
#include "projects/EntryList.h"

namespace projects {

EntryList::EntryList(QObject *parent)
    : QAbstractListModel(parent)
{
}

int EntryList::adiciona(const QString &texto, int valor, int chave)
{
    // Builds the entry and goes through the other overload, so both report the insertion to views
    // the same way.
    return adiciona(Entrada{texto, valor, chave});
}

int EntryList::adiciona(const Entrada &entrada)
{
    // The count before appending is the new row's position: a list of 3 entries puts the new one
    // at row 3.
    const int pos = count();
    beginInsertRows({}, pos, pos);
    entradas_.append(entrada);
    endInsertRows();
    return pos;
}

bool EntryList::remove(int pos)
{
    // An out-of-range position changes nothing and sends no signal to views.
    if (pos < 0 || pos >= count())
        return false;
    beginRemoveRows({}, pos, pos);
    entradas_.removeAt(pos);
    endRemoveRows();
    return true;
}

void EntryList::substitui(const QList<Entrada> &entradas)
{
    // A reset rather than row signals: views drop their selection and read every row again.
    beginResetModel();
    entradas_ = entradas;
    endResetModel();
}

void EntryList::limpa()
{
    // An empty list returns early, so views are not reset for nothing.
    if (entradas_.isEmpty())
        return;
    beginResetModel();
    entradas_.clear();
    endResetModel();
}

int EntryList::indiceDaChave(int chave) const
{
    // A linear search that stops at the first match; entries without a key hold 0, so key 0 finds
    // the first of those.
    for (int i = 0; i < count(); ++i)
        if (entradas_.at(i).chave == chave)
            return i;
    return -1;
}

int EntryList::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant EntryList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entrada &e = entradas_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    // Display, edit and tooltip all give the text.
    case Qt::ToolTipRole:
        return e.texto;
    case ValorRole:
        return e.valor;
    case ChaveRole:
        return e.chave;
    default:
        return {};
    }
}

QHash<int, QByteArray> EntryList::roleNames() const
{
    // Edit and tooltip get no name here, so views that look roles up by name reach the text only
    // as "texto".
    return {{Qt::DisplayRole, "texto"}, {ValorRole, "valor"}, {ChaveRole, "chave"}};
}

} // namespace projects
