#pragma once

#include "projects/AbaProjeto.h"

#include "projects/UDMDadosProjetos.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace projects {

class TFInsereEventos;

// The minimum attendance takes whole percentages of up to three digits.
inline constexpr int TamanhoFrequencia = 3;

class PainelInsercao;

// "Dados Complementares" of the extension complement: the target audiences
// with the number to reach, and the event block with its dates (the data
// module's CDSEventos, each added through the dialog "FInsereEventos").
class AbaDadosComplementares : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    // janela owns the event dialog (the editor window).
    AbaDadosComplementares(TDMDadosProjetos &dm, QWidget *janela, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void preencheValidacao(DadosValidacao &v) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;
    // The grid from CDSEventos.
    void mostraEventos();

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

private:
    void confirmaPublico();
    void adicionaEvento();
    void excluiEvento();

    TDMDadosProjetos &dm_;
    QWidget *janela_;
    TFInsereEventos *FInsereEventos_ = nullptr; // made at the first date
};

} // namespace projects
