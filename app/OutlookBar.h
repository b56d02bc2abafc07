#pragma once

#include <QScrollArea>
#include <QVector>

class QToolButton;
class QVBoxLayout;

namespace app {

// The side bar: groups of command buttons under headers, any number of
// them expanded at once (explorer style). Each group and button carries its
// permission tag in the "tag" property.
class OutlookBar : public QScrollArea {
    Q_OBJECT
public:
    explicit OutlookBar(QWidget *parent = nullptr);

    int addGroup(const QString &caption, int tag);
    QToolButton *addButton(int group, const QString &caption, int tag);

    int groupCount() const { return int(groups_.size()); }
    QToolButton *groupHeader(int group) const;
    QList<QToolButton *> groupButtons(int group) const;
    QList<QToolButton *> allButtons() const;

    void setExpanded(int group, bool expanded);
    bool isExpanded(int group) const;
    void setGroupVisible(int group, bool visible);
    bool isGroupVisible(int group) const;

private:
    struct Group {
        QToolButton *header;
        QWidget *body;
        QList<QToolButton *> buttons;
        bool visible = true;
    };
    QVector<Group> groups_;
    QVBoxLayout *layout_;
    // As wide as its longest caption needs (170 at least), so that no
    // caption is cut.
    void ajustaLargura();
};

} // namespace app
