/*
 * Lets the logged-in researcher name the student who holds the scholarship of one of his work
 * plans, with the weekly hours, on the university's database, then writes and opens the nomination
 * receipt. Nothing can be chosen until BitBtn1Click connects and fills the projects; each choice
 * then refills the ones below it: the project loads its plan rows into planos_, the plan lists its
 * campus's students and its active nomination, and the student brings his own hours and earlier
 * nominations. preenchendo_ is raised while the window fills or clears a box itself, so the
 * index-changed handlers do not cascade. BtConfirmarClick writes the nomination in one
 * transaction, logs it, prints the receipt and resets the form with limpa.
 */
#include "consult/UIndBolsista.h"

#include "app/ColunasNaLargura.h"
#include "app/MantemNaArea.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/Campos.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Folders.h"
#include "print/ComprovanteIndicacao.h"
#include "print/ComprovantesGuardados.h"
#include "print/AbreComprovante.h"
#include "print/GravaPdf.h"
#include "print/Preview.h"

#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace consult {

namespace {

// Log type passed to every CRIALOG call this window makes.
constexpr int kTipoLog = 18;
// Upper bound of the weekly hours; the box accepts two digits, so 41 to 99 can be typed and must
// be refused by verificaCargaHoraria and BtConfirmarClick.
constexpr int kMaxHoras = 40;

// Asked before connecting; answering no leaves the window as it was, with no connection and
// nothing filled.
const QString kPergunta = QStringLiteral(
    "ATENÇÃO!!!\r\rVocê precisa estar conectado na Internet.\r\rEsta operação pode levar alguns minutos dependendo "
    "da velocidade da sua conexão\r\rDeseja Continuar !!");
const QString kForaDoPrazo = QStringLiteral("O Período para Indicação de Bolsistas está Fora do Prazo!");
const QString kCargaHoraria = QStringLiteral("A Carga Horária não pode ser Zero ou superior a 40 horas!");
const QString kSemBolsista = QStringLiteral("É necessário selecionar um Bolsista!");

// Columns of "Indicações Anteriores:": caption and routine column.
const QList<std::pair<QString, QString>> kColunasAnteriores = {
    {QStringLiteral("Edital"), QStringLiteral("NUM_EDITAL")},
    {QStringLiteral("Modalidade"), QStringLiteral("MODALIDADE")},
    {QStringLiteral("Título do Projeto"), QStringLiteral("TITULO_PROJETO")},
    {QStringLiteral("Título do Plano de Trabalho"), QStringLiteral("TITULO_PLANO")},
    {QStringLiteral("Orientador"), QStringLiteral("ORIENTADOR")},
};

// Builds the three choice boxes alike; with a minimum contents length of 16 characters their width
// does not follow the length of the longest title.
QComboBox *escolha(const QString &nome, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    // Long titles do not widen the window: the list shows them whole.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(16);
    return c;
}

} // namespace

// Builds the single page; the three boxes start disabled and the confirm button hidden, so nothing
// can be chosen or written before BitBtn1Click has connected.
TFIndBolsista::TFIndBolsista(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FIndBolsista"));
    setWindowTitle(QStringLiteral("Indicação de Bolsista"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(pagina, QStringLiteral("Indicação de Bolsista"));
    // One page only, so its tab is hidden and the widget serves as a plain frame.
    PageControl1->tabBar()->hide();
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(PageControl1);

    auto *lp = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Conectar Servidor da Reitoria"), pagina);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    topo->addWidget(BitBtn1);
    topo->addStretch();
    lp->addLayout(topo);

    auto *g = new QGridLayout;
    auto rotulo = [&](const QString &t, QWidget *campo, int linha, int coluna) {
        auto *l = new QLabel(t, pagina);
        l->setBuddy(campo);
        g->addWidget(l, linha, coluna);
    };
    cbProjeto = escolha(QStringLiteral("cbProjeto"), pagina);
    cbPlano = escolha(QStringLiteral("cbPlano"), pagina);
    cbBolsista = escolha(QStringLiteral("cbBolsista"), pagina);
    edEdital = app::campoSomenteLeitura(QStringLiteral("edEdital"), pagina);
    edFinanciamento = app::campoSomenteLeitura(QStringLiteral("edFinanciamento"), pagina);
    edModalidade = app::campoSomenteLeitura(QStringLiteral("edModalidade"), pagina);
    edInicio = app::campoSomenteLeitura(QStringLiteral("edInicio"), pagina);
    edTermino = app::campoSomenteLeitura(QStringLiteral("edTermino"), pagina);
    // The hours box takes at most two digits, 0 to 99; an empty box reads as 0 in cargaHoraria.
    edCargaHoraria = new QLineEdit(pagina);
    edCargaHoraria->setObjectName(QStringLiteral("edCargaHoraria"));
    edCargaHoraria->setMaxLength(2);
    edCargaHoraria->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edCargaHoraria));
    edCargaHoraria->setMaximumWidth(60);

    rotulo(QStringLiteral("Título do Projeto:"), cbProjeto, 0, 0);
    g->addWidget(cbProjeto, 0, 1, 1, 3);
    rotulo(QStringLiteral("Título do Plano de Trabalho:"), cbPlano, 1, 0);
    g->addWidget(cbPlano, 1, 1, 1, 3);
    // The call and the modality have a line each: their texts are long.
    rotulo(QStringLiteral("Edital do Plano de Trabalho:"), edEdital, 2, 0);
    g->addWidget(edEdital, 2, 1, 1, 3);
    rotulo(QStringLiteral("Modalidade do Projeto:"), edModalidade, 3, 0);
    g->addWidget(edModalidade, 3, 1, 1, 3);
    rotulo(QStringLiteral("Financiamento aprovado:"), edFinanciamento, 4, 0);
    g->addWidget(edFinanciamento, 4, 1, 1, 3);
    rotulo(QStringLiteral("Data Início Atividades:"), edInicio, 5, 0);
    g->addWidget(edInicio, 5, 1);
    rotulo(QStringLiteral("Data Término Atividades:"), edTermino, 5, 2);
    g->addWidget(edTermino, 5, 3);
    rotulo(QStringLiteral("Nome do Bolsista:"), cbBolsista, 6, 0);
    g->addWidget(cbBolsista, 6, 1, 1, 3);
    rotulo(QStringLiteral("Carga Horária Sem. Dedicada ao Projeto:"), edCargaHoraria, 7, 0);
    g->addWidget(edCargaHoraria, 7, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    lp->addLayout(g);

    lp->addWidget(new QLabel(QStringLiteral("Indicações Anteriores:"), pagina));
    // The column count and captions come from kColunasAnteriores, the same list preencheAnteriores
    // reads fields by, so header and cells stay aligned.
    DBGrid1 = new QTableWidget(0, int(kColunasAnteriores.size()), pagina);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titulos;
    for (const auto &c : kColunasAnteriores)
        titulos << c.first;
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setMinimumHeight(90);
    // Refitted by preencheAnteriores after every refill.
    colunas_ = new app::ColunasNaLargura(DBGrid1);
    lp->addWidget(DBGrid1, 1);

    auto *botoes = new QHBoxLayout;
    BtConfirmar = new QPushButton(QStringLiteral("Confirmar Indicação"), pagina);
    BtConfirmar->setObjectName(QStringLiteral("BtConfirmar"));
    // Shown by escolhePlano once a plan is chosen; escolheProjeto and limpa hide it again.
    BtConfirmar->hide();
    BtFechar = new QPushButton(QStringLiteral("Fechar"), pagina);
    BtFechar->setObjectName(QStringLiteral("BtFechar"));
    botoes->addWidget(BtConfirmar);
    botoes->addStretch();
    botoes->addWidget(BtFechar);
    lp->addLayout(botoes);

    // Nothing to choose before the connection.
    cbProjeto->setEnabled(false);
    cbPlano->setEnabled(false);
    cbBolsista->setEnabled(false);
    // The filter gives Enter its move-to-next behaviour in the boxes, catches attempts to open an
    // empty project list, and checks the hours when their box loses focus.
    for (QComboBox *c : {cbProjeto, cbPlano, cbBolsista})
        c->installEventFilter(this);
    edCargaHoraria->installEventFilter(this);
    resize(720, 480);

    app::connectAction(BitBtn1, &QPushButton::clicked, this, &TFIndBolsista::BitBtn1Click);
    app::connectAction(BtConfirmar, &QPushButton::clicked, this, &TFIndBolsista::BtConfirmarClick);
    app::connectAction(BtFechar, &QPushButton::clicked, this, [this] { close(); });
    // Unlike the two handlers below, this one also runs at index -1, which is how escolheProjeto
    // reaches its out-of-period branch.
    app::connectAction(cbProjeto, &QComboBox::currentIndexChanged, this, [this] {
        if (!preenchendo_)
            escolheProjeto();
    });
    app::connectAction(cbPlano, &QComboBox::currentIndexChanged, this, [this] {
        if (!preenchendo_ && cbPlano->currentIndex() >= 0)
            escolhePlano();
    });
    app::connectAction(cbBolsista, &QComboBox::currentIndexChanged, this, [this] {
        if (!preenchendo_ && cbBolsista->currentIndex() >= 0)
            escolheBolsista();
    });
    // textEdited fires only for the user's typing, not for setText, so horasDigitadas_ records
    // typing alone and mostraCargaHoraria does not raise it.
    connect(edCargaHoraria, &QLineEdit::textEdited, this, [this] { horasDigitadas_ = true; });
}

TFIndBolsista::~TFIndBolsista() = default;

// The MantemNaArea helper is made once, on the first show with a parent frame; mantem_ keeps later
// shows from making another.
void TFIndBolsista::showEvent(QShowEvent *ev)
{
    app::ChildWindow::showEvent(ev);
    if (mantem_)
        return;
    // The frame the main window's client area moves: the sub-window around
    // this window, or the window itself.
    QWidget *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    if (moldura->parentWidget()) {
        mantem_ = new app::MantemNaArea(moldura);
        mantem_->ajusta();
    }
}

// Return or Enter in any choice box moves the focus on and is consumed, so it does not reach the
// box.
bool TFIndBolsista::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress && qobject_cast<QComboBox *>(obj)) {
        auto *k = static_cast<QKeyEvent *>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    // The empty project choice (no plan to nominate now) answers every
    // attempt to choose with the out-of-period message.
    if (obj == cbProjeto && cbProjeto->count() == 0 && cbProjeto->isEnabled()) {
        bool tenta = ev->type() == QEvent::MouseButtonPress;
        if (ev->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(ev)->key();
            tenta = k == Qt::Key_Space || k == Qt::Key_Down || k == Qt::Key_Up || k == Qt::Key_F4;
        }
        if (tenta) {
            app::runHandler([this] { escolheProjeto(); });
            return true;
        }
    }
    if (obj == edCargaHoraria && ev->type() == QEvent::FocusOut) {
        // Checked once the focus has settled, so that "Fechar" still closes.
        app::runLater(this, [this] { verificaCargaHoraria(); });
    }
    // Every other event goes on to the base filter unchanged, including the focus-out that was
    // just scheduled for checking.
    return app::ChildWindow::eventFilter(obj, ev);
}

// Closing the window drops the connection to the university's database.
void TFIndBolsista::aoFechar()
{
    DBReitoria0.desconecta();
}

void TFIndBolsista::conecta()
{
    DBReitoria0.conecta(shell(), this);
}

// Asks first, connects, then lists one entry per project with the project code as item data and
// logs the start of the session.
void TFIndBolsista::BitBtn1Click()
{
    app::Shell &s = shell();
    if (!app::ask(kPergunta, app::kAppTitle, this))
        return;
    conecta();
    {
        auto painel = aguarde(QStringLiteral("Aguarde ..."));
        // The projects in the order of their calls; a project's first plan
        // decides its place.
        fb::Query q(DBReitoria0, QStringLiteral("Select COD_PROJETO, TITULO_PROJETO From INDICA_BOLSISTA(:COD_PESSOA) "
                                                "Group By COD_PROJETO, TITULO_PROJETO "
                                                "Order By MIN(NUM_EDITAL), COD_PROJETO"));
        q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
        // Raised so clear and addItem do not run escolheProjeto while the list is rebuilt.
        preenchendo_ = true;
        cbProjeto->clear();
        for (q.open(); !q.eof(); q.next())
            cbProjeto->addItem(q.field(QStringLiteral("TITULO_PROJETO")).asString(),
                               q.field(QStringLiteral("COD_PROJETO")).asInt());
        // addItem on an empty box selects the first item; resetting to -1 leaves the choice to the
        // user, whose pick then fires escolheProjeto.
        cbProjeto->setCurrentIndex(-1);
        preenchendo_ = false;
        // The student box stays disabled until escolhePlano has filled it.
        cbProjeto->setEnabled(true);
        cbPlano->setEnabled(true);
    }
    app::CRIALOG(&shell(), DBReitoria0, 0,
                 QStringLiteral("Início - Indicação de Bolsista  Pesquisador Nº: ") + QString::number(s.CodPessoaLogada),
                 kTipoLog);
}

// Empties the plans, students, plan fields, earlier nominations and confirm button first, so a
// failed or empty choice never leaves the previous project's data on screen.
void TFIndBolsista::escolheProjeto()
{
    app::Shell &s = shell();
    preenchendo_ = true;
    planos_.clear();
    cbPlano->clear();
    cbBolsista->clear();
    preenchendo_ = false;
    mostraPlano(nullptr);
    DBGrid1->setRowCount(0);
    BtConfirmar->hide();
    // Index -1 arrives here only from the event filter's empty-list branch, as the guarded refills
    // never trigger this handler.
    if (cbProjeto->currentIndex() < 0) {
        app::message(kForaDoPrazo, app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
        app::CRIALOG(&shell(), DBReitoria0, 0,
                     QStringLiteral("Início - Indicação de Bolsista fora do prazo Pesquisador Nº: ")
                         + QString::number(s.CodPessoaLogada),
                     kTipoLog);
        return;
    }
    auto painel = aguarde(QStringLiteral("Aguarde ..."));
    // Every row of the routine for this project becomes a Plano; the box offers each plan title
    // with its COD_PLANO as data, which planoAtual uses to find the row again.
    fb::Query q(DBReitoria0, QStringLiteral("Select * From INDICA_BOLSISTA(:COD_PESSOA) Where COD_PROJETO=:COD_PROJETO"));
    q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
    q.setInt(QStringLiteral("COD_PROJETO"), cbProjeto->currentData().toInt());
    for (q.open(); !q.eof(); q.next()) {
        Plano p;
        p.codProjeto = q.field(QStringLiteral("COD_PROJETO")).asInt();
        p.tituloProjeto = q.field(QStringLiteral("TITULO_PROJETO")).asString();
        p.codPlano = q.field(QStringLiteral("COD_PLANO")).asInt();
        p.tituloPlano = q.field(QStringLiteral("TITULO_PLANO")).asString();
        p.numEdital = q.field(QStringLiteral("NUM_EDITAL")).asString();
        p.modalidade = q.field(QStringLiteral("MODALIDADE")).asString();
        p.financiamento = q.field(QStringLiteral("FINANCIAMENTO")).asString();
        p.codFinanciamento = q.field(QStringLiteral("COD_FINANCIAMENTO")).asInt();
        p.inicioAtividades = q.field(QStringLiteral("DT_INI_ATIV")).asDate();
        p.fimAtividades = q.field(QStringLiteral("DT_FIM_ATIV")).asDate();
        p.codCampus = q.field(QStringLiteral("COD_CAMPUS")).asInt();
        p.campus = q.field(QStringLiteral("CAMPUS")).asString();
        p.pesquisador = q.field(QStringLiteral("PESQUISADOR")).asString();
        planos_ << p;
    }
    preenchendo_ = true;
    for (const Plano &p : planos_)
        cbPlano->addItem(p.tituloPlano, p.codPlano);
    // No plan is preselected, so the user's pick fires escolhePlano.
    cbPlano->setCurrentIndex(-1);
    preenchendo_ = false;
    cbBolsista->setEnabled(false);
}

// Fills everything that depends on the plan: its fields, the students of its campus
// (COD_INSTITUICAO matched with codCampus), the active nomination preselected with its hours, and
// the earlier nominations.
void TFIndBolsista::escolhePlano()
{
    const Plano *p = planoAtual();
    if (!p)
        return;
    auto painel = aguarde(QStringLiteral("Aguarde ..."));
    BtConfirmar->show();
    mostraPlano(p);
    fb::Query q(DBReitoria0, QStringLiteral("Select PESSOA.COD_PESSOA, NOMECOMPLETO From GER_PESSOA PESSOA "
                                            "     inner join ALU_ALUNO ALUNO on ALUNO.COD_PESSOA=PESSOA.COD_PESSOA "
                                            "     and ALUNO.COD_INSTITUICAO=:COD_CAMPUS Order By NOMECOMPLETO"));
    q.setInt(QStringLiteral("COD_CAMPUS"), p->codCampus);
    preenchendo_ = true;
    cbBolsista->clear();
    for (q.open(); !q.eof(); q.next()) {
        const int codigo = q.field(QStringLiteral("COD_PESSOA")).asInt();
        // findData on the code keeps one entry per student, even when the join yields the same
        // person twice.
        if (cbBolsista->findData(codigo) < 0) // a student with two rows on the campus is offered once
            cbBolsista->addItem(q.field(QStringLiteral("NOMECOMPLETO")).asString(), codigo);
    }
    cbBolsista->setEnabled(true);
    // Without a student argument the newest active nomination of the plan, whoever holds it, is
    // taken.
    const auto [aluno, horas] = indicacaoAtiva(*p);
    if (aluno != 0 && cbBolsista->findData(aluno) < 0) {
        // the holder no longer studies on the plan's campus: still shown as the current one
        fb::Query n(DBReitoria0, QStringLiteral("Select NOMECOMPLETO From GER_PESSOA Where COD_PESSOA=:COD_PESSOA"));
        n.setInt(QStringLiteral("COD_PESSOA"), aluno);
        n.open();
        // A student whose name row is missing is listed under his code as text.
        cbBolsista->addItem(n.eof() ? QString::number(aluno) : n.field(0).asString(), aluno);
    }
    // With no active nomination aluno is 0 and, when no entry carries 0, findData gives -1,
    // leaving the box without a choice.
    cbBolsista->setCurrentIndex(cbBolsista->findData(aluno));
    preenchendo_ = false;
    // Shows 0 when there is no nomination; confirming with 0 is refused by BtConfirmarClick.
    mostraCargaHoraria(horas);
    // Reset after the hours were filled in, so only later typing counts as the user's.
    horasDigitadas_ = false;
    preencheAnteriores(aluno, p->codPlano);
}

// Example: the user typed 20 and picks a student with no active nomination on this plan; horas is
// 0 and horasDigitadas_ is true, so 20 stays; picking a student nominated with 12 shows 12.
void TFIndBolsista::escolheBolsista()
{
    const Plano *p = planoAtual();
    const int aluno = bolsistaAtual();
    if (!p || aluno == 0)
        return;
    const int horas = indicacaoAtiva(*p, aluno).second;
    // Hours the user typed stay when the student has no nomination here.
    if (horas != 0 || !horasDigitadas_)
        mostraCargaHoraria(horas);
    preencheAnteriores(aluno, p->codPlano);
}

// Rows come newest first by COD_BOLSISTAXPROJETO and only the first is read, so with several
// active rows the latest decides; aluno 0 leaves out the student filter altogether.
std::pair<int, int> TFIndBolsista::indicacaoAtiva(const Plano &p, int aluno)
{
    fb::Query q(DBReitoria0, QStringLiteral("Select COD_PESSOA, CARGAHORARIA From PROJ_BOLSISTAXPROJETO "
                                            "Where COD_PROJETO=:COD_PROJETO and COD_PLANOTRABALHO=:COD_PLANO "
                                            "and ATIVO='S'")
                                 + (aluno ? QStringLiteral(" and COD_PESSOA=:COD_PESSOA") : QString())
                                 + QStringLiteral(" Order By COD_BOLSISTAXPROJETO Desc"));
    q.setInt(QStringLiteral("COD_PROJETO"), p.codProjeto);
    q.setInt(QStringLiteral("COD_PLANO"), p.codPlano);
    if (aluno)
        q.setInt(QStringLiteral("COD_PESSOA"), aluno);
    q.open();
    if (q.eof())
        return {0, 0};
    return {q.field(QStringLiteral("COD_PESSOA")).asInt(), q.field(QStringLiteral("CARGAHORARIA")).asInt()};
}

// Lists the student's nominations on every other plan (COD_PLANO differs), one row per result,
// each cell read by the column name paired with its caption; called with 0 when no student is
// chosen.
void TFIndBolsista::preencheAnteriores(int aluno, int codPlano)
{
    fb::Query q(DBReitoria0,
                QStringLiteral("Select * From INDICACOES_ANTERIORES(:COD_PESSOA) Where COD_PLANO<>:COD_PLANO"));
    q.setInt(QStringLiteral("COD_PESSOA"), aluno);
    q.setInt(QStringLiteral("COD_PLANO"), codPlano);
    DBGrid1->setRowCount(0);
    for (q.open(); !q.eof(); q.next()) {
        const int linha = DBGrid1->rowCount();
        DBGrid1->insertRow(linha);
        for (int c = 0; c < kColunasAnteriores.size(); ++c)
            DBGrid1->setItem(linha, c, new QTableWidgetItem(q.field(kColunasAnteriores[c].second).asString()));
    }
    colunas_->ajusta();
}

// Only hours above the limit are flagged on leaving the box; zero is refused at confirmation. The
// visibility test skips the warning when the deferred check runs after the window closed.
void TFIndBolsista::verificaCargaHoraria()
{
    if (!isVisible() || cargaHoraria() <= kMaxHoras)
        return;
    app::message(kCargaHoraria, app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
    edCargaHoraria->setFocus();
    edCargaHoraria->selectAll();
}

// Checks in order the plan, the hours (0, empty or above 40 refused) and the student, each failure
// showing its message and moving the focus to the field at fault.
void TFIndBolsista::BtConfirmarClick()
{
    app::Shell &s = shell();
    const Plano *atual = planoAtual();
    if (!atual)
        return;
    const int horas = cargaHoraria();
    if (horas == 0 || horas > kMaxHoras) {
        app::message(kCargaHoraria, app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
        edCargaHoraria->setFocus();
        return;
    }
    const int aluno = bolsistaAtual();
    if (aluno == 0) {
        app::message(kSemBolsista, app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
        cbBolsista->setFocus();
        return;
    }
    // Copied because limpa clears planos_, which would leave the pointer from planoAtual dangling
    // while the receipt is printed.
    const Plano p = *atual;
    const QString nome = cbBolsista->currentText();
    {
        // Everything the nomination writes, in one transaction.
        fb::ScopedTransaction tr(DBReitoria0);
        {
            fb::Query q(DBReitoria0, tr);
            q.setSql(QStringLiteral("execute procedure INS_UPD_INDICACAOBOLSISTA(:COD_PROJETO, :COD_PLANO, :COD_PESSOA, "
                                    ":COD_FINANCIAMENTO, :DT_INI_ATIVIDADES, :DT_FIM_ATIVIDADES, :CARGAHORARIA)"));
            q.setInt(QStringLiteral("COD_PROJETO"), p.codProjeto);
            q.setInt(QStringLiteral("COD_PLANO"), p.codPlano);
            q.setInt(QStringLiteral("COD_PESSOA"), aluno);
            q.setInt(QStringLiteral("COD_FINANCIAMENTO"), p.codFinanciamento);
            q.setDate(QStringLiteral("DT_INI_ATIVIDADES"), p.inicioAtividades);
            q.setDate(QStringLiteral("DT_FIM_ATIVIDADES"), p.fimAtividades);
            q.setInt(QStringLiteral("CARGAHORARIA"), horas);
            q.exec();
        }
        // The log and the receipt follow only a committed write; an exception from exec skips them
        // and leaves the form filled.
        tr.commit();
    }
    app::CRIALOG(&shell(), DBReitoria0, p.codProjeto,
                 QStringLiteral("Indicação de Bolsista - Pesquisador Nº: ") + QString::number(s.CodPessoaLogada)
                     + QStringLiteral(" Projeto ") + QString::number(p.codProjeto) + QStringLiteral(" Plano ")
                     + QString::number(p.codPlano) + QStringLiteral(" Bolsista ") + QString::number(aluno),
                 kTipoLog);
    imprimeComprovante(p, nome, horas);
    limpa();
}

// The receipt's time comes from the server's clock through DATAHORA; the file name is derived from
// the plan code, and the path gravaEAbre returns is kept in ultimoComprovante.
void TFIndBolsista::imprimeComprovante(const Plano &p, const QString &bolsista, int horas)
{
    print::DadosComprovanteIndicacao d;
    d.momento = app::DATAHORA(DBReitoria0);
    d.codProjeto = p.codProjeto;
    d.tituloProjeto = p.tituloProjeto;
    d.numEdital = p.numEdital;
    d.modalidade = p.modalidade;
    d.pesquisador = p.pesquisador;
    d.campus = p.campus;
    d.tituloPlano = p.tituloPlano;
    d.bolsista = bolsista;
    d.inicioAtividades = p.inicioAtividades;
    d.fimAtividades = p.fimAtividades;
    d.cargaHoraria = horas;
    ultimoComprovante = print::gravaEAbre(
        print::comprovanteIndicacao(d), print::saidaComprovante(shell(), saida.pasta, saida.abre),
        QFileInfo(print::arquivoComprovanteIndicacao(QString(), p.codPlano)).fileName(), QStringLiteral("Indicação"),
        QString(), p.tituloPlano + QStringLiteral(" - ") + bolsista, d.momento);
}

// Returns to the state right after connecting: the project list stays, with no project, plan or
// student chosen and the hours empty.
void TFIndBolsista::limpa()
{
    preenchendo_ = true;
    planos_.clear();
    cbPlano->clear();
    cbBolsista->clear();
    // Done under preenchendo_, so the handler's -1 branch does not show the out-of-period message.
    cbProjeto->setCurrentIndex(-1);
    preenchendo_ = false;
    DBGrid1->setRowCount(0);
    mostraPlano(nullptr);
    edCargaHoraria->clear();
    horasDigitadas_ = false;
    cbBolsista->setEnabled(false);
    BtConfirmar->hide();
}

// Returns a pointer into planos_, valid until escolheProjeto or limpa clears that list; null when
// no plan is chosen or its code is not among the rows.
const TFIndBolsista::Plano *TFIndBolsista::planoAtual() const
{
    const int codigo = cbPlano->currentIndex() >= 0 ? cbPlano->currentData().toInt() : 0;
    for (const Plano &p : planos_)
        if (p.codPlano == codigo)
            return &p;
    return nullptr;
}

int TFIndBolsista::bolsistaAtual() const
{
    return cbBolsista->currentIndex() >= 0 ? cbBolsista->currentData().toInt() : 0;
}

// Anything toInt cannot read, such as an empty box, gives 0.
int TFIndBolsista::cargaHoraria() const
{
    return edCargaHoraria->text().trimmed().toInt();
}

// A null plan empties the five fields; dates use the system locale's short format and the long
// texts are scrolled back to their beginning.
void TFIndBolsista::mostraPlano(const Plano *p)
{
    const QLocale estacao;
    edEdital->setText(p ? p->numEdital : QString());
    edFinanciamento->setText(p ? p->financiamento : QString());
    edModalidade->setText(p ? p->modalidade : QString());
    edInicio->setText(p ? estacao.toString(p->inicioAtividades, QLocale::ShortFormat) : QString());
    edTermino->setText(p ? estacao.toString(p->fimAtividades, QLocale::ShortFormat) : QString());
    for (QLineEdit *e : {edEdital, edFinanciamento, edModalidade})
        e->setCursorPosition(0);
}

void TFIndBolsista::mostraCargaHoraria(int horas)
{
    edCargaHoraria->setText(QString::number(horas));
}

} // namespace consult
