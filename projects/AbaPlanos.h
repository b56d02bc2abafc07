#pragma once

#include "projects/AbaProjeto.h"

#include "projects/PainelInsercao.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace projects {

// What the plan rules read of the project on screen, as it stands when they
// run.
struct ProjetoDosPlanos {
    int codProjeto = 0;
    int codProjetoImp = 0;   // the key of the project sent to the central database
    int codPessoa = 0;       // the project's coordinator
    QString numEdital;       // the edital chosen, written on a new plan
};

// "Subprojetos/PTB's": the work plans of the data module's CDSPlanoTrabalho.
// A plan is typed, or altered when the rules of the sent project allow it,
// in the panel that takes the grid's place, with its file; a plan of a sent
// project is not deleted here.
class AbaPlanos : public AbaComGrade, public AbaProjeto {
    Q_OBJECT

public:
    // janela hosts the wait panel of the viewing (the editor window).
    AbaPlanos(TDMDadosProjetos &dm, QWidget *janela, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;

    // The window answers what the rules read of the project.
    std::function<ProjetoDosPlanos()> projeto;

    // The grid from CDSPlanoTrabalho; viewing needs a plan.
    void mostraPlanos();

    QTableWidget *gridPlanos;
    QPushButton *BtAddPlano;
    QPushButton *BtAltPlano;
    QPushButton *BtExcPlano;
    QPushButton *BtVisualizaPlano;
    QWidget *pnPlano;
    QLineEdit *edTituloPlano;
    QComboBox *rxCampusPlano;
    QLineEdit *feArquivoPlano;
    QPushButton *BtProcuraArquivoPlano; // the file dialog of feArquivoPlano
    QPushButton *BtConfirmaPlano;

private:
    void adicionaPlano();
    void confirmaPlano();
    void alteraPlano();
    void excluiPlano();
    void visualizaPlano();
    void procuraArquivoPlano();
    // The panel closed with no plan in it.
    void encerraEdicao();

    TDMDadosProjetos &dm_;
    QWidget *janela_;
    bool planoNovo_ = false;   // the panel holds a new row
    int planoEditado_ = -1;    // row of CDSPlanoTrabalho being edited
};

} // namespace projects
