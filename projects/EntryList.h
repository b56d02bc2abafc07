#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace projects {

// One entry of a sub-record list of the project editor: the text shown, an
// integer value (weekly hours or a quantity; 0 when the list has none) and
// the row's foreign key (0 when the list has none).
struct Entrada {
    QString texto;
    int valor = 0;
    int chave = 0;

    bool operator==(const Entrada &o) const = default;
};

// A flat list of entries, the only copy of a project's sub-records between
// loading and saving. As a list model it shows the texts; the value and the
// key ride along in their own roles.
class EntryList : public QAbstractListModel {
    Q_OBJECT

public:
    enum Papel { ValorRole = Qt::UserRole + 1, ChaveRole };

    explicit EntryList(QObject *parent = nullptr);

    // Appends an entry and returns its position.
    int adiciona(const QString &texto, int valor = 0, int chave = 0);
    int adiciona(const Entrada &entrada);
    // Removes the entry at pos; false when there is none.
    bool remove(int pos);
    void limpa();
    // Holds exactly these entries (a project's stored list).
    void substitui(const QList<Entrada> &entradas);

    int count() const { return int(entradas_.size()); }
    bool isEmpty() const { return entradas_.isEmpty(); }
    const Entrada &at(int pos) const { return entradas_.at(pos); }
    const QList<Entrada> &entradas() const { return entradas_; }
    // Position of the first entry with this key, -1 when none.
    int indiceDaChave(int chave) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Entrada> entradas_;
};

} // namespace projects
