#pragma once

#include "projects/AbaProjeto.h"

#include "projects/UDMDadosProjetos.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace projects {

class PainelInsercao;

// "Edital": the edital choice with its modality, the funding sources of the
// edital chosen (none can be added without one) and the external edital.
class AbaDoEdital : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    AbaDoEdital(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void preencheValidacao(DadosValidacao &v) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;

    // The open editais of a new project; the modality label hidden. With
    // `mantem`, the edital chosen stays in the list even when its period has
    // closed, so that an altered project keeps it.
    void recarregaEditais(bool mantem = false);
    // Change or close-up of the edital choice.
    void escolheEdital();
    // Escape in the edital choice.
    void cancelaEdital();
    // Chooses an edital of the list by key (none when absent), with its
    // modality label and sources to choose, keeping the funding list as it is.
    void mostraEdital(int codEdital);
    // An opened project: the list holds only its edital, chosen.
    void mostraEditalDoProjeto(int codEdital);

    QComboBox *rxEdital;
    QLabel *lbModalidade;
    PainelInsercao *fontes;      // TreeEdital
    QComboBox *rxFinanciamento;
    QLineEdit *edEditalExterno;

signals:
    // The chosen edital's modality (0 without one) and whether one is chosen.
    void editalEscolhido(int modalidade, bool comEdital);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void confirmaFonte();

    TDMDadosProjetos &dm_;
    ListaOpcoes editais_;
};

} // namespace projects
