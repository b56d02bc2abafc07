#pragma once

#include "projects/UDMDadosProjetos.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace projects {

// Leaving "Data Término:" with an end before the start. The text is the
// message as users know it.
inline constexpr auto MensagemTerminoEventoAnterior = "Término do não pode ser anterior ao início!";

// The date type whose events take no fee: choosing it disables the fee type
// and its value.
inline constexpr int TipoDataSemTaxa = 2;

// The fee value as the event-date grid and the dialog show it: ",0.00" in the
// Brazilian locale ("0,00", "1.234,50").
QString textoValorEvento(double valor);

// "Dados de Eventos de Extensão": one row of the editor's event-date table
// (CDSEventos). The editor creates it once and calls editaLinha for each row
// it adds; the lists come from the data module each time it shows.
class TFInsereEventos : public QDialog {
    Q_OBJECT

public:
    explicit TFInsereEventos(projects::TDMDadosProjetos &dm, QWidget *parent = nullptr);

    // Shows the row's values and waits for the user. True when "Inserir Dado
    // do Evento" stored a row with a date type; false when the row is to be
    // discarded (no date type, Escape, window closed). The row is written
    // only when the answer is true.
    bool editaLinha(projects::LinhaEvento &linha);

    QComboBox *rxTipoData;
    QLineEdit *dtInicio;
    QLineEdit *dtTermino;
    QLineEdit *edLocal;
    QComboBox *rxTipoTaxa;
    QLineEdit *edValor;
    QPushButton *BtInserir;

protected:
    void showEvent(QShowEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void carregaListas();
    void carregaCampos(const projects::LinhaEvento &linha);
    // The fee is offered for every date type but TipoDataSemTaxa.
    void atualizaTaxa();
    bool cobraTaxa() const;
    // The end-date check; false after warning and taking the focus back.
    bool verificaTermino();
    void inserir();
    void gravaLinha(projects::LinhaEvento &linha) const;

    projects::TDMDadosProjetos &dm_;
    projects::LinhaEvento *linha_ = nullptr;
    // The keys to choose when the lists are read again.
    int tipoData_ = 0;
    int tipoTaxa_ = 0;
    bool avisando_ = false;
};

} // namespace projects
