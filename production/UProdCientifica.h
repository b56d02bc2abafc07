#pragma once

#include "print/ComprovantesEnvio.h"

#include "app/ConectaReitoria.h"
#include "app/ChildWindow.h"
#include "fb/Database.h"

#include <QList>
#include <QString>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

namespace producao {

// "Produção Científica - Currículo": how many items of each kind of
// scientific production the professor made in each of the last three
// years, with his degree; saved locally, and exchanged with the university
// from the page "Envia / Recebe" (each entry sent or received replaces the
// other side's entry of the same kind and year; the others stay).
class TFProdCientifica : public app::ChildWindow {
    Q_OBJECT

public:
    explicit TFProdCientifica(QWidget *parent = nullptr);
    ~TFProdCientifica() override;

    // One quantity box: its kind, year and points per item.
    struct Caixa {
        QLineEdit *campo = nullptr;
        int codTipoProducao = 0;
        int ano = 0;
        double pontos = 0;
    };
    QList<Caixa> caixas;

    QLabel *lbAno1 = nullptr, *lbAno2 = nullptr, *lbAno3 = nullptr;
    // Shown while the university's time is not recent.
    QLabel *lbRelogio = nullptr;
    QRadioButton *rbMestre = nullptr, *rbDoutor = nullptr;
    QPushButton *BtSalvar = nullptr;    // "Salvar Produção"
    QPushButton *BtEnviaRecebe = nullptr; // "Enviar / Receber Produção Científica"
    QPushButton *BtFechar = nullptr;
    // The transfer page.
    QPlainTextEdit *Memo1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QRadioButton *rbEnviar = nullptr, *rbReceber = nullptr;
    QPushButton *BtConfirma = nullptr, *BtVoltar = nullptr;
    QStackedWidget *paginas = nullptr;
    app::ConexaoReitoria DBReitoria0{app::PainelReitoria{app::kPainelReitoria.on, app::kPainelReitoria.off, true}};
    QString ultimoComprovante;
    // Where the receipts are written (the suite folder unless set) and how
    // each one opens (through the system unless set).
    print::SaidaComprovante saida;

    // Builds the rows from the local routine and the degree.
    void montaLinhas();
    // "Salvar Produção": every box, in one local transaction.
    void salva();
    void mostraTransferencia();
    void voltar();
    void confirma();
    void envia();
    void recebe();

protected:
    void showEvent(QShowEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void aoFechar() override;

private:
    int titulacao() const;
    void conecta();
    QWidget *linhas_ = nullptr;
    QVBoxLayout *layoutLinhas_ = nullptr;
    bool montado_ = false;
};

} // namespace producao
