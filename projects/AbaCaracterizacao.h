#pragma once

#include "projects/AbaProjeto.h"

#include "projects/UDMDadosProjetos.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QListWidget;

namespace projects {

class PainelInsercao;

// "Caracterização" of the extension complement: the activity, programme and
// line, the main thematic area (the other areas offered are the rest), the
// knowledge areas and the departments.
class AbaCaracterizacao : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    AbaCaracterizacao(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void preencheValidacao(DadosValidacao &v) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;
    // The knowledge areas of level 1 and their description-to-key map.
    void recarregaAreasConhecimento(const ListaOpcoes &areas);
    void recarregaDemaisAreas(const ListaOpcoes &areas);
    void desmarca();
    // The main thematic area chosen: the other areas, without it, unticked.
    void areaPrincipalMudou();

    QComboBox *rxAtividade;
    QComboBox *rxProgramaExtensao;
    QComboBox *rxLinhaExtensao;
    QComboBox *rxAreaTematicaPrincipal;
    QListWidget *clDemaisAreas;
    QListWidget *clAreaConhecimento;
    PainelInsercao *departamentos; // treeDepartamentos
    QComboBox *rxDepartamento;
    QHash<QString, int> chavesAreaConhecimento;
    QHash<QString, int> chavesDemaisAreas;

private:
    TDMDadosProjetos &dm_;
};

} // namespace projects
