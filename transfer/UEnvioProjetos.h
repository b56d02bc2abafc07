#pragma once

#include "print/ComprovantesEnvio.h"

#include "app/ConectaReitoria.h"
#include "app/ChildWindow.h"
#include "transfer/DecisaoEnvio.h"
#include "fb/Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace transfer {

class AtividadesEnvio;
class EnvioProjeto;

// "Envio de Dados à Reitoria": the user's local projects, ticked and sent
// to the central database. For each ticked project the window reads what
// the central database says of it (the operation that applies, the periods
// at the server's clock, the pending issues) and the decision
// (DecisaoEnvio) says whether to send the whole project, only its plans, or
// why not; the window shows the notices, writes the logs and runs the
// steps. Each project's sending is one central transaction (EnvioProjeto),
// its protocols included.
class TFEnvioProjetos : public app::ChildWindow {
    Q_OBJECT

public:
    explicit TFEnvioProjetos(QWidget *parent = nullptr);
    ~TFEnvioProjetos() override;

    // One row of the project list (CDSProjetos).
    struct Linha {
        int COD_PROJETO = 0;
        int COD_PROJETO_IMP = 0;
        QString TITULO;
        QString TIPOPROJETO;
        QString ENVIO = QStringLiteral("N");
        int MODALIDADE = 0;
        QString TIPOMODALIDADE;
        int CDSITUACAO = 1; // 0: implemented centrally
    };
    QList<Linha> CDSProjetos;
    int linhaAtual() const { return atual_; }
    void setLinhaAtual(int linha);

    app::ConexaoReitoria DBReitoria{app::kPainelReitoria};
    QTableWidget *DBGrid1 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // the transfer log
    QPushButton *BitBtn1 = nullptr;  // "Conectar Servidor" / "Enviar"
    QPushButton *BitBtn2 = nullptr;  // "Fechar"
    bool estadoEnvio() const { return estadoEnvio_; }

    void BitBtn1Click();
    void BitBtn2Click();
    void CONECTARREITORIA();
    void ENVIAPROJETOS();
    // Ticks or unticks the row for sending.
    void alternaEnvio(int linha);

    // Runs the operation of this name; an unknown name does nothing.
    void ExecuteProcName(const QString &nome);
    void ENVIAIC();
    void ENVIAEXTENSAO();
    void MENSAGEM();
    void ENVIA_PROJETO();
    void ENVIAPLANOS();
    void ENVIAPRINCIPAL();
    void ENVIAAUXILIARES();
    void ENVIA_PLANO();
    void ENVIAOUTROS();
    void ENVIAEXT();
    void ENVIABOLSISTAS();
    void PROTOCOLOOUTROS();

    // Reads what the university says of the current row's project and runs
    // what the decision says (DecisaoEnvio).
    void VERIFICAPERMISSAOEDITAL();
    // The receipt step of a sending ("S" or "N" for an event project).
    void VERIFICAPROTOCOLO(const QString &tipo);

    // Where the receipts are written (the suite folder unless set) and how
    // each one opens (through the system unless set).
    print::SaidaComprovante saida;
    // The last receipt written ("" when none).
    QString ultimoComprovante;

    // The record transfer of the project being sent (started on demand).
    EnvioProjeto &envio();

protected:
    void aoFechar() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void log(const QString &linha);
    void atividade(const QString &texto, int tipo = 2);
    void mostraLista();
    void aviso(const QStringList &linhas, const QString &titulo = QString());
    int editalLocal(int codProjeto);
    ProjetoListado projetoListado() const;
    void executa(const Decisao &d);
    void avisaSemEdital();
    void avisaForaDoPrazo(int tipo);
    void avisaPendencias();
    void somentePlanos();
    void completo(int tipo);
    void concluiEnvio();
    QString reciboPendente_; // the receipt step of the project being sent, run once it is committed
    void descartaEnvio();
    // A project refused after its sending started: rolled back, told, logged.
    void recusa(const QString &motivo);
    // The transfer-log line of a project refused by the checks.
    void recusado(const QString &motivo);
    QString tituloAtual() const;

    QHash<QString, std::function<void()>> operacoes_;
    std::unique_ptr<EnvioProjeto> envio_;
    // Activity rows of the project being sent, written together after it.
    std::unique_ptr<AtividadesEnvio> atividades_;
    void gravaAtividades();
    bool estadoEnvio_ = false;
    int atual_ = -1;
    int tratados_ = 0; // projects handled by the current sending

    // The sending context of the project being sent, as the decision and
    // the record transfer leave it.
    struct Contexto {
        int codProjetoImp = 0;
        int codPlanoImp = 0;
        int editalAtual = 0;
        int periodoAtual = 0;
        QString numEdital;
        QString tipoRelatorio;
        int modalidade = 0;
        QString periodoPermissao; // PERIODO of the latest permission result ("" when none)
    } contexto_;
    FatosEnvio fatos_; // what the university said of the current row's project
};

} // namespace transfer
