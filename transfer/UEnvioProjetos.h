#pragma once

#include "app/ChildWindow.h"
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
// to the central database. For each ticked project the central database
// says which operation applies (VERIFICA_PERMISSAO_EDITAL), the window
// checks the periods against the server's clock and the pending issues,
// and either sends the whole project, only its plans, or tells why not.
// Each project's sending is one central transaction (EnvioProjeto).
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

    // The sending context of the project being sent.
    int codProjetoImp = 0;
    int codPlanoImp = 0;
    int editalAtual = 0;
    int periodoAtual = 0;
    QString numEdital;
    QString tipoRelatorio;
    int modalidade = 0;
    int tratados = 0;
    QString periodoPermissao; // PERIODO of the latest permission result ("" when none)

    fb::Database DBReitoria;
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

    // The checks of the decision.
    void VERIFICAPERMISSAOEDITAL();
    int VERIFICADATAS(int tipo);
    bool VERIFICAPREQUAL(int codProjetoImp, const QString &tabela);
    bool VERIFICAPENDENCIAS();
    // The receipt step of a sending ("S" or "N" for an event project).
    void VERIFICAPROTOCOLO(const QString &tipo);

    // Where the receipts go (the suite folder, opened with the desktop's
    // viewer, unless set otherwise).
    std::function<void(const QString &arquivo)> abreComprovante;
    QString pastaComprovantes;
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
    void decide(int tipo);
    void somentePlanos();
    void completo(int tipo);
    void concluiEnvio();
    QString reciboPendente_; // the receipt step of the project being sent, run once it is committed
    void descartaEnvio();
    QString tituloAtual() const;

    QHash<QString, std::function<void()>> operacoes_;
    std::unique_ptr<EnvioProjeto> envio_;
    // Activity rows of the project being sent, written together after it.
    std::unique_ptr<AtividadesEnvio> atividades_;
    void gravaAtividades();
    bool estadoEnvio_ = false;
    int atual_ = -1;
};

} // namespace transfer
