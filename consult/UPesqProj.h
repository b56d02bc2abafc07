#pragma once

#include "print/ComprovantesEnvio.h"

#include "app/ConectaReitoria.h"
#include "app/ChildWindow.h"
#include "fb/Database.h"
#include "print/Preview.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace fb {
class Transaction;
}

namespace consult {

// "Informações Projetos de Pesquisa": the advisor's projects that were
// assessed in a call, with their classification while the call's
// classification period runs and every assessor's opinion once it has
// ended; during the appeal period, an appeal against the assessment of a
// work plan, stored under a protocol number with its receipt. Everything
// is read from and written to the university's database.
class TFPesqProj : public app::ChildWindow {
    Q_OBJECT

public:
    explicit TFPesqProj(QWidget *parent = nullptr);
    ~TFPesqProj() override;

    // A row of the project list (GRID_PROJETOS), with the "Ver" mark.
    struct LinhaProjeto {
        int codProjeto = 0;
        QString titulo, edital, tipoProjeto, modalidade;
        QDateTime datahoraImp;
        int codTipo = 0, codEdital = 0, codPeriodo = 0;
        bool recebe = false;
    };
    QList<LinhaProjeto> projetos;

    // The call of the appeal: that of the last project listed.
    int editalRecurso = 0;
    QString numEditalRecurso, modalidadeRecurso;

    QStackedWidget *PageControl1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Conectar Servidor da Reitoria"
    QTableWidget *DBGrid1 = nullptr;
    QLabel *lbEdital = nullptr, *lbTipoProjeto = nullptr, *lbModalidade = nullptr, *lbTitulo = nullptr;
    QPushButton *BtVisualizar = nullptr, *BtRecurso = nullptr, *BtFechar = nullptr;
    // The appeal page.
    QLabel *lbTituloRecurso = nullptr;
    QComboBox *cbPlano = nullptr;
    QPlainTextEdit *MemoRecurso = nullptr;
    QPushButton *BtEnviarRecurso = nullptr, *BtRetornar = nullptr;

    app::ConexaoReitoria DBReitoria0{app::kPainelReitoria};

    // Where the listings and the receipt go: the print preview unless set.
    std::function<void(const print::Documento &, print::Zoom)> imprime;
    // Where the receipts are written (the suite folder unless set) and how
    // each one opens (through the system unless set).
    print::SaidaComprovante saida;

    void CONECTARREITORIA();
    void VISUALIZAR();
    void RECURSO();
    void ENVIARECURSO();
    void RETORNAR();
    // Toggles the "Ver" mark of a row.
    void marca(int linha);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void aoFechar() override;

private:
    void conecta();
    void preencheGrade();
    void linhaAtual(int linha);
    void preenchePlanos();
    QString gravaRecurso(fb::Transaction &tr, const LinhaProjeto &p, int plano, const QString &descricao,
                         const QDateTime &momento, bool &substituiu);
    void mostra(const print::Documento &d, print::Zoom zoom);
    int linha() const;
    QDateTime limite_;         // end of the classification period of the last call read
    bool mostraClassificacao_ = true; // the mean and position, as the last row left them
    int projetoDoTexto_ = 0;          // the project the appeal's text was written for
};

} // namespace consult
