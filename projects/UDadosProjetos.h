#pragma once

#include <QByteArray>
#include <QWidget>

class QLabel;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace projects {
class AbaArquivo;
class AbaCaracterizacao;
class AbaComiteEtica;
class AbaDadosBasicos;
class AbaDadosComplementares;
class AbaDoEdital;
class AbaEquipe;
class AbaIdentificacao;
class AbaParcerias;
class AbaPlanos;
class AbaRecursos;
class AbaVinculos;
class PainelInsercao;
class TDMDadosProjetos;
} // namespace projects

// "Inserção / Alteração Projetos": the professor's project editor. The
// window holds the toolbar, the navigation tree and the two groups of tabs;
// each tab is a widget of its own.
class TFDadosProjetos : public QWidget {
    Q_OBJECT

public:
    // The four button states of the toolbar and the fields.
    enum class Estado { Navegacao, Visualizacao, Edicao, SomentePlanos };

    explicit TFDadosProjetos(QWidget *parent = nullptr);
    ~TFDadosProjetos() override;

    // Editor state of the project on screen.
    int codProjeto = 0;
    int codProjetoImp = 0;
    int modalidade = 0;
    int codProjetoExtensao = 0;
    int codPessoa = 0;
    int codTipoProjeto = 0;
    bool renovacao = false;
    bool painelAberto = false;
    QWidget *abaPainel = nullptr;  // the page that holds the open panel
    QByteArray bufferAnexo;
    bool carregando = false;

    projects::TDMDadosProjetos *DMDadosProjetos() const { return dm_; }
    Estado estado() const { return estado_; }

    // Button states.
    void BotoesEstado(Estado estado);
    // Starts a new project: of research / extension grants, or an extension activity.
    void NovoProjeto(bool atividadeExtensao);
    // Selects the tree node of a tab number (100, 101, ... 202), showing it.
    void SelecionaNo(int numeroAba);
    // The tab number of the page shown.
    int abaAtual() const;
    void LimpaForm();
    void RecarregaListas();
    // "Anexar Arquivo / Formulário:": the file dialog; a file that passes the
    // format and size rules goes to the field and to the attachment buffer.
    void ProcuraArquivo();
    // "Visualizar Arquivo": the chosen file, or else the attachment buffer
    // through the view file, opened by the main window.
    void VisualizaArquivo();

protected:
    void showEvent(QShowEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;
    // Key handling of the fields: Enter moves to the next field, the
    // digit-only fields take digits only, the file field takes no typing.
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QWidget *criaToolbar();
    QWidget *criaArvore();
    QWidget *criaAbas();
    void registraPainel(projects::PainelInsercao *p);
    void mostraAba(int numeroAba);
    void abaMudou(QTabWidget *conjunto);
    void editalEscolhido(int modalidadeEdital, bool comEdital);
    void fechar();
    void instalaTeclas();
    QWidget *paginaDoNumero(int numeroAba) const;

    projects::TDMDadosProjetos *dm_;
    Estado estado_ = Estado::Navegacao;
    bool navegando_ = false;

    QToolButton *BtInserir_, *BtRenovar_, *BtAlterar_, *BtExcluir_, *BtGravar_, *BtLocalizar_, *BtFechar_;
    QWidget *pnArvore_, *pnAbas_, *pnEnvio_;
    QLabel *lbAviso_, *lbEnviar_, *imgFundo_;
    QTreeWidget *treeAbas_;
    QTabWidget *PgPrincipal_, *PgDados_, *pgExtensao_;
    QWidget *TabLocalizar_;

    projects::AbaDoEdital *abaEdital_;
    projects::AbaIdentificacao *abaIdentificacao_;
    projects::AbaDadosBasicos *abaDadosBasicos_;
    projects::AbaArquivo *abaArquivo_;
    projects::AbaComiteEtica *abaComiteEtica_;
    projects::AbaEquipe *abaEquipe_;
    projects::AbaParcerias *abaParcerias_;
    projects::AbaVinculos *abaVinculos_;
    projects::AbaRecursos *abaRecursos_;
    projects::AbaPlanos *abaPlanos_;
    projects::AbaCaracterizacao *abaCaracterizacao_;
    projects::AbaDadosComplementares *abaDadosComplementares_;
    QList<projects::PainelInsercao *> paineis_;
    QList<QObject *> camposDigitos_;
};
