#pragma once

#include <QWidget>

class QLineEdit;

namespace projects {

class PainelInsercao;

// "Parcerias": the partner entities, typed by name.
class AbaParcerias : public QWidget {
    Q_OBJECT

public:
    explicit AbaParcerias(QWidget *parent = nullptr);

    PainelInsercao *entidades;     // treeEntidades
    QLineEdit *edEntidade;
};

} // namespace projects
