#pragma once

#include "projects/AbaProjeto.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace projects {

class TDMDadosProjetos;

class PainelInsercao;

// "Equipe": the coordinator, and the other advisors, the auxiliaries and the
// other participants, each with the weekly hours they give the project.
class AbaEquipe : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    AbaEquipe(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;

    QLabel *lbCoordenador;
    PainelInsercao *orientadores;  // TreeOrientadores
    QComboBox *rxOrientadores;
    QLineEdit *edCHOrientador;
    PainelInsercao *auxiliares;    // TreeAuxiliares
    QComboBox *rxAuxiliares;
    QLineEdit *edCHAuxiliar;
    PainelInsercao *participantes; // treeParticipantes
    QComboBox *rxTipoParticipante;
    QLineEdit *edNomeParticipante;
    QLineEdit *edCHParticipante;

private:
    TDMDadosProjetos &dm_;
    // A person of the list escolha with the hours of ch; a person already
    // listed is refused with the message duplicado.
    void confirmaPessoa(PainelInsercao *p, QComboBox *escolha, QLineEdit *ch, const QString &duplicado);
    void confirmaParticipante();
};

} // namespace projects
