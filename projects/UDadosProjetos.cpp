/*
 * Builds and drives the project editing window: a toolbar, a navigation tree and nested tab
 * widgets, all sharing one data module, dm_, that every tab page works on. Tree nodes and tab
 * pages carry the same number: the hundreds digit is the group (1 for project data, 2 for
 * extension), and the units are the page, with 0 for the group header. mostraAba/SelecionaNo move
 * the tabs from the tree, and abaMudou moves the tree from the tabs, with navegando_ keeping the
 * two signals from feeding each other. Button and field enablement come from estadoEditor_ through
 * BotoesEstado/mostraEstado. NovoProjeto resets codes, clears the form and reloads lists; closing
 * offers to save while Gravar is enabled.
 */
#include "projects/UDadosProjetos.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/ErrorReport.h"

#include "projects/AbaArquivo.h"
#include "projects/AbaCaracterizacao.h"
#include "projects/AbaComiteEtica.h"
#include "projects/AbaDadosBasicos.h"
#include "projects/AbaDadosComplementares.h"
#include "projects/AbaDoEdital.h"
#include "projects/AbaEquipe.h"
#include "projects/AbaIdentificacao.h"
#include "projects/AbaParcerias.h"
#include "projects/AbaPlanos.h"
#include "projects/AbaRecursos.h"
#include "projects/AbaVinculos.h"
#include "projects/Anexos.h"
#include "projects/LegendasAbas.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/Validacao.h"

#include "app/MessageService.h"
#include "app/Shell.h"

#include "platform/Folders.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace projects {

namespace {

// Makes a text-only tool button owned by the toolbar, whose tooltip repeats its caption.
QToolButton *botao(const QString &nome, const QString &texto, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TFDadosProjetos::TFDadosProjetos(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FDadosProjetos"));
    setWindowTitle(QStringLiteral("Inserção / Alteração Projetos"));
    shell().ConectaLocal();
    // Created before criaAbas runs, since most tab pages are built with *dm_ and keep that
    // reference.
    dm_ = new TDMDadosProjetos(this);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(criaToolbar());
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(criaArvore());
    corpo->addWidget(criaAbas(), 1);
    imgFundo_ = new QLabel(this);
    imgFundo_->setObjectName(QStringLiteral("imgFundo"));
    corpo->addWidget(imgFundo_, 1);
    l->addLayout(corpo, 1);

    // Tree and tabs stay hidden behind imgFundo_ until NovoProjeto shows them, and the Localizar
    // page (index 2) never appears in the tab bar.
    pnArvore_->hide();
    pnAbas_->hide();
    PgPrincipal_->setTabVisible(2, false);

    // Each tab widget passes itself, so abaMudou knows which level changed: the outer widget or
    // one of the two groups.
    for (QTabWidget *t : {PgPrincipal_, PgDados_, pgExtensao_})
        app::connectAction(t, &QTabWidget::currentChanged, this, [this, t] { abaMudou(t); });

    // These connections use buttons made in criaToolbar and criaAbas above, so they must come
    // after the layout is built.
    app::connectAction(abaArquivo_->BtProcuraArquivo, &QPushButton::clicked, this, &TFDadosProjetos::ProcuraArquivo);
    app::connectAction(abaArquivo_->BtVisualizarArquivo, &QPushButton::clicked, this, &TFDadosProjetos::VisualizaArquivo);
    app::connectAction(BtGravar_, &QToolButton::clicked, this, &TFDadosProjetos::Gravar);
    app::connectAction(BtAlterar_, &QToolButton::clicked, this, &TFDadosProjetos::Alterar);
    app::connectAction(BtRenovar_, &QToolButton::clicked, this, &TFDadosProjetos::Renovar);
    app::connectAction(BtExcluir_, &QToolButton::clicked, this, &TFDadosProjetos::Excluir);
    criaLocalizar();
    ligaAbas();
    instalaTeclas();

    // Selecting node 100 goes through currentItemChanged to mostraAba(100), which moves on to 101,
    // so the Edital page is current from the start.
    BotoesEstado(Estado::Navegacao);
    treeAbas_->setCurrentItem(treeAbas_->topLevelItem(0));
    treeAbas_->scrollToItem(treeAbas_->topLevelItem(0));
}

TFDadosProjetos::~TFDadosProjetos() = default;

QWidget *TFDadosProjetos::criaToolbar()
{
    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    auto *l = new QHBoxLayout(barra);
    l->setContentsMargins(0, 0, 0, 0);
    BtInserir_ = botao(QStringLiteral("BtInserir"), QStringLiteral("Inserir Projeto"), barra);
    // The insert button only opens this menu (InstantPopup); each entry starts a project of its
    // own kind.
    auto *menu = new QMenu(BtInserir_);
    menu->setObjectName(QStringLiteral("MenuInserir"));
    QAction *pesquisa = menu->addAction(QStringLiteral("Pesquisa / Bolsas Extensão - Assistência Social"));
    pesquisa->setObjectName(QStringLiteral("InserirPesquisa"));
    QAction *extensao = menu->addAction(QStringLiteral("Atividade de Extensão"));
    extensao->setObjectName(QStringLiteral("InserirExtensao"));
    BtInserir_->setMenu(menu);
    BtInserir_->setPopupMode(QToolButton::InstantPopup);
    // false starts a research/grant project, and true starts an extension activity with the
    // extension modality.
    app::connectAction(pesquisa, &QAction::triggered, this, [this] { NovoProjeto(false); });
    app::connectAction(extensao, &QAction::triggered, this, [this] { NovoProjeto(true); });

    BtRenovar_ = botao(QStringLiteral("BtRenovar"), QStringLiteral("Renovar Projeto/PTB"), barra);
    BtAlterar_ = botao(QStringLiteral("BtAlterar"), QStringLiteral("Alterar Projeto"), barra);
    BtExcluir_ = botao(QStringLiteral("BtExcluir"), QStringLiteral("Excluir Projeto"), barra);
    BtGravar_ = botao(QStringLiteral("BtGravar"), QStringLiteral("Gravar Dados"), barra);
    BtLocalizar_ = botao(QStringLiteral("BtLocalizar"), QStringLiteral("Localizar"), barra);
    BtFechar_ = botao(QStringLiteral("BtFechar"), QStringLiteral("Fechar"), barra);
    for (QToolButton *b : {BtInserir_, BtRenovar_, BtAlterar_, BtExcluir_, BtGravar_, BtLocalizar_, BtFechar_})
        l->addWidget(b);
    l->addStretch();
    app::connectAction(BtFechar_, &QToolButton::clicked, this, &TFDadosProjetos::fechar);
    return barra;
}

QWidget *TFDadosProjetos::criaArvore()
{
    pnArvore_ = new QWidget(this);
    pnArvore_->setObjectName(QStringLiteral("pnArvore"));
    auto *l = new QVBoxLayout(pnArvore_);
    l->setContentsMargins(0, 0, 0, 0);
    treeAbas_ = new QTreeWidget(pnArvore_);
    treeAbas_->setObjectName(QStringLiteral("treeAbas"));
    treeAbas_->setHeaderHidden(true);
    treeAbas_->setItemsExpandable(false);
    treeAbas_->setStyleSheet(QStringLiteral("QTreeView::item:selected { color: red; background: black; }"));
    // Stores the page number under Qt::UserRole, where mostraAba, SelecionaNo and abaMudou look
    // for it.
    auto no = [](QTreeWidgetItem *item, const QString &texto, int numero) {
        item->setText(0, texto);
        item->setData(0, Qt::UserRole, numero);
        return item;
    };
    // These numbers must match the NumeroAba properties set in criaAbas; a node without a matching
    // page selects nothing.
    QTreeWidgetItem *dados = no(new QTreeWidgetItem(treeAbas_), QStringLiteral("Dados Projeto"), 100);
    const QList<QPair<QString, int>> abasDados = {
        {QStringLiteral("Edital"), 101},        {QStringLiteral("Identificação"), 102},
        {QStringLiteral("Dados Básicos"), 103}, {QStringLiteral("Arquivo"), 104},
        {QStringLiteral("Comitê de Ética"), 105}, {QStringLiteral("Equipe"), 106},
        {QStringLiteral("Parcerias"), 107},     {QStringLiteral("Vínculos"), 108},
        {QStringLiteral("Recursos"), 109},      {QStringLiteral("Subprojetos/PTB's"), 110}};
    for (const auto &[texto, numero] : abasDados)
        no(new QTreeWidgetItem(dados), texto, numero);
    QTreeWidgetItem *ext = no(new QTreeWidgetItem(treeAbas_), QStringLiteral("Complemento - Extensão"), 200);
    no(new QTreeWidgetItem(ext), QStringLiteral("Caracterização"), 201);
    no(new QTreeWidgetItem(ext), QStringLiteral("Dados Complementares"), 202);
    treeAbas_->expandAll();
    // As wide as its captions (with room for a scroll bar), leaving the
    // rest of the window to the tabs.
    treeAbas_->setFixedWidth(static_cast<QAbstractItemView *>(treeAbas_)->sizeHintForColumn(0)
                             + 2 * treeAbas_->frameWidth()
                             + treeAbas_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Ignored while navegando_ is set, so that abaMudou can move the tree to match a tab without
    // mostraAba switching tabs again.
    app::connectAction(treeAbas_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual) {
        if (atual && !navegando_)
            mostraAba(atual->data(0, Qt::UserRole).toInt());
    });
    // Clicking the node that is already current emits no currentItemChanged, so the click shows
    // its page again, for example after the user changed tabs while a panel was open.
    app::connectAction(treeAbas_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { mostraAba(item->data(0, Qt::UserRole).toInt()); });

    pnEnvio_ = new QWidget(pnArvore_);
    pnEnvio_->setObjectName(QStringLiteral("pnEnvio"));
    auto *le = new QVBoxLayout(pnEnvio_);
    lbAviso_ = new QLabel(
        QStringLiteral("As alterações realizadas só serão aceitas quando enviadas à REITORIA em definitivo. "), pnEnvio_);
    lbAviso_->setObjectName(QStringLiteral("lbAviso"));
    lbAviso_->setWordWrap(true);
    // Ignored width lets the label shrink to the tree's fixed width, and height-for-width gives it
    // the height of the wrapped text.
    QSizePolicy quebraNaLargura(QSizePolicy::Ignored, QSizePolicy::Preferred);
    quebraNaLargura.setHeightForWidth(true);
    lbAviso_->setSizePolicy(quebraNaLargura); // wraps within the tree's width
    lbEnviar_ = new QLabel(QStringLiteral("<a href=\"#\">Clique aqui para enviar</a>"), pnEnvio_);
    lbEnviar_->setObjectName(QStringLiteral("lbEnviar"));
    le->addWidget(lbAviso_);
    le->addWidget(lbEnviar_);
    app::connectAction(lbEnviar_, &QLabel::linkActivated, this, [this] {
        // The sending window takes the editor's place.
        app::Shell *shell = &this->shell();
        // If the window cannot be opened, the editor stays open and nothing else changes.
        if (!shell->openWindow(QStringLiteral("GerarRecibo1")))
            return; // not available in this build
        // The editor is closed before the side bar is hidden, so aoFechar, which shows the side
        // bar, runs first.
        close();
        shell->setSideBarVisible(false);
        shell->TravaForm(false);
    });
    l->addWidget(treeAbas_, 1);
    l->addWidget(pnEnvio_);
    return pnArvore_;
}

QWidget *TFDadosProjetos::criaAbas()
{
    pnAbas_ = new QWidget(this);
    pnAbas_->setObjectName(QStringLiteral("pnAbas"));
    auto *l = new QVBoxLayout(pnAbas_);
    l->setContentsMargins(0, 0, 0, 0);
    PgPrincipal_ = new QTabWidget(pnAbas_);
    PgPrincipal_->setObjectName(QStringLiteral("PgPrincipal"));
    l->addWidget(PgPrincipal_);

    PgDados_ = new QTabWidget;
    PgDados_->setObjectName(QStringLiteral("PgDados"));
    // NumeroAba ties each page to its tree node; pages without it read as 0, which abaAtual and
    // abaMudou treat as no page.
    auto numera = [](QWidget *w, int numero) { w->setProperty(NumeroAba, numero); };
    numera(PgDados_, 100);
    abaEdital_ = new AbaDoEdital(*dm_);
    abaIdentificacao_ = new AbaIdentificacao(*dm_);
    abaDadosBasicos_ = new AbaDadosBasicos(*dm_);
    abaArquivo_ = new AbaArquivo;
    abaComiteEtica_ = new AbaComiteEtica(*dm_);
    abaEquipe_ = new AbaEquipe(*dm_);
    abaParcerias_ = new AbaParcerias;
    abaVinculos_ = new AbaVinculos(*dm_);
    abaRecursos_ = new AbaRecursos(*dm_);
    abaPlanos_ = new AbaPlanos(*dm_, this);
    const QList<std::tuple<QWidget *, QString, int>> dados = {
        {abaEdital_, QStringLiteral("Edital"), 101},
        {abaIdentificacao_, QStringLiteral("Identificação"), 102},
        {abaDadosBasicos_, QStringLiteral("Dados Básicos"), 103},
        {abaArquivo_, QStringLiteral("Arquivo"), 104},
        {abaComiteEtica_, QStringLiteral("Comitê de Ética"), 105},
        {abaEquipe_, QStringLiteral("Equipe"), 106},
        {abaParcerias_, QStringLiteral("Parcerias"), 107},
        {abaVinculos_, QStringLiteral("Vínculos"), 108},
        {abaRecursos_, QStringLiteral("Recursos"), 109},
        {abaPlanos_, QStringLiteral("Subprojetos/PTB's"), 110}};
    for (const auto &[w, texto, numero] : dados) {
        numera(w, numero);
        PgDados_->addTab(w, texto);
    }

    pgExtensao_ = new QTabWidget;
    pgExtensao_->setObjectName(QStringLiteral("pgExtensao"));
    numera(pgExtensao_, 200);
    abaCaracterizacao_ = new AbaCaracterizacao(*dm_);
    abaDadosComplementares_ = new AbaDadosComplementares(*dm_, this);
    numera(abaCaracterizacao_, 201);
    numera(abaDadosComplementares_, 202);
    pgExtensao_->addTab(abaCaracterizacao_, QStringLiteral("Caracterização"));
    pgExtensao_->addTab(abaDadosComplementares_, QStringLiteral("Dados Complementares"));
    // In the order a project is opened: the edital first, since choosing it
    // decides the modality and the activities the extension tabs offer.
    abasProjeto_ = {abaEdital_,    abaIdentificacao_, abaDadosBasicos_, abaArquivo_,
                    abaComiteEtica_, abaEquipe_,      abaParcerias_,    abaVinculos_,
                    abaRecursos_,  abaPlanos_,        abaCaracterizacao_, abaDadosComplementares_};

    // The search page gets no number, so it has no node and abaMudou leaves the tree alone when it
    // is shown.
    TabLocalizar_ = new QWidget;
    TabLocalizar_->setObjectName(QStringLiteral("TabLocalizar"));
    PgPrincipal_->addTab(PgDados_, QStringLiteral("Dados do Projeto"));
    PgPrincipal_->addTab(pgExtensao_, QStringLiteral("Complemento - Extensão"));
    PgPrincipal_->addTab(TabLocalizar_, QStringLiteral("Localizar"));
    for (QTabWidget *t : {PgPrincipal_, PgDados_, pgExtensao_})
        legendasInteiras(t);

    // The edital page reports the chosen modality, which switches the extension group and the
    // plans tab in editalEscolhido.
    app::connectAction(abaEdital_, &AbaDoEdital::editalEscolhido, this, &TFDadosProjetos::editalEscolhido);
    return pnAbas_;
}

QWidget *TFDadosProjetos::paginaDoNumero(int numeroAba) const
{
    // Only the hundreds digit picks the group: 202 searches pgExtensao_ and finds
    // abaDadosComplementares_, while any number outside both groups, such as 300, searches
    // PgDados_ and returns nullptr.
    QTabWidget *conjunto = numeroAba / 100 == 2 ? pgExtensao_ : PgDados_;
    for (int i = 0; i < conjunto->count(); ++i)
        if (conjunto->widget(i)->property(NumeroAba).toInt() == numeroAba)
            return conjunto->widget(i);
    return nullptr;
}

int TFDadosProjetos::abaAtual() const
{
    // Goes down one level only: with PgDados_ showing Equipe it returns 106, and on the search
    // page it returns 0.
    QWidget *pagina = PgPrincipal_->currentWidget();
    if (auto *t = qobject_cast<QTabWidget *>(pagina))
        pagina = t->currentWidget();
    return pagina ? pagina->property(NumeroAba).toInt() : 0;
}

void TFDadosProjetos::mostraAba(int numeroAba)
{
    // A group header never has a page: 200 becomes SelecionaNo(201), which selects Caracterização
    // and shows it.
    if (numeroAba % 100 == 0) {
        SelecionaNo(numeroAba + 1);
        return;
    }
    // The focused field loses focus before its page is hidden.
    if (QWidget *f = focusWidget())
        f->clearFocus();
    // The hundreds digit gives the outer index: 101 to 110 select index 0, and 201 or 202 select
    // index 1.
    PgPrincipal_->setCurrentIndex(numeroAba / 100 - 1);
    if (QWidget *pagina = paginaDoNumero(numeroAba)) {
        auto *conjunto = numeroAba / 100 == 2 ? pgExtensao_ : PgDados_;
        conjunto->setCurrentWidget(pagina);
    }
}

void TFDadosProjetos::SelecionaNo(int numeroAba)
{
    // Walks every node, headers included; an unknown number leaves both the tree and the tabs
    // unchanged.
    QTreeWidgetItemIterator it(treeAbas_);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == numeroAba) {
            treeAbas_->setCurrentItem(*it);
            // Called directly as well, because setCurrentItem emits nothing when the node is
            // already current, and the signal is ignored while navegando_ is set.
            mostraAba(numeroAba);
            return;
        }
}

void TFDadosProjetos::abaMudou(QTabWidget *conjunto)
{
    // The link sends what is saved, never from the search page.
    if (conjunto == PgPrincipal_)
        habilitaEnvio(!BtGravar_->isEnabled() && PgPrincipal_->currentWidget() != TabLocalizar_);
    if (navegando_)
        return;
    // Undoes the tab change: the panel's page is selected again, with navegando_ set so the
    // currentChanged signals this raises return at once.
    if (painelAberto && abaPainel) {
        // An open insertion panel keeps its tab on screen.
        navegando_ = true;
        const int numero = abaPainel->property(NumeroAba).toInt();
        PgPrincipal_->setCurrentIndex(numero / 100 - 1);
        (numero / 100 == 2 ? pgExtensao_ : PgDados_)->setCurrentWidget(abaPainel);
        navegando_ = false;
        return;
    }
    QWidget *pagina = conjunto->currentWidget();
    if (auto *interno = qobject_cast<QTabWidget *>(pagina))
        pagina = interno->currentWidget(); // a group shows the node of its tab on screen
    if (!pagina)
        return;
    const int numero = pagina->property(NumeroAba).toInt();
    if (numero == 0)
        return;
    QTreeWidgetItem *achado = nullptr;
    // Numbers are unique in the tree, so keeping the last match finds the same node as the first.
    for (QTreeWidgetItemIterator it(treeAbas_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == numero)
            achado = *it;
    if (achado) {
        // Guarded so that currentItemChanged does not call mostraAba and switch the tab the user
        // just chose.
        navegando_ = true;
        treeAbas_->setCurrentItem(achado);
        navegando_ = false;
    }
}

void TFDadosProjetos::BotoesEstado(Estado estado)
{
    // The state decides the buttons, the field enablement, the close caption and the send link,
    // all applied in mostraEstado.
    estadoEditor_.entra(estado);
    mostraEstado();
}

void TFDadosProjetos::mostraEstado()
{
    const projects::EstadoEditor::Botoes b = estadoEditor_.botoes();
    BtInserir_->setEnabled(b.inserir);
    BtRenovar_->setEnabled(b.renovar);
    BtAlterar_->setEnabled(b.alterar);
    BtExcluir_->setEnabled(b.excluir);
    BtGravar_->setEnabled(b.gravar);
    BtLocalizar_->setEnabled(b.localizar);
    // Plans-only mode opens just the work-plan controls and jumps to node 110; every other field
    // keeps whatever enablement it had before.
    if (estadoEditor_.modo() == Estado::SomentePlanos) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 abaPlanos_->gridPlanos, abaPlanos_->BtAddPlano, abaPlanos_->BtAltPlano, abaPlanos_->BtExcPlano,
                 abaPlanos_->BtVisualizaPlano, abaPlanos_->edTituloPlano, abaPlanos_->rxCampusPlano,
                 abaPlanos_->feArquivoPlano, abaPlanos_->BtProcuraArquivoPlano, abaPlanos_->BtConfirmaPlano})
            w->setEnabled(true);
        abaPlanos_->edTituloPlano->setReadOnly(false);
        abaPlanos_->feArquivoPlano->setReadOnly(true); // the file comes through its dialog
        PgPrincipal_->setTabEnabled(0, true);
        PgDados_->setTabEnabled(PgDados_->indexOf(abaPlanos_), true);
        SelecionaNo(110);
    } else {
        // Edits, memos, combo boxes, push buttons and item views follow edicao; a combo's popup
        // view is skipped because its parent widget is the combo.
        const bool edicao = estadoEditor_.camposEditaveis();
        for (QTabWidget *t : {PgDados_, pgExtensao_}) {
            for (QWidget *w : t->findChildren<QWidget *>()) {
                if (qobject_cast<QListWidget *>(w) && w->objectName().startsWith(QLatin1String("cl")))
                    continue; // the check lists keep their state
                if (auto *e = qobject_cast<QLineEdit *>(w)) {
                    e->setEnabled(edicao);
                    // a file field takes its name from the file dialog only
                    e->setReadOnly(!edicao || e == abaArquivo_->feArquivo || e == abaPlanos_->feArquivoPlano);
                } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
                    m->setEnabled(edicao);
                    m->setReadOnly(!edicao);
                } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w)
                           || (qobject_cast<QAbstractItemView *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()))) {
                    w->setEnabled(edicao);
                }
            }
        }
    }
    BtFechar_->setText(estadoEditor_.legendaFechar());
    BtFechar_->setToolTip(BtFechar_->text());
    lbAviso_->setEnabled(!estadoEditor_.emGravacao());
    // The state gets whether the search page is showing, so the link follows the same rule as in
    // abaMudou.
    habilitaEnvio(estadoEditor_.envioHabilitado(PgPrincipal_->currentWidget() == TabLocalizar_));
    // Applied after the loop above so that the stored file and plans can be viewed in any state,
    // including read-only ones.
    abaArquivo_->BtVisualizarArquivo->setEnabled(true);
    abaPlanos_->BtVisualizaPlano->setEnabled(true);
    abaPlanos_->gridPlanos->setEnabled(true);
    if (bufferAnexo.isEmpty())
        bufferAnexo = QByteArray();
}

void TFDadosProjetos::habilitaEnvio(bool habilitado)
{
    // A disabled link would still be drawn as a link: it shows as plain text.
    lbEnviar_->setEnabled(habilitado);
    lbEnviar_->setText(habilitado ? QStringLiteral("<a href=\"#\">Clique aqui para enviar</a>")
                                  : QStringLiteral("Clique aqui para enviar"));
}

void TFDadosProjetos::LimpaForm()
{
    for (QTabWidget *t : {PgDados_, pgExtensao_}) {
        // An editable combo's line edit is skipped here; the combo is reset through its index
        // below.
        for (QLineEdit *e : t->findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(e->parentWidget()))
                e->clear();
        for (QPlainTextEdit *m : t->findChildren<QPlainTextEdit *>())
            m->clear();
        for (QComboBox *c : t->findChildren<QComboBox *>())
            c->setCurrentIndex(-1);
        // Grids are emptied and shown again, since some may have been hidden while in use.
        for (QTableWidget *g : t->findChildren<QTableWidget *>()) {
            g->setRowCount(0);
            g->show();
        }
    }
    // Each insertion panel returns to its list view with an empty list and the entry panel hidden.
    for (PainelInsercao *p : paineis_) {
        p->lista()->limpa();
        p->painel()->hide();
        p->view()->show();
    }
    abaPlanos_->escondePainel();
    abaRecursos_->escondePainel();
    abaVinculos_->mostraPainelProjetos(nullptr);
    // Hidden here; NovoProjeto shows them again once the lists are reloaded.
    pnArvore_->hide();
    pnAbas_->hide();
    abaCaracterizacao_->desmarca();
    // an opened project may have widened it for a fraction it holds
    abaDadosComplementares_->edFrequencia->setMaxLength(TamanhoFrequencia);
    // Numeric fields restart at 0 rather than empty, after the line-edit loop above has cleared
    // them.
    for (QLineEdit *e : {abaDadosComplementares_->edVagasMin, abaDadosComplementares_->edVagasMax,
                         abaDadosComplementares_->edCargaHoraria, abaDadosComplementares_->edFrequencia,
                         abaDadosComplementares_->edQuantidade, abaEquipe_->edCHOrientador,
                         abaEquipe_->edCHAuxiliar, abaEquipe_->edCHParticipante})
        e->setText(QStringLiteral("0"));
}

void TFDadosProjetos::RecarregaListas()
{
    // Tables are emptied before the pages reload, so no page sees the previous project's rows.
    dm_->esvaziaTabelas();
    dm_->novoQuestionario();
    // Needs codPessoa set first; NovoProjeto assigns it before calling here.
    for (AbaProjeto *aba : abasProjeto_)
        aba->recarregaListas(codPessoa, shell().CodPessoaLogada);
}

void TFDadosProjetos::NovoProjeto(bool atividadeExtensao)
{
    // The state changes before any field is cleared, so mostraEstado applies the new enablement to
    // the fields LimpaForm is about to reset.
    estadoEditor_.novoProjeto();
    mostraEstado();
    painelAberto = false;
    abaPainel = nullptr;
    codProjeto = 0;
    codProjetoImp = 0;
    codProjetoExtensao = 0;
    codPessoa = shell().CodPessoaLogada;
    // Nonzero only for an extension activity; editalEscolhido overwrites it once an edital is
    // chosen.
    modalidade = atividadeExtensao ? projects::ModalidadeExtensao : 0;
    bufferAnexo = QByteArray();
    LimpaForm();
    RecarregaListas(); // the open editais among them, the modality label hidden
    // Fills the activity list excluding type "B"; an extension edital later swaps in only type "B"
    // activities.
    preencheCombo(abaCaracterizacao_->rxAtividade, dm_->atividadesExceto(QStringLiteral("B")));
    // The extension group is open only for an extension activity until an edital decides.
    PgPrincipal_->setTabEnabled(1, atividadeExtensao);
    // no edital is chosen yet: no work plan either
    PgDados_->setTabEnabled(PgDados_->indexOf(abaPlanos_), false);
    pnArvore_->show();
    pnAbas_->show();
    imgFundo_->hide();
    Busca(tituloBusca_);
    // An extension activity starts at Identificação (102); otherwise 100 leads to the Edital page
    // (101).
    SelecionaNo(atividadeExtensao ? 102 : 100);
}

void TFDadosProjetos::editalEscolhido(int modalidadeEdital, bool comEdital)
{
    const int posPlanos = PgDados_->indexOf(abaPlanos_);
    // Without an edital the plans tab closes, and the modality and extension data stay as they
    // were.
    if (!comEdital) {
        PgDados_->setTabEnabled(posPlanos, false);
        return;
    }
    if (modalidadeEdital == projects::ModalidadeExtensao) {
        PgPrincipal_->setTabEnabled(1, true);
        preencheCombo(abaCaracterizacao_->rxAtividade, dm_->atividadesDoTipo(QStringLiteral("B")));
    } else {
        // A non-extension edital drops every extension choice, its lists, its checks and its
        // events before closing the extension group.
        for (QComboBox *c : {abaCaracterizacao_->rxAtividade, abaCaracterizacao_->rxProgramaExtensao,
                             abaCaracterizacao_->rxLinhaExtensao, abaCaracterizacao_->rxAreaTematicaPrincipal})
            c->setCurrentIndex(-1);
        abaCaracterizacao_->departamentos->lista()->limpa();
        abaDadosComplementares_->publico->lista()->limpa();
        abaCaracterizacao_->desmarca();
        dm_->CDSEventos.clear();
        abaDadosComplementares_->gridEventos->setRowCount(0);
        PgPrincipal_->setTabEnabled(1, false);
    }
    modalidade = modalidadeEdital;
    // Any chosen edital opens the plans tab that NovoProjeto disabled.
    PgDados_->setTabEnabled(posPlanos, true);
}

void TFDadosProjetos::fechar()
{
    // Closes directly only when nothing is being edited (Inserir available and Gravar not);
    // otherwise the edit is cancelled and the window stays open.
    if (BtInserir_->isEnabled() && !BtGravar_->isEnabled()) {
        close();
        return;
    }
    Cancelar();
}

void TFDadosProjetos::ProcuraArquivo()
{
    QString nome = app::MessageService::instance().openFileName(
        this, QString::fromLatin1(TituloProcuraArquivo), platform::suiteFolder(),
        QString::fromLatin1(FiltroArquivosRtfDoc));
    // An empty name means the dialog was cancelled, and the field keeps its value.
    if (nome.isEmpty())
        return;
    nome = nomeSemAspas(nome);
    QByteArray conteudo;
    // On any problem the user is warned and the field keeps its previous file; only the name is
    // stored, not the content read here.
    const ProblemaAnexo problema = verificaAnexo(nome, TipoAnexo::Projeto, &conteudo);
    if (problema != ProblemaAnexo::Nenhum) {
        app::message(mensagemProblemaAnexo(problema, nome), app::Icon::Warning, app::Buttons::Ok, QString(), this);
        return;
    }
    abaArquivo_->feArquivo->setText(nome);
}

void TFDadosProjetos::VisualizaArquivo()
{
    app::Shell *shell = &this->shell();
    app::TFrame1 *aguarde = shell->AguardeProcessando(QStringLiteral("Aguarde ..."), this);
    // A file picked in this session is opened as it is; the stored attachment is used only when
    // the field is empty.
    const QString escolhido = abaArquivo_->feArquivo->text().trimmed();
    if (!escolhido.isEmpty()) {
        shell->ExecFile(escolhido);
        // Every exit destroys the waiting frame, so no path leaves it on screen.
        shell->DestroiAguardeProcessando(aguarde);
        return;
    }
    if (bufferAnexo.isEmpty()) {
        shell->DestroiAguardeProcessando(aguarde);
        app::message(QString::fromUtf8(MensagemSemAnexo), app::Icon::Warning, app::Buttons::Ok, QString(), this);
        return;
    }
    // The temporary name depends on codPessoa, so viewing again writes over the same file.
    const QString temporario = arquivoVisualizacaoProjeto(codPessoa);
    if (!gravaArquivoVisualizacao(temporario, bufferAnexo))
        // open elsewhere: the earlier copy is shown
        app::message(QString::fromUtf8(MensagemVisualizacaoAberta), app::Icon::Warning, app::Buttons::Ok, QString(),
                     this);
    shell->ExecFile(temporario);
    shell->DestroiAguardeProcessando(aguarde);
}

void TFDadosProjetos::showEvent(QShowEvent *ev)
{
    app::ChildWindow::showEvent(ev);
    // The editor opens maximised; what the user does with its frame later
    // (restoring it, maximising it again) is the user's.
    if (mostrada_)
        return;
    // Set before maximising, so later show events, for example after the frame is restored, leave
    // the geometry alone.
    mostrada_ = true;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // Restored, it takes the whole client area, with its frame.
        if (QWidget *area = sub->parentWidget())
            sub->setGeometry(QRect(QPoint(0, 0), area->size()));
        sub->showMaximized();
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    shell().CtrlResize(this);
}

bool TFDadosProjetos::podeFechar()
{
    // Nothing pending, or an error being reported, lets the window close without asking.
    if (!BtGravar_->isEnabled() || app::reportingError())
        return true;
    // Declining to save lets the window close and discards the changes.
    if (!app::ask(QStringLiteral("Deseja gravar as alterações antes de prosseguir?"), QString(), this))
        return true;
    bool gravado = false;
    // If gravar does not finish and return true, gravado stays false and the window stays open.
    app::runHandler([&] { gravado = gravar(); });
    return gravado;
}

void TFDadosProjetos::aoFechar()
{
    // Drops the connection used by dm_ and brings back the side bar that the send link hid.
    app::desconectaReitoria(shell(), dm_->DBReitoria());
    shell().setSideBarVisible(true);
}

} // namespace projects
