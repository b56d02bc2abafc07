/*
 * Declares the two tabs of the extension complement, each only a QWidget and not an AbaProjeto:
 * one for the project's characterization, with its activity and area choices and a department
 * panel, and one for target audiences, vacancies, workload and an events grid. Their widgets are
 * public members.
 */
#pragma once

#include "projects/UDMDadosProjetos.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QPushButton;

namespace projects {

class PainelInsercao;

// "Caracterização" of the extension complement.
class AbaCaracterizacao : public QWidget {
    Q_OBJECT
public:
    explicit AbaCaracterizacao(QWidget *parent = nullptr);
    // The knowledge areas of level 1 and their description-to-key map.
    void recarregaAreasConhecimento(const ListaOpcoes &areas);
    void recarregaDemaisAreas(const ListaOpcoes &areas);
    void desmarca();

    QComboBox *rxAtividade;
    QComboBox *rxProgramaExtensao;
    QComboBox *rxLinhaExtensao;
    QComboBox *rxAreaTematicaPrincipal;
    QListWidget *clDemaisAreas;
    QListWidget *clAreaConhecimento;
    PainelInsercao *departamentos; // treeDepartamentos
    QComboBox *rxDepartamento;
    // Keyed by an area's description, valued by its key; the QHash keeps no order, so the order
    // shown lives only in clAreaConhecimento.
    QHash<QString, int> chavesAreaConhecimento;
    QHash<QString, int> chavesDemaisAreas;
};

// "Dados Complementares": target audiences and the event block.
class AbaDadosComplementares : public QWidget {
    Q_OBJECT
public:
    explicit AbaDadosComplementares(QWidget *parent = nullptr);
    PainelInsercao *publico;     // treePublico
    QComboBox *rxPublicoAlvo;
    QLineEdit *edQuantidade;
    QLineEdit *edVagasMin;
    QLineEdit *edVagasMax;
    QLineEdit *edCargaHoraria;
    QLineEdit *edFrequencia;
    QPlainTextEdit *mmComplemento;
    QTableWidget *gridEventos;
    QPushButton *BtAddEvento;
    QPushButton *BtExcEvento;
};

} // namespace projects
