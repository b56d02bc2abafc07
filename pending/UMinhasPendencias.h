#pragma once

#include "app/ChildWindow.h"
#include "pending/DadosComprovantes.h"
#include "pending/DadosPendencias.h"
#include "print/ComprovantesEnvio.h"

#include "app/ConectaReitoria.h"

#include <QList>

class QLabel;
class QPushButton;
class QShowEvent;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace app {
class ColunasNaLargura;
}

namespace pending {

// "Minhas Pendências": everything of the logged-in person on this machine
// that the university does not hold as it is here, each item with the
// period of its call that would take it now and the time left by the
// university's clock, or why none would. "Enviar" opens the window that
// sends the item of the current row. "Comprovantes" lists the person's
// protocols at the university (once connected) and the receipts kept on
// this machine (offline too), and writes a kept receipt out again, as it
// was issued, without a new protocol.
class TFMinhasPendencias : public app::ChildWindow {
    Q_OBJECT

public:
    explicit TFMinhasPendencias(QWidget *parent = nullptr);
    ~TFMinhasPendencias() override;

    QLabel *lbRelogio = nullptr; // how old the university's time is, when it is not recent
    QLabel *lbVazio = nullptr;   // shown when nothing is pending
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtEnviar = nullptr;
    QPushButton *BtFechar = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLabel *lbComprovantes = nullptr;
    QTableView *DBGridComprovantes = nullptr;
    QPushButton *BtConectar = nullptr;
    QPushButton *BtAbrirComprovante = nullptr;
    app::ConexaoReitoria DBReitoria0{app::kPainelReitoria};
    // where a receipt is written out again and how it is opened (through
    // the system when `abre` is not set)
    print::SaidaComprovante saida;

    // Reads the list again from the local database.
    void carrega();
    const QList<Pendencia> &pendencias() const { return pendencias_; }
    int linhaAtual() const;
    // Closes this window and opens the one that sends the current row's item.
    void enviaAtual();

    // The caption of each column, left to right.
    static QStringList colunas();

    // Receipts: the university's list joined with those kept here.
    void listaDaReitoria();
    const QList<LinhaComprovante> &comprovantes() const { return comprovantes_; }
    int comprovanteAtual() const;
    // Writes the current row's kept receipt out and opens it.
    void abreComprovanteAtual();
    static QStringList colunasComprovantes();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void atualizaBotoes();
    void montaComprovantes();
    void mostraComprovantes();

    QStandardItemModel *modelo_ = nullptr;
    app::ColunasNaLargura *colunas_ = nullptr;
    QList<Pendencia> pendencias_;
    QStandardItemModel *modeloComprovantes_ = nullptr;
    app::ColunasNaLargura *colunasComprovantes_ = nullptr;
    QList<LinhaComprovante> reitoria_;
    bool listouReitoria_ = false;
    QList<LinhaComprovante> comprovantes_;
    bool carregada_ = false;
};

} // namespace pending
