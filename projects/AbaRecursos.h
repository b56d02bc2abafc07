#pragma once

#include "projects/AbaProjeto.h"

#include "projects/PainelInsercao.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace projects {

// "Recursos": the financial resources of the data module's CDSRecursos; a
// new row is typed in the panel that takes the grid's place.
class AbaRecursos : public AbaComGrade, public AbaProjeto {
    Q_OBJECT

public:
    AbaRecursos(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;
    // The grid from CDSRecursos.
    void mostraRecursos();

    QTableWidget *gridRecursos;
    QWidget *pnRecurso;
    QComboBox *rxRecursos;
    QLineEdit *edValorRecurso;
    QPushButton *BtConfirmaRecurso;
    QPushButton *BtAddRecurso;
    QPushButton *BtExcRecurso;

private:
    void adicionaRecurso();
    void confirmaRecurso();
    void excluiRecurso();

    TDMDadosProjetos &dm_;
    bool recursoPendente_ = false; // the panel holds a new row
};

} // namespace projects
