#pragma once

#include <QObject>
#include <QPointer>

class QTableView;

namespace app {

// Keeps the columns of a grid within the grid's width, so that nothing is
// reached by scrolling sideways: every column at least as wide as its
// caption, the room left shared by the columns whose texts need more, and
// the rows as tall as their texts wrapped in those widths. Runs again
// whenever the grid changes width; ajusta() runs it after the rows change.
class ColunasNaLargura : public QObject {
public:
    // Watches `grade`; owned by it.
    explicit ColunasNaLargura(QTableView *grade);

    void ajusta();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QPointer<QTableView> grade_;
    bool ajustando_ = false;
};

} // namespace app
