#pragma once

#include <QByteArray>
#include <QList>
#include <QVariantMap>
#include <QWidget>

#include "app/ChildWindow.h"
#include "projects/EstadoEditor.h"

class QLabel;
class QLineEdit;
class QTableWidget;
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
class AbaProjeto;
class AbaRecursos;
class AbaVinculos;
class PainelInsercao;
class TDMDadosProjetos;
struct DadosProjeto;
struct DadosValidacao;
struct ResultadoValidacao;

// "Inserção / Alteração Projetos": the professor's project editor. The
// window holds the toolbar, the navigation tree and the two groups of tabs;
// each tab is a widget of its own.
class TFDadosProjetos : public app::ChildWindow {
    Q_OBJECT

public:
    // The four modes of the toolbar and the fields (projects::EstadoEditor).
    using Estado = projects::EstadoEditor::Modo;

    explicit TFDadosProjetos(QWidget *parent = nullptr);
    ~TFDadosProjetos() override;

    // Editor state of the project on screen.
    int codProjeto = 0;
    int codProjetoImp = 0;
    int modalidade = 0;
    int codProjetoExtensao = 0;
    int codPessoa = 0;
    int codTipoProjeto = 0;
    bool painelAberto = false;
    QWidget *abaPainel = nullptr;  // the page that holds the open panel
    QByteArray bufferAnexo;

    projects::TDMDadosProjetos *DMDadosProjetos() const { return dm_; }
    Estado estado() const { return estadoEditor_.modo(); }
    bool renovacao() const { return estadoEditor_.renovacao(); }
    const projects::EstadoEditor &estadoEditor() const { return estadoEditor_; }

    // Enters a mode and shows it in the toolbar and the fields.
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

    // Toolbar operations.
    void Gravar();           // "Gravar Dados"
    void Alterar();          // "Alterar Projeto"
    void Renovar();          // "Renovar Projeto/PTB"
    void Excluir();          // "Excluir Projeto"
    void Cancelar();         // "Cancelar"
    void Localizar();        // "Localizar": the search page
    // Runs the search with a title ("%" = every project of the user).
    void Busca(const QString &titulo);
    // Opens the current row of the search into every tab.
    void AbreProjeto();
    // The search rows and the current one (-1 without rows).
    const QList<QVariantMap> &linhasBusca() const { return busca_; }
    int linhaBuscaAtual() const;

    // Shows the tab of a component with the component focused (wait panel
    // closed first).
    void MostraCampo(const QString &componente, int numeroAba);
    // The values the save checks read, as the screen holds them.
    projects::DadosValidacao dadosValidacao() const;
    // Everything a save writes, as the screen holds it.
    projects::DadosProjeto dadosProjeto() const;
    // The lighter reload after a cancel, an alteration or a renewal.
    void RecarregaListasLeve();

protected:
    void showEvent(QShowEvent *ev) override;
    // Closed while editing (the title bar's button, say): the question of
    // "Cancelar" first, so that nothing typed is lost unasked.
    bool podeFechar() override;
    void aoFechar() override;
    // Key handling of the fields: Enter moves to the next field, the
    // digit-only fields take digits only, the file field takes no typing.
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    // The property that numbers the pages (the tab numbers of the tree).
    static constexpr const char *NumeroAba = "numeroAba";

    QWidget *criaToolbar();
    QWidget *criaArvore();
    QWidget *criaAbas();
    void registraPainel(projects::PainelInsercao *p);
    void mostraAba(int numeroAba);
    void abaMudou(QTabWidget *conjunto);
    void editalEscolhido(int modalidadeEdital, bool comEdital);
    void fechar();
    void instalaTeclas();
    bool tiraFoco();
    void habilitaEnvio(bool habilitado);
    void saidaDeCampo(QObject *campo); // the exit checks of the fields
    bool gravar();
    void mostraFalha(const projects::ResultadoValidacao &r);
    void ajustaPelaBusca();
    QVariantMap linhaAtual() const;
    int tipoAtividade() const; // 'E', 'B', ... of the chosen activity (0 none)
    void criaLocalizar();
    // The window's side of the tabs: the panels and grids that hold the
    // window while open, and what the tabs ask of the window.
    void ligaAbas();
    void painelAbriu(QWidget *origem);
    void painelFechou();
    // The candidate projects to link, from the central database.
    void buscaCandidatos();
    QWidget *paginaDoNumero(int numeroAba) const;

    projects::TDMDadosProjetos *dm_;
    projects::EstadoEditor estadoEditor_;
    // Shows the mode of estadoEditor_ in the toolbar and the fields.
    void mostraEstado();
    bool navegando_ = false;
    bool mostrada_ = false;        // shown once: maximised and rescaled then, never again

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
    QList<projects::AbaProjeto *> abasProjeto_; // every tab, as it loads and fills the project
    QList<projects::PainelInsercao *> paineis_;
    QList<QObject *> camposDigitos_;

    // The search page.
    QLineEdit *edBusca_ = nullptr;
    QTableWidget *gridLocaliza_ = nullptr;
    QLabel *lbBuscaModalidade_ = nullptr, *lbBuscaSituacao_ = nullptr, *lbBuscaTipo_ = nullptr;
    QList<QVariantMap> busca_;
    QString tituloBusca_ = QStringLiteral("%");

    bool saidaRecusada_ = false;   // an exit check refused to let the focus go
};

} // namespace projects
