/*
 * Shows the researcher's projects on one page and, on a second stacked page, takes an appeal
 * against a project's result. CONECTARREITORIA connects and loads the rows of GRID_PROJETOS into
 * projetos, each with a "Ver" tick kept in its recebe flag. VISUALIZAR prints, for each ticked
 * project, the assessment listing once the call's deadline has passed or when there is none, and
 * the classification listing before it. RECURSO takes the first ticked project, checks that its
 * call is open for appeals, records that call in the editalRecurso fields and opens the appeal
 * page; ENVIARECURSO validates it, stores it through gravaRecurso in one transaction, and writes,
 * registers and shows the receipt. CONECTARREITORIA must run first, as every query uses its
 * connection.
 */
#include "consult/UPesqProj.h"

#include "consult/ListagensPesqProj.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "text/GuardaTexto.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "app/WaitPanel.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "print/NumeroProtocolo.h"
#include "print/Protocolo.h"
#include "print/GravaPdf.h"
#include "print/AbreComprovante.h"
#include "print/ComprovantesGuardados.h"
#include "platform/Folders.h"

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace consult {

namespace {

// Caption label in bold, taking the label's own font as its base.
QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Value label that wraps long texts and lets the user select them with the mouse.
QLabel *valor(const char *nome, QWidget *pai)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QPushButton *botao(const QString &texto, const char *nome, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

// Builds the list page and the appeal page in a stack; the "Visualizar" and "Recurso" buttons stay
// hidden until CONECTARREITORIA decides whether they apply.
TFPesqProj::TFPesqProj(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FPesqProj"));
    setWindowTitle(QStringLiteral("Informações Projetos de Pesquisa"));
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(PageControl1);

    // The list.
    auto *lista = new QWidget(PageControl1);
    lista->setObjectName(QStringLiteral("TabSheet1"));
    auto *ll = new QVBoxLayout(lista);
    auto *topo = new QHBoxLayout;
    BitBtn1 = botao(QStringLiteral("Conectar Servidor da Reitoria"), "BitBtn1", lista);
    topo->addWidget(BitBtn1);
    topo->addStretch();
    ll->addLayout(topo);
    DBGrid1 = new QTableWidget(0, 3, lista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Ver"), QStringLiteral("Código"), QStringLiteral("Título do Projeto")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single-item selection lets a click on the "Ver" cell toggle that row alone.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    // the tick column as wide as its caption with room around it
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    DBGrid1->setColumnWidth(0, DBGrid1->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Ver")) + 24);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    DBGrid1->setMinimumHeight(120);
    // Lets the key filter toggle the tick from the keyboard.
    DBGrid1->installEventFilter(this);
    ll->addWidget(DBGrid1, 1);
    auto *detalhe = new QGridLayout;
    lbEdital = valor("lbEdital", lista);
    lbTipoProjeto = valor("lbTipoProjeto", lista);
    lbModalidade = valor("lbModalidade", lista);
    lbTitulo = valor("lbTitulo", lista);
    detalhe->addWidget(rotulo(QStringLiteral("Edital:"), lista), 0, 0);
    detalhe->addWidget(lbEdital, 0, 1);
    detalhe->addWidget(rotulo(QStringLiteral("Tipo de Projeto:"), lista), 1, 0);
    detalhe->addWidget(lbTipoProjeto, 1, 1);
    detalhe->addWidget(rotulo(QStringLiteral("Projeto de:"), lista), 2, 0);
    detalhe->addWidget(lbModalidade, 2, 1);
    detalhe->addWidget(lbTitulo, 3, 0, 1, 2);
    detalhe->setColumnStretch(1, 1);
    ll->addLayout(detalhe);
    auto *nota = new QLabel(QStringLiteral("(são listados apenas os projetos que se classificaram para Avaliação)"), lista);
    nota->setWordWrap(true);
    ll->addWidget(nota);
    auto *botoes = new QHBoxLayout;
    BtVisualizar = botao(QStringLiteral("Visualizar"), "BtVisualizar", lista);
    BtRecurso = botao(QStringLiteral("Recurso"), "BtRecurso", lista);
    BtFechar = botao(QStringLiteral("Fechar"), "BtFechar", lista);
    BtVisualizar->hide();
    BtRecurso->hide();
    botoes->addWidget(BtVisualizar);
    botoes->addWidget(BtRecurso);
    botoes->addStretch();
    botoes->addWidget(BtFechar);
    ll->addLayout(botoes);
    PageControl1->addWidget(lista);

    // The appeal.
    auto *recurso = new QWidget(PageControl1);
    recurso->setObjectName(QStringLiteral("TabSheet2"));
    auto *lr = new QGridLayout(recurso);
    lbTituloRecurso = valor("lbTituloRecurso", recurso);
    cbPlano = new QComboBox(recurso);
    cbPlano->setObjectName(QStringLiteral("cbPlano"));
    cbPlano->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbPlano->setMinimumContentsLength(20);
    MemoRecurso = new QPlainTextEdit(recurso);
    MemoRecurso->setObjectName(QStringLiteral("MemoRecurso"));
    MemoRecurso->setProperty("rotulo", QStringLiteral("Descrição do Recurso"));
    text::guardaTexto(MemoRecurso);
    lr->addWidget(rotulo(QStringLiteral("Título do Projeto:"), recurso), 0, 0, Qt::AlignTop);
    lr->addWidget(lbTituloRecurso, 0, 1);
    lr->addWidget(rotulo(QStringLiteral("Título do Plano \n      de Trabalho:"), recurso), 1, 0, Qt::AlignTop);
    lr->addWidget(cbPlano, 1, 1);
    lr->addWidget(rotulo(QStringLiteral("Descrição do Recurso:"), recurso), 2, 0, 1, 2);
    lr->addWidget(MemoRecurso, 3, 0, 1, 2);
    lr->setRowStretch(3, 1);
    lr->setColumnStretch(1, 1);
    auto *br = new QHBoxLayout;
    BtEnviarRecurso = botao(QStringLiteral("Enviar Recurso"), "BtEnviarRecurso", recurso);
    BtRetornar = botao(QStringLiteral("Retornar"), "BtRetornar", recurso);
    br->addStretch();
    br->addWidget(BtEnviarRecurso);
    br->addWidget(BtRetornar);
    lr->addLayout(br, 4, 0, 1, 2);
    PageControl1->addWidget(recurso);
    resize(720, 500);

    app::connectAction(BitBtn1, &QPushButton::clicked, this, &TFPesqProj::CONECTARREITORIA);
    app::connectAction(BtVisualizar, &QPushButton::clicked, this, &TFPesqProj::VISUALIZAR);
    app::connectAction(BtRecurso, &QPushButton::clicked, this, &TFPesqProj::RECURSO);
    // "Fechar" collapses the side bar's groups as well; closing unlocks the main window.
    app::connectAction(BtFechar, &QPushButton::clicked, this, [this] {
        shell().FechaBar();
        close();
    });
    app::connectAction(BtEnviarRecurso, &QPushButton::clicked, this, &TFPesqProj::ENVIARECURSO);
    app::connectAction(BtRetornar, &QPushButton::clicked, this, &TFPesqProj::RETORNAR);
    // Only a click in the "Ver" column toggles the tick; clicks elsewhere just move the current
    // row.
    app::connectAction(DBGrid1, &QTableWidget::cellClicked, this, [this](int l, int c) {
        if (c == 0)
            marca(l);
    });
    // The new row is the first argument of currentCellChanged; the detail labels and the
    // "Visualizar" button follow it.
    app::connectAction(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int l) { linhaAtual(l); });
}

TFPesqProj::~TFPesqProj() = default;

void TFPesqProj::aoFechar()
{
    DBReitoria0.desconecta();
}

void TFPesqProj::conecta()
{
    DBReitoria0.conecta(shell(), this);
}

// Reloads the project list for the logged-in person, one row each through "distinct", refreshes
// the grid, then checks whether the appeal button applies and logs the consultation.
void TFPesqProj::CONECTARREITORIA()
{
    app::Shell &s = shell();
    conecta();
    projetos.clear();
    {
        fb::Query q(DBReitoria0, QStringLiteral("Select distinct GRID.* From GRID_PROJETOS(:COD_PESSOA) GRID"));
        q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
        for (q.open(); !q.eof(); q.next()) {
            LinhaProjeto p;
            p.codProjeto = q.field(QStringLiteral("COD_PROJETO")).asInt();
            p.titulo = q.field(QStringLiteral("TITULO")).asString();
            p.edital = q.field(QStringLiteral("EDITAL")).asString();
            p.tipoProjeto = q.field(QStringLiteral("TIPOPROJETO")).asString();
            p.datahoraImp = q.field(QStringLiteral("DATAHORA_IMP")).asDateTime();
            p.modalidade = q.field(QStringLiteral("MODALIDADE")).asString();
            p.codTipo = q.field(QStringLiteral("COD_TIPO")).asInt();
            p.codEdital = q.field(QStringLiteral("COD_EDITAL")).asInt();
            p.codPeriodo = q.field(QStringLiteral("COD_PERIODO")).asInt();
            projetos << p;
        }
    }
    preencheGrade();
    BtVisualizar->setVisible(!projetos.isEmpty());
    // The call of the last listed project becomes the appeal call; an empty list keeps the value
    // from before.
    editalRecurso = projetos.isEmpty() ? editalRecurso : projetos.last().codEdital;
    {
        fb::Query q(DBReitoria0, QStringLiteral("Select COD_EDITAL, NUM_EDITAL, MODALIDADE, DT_FIM"
                                                " From EDITAL_PERMISSOES Where COD_PERIODO = 9 and COD_EDITAL = :COD_EDITAL"));
        q.setInt(QStringLiteral("COD_EDITAL"), editalRecurso);
        q.open();
        if (!q.eof()) {
            numEditalRecurso = q.field(QStringLiteral("NUM_EDITAL")).asString();
            modalidadeRecurso = q.field(QStringLiteral("MODALIDADE")).asString();
        }
        // "Recurso" is shown only when EDITAL_PERMISSOES has a row for that call; RECURSO checks
        // the chosen project's own call again.
        BtRecurso->setVisible(!q.eof());
    }
    app::CRIALOG(&shell(), DBReitoria0, 0,
                 QStringLiteral("Verificação Situação de Projetos Pesquisador Nº: ") + QString::number(s.CodPessoaLogada),
                 18);
}

// Signals are blocked while rows are rebuilt, so linhaAtual never runs on a half-filled grid; the
// detail labels are therefore set here directly for the first row.
void TFPesqProj::preencheGrade()
{
    const QSignalBlocker bloqueio(DBGrid1);
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(projetos.size()));
    for (int i = 0; i < projetos.size(); ++i) {
        const LinhaProjeto &p = projetos.at(i);
        auto *ver = new QTableWidgetItem;
        // The item is not user-checkable, so its tick changes only through marca and always
        // matches recebe.
        ver->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ver->setCheckState(p.recebe ? Qt::Checked : Qt::Unchecked);
        DBGrid1->setItem(i, 0, ver);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(QString::number(p.codProjeto)));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(p.titulo));
        DBGrid1->item(i, 2)->setToolTip(p.titulo);
    }
    if (!projetos.isEmpty())
        DBGrid1->setCurrentCell(0, 0);
    const int l = linha();
    lbEdital->setText(l >= 0 ? projetos[l].edital : QString());
    lbTipoProjeto->setText(l >= 0 ? projetos[l].tipoProjeto : QString());
    lbModalidade->setText(l >= 0 ? projetos[l].modalidade : QString());
    lbTitulo->setText(l >= 0 ? projetos[l].titulo : QString());
}

// The current row when it indexes projetos, otherwise -1.
int TFPesqProj::linha() const
{
    const int l = DBGrid1->currentRow();
    return l >= 0 && l < projetos.size() ? l : -1;
}

// Shows the details of row l, or empties them for an invalid row, and shows "Visualizar" only when
// that row is ticked.
void TFPesqProj::linhaAtual(int l)
{
    const bool valida = l >= 0 && l < projetos.size();
    lbEdital->setText(valida ? projetos[l].edital : QString());
    lbTipoProjeto->setText(valida ? projetos[l].tipoProjeto : QString());
    lbModalidade->setText(valida ? projetos[l].modalidade : QString());
    lbTitulo->setText(valida ? projetos[l].titulo : QString());
    BtVisualizar->setVisible(valida && projetos[l].recebe);
}

// Flips recebe and the tick together; the button follows the tick only when the toggled row is the
// current one.
void TFPesqProj::marca(int l)
{
    if (l < 0 || l >= projetos.size())
        return;
    projetos[l].recebe = !projetos[l].recebe;
    DBGrid1->item(l, 0)->setCheckState(projetos[l].recebe ? Qt::Checked : Qt::Unchecked);
    if (DBGrid1->currentRow() == l)
        BtVisualizar->setVisible(projetos[l].recebe);
}

bool TFPesqProj::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == DBGrid1 && ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        // a character key on the "Ver" cell toggles the mark; Tab moves on
        if (DBGrid1->currentColumn() == 0 && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab
            && !k->text().isEmpty()) {
            app::runHandler([this] { marca(DBGrid1->currentRow()); });
            // The key is consumed, so it does not also reach the table.
            return true;
        }
    }
    return app::ChildWindow::eventFilter(obj, ev);
}

// When imprime is set it receives the document in place of the preview.
void TFPesqProj::mostra(const print::Documento &d, print::Zoom zoom)
{
    if (imprime)
        imprime(d, zoom);
    else
        print::mostraPreview(d, zoom, this);
}

// Each ticked project gets its own listing and preview, in the grid's order; with none ticked the
// action ends with a warning and SilentAbort.
void TFPesqProj::VISUALIZAR()
{
    app::Shell &s = shell();
    if (std::none_of(projetos.cbegin(), projetos.cend(), [](const LinhaProjeto &p) { return p.recebe; })) {
        app::message(QStringLiteral("Para visualizar, marque o projeto na coluna \"Ver\"."), app::Icon::Warning,
                     app::Buttons::Ok, app::kAppTitle, this);
        DBGrid1->setFocus();
        throw app::SilentAbort();
    }
    limite_ = QDateTime();
    for (int i = 0; i < projetos.size(); ++i) {
        const LinhaProjeto p = projetos.at(i);
        if (!p.recebe)
            continue;
        app::PainelAguarde aguarde = this->aguarde(QStringLiteral("Aguarde ..."));
        {
            // The deadline of the project's call, from its GER_PERIODOXEDITAL row when one exists.
            fb::Query q(DBReitoria0, QStringLiteral("Select DT_FIM From GER_PERIODOXEDITAL Where COD_EDITAL = :COD_EDITAL "
                                                    "and COD_PERIODO = 31 "));
            q.setInt(QStringLiteral("COD_EDITAL"), p.codEdital);
            q.open();
            if (!q.eof())
                limite_ = q.field(QStringLiteral("DT_FIM")).asDateTime();
        }
        const QString edital = p.edital + QStringLiteral(" - ") + p.modalidade;
        // The server's clock, not the local one, both picks the listing and is printed on it.
        const QDateTime agora = app::DATAHORA(DBReitoria0);
        const QString impressao = agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        // Rows are ordered by project, plan and assessor, the order listagemAvaliacao groups by;
        // when codPeriodo is 25 only rows with TIPOAVALIACAO '3' are kept.
        fb::Query notas(DBReitoria0, QStringLiteral("Select * From NOTA_PROJETOS_RESULTADO(:COD_EDITAL, :COD_TIPO, "
                                                    ":COD_PROJETO, :COD_PESSOA)")
                                         + (p.codPeriodo == 25 ? QStringLiteral(" Where TIPOAVALIACAO = '3'") : QString())
                                         + QStringLiteral(" Order By COD_PROJETO, COD_PLANO, COD_AVALIADOR"));
        notas.setInt(QStringLiteral("COD_EDITAL"), p.codEdital);
        notas.setInt(QStringLiteral("COD_TIPO"), p.codTipo);
        notas.setInt(QStringLiteral("COD_PROJETO"), p.codProjeto);
        notas.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
        notas.open();
        // Example: with a deadline of 10/03 at 18:00 and a server time of 11/03, or with no
        // deadline, the assessment listing prints; at 09/03 the classification listing does.
        if (!limite_.isValid() || agora > limite_) {
            // One query serves every plan group: the callback closes it, sets its parameters from
            // the group's first row and reopens it, returning an empty result when there is no
            // row.
            fb::Query media(DBReitoria0, QStringLiteral("Select * From RESULTADO_MEDIA_NOTAS_PLANO(:COD_EDITAL, "
                                                        ":COD_TIPOAVALIACAO, :COD_PLANO, :COD_PESQUISADOR)"));
            const print::Listagem l = listagemAvaliacao(notas, edital, impressao, [&media](const fb::Query &g) {
                media.close();
                media.setInt(QStringLiteral("COD_EDITAL"), g.field(QStringLiteral("COD_EDITAL")).asInt());
                media.setInt(QStringLiteral("COD_TIPOAVALIACAO"), g.field(QStringLiteral("COD_TIPOAVALIACAO")).asInt());
                media.setInt(QStringLiteral("COD_PLANO"), g.field(QStringLiteral("COD_PLANO")).asInt());
                media.setInt(QStringLiteral("COD_PESQUISADOR"), g.field(QStringLiteral("COD_PESQUISADOR")).asInt());
                media.open();
                if (media.eof())
                    return ResultadoPlano{};
                return ResultadoPlano{media.field(QStringLiteral("RESULTADO")).asString(),
                                               media.field(QStringLiteral("MENSAGEM")).asString()};
            });
            // The wait panel goes before the preview, so it does not stay over it.
            aguarde.remove();
            mostra(print::documento(l), print::Zoom::LarguraPagina);
            app::CRIALOG(&shell(), DBReitoria0, 0,
                         QStringLiteral("Verificação Situação de Projetos - Término ") + QStringLiteral(" - ")
                             + QString::number(p.codProjeto) + QString::number(s.CodPessoaLogada),
                         18);
        } else {
            fb::Query c(DBReitoria0, QStringLiteral("Select COD_PROJETO, COD_PLANO, ORDEM, PRIORIDADE,"
                                                    "CAMPUS, TITULO_PROJETO, TITULO_PLANO,APROVA,"
                                                    "PESQUISADOR, COD_PESQUISADOR, MEDIA_FINAL,"
                                                    "CLASSIFICACAO "
                                                    "From CLASSIFICACAO_INDIVIDUAL(:EDITAL,:CODIGO, :CDPESSOA, "
                                                    ":CDPROJETO) CLASSIFICA"));
            c.setInt(QStringLiteral("EDITAL"), p.codEdital);
            c.setInt(QStringLiteral("CODIGO"), p.codTipo);
            c.setInt(QStringLiteral("CDPESSOA"), s.CodPessoaLogada);
            c.setInt(QStringLiteral("CDPROJETO"), p.codProjeto);
            c.open();
            // mostraClassificacao_ lives in the window, so the APROVA state carries from one
            // project to the next and from one call of VISUALIZAR to the next.
            const print::Listagem l = listagemClassificacao(c, edital, impressao, mostraClassificacao_);
            aguarde.remove();
            mostra(print::documento(l), print::Zoom::LarguraPagina);
        }
    }
}

void TFPesqProj::RECURSO()
{
    // Only the first ticked project in grid order is used, even when several are ticked.
    int primeira = -1;
    for (int i = 0; i < projetos.size() && primeira < 0; ++i)
        if (projetos.at(i).recebe)
            primeira = i;
    if (primeira < 0) {
        app::message(QStringLiteral("Para o Recurso, marque o projeto na coluna \"Ver\"."), app::Icon::Warning,
                     app::Buttons::Ok, app::kAppTitle, this);
        DBGrid1->setFocus();
        throw app::SilentAbort();
    }
    // Making that row current lets linha() and preenchePlanos refer to it; the column stays, or is
    // 0 when there was none.
    DBGrid1->setCurrentCell(primeira, DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
    const LinhaProjeto &p = projetos.at(primeira);
    const QString projeto = QString::number(p.codProjeto) + QStringLiteral(" - ") + p.titulo;

    // Only a project whose own call is in its appeal period.
    {
        fb::Query q(DBReitoria0, QStringLiteral("Select COD_EDITAL, NUM_EDITAL, MODALIDADE, DT_FIM"
                                                " From EDITAL_PERMISSOES Where COD_PERIODO = 9 and COD_EDITAL = :COD_EDITAL"));
        q.setInt(QStringLiteral("COD_EDITAL"), p.codEdital);
        q.open();
        if (q.eof()) {
            app::message(QStringLiteral("O projeto %1 não está no período de Recurso do seu Edital (%2).")
                             .arg(projeto, p.edital),
                         app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
            DBGrid1->setFocus();
            throw app::SilentAbort();
        }
        // From here the appeal fields describe this project's call, which preenchePlanos,
        // gravaRecurso and the receipt use.
        editalRecurso = p.codEdital;
        numEditalRecurso = q.field(QStringLiteral("NUM_EDITAL")).asString();
        modalidadeRecurso = q.field(QStringLiteral("MODALIDADE")).asString();
    }

    // What was typed for another project does not follow to this one.
    if (p.codProjeto != projetoDoTexto_) {
        MemoRecurso->clear();
        cbPlano->clear();
        projetoDoTexto_ = p.codProjeto;
    }
    // Refilled on every opening; a plan chosen before is chosen again when it is still listed.
    preenchePlanos();
    if (cbPlano->count() == 0) {
        app::message(QStringLiteral("O projeto %1 não tem Plano de Trabalho seu para o Recurso.").arg(projeto),
                     app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
        DBGrid1->setFocus();
        throw app::SilentAbort();
    }
    lbTituloRecurso->setText(p.titulo);
    PageControl1->setCurrentIndex(1);
    MemoRecurso->setFocus();
}

// Lists the plans of the current project in the appeal call whose advisor is the logged-in person,
// sorted by title, with the plan code as item data.
void TFPesqProj::preenchePlanos()
{
    const int l = linha();
    if (l < 0)
        return;
    // the choice already made stays when the plan is listed again
    const QVariant escolhido = cbPlano->currentIndex() >= 0 ? cbPlano->currentData() : QVariant();
    cbPlano->clear();
    fb::Query q(DBReitoria0, QStringLiteral("Select COD_PLANO, TITULO_PLANO "
                                            "From CANDIDATURAS(:CDEDITAL) Where COD_PROJETO=:CDPROJETO "
                                            "and COD_ORIENTADOR_PLANO=:CDPESSOA "
                                            "Order By TITULO_PLANO"));
    q.setInt(QStringLiteral("CDEDITAL"), editalRecurso);
    q.setInt(QStringLiteral("CDPROJETO"), projetos.at(l).codProjeto);
    q.setInt(QStringLiteral("CDPESSOA"), shell().CodPessoaLogada);
    for (q.open(); !q.eof(); q.next())
        cbPlano->addItem(q.field(QStringLiteral("TITULO_PLANO")).asString(), q.field(QStringLiteral("COD_PLANO")).asInt());
    // A choice no longer listed gives -1 from findData, leaving the box without a choice.
    cbPlano->setCurrentIndex(escolhido.isValid() ? cbPlano->findData(escolhido) : -1);
}

void TFPesqProj::RETORNAR()
{
    PageControl1->setCurrentIndex(0);
}

// Validates in order the plan, a description that is not blank, and its characters; each failure
// warns, focuses the field and ends with SilentAbort. The project is the current row RECURSO
// selected.
void TFPesqProj::ENVIARECURSO()
{
    app::Shell &s = shell();
    const int l = linha();
    if (l < 0)
        return;
    if (cbPlano->currentIndex() < 0) {
        app::message(QStringLiteral("Para enviar o Recurso é necessário selecionar o Plano de Trabalho"),
                     app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
        cbPlano->setFocus();
        throw app::SilentAbort();
    }
    const QString descricao = MemoRecurso->toPlainText();
    if (descricao.trimmed().isEmpty()) {
        app::message(QStringLiteral("Para enviar o Recurso é necessário preencher a Descrição do Recurso"),
                     app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
        MemoRecurso->setFocus();
        throw app::SilentAbort();
    }
    const QString invalido = text::caractereInvalido(descricao);
    if (!invalido.isEmpty()) {
        app::message(text::mensagemCaractereInvalido(QStringLiteral("Descrição do Recurso"), invalido),
                     app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
        MemoRecurso->setFocus();
        throw app::SilentAbort();
    }
    const LinhaProjeto p = projetos.at(l);
    const int escolhido = cbPlano->currentData().toInt();
    // An item whose data equals the project code times 1000 is stored as plan 0; for project 57
    // the item 57000 becomes 0, any other code goes through as it is.
    const int plano = escolhido == p.codProjeto * 1000 ? 0 : escolhido;
    // One server time serves as the protocol's basis and as the receipt's time.
    const QDateTime momento = app::DATAHORA(DBReitoria0);

    // Deactivating the earlier appeal and storing the new one are one
    // transaction: a failure in between leaves the earlier one active.
    QString protocolo;
    bool substituiu = false;
    {
        fb::ScopedTransaction tr(DBReitoria0);
        protocolo = gravaRecurso(tr, p, plano, descricao, momento, substituiu);
        tr.commit();
    }
    // Logged only when an earlier appeal was deactivated, and only after the commit.
    if (substituiu)
        app::CRIALOG(&shell(), DBReitoria0, p.codProjeto, QStringLiteral("Altera Protocolo Existente - RECURSO"), 21);

    DadosRecurso d;
    d.protocolo = protocolo;
    d.momento = momento;
    d.versaoModulo = s.VersaoModulo;
    d.revisaoModulo = s.RevisaoModulo;
    d.codProjeto = p.codProjeto;
    d.tituloProjeto = p.titulo;
    d.numEdital = numEditalRecurso;
    d.modalidade = modalidadeRecurso;
    d.descricao = descricao;
    {
        // Name and CPF stay empty when the person's row is missing.
        fb::Query q(DBReitoria0, QStringLiteral("Select GER_PESSOA.NOMECOMPLETO, CPF  From GER_PESSOA Where "
                                                "GER_PESSOA.COD_PESSOA=:CDPESSOA"));
        q.setInt(QStringLiteral("CDPESSOA"), s.CodPessoaLogada);
        q.open();
        if (!q.eof()) {
            d.nome = q.field(QStringLiteral("NOMECOMPLETO")).asString();
            d.cpf = q.field(QStringLiteral("CPF")).asString();
        }
    }
    // Sent: the page closes and its text is emptied, so that nothing is
    // sent again over it without the user writing it anew.
    MemoRecurso->clear();
    cbPlano->setCurrentIndex(-1);
    PageControl1->setCurrentIndex(0);
    const print::Comprovante c = comprovanteRecurso(d);
    // The file name is built from the protocol number actually stored, which may differ from the
    // one derived from momento.
    const QString arquivo = print::arquivoComprovante(saida, QStringLiteral("recurso_%1.pdf").arg(protocolo));
    print::gravaPdf(c, arquivo);
    print::guardaComprovante(s, QStringLiteral("Recurso"), protocolo, d.tituloProjeto, d.momento, arquivo);
    print::avisaComprovanteGravado(s, arquivo);
    mostra(print::documento(c), print::Zoom::Cem);
    app::CRIALOG(&shell(), DBReitoria0, p.codProjeto, QStringLiteral("Encaminhado Recurso - Protocolo: ") + protocolo, 21);
}

// Deactivates the last earlier appeal of the project, call and plan and
// stores the new one under the protocol number of the moment (the next free
// second when that number is already another appeal's), in the given
// transaction. Returns the number stored.
QString TFPesqProj::gravaRecurso(fb::Transaction &tr, const LinhaProjeto &p, int plano, const QString &descricao,
                                 const QDateTime &momento, bool &substituiu)
{
    // The protocol number is derived from the moment of the appeal.
    QString protocolo = print::protocoloProducao(momento);
    fb::Query anteriores(DBReitoria0, tr);
    anteriores.setSql(QStringLiteral("Select COD_RECURSO From PROJ_RECURSOS"
                                     " Where COD_EDITAL = :CDEDITAL and COD_PROJETO = :CDPROJETO and "
                                     "COD_PLANOTRABALHO=:COD_PLANO"
                                     " Order By COD_RECURSO"));
    anteriores.setInt(QStringLiteral("CDEDITAL"), editalRecurso);
    anteriores.setInt(QStringLiteral("CDPROJETO"), p.codProjeto);
    anteriores.setInt(QStringLiteral("COD_PLANO"), plano);
    int ultimo = 0;
    // Reads every earlier appeal for this call, project and plan and keeps the last one, the
    // highest COD_RECURSO under the ordering; only that one is set inactive.
    for (anteriores.open(); !anteriores.eof(); anteriores.next())
        ultimo = anteriores.field(0).asInt();
    // The read is closed before the update and the insert run in the same transaction.
    anteriores.close();
    if (ultimo > 0) {
        fb::Query u(DBReitoria0, tr);
        u.setSql(QStringLiteral("Update PROJ_RECURSOS set ATIVO='N' where COD_RECURSO=:CODIGO"));
        u.setInt(QStringLiteral("CODIGO"), ultimo);
        u.exec();
        substituiu = true;
    }
    fb::Query ins(DBReitoria0, tr);
    ins.setSql(QStringLiteral("Insert into PROJ_RECURSOS (COD_PROJETO, COD_EDITAL, COD_PLANOTRABALHO, DESCRICAORECURSO, "
                              "NUM_PROTOCOLO, ATIVO)"
                              "Values (:CDPROJETO, :CDEDITAL, :CDPLANO, :DESCRICAO, :PROTOCOLO, :ATIVO)"));
    // a number already given to another appeal: the next free second
    for (int tentativa = 0;; ++tentativa) {
        ins.setInt(QStringLiteral("CDPROJETO"), p.codProjeto);
        ins.setInt(QStringLiteral("CDEDITAL"), editalRecurso);
        ins.setInt(QStringLiteral("CDPLANO"), plano);
        ins.setText(QStringLiteral("DESCRICAO"), descricao);
        ins.setText(QStringLiteral("PROTOCOLO"), protocolo);
        ins.setText(QStringLiteral("ATIVO"), QStringLiteral("S"));
        try {
            ins.exec();
            break;
        } catch (const fb::Error &e) {
            if (!print::numeroOcupado(e) || tentativa >= 3600)
                throw;
            // Each retry moves on one second from the number last tried.
            protocolo = print::proximoSegundo(protocolo);
        }
    }
    return protocolo;
}

} // namespace consult
