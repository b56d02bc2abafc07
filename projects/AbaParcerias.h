#pragma once

#include "projects/AbaProjeto.h"

#include <QWidget>

class QLineEdit;

namespace projects {

class PainelInsercao;

// "Parcerias": the partner entities, typed by name.
class AbaParcerias : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    explicit AbaParcerias(QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;

    PainelInsercao *entidades;     // treeEntidades
    QLineEdit *edEntidade;
};

} // namespace projects
