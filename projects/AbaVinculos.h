#pragma once

#include "projects/AbaProjeto.h"

#include "projects/UDMDadosProjetos.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace projects {

class PainelInsercao;

// "Vínculos": the projects this one is linked to (of the central database,
// or of other institutions, typed), and the organs and courses of the ZUV.
class AbaVinculos : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    AbaVinculos(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;

    // Fetches the candidate projects of the central database into the data
    // module's CDSProjetos, once the user agreed to connect (the window's:
    // it holds the connection and the project's keys).
    std::function<void()> buscaCandidatos;

    PainelInsercao *projetos;      // treeVincProjetos (panels of their own)
    QWidget *pnVincProjeto;        // candidate projects of the central database
    QComboBox *rxProjetoVinculo;
    QPushButton *BtConfirmaVincProjeto;
    QPushButton *BtAddOutraInst;   // "Ad. Projetos outras Inst."
    QWidget *pnOutraInst;
    QLineEdit *edTituloOutraInst;
    QLineEdit *edInstituicaoOutra;
    QPushButton *BtConfirmaOutraInst;
    // Shows a panel of its own in the list's place, or the list again.
    void mostraPainelProjetos(QWidget *painel);
    PainelInsercao *orgaos;        // treeVincOrgaos
    QComboBox *rxVincOrgaos;
    PainelInsercao *cursos;        // treeVincCursos
    QComboBox *rxVincCursos;

private:
    // "Adicionar Projeto": the candidates (asking to connect while there are
    // none) in the list's place.
    void adicionaVincProjeto();
    void confirmaVincProjeto();
    void confirmaOutraInst();

    TDMDadosProjetos &dm_;
};

} // namespace projects
