#pragma once

#include "print/ComprovantesEnvio.h"

#include "app/ConectaReitoria.h"
#include "app/ChildWindow.h"
#include "fb/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace app {
class ColunasNaLargura;
class MantemNaArea;
} // namespace app

namespace consult {

// "Indicação de Bolsista": during the nomination period of a call, the
// advisor names the student who holds the scholarship granted to each of
// his work plans, with the weekly hours, directly on the university's
// database, and gets the nomination receipt.
class TFIndBolsista : public app::ChildWindow {
    Q_OBJECT

public:
    explicit TFIndBolsista(QWidget *parent = nullptr);
    ~TFIndBolsista() override;

    // A row of INDICA_BOLSISTA: a plan that may receive a nomination now.
    struct Plano {
        int codProjeto = 0;
        QString tituloProjeto;
        int codPlano = 0;
        QString tituloPlano;
        QString numEdital;
        QString modalidade;
        QString financiamento;
        int codFinanciamento = 0;
        QDate inicioAtividades;
        QDate fimAtividades;
        int codCampus = 0;
        QString campus;
        QString pesquisador;
    };

    QTabWidget *PageControl1 = nullptr; // one page, tabs hidden
    QPushButton *BitBtn1 = nullptr;     // "Conectar Servidor da Reitoria"
    QComboBox *cbProjeto = nullptr;     // "Título do Projeto:"
    QComboBox *cbPlano = nullptr;       // "Título do Plano de Trabalho:"
    QComboBox *cbBolsista = nullptr;    // "Nome do Bolsista:"
    QLineEdit *edEdital = nullptr;
    QLineEdit *edFinanciamento = nullptr;
    QLineEdit *edModalidade = nullptr;
    QLineEdit *edInicio = nullptr;
    QLineEdit *edTermino = nullptr;
    QLineEdit *edCargaHoraria = nullptr; // "Carga Horária Sem. Dedicada ao Projeto:"
    QTableWidget *DBGrid1 = nullptr;     // "Indicações Anteriores:"
    QPushButton *BtConfirmar = nullptr;  // "Confirmar Indicação"
    QPushButton *BtFechar = nullptr;
    app::ConexaoReitoria DBReitoria0{app::PainelReitoria{app::kPainelReitoria.on, app::kPainelReitoria.off, true}};

    // Where the receipts are written (the suite folder unless set) and how
    // each one opens (through the system unless set).
    print::SaidaComprovante saida;
    QString ultimoComprovante;

    // The plan rows of the chosen project.
    const QList<Plano> &planos() const { return planos_; }

    // "Conectar Servidor da Reitoria".
    void BitBtn1Click();
    // "Confirmar Indicação".
    void BtConfirmarClick();

protected:
    void showEvent(QShowEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void aoFechar() override;

private:
    void conecta();
    // Each choice refills the ones below it.
    void escolheProjeto();
    void escolhePlano();
    void escolheBolsista();
    // Hours above 40 left in the box when it loses the focus.
    void verificaCargaHoraria();

    const Plano *planoAtual() const;
    int bolsistaAtual() const;
    int cargaHoraria() const;
    void mostraPlano(const Plano *p);
    void mostraCargaHoraria(int horas);
    // The active nomination of the plan (of this student when given): the
    // student and the hours, {0, 0} when there is none.
    std::pair<int, int> indicacaoAtiva(const Plano &p, int aluno = 0);
    void preencheAnteriores(int aluno, int codPlano);
    void limpa();
    void imprimeComprovante(const Plano &p, const QString &bolsista, int horas);

    QList<Plano> planos_;
    app::MantemNaArea *mantem_ = nullptr;
    app::ColunasNaLargura *colunas_ = nullptr;
    bool preenchendo_ = false;   // choices being filled by the window itself
    bool horasDigitadas_ = false; // the user typed the hours since the plan was chosen
};

} // namespace consult
