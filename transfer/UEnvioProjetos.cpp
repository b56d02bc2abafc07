/*
 * Lists the logged user's projects from the local database, lets the user tick the ones to send,
 * and sends each ticked project to the university's central database. The first press of BitBtn1
 * connects, applies the central deletions and fills CDSProjetos. The second press runs
 * ENVIAPROJETOS, which for each ticked row either sends an event straight away or asks decideEnvio
 * what to do and carries it out through executa. Record groups go through one EnvioProjeto per
 * project, created on demand. concluiEnvio commits it together with the receipt's protocols and
 * the activity rows, and descartaEnvio resets it to roll back. contexto_, fatos_ and
 * reciboPendente_ carry one project's state between these steps and are reset for each project.
 */
#include "transfer/UEnvioProjetos.h"

#include "transfer/AtividadesEnvio.h"
#include "transfer/ColunaMarcacao.h"
#include "transfer/DecisaoEnvio.h"
#include "transfer/EnvioProjeto.h"
#include "transfer/ExclusoesCentrais.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/MarcaSN.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/ErrorReport.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/RegistroEnvios.h"
#include "app/Shell.h"
#include "app/UConfirma.h"
#include "app/WaitPanel.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "print/ComprovantesEnvio.h"
#include "fb/Transaction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace transfer {

namespace {

const QString TipoGuardaChuva = QStringLiteral("Projeto \"Guarda-Chuva\"");

// This one text is shared by the refusals of ENVIAPARECER, ENVIARELATORIO and
// Recusa::PeriodoRelatorios, so each of them logs the same reason.
const QString PeriodoRelatorios = QStringLiteral("o edital está no período de relatórios e pareceres, que são "
                                                 "enviados pelas janelas de Relatório e de Parecer.");

// The user's projects, one row per project and modality.
const QString ListaProfessor = QStringLiteral(
    "select distinct P.COD_PROJETO, P.COD_PROJETO_IMP, P.TITULO, "
    "case when exists (select 1 from PROJ_ORIENTADORXPROJETO O where O.COD_PROJETO = P.COD_PROJETO and "
    "O.COD_PESSOA = :CDPESSOA) then 'Projeto \"Guarda-Chuva\"' else 'Orientador Principal' end as TIPOPROJETO, "
    "M.COD_MODALIDADE as MODALIDADE, G.DESCRICAO as TIPOMODALIDADE, "
    "case when P.COD_PROJETO_IMP in (select S.COD_PROJETO from PROJ_SITUACAOPROJETO S where S.ATIVO = 'S' and "
    "S.COD_TIPOSITUACAO = 4) then 0 else 1 end as CDSITUACAO "
    "from PROJ_PROJETOS P join PROJ_MODALIDADE M on M.COD_PROJETO = P.COD_PROJETO "
    "join GER_MODALIDADE G on G.COD_MODALIDADE = M.COD_MODALIDADE "
    "where P.ATIVO = 'S' and (P.COD_PESSOA = :CDPESSOA or exists (select 1 from PROJ_ORIENTADORXPROJETO O "
    "where O.COD_PROJETO = P.COD_PROJETO and O.COD_PESSOA = :CDPESSOA)) "
    "order by 3 collate WIN_PTBR, 5");

// A scholarship holder sees only projects where they have an active link. The exists clause asks
// for the same situation that the CASE tests, so CDSITUACAO is 0 on every row here. Rows are
// ordered by title, then by modality, as in ListaProfessor.
const QString ListaBolsista = QStringLiteral(
    "select distinct P.COD_PROJETO, P.COD_PROJETO_IMP, P.TITULO, 'Bolsista' as TIPOPROJETO, "
    "M.COD_MODALIDADE as MODALIDADE, G.DESCRICAO as TIPOMODALIDADE, "
    "case when P.COD_PROJETO_IMP in (select S.COD_PROJETO from PROJ_SITUACAOPROJETO S where S.ATIVO = 'S' and "
    "S.COD_TIPOSITUACAO = 4) then 0 else 1 end as CDSITUACAO "
    "from PROJ_PROJETOS P join PROJ_BOLSISTAXPROJETO B on B.COD_PROJETO = P.COD_PROJETO "
    "join PROJ_MODALIDADE M on M.COD_PROJETO = P.COD_PROJETO "
    "join GER_MODALIDADE G on G.COD_MODALIDADE = M.COD_MODALIDADE "
    "where P.ATIVO = 'S' and B.ATIVO = 'S' and B.COD_PESSOA = :CDPESSOA and exists (select 1 from "
    "PROJ_SITUACAOPROJETO S where S.COD_PROJETO = P.COD_PROJETO_IMP and S.ATIVO = 'S' and S.COD_TIPOSITUACAO = 4) "
    "order by 3 collate WIN_PTBR, 5");

} // namespace

TFEnvioProjetos::TFEnvioProjetos(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FEnvioProjetos"));
    setWindowTitle(QStringLiteral("Envio de Dados à Reitoria"));

    // The five columns are the ticking mark (0), the modality description, the title, the type and
    // the modality code. mostraLista fills them in that order.
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Envio"), QStringLiteral("Projeto de: "),
                                        QStringLiteral("Título do Projeto"), QStringLiteral("Tipo"),
                                        QStringLiteral("MODALIDADE")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    DBGrid1->setColumnWidth(0, 50);
    DBGrid1->setColumnWidth(1, 180);
    DBGrid1->setColumnWidth(3, 160);
    DBGrid1->horizontalHeader()->setSectionResizeMode(4, QHeaderView::ResizeToContents);
    DBGrid1->verticalHeader()->hide();
    // The filter lets a key toggle the mark of the current row (see eventFilter).
    DBGrid1->installEventFilter(this);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    // the selected title in up to three lines, never below what the box needs
    DBMemo1->setMaximumHeight(std::max(DBMemo1->fontMetrics().lineSpacing() * 3 + 12, DBMemo1->minimumSizeHint().height()));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    BitBtn1 = new QPushButton(QStringLiteral("Conectar Servidor"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 3);
    l->addWidget(DBMemo1);
    l->addWidget(new QLabel(QStringLiteral("Andamento do envio:"), this));
    l->addWidget(Memo1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    botoes->addWidget(BitBtn2);
    l->addLayout(botoes);

    resize(780, 560); // inside the main window's work area at 1024 x 768

    app::connectAction(BitBtn1, &QPushButton::clicked, this, &TFEnvioProjetos::BitBtn1Click);
    app::connectAction(BitBtn2, &QPushButton::clicked, this, &TFEnvioProjetos::BitBtn2Click);
    // A click on any cell makes its row current, but only a click in column 0 toggles the mark.
    // Selecting a title therefore never ticks it.
    app::connectAction(DBGrid1, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        setLinhaAtual(linha);
        if (coluna == 0)
            alternaEnvio(linha);
    });
    // Moving with the keyboard keeps atual_ and the title box in step with the grid.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int linha) { setLinhaAtual(linha); });

    // Maps the procedure names that a decision can carry (Passo::PorNome) to the steps.
    // ExecuteProcName trims the name before looking it up here, and an unknown name does nothing.
    operacoes_ = {
        {QStringLiteral("ENVIAIC"), [this] { ENVIAIC(); }},
        {QStringLiteral("ENVIAEXTENSAO"), [this] { ENVIAEXTENSAO(); }},
        {QStringLiteral("MENSAGEM"), [this] { MENSAGEM(); }},
        {QStringLiteral("ENVIA_PROJETO"), [this] { ENVIA_PROJETO(); }},
        {QStringLiteral("ENVIAPLANOS"), [this] { ENVIAPLANOS(); }},
        {QStringLiteral("ENVIAPRINCIPAL"), [this] { ENVIAPRINCIPAL(); }},
        {QStringLiteral("ENVIAAUXILIARES"), [this] { ENVIAAUXILIARES(); }},
        {QStringLiteral("ENVIA_PLANO"), [this] { ENVIA_PLANO(); }},
        {QStringLiteral("ENVIAOUTROS"), [this] { ENVIAOUTROS(); }},
        {QStringLiteral("ENVIAEXT"), [this] { ENVIAEXT(); }},
        {QStringLiteral("ENVIABOLSISTAS"), [this] { ENVIABOLSISTAS(); }},
        {QStringLiteral("PROTOCOLOOUTROS"), [this] { PROTOCOLOOUTROS(); }},
        // reports and opinions are sent from their editors
        {QStringLiteral("ENVIAPARECER"), [this] { recusado(PeriodoRelatorios); }},
        {QStringLiteral("ENVIARELATORIO"), [this] { recusado(PeriodoRelatorios); }},
    };
}

TFEnvioProjetos::~TFEnvioProjetos()
{
    // An unfinished sending is discarded here, in the destructor's body, so this happens before
    // any member of the window is destroyed.
    envio_.reset();
}

// ---- The list ------------------------------------------------------------------------

void TFEnvioProjetos::setLinhaAtual(int linha)
{
    // Rows out of range become -1, such as the -1 Qt reports when the grid empties, and
    // tituloAtual then gives an empty title.
    atual_ = linha >= 0 && linha < CDSProjetos.size() ? linha : -1;
    DBMemo1->setPlainText(atual_ >= 0 ? CDSProjetos.at(atual_).TITULO : QString());
}

void TFEnvioProjetos::mostraLista()
{
    // Signals are blocked while the rows are rebuilt, so currentCellChanged does not call
    // setLinhaAtual on half-filled rows. The current row is set once at the end instead.
    const QSignalBlocker b(DBGrid1);
    DBGrid1->setRowCount(int(CDSProjetos.size()));
    for (int i = 0; i < CDSProjetos.size(); ++i) {
        const Linha &p = CDSProjetos.at(i);
        mostraMarca(DBGrid1, i, p.ENVIO);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(p.TIPOMODALIDADE));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(p.TITULO));
        auto *tipo = new QTableWidgetItem(p.TIPOPROJETO);
        tipo->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setItem(i, 3, tipo);
        DBGrid1->setItem(i, 4, new QTableWidgetItem(QString::number(p.MODALIDADE)));
    }
    // The first row becomes current only when no row is; otherwise the user's current row is kept.
    if (!CDSProjetos.isEmpty() && DBGrid1->currentRow() < 0)
        DBGrid1->setCurrentCell(0, 2);
    setLinhaAtual(CDSProjetos.isEmpty() ? -1 : qMax(0, DBGrid1->currentRow()));
}

void TFEnvioProjetos::alternaEnvio(int linha)
{
    // Guards against the -1 that currentRow gives when a key is pressed on an empty grid.
    if (linha < 0 || linha >= CDSProjetos.size())
        return;
    QString &marca = CDSProjetos[linha].ENVIO;
    // alternaSN flips the mark, and ENVIAPROJETOS sends only the rows whose mark is "S".
    marca = app::alternaSN(marca);
    transfer::mostraMarca(DBGrid1, linha, marca);
}

bool TFEnvioProjetos::eventFilter(QObject *obj, QEvent *ev)
{
    // A key that alternaPorTecla takes as a toggle is consumed here, so the grid does not act on
    // it as well.
    if (obj == DBGrid1 && alternaPorTecla(DBGrid1, ev)) {
        alternaEnvio(DBGrid1->currentRow());
        return true;
    }
    return QWidget::eventFilter(obj, ev);
}

// ---- Logs and notices ----------------------------------------------------------------

void TFEnvioProjetos::log(const QString &linha)
{
    Memo1->appendPlainText(linha);
}

void TFEnvioProjetos::atividade(const QString &texto, int tipo)
{
    // Created on first use, so notices given before any sending still have somewhere to go.
    // envio() later reuses this same object.
    if (!atividades_)
        atividades_ = std::make_unique<AtividadesEnvio>(&shell(), DBReitoria);
    atividades_->registra(texto, tipo);
}

void TFEnvioProjetos::gravaAtividades()
{
    // When no sending is open, a null QDateTime is passed.
    if (atividades_)
        atividades_->grava(envio_ ? envio_->dataHora() : QDateTime());
}

void TFEnvioProjetos::aviso(const QStringList &linhas, const QString &titulo)
{
    app::Shell &s = shell();
    // Confirmado is cleared before and after the notice, so a notice, which only informs, leaves
    // it false for any code that reads it afterwards.
    s.Confirmado = false;
    app::TFConfirma::avisar(linhas, titulo.isEmpty() ? QString(app::kAppTitle) : titulo, this);
    s.Confirmado = false;
}

QString TFEnvioProjetos::tituloAtual() const
{
    return atual_ >= 0 ? CDSProjetos.at(atual_).TITULO : QString();
}

// ---- Buttons -------------------------------------------------------------------------

void TFEnvioProjetos::BitBtn1Click()
{
    // The button has two states: the first press connects and lists, the second sends. If
    // CONECTARREITORIA throws, for example SilentAbort on an empty list, the button keeps its
    // label and the state stays unconnected.
    if (!estadoEnvio_) {
        CONECTARREITORIA();
        BitBtn1->setText(QStringLiteral("Enviar"));
        BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
        estadoEnvio_ = true;
        return;
    }
    {
        // The braces close the wait panel before the disconnect. If ENVIAPROJETOS throws, the
        // lines after it are skipped and the button stays on "Enviar".
        app::PainelAguarde aguarde(QStringLiteral("Aguarde Enviando Projetos"), this);
        ENVIAPROJETOS();
    }
    DBReitoria.desconecta();
    BitBtn1->setText(QStringLiteral("Conectar Servidor"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    estadoEnvio_ = false;
}

void TFEnvioProjetos::BitBtn2Click()
{
    close();
}

void TFEnvioProjetos::aoFechar()
{
    envio_.reset(); // an unfinished sending leaves nothing centrally
    if (atividades_) {
        // Saving here is best effort: an error must not stop the window from closing.
        try {
            atividades_->grava();
        } catch (...) {
        }
    }
    DBReitoria.desconecta();
    shell().setSideBarVisible(true);
}

void TFEnvioProjetos::CONECTARREITORIA()
{
    app::Shell &s = shell();
    // connected anew at every press; the status bar says whether it is
    DBReitoria.desconecta();
    DBReitoria.conecta(s, this);
    Memo1->clear();
    s.ConectaLocal();
    // What the university deleted goes here too before anything is listed,
    // as when receiving: a deleted project or plan is never sent back.
    aplicaExclusoesCentrais(DBReitoria, s.DBLocal0(), s.IBTransact(), s.CodPessoaLogada);
    const QString perfil = s.PerfilUsuario.trimmed();
    CDSProjetos.clear();
    // Only these three profiles get a list. Any other profile leaves CDSProjetos empty and ends in
    // the notice below.
    if (perfil == QLatin1String("PESQ") || perfil == QLatin1String("EXT") || perfil == QLatin1String("BOLS")) {
        fb::Query q(s.DBLocal0(), s.IBTransact());
        q.setSql(perfil == QLatin1String("BOLS") ? ListaBolsista : ListaProfessor);
        q.setInt(QStringLiteral("CDPESSOA"), s.CodPessoaLogada);
        for (q.open(); !q.eof(); q.next()) {
            Linha l;
            l.COD_PROJETO = q.field(QStringLiteral("COD_PROJETO")).asInt();
            l.COD_PROJETO_IMP = q.field(QStringLiteral("COD_PROJETO_IMP")).asInt();
            l.TITULO = q.field(QStringLiteral("TITULO")).asString();
            l.TIPOPROJETO = q.field(QStringLiteral("TIPOPROJETO")).asString().trimmed();
            l.MODALIDADE = q.field(QStringLiteral("MODALIDADE")).asInt();
            l.TIPOMODALIDADE = q.field(QStringLiteral("TIPOMODALIDADE")).asString();
            l.CDSITUACAO = q.field(QStringLiteral("CDSITUACAO")).asInt();
            CDSProjetos << l;
        }
    }
    if (CDSProjetos.isEmpty()) {
        // The grid is shown empty before the notice appears. SilentAbort then stops BitBtn1Click
        // before it switches the button to sending.
        mostraLista();
        app::message(QStringLiteral("Não Existem Projetos nesta Base de Dados "), app::Icon::Error, app::Buttons::Ok,
                     QStringLiteral("AVISO"), this);
        log(QStringLiteral("Não Existem Projetos nesta Base de Dados"));
        atividade(QStringLiteral("Não Existem Projetos nesta Base de Dados"));
        throw app::SilentAbort();
    }
    // the projects the window was opened for come ticked, once
    const QVariantList marcar = property(app::kProjetosAMarcar).toList();
    setProperty(app::kProjetosAMarcar, QVariant());
    // primeira is the first ticked row and becomes the current one. When nothing is ticked, the
    // first row is current, and codes that are not in the list are ignored.
    int primeira = -1;
    for (int i = 0; i < CDSProjetos.size(); ++i)
        if (marcar.contains(CDSProjetos.at(i).COD_PROJETO)) {
            CDSProjetos[i].ENVIO = QStringLiteral("S");
            if (primeira < 0)
                primeira = i;
        }
    mostraLista();
    DBGrid1->setCurrentCell(primeira < 0 ? 0 : primeira, 2);
}

// ---- The sending ---------------------------------------------------------------------

void TFEnvioProjetos::ENVIAPROJETOS()
{
    app::DATAHORA(DBReitoria);
    // Counts the ticked rows that reached a decision or an event sending. Refused rows still
    // count, so zero at the end means no row got that far.
    tratados_ = 0;
    for (int i = 0; i < CDSProjetos.size(); ++i) {
        if (CDSProjetos.at(i).ENVIO != QLatin1String("S"))
            continue;
        // The row becomes current because envio(), projetoListado and the notices all read atual_.
        DBGrid1->setCurrentCell(i, 2);
        setLinhaAtual(i);
        const Linha &linha = CDSProjetos.at(i);
        contexto_ = {}; // each project starts from its own row
        contexto_.codProjetoImp = linha.COD_PROJETO_IMP;
        // A receipt requested for the previous project must not be issued for this one.
        reciboPendente_.clear();
        try {
            bool evento = false;
            // Only a project of modality 3 is checked for an activity of type E. Of the distinct
            // types returned, only the first row is looked at.
            if (linha.MODALIDADE == 3) {
                fb::Query q(shell().DBLocal0(), shell().IBTransact());
                q.setSql(QStringLiteral("select distinct A.TIPO from EXT_PROJETOS X join EXT_ATIVIDADE A on "
                                        "A.COD_ATIVIDADE = X.COD_ATIVIDADE where X.COD_PROJETO = :P"));
                q.setInt(QStringLiteral("P"), linha.COD_PROJETO);
                q.open();
                evento = !q.eof() && q.field(QStringLiteral("TIPO")).asString().trimmed() == QLatin1String("E");
            }
            if (evento) {
                // an event needs no call, period or permission
                ++tratados_;
                contexto_.modalidade = linha.MODALIDADE;
                ENVIAPRINCIPAL();
                ENVIAAUXILIARES();
                ENVIAOUTROS();
                ENVIAEXT();
                // Asks for a receipt of type "N"; concluiEnvio draws it after the commit.
                VERIFICAPROTOCOLO(QStringLiteral("N"));
                concluiEnvio();
            } else {
                VERIFICAPERMISSAOEDITAL();
                // concluiEnvio commits whatever sending the steps started. After a refusal nothing
                // was started, so envio_ is empty and only a pending receipt, if any, is issued.
                concluiEnvio();
            }
        } catch (const EnvioRecusado &r) {
            // this project only: the others go on
            recusa(r.motivo);
            app::registro::falhou(shell(), app::registro::kProjeto, linha.COD_PROJETO, r.motivo);
        } catch (const fb::Error &e) {
            app::registro::falhou(shell(), app::registro::kProjeto, linha.COD_PROJETO, e.message());
            // a row of the project (its own or a child's) held by another
            // connection: refused like a project being sent from elsewhere
            if (!linhaEmUso(e)) {
                // Any other database error stops the whole run. This project is rolled back, and
                // projects concluded earlier in the loop stay at the university. The interruption
                // is recorded on a best-effort basis, and the error goes on to the caller.
                descartaEnvio();
                try {
                    atividade(QStringLiteral("Envio do Projeto \"%1\" interrompido: %2").arg(linha.TITULO, e.message()),
                              1);
                } catch (...) {
                }
                throw;
            }
            // A row held elsewhere is treated as a refusal, so the loop goes on.
            recusa(textoEmUsoNaReitoria(linha.TITULO));
        } catch (const app::SilentAbort &) {
            // SilentAbort passes through without a record, after this project is rolled back.
            descartaEnvio();
            throw;
        } catch (const std::exception &e) {
            descartaEnvio();
            app::registro::falhou(shell(), app::registro::kProjeto, linha.COD_PROJETO,
                                  QString::fromLocal8Bit(e.what()));
            // recorded after the rollback, in a transaction of its own
            try {
                atividade(QStringLiteral("Envio do Projeto \"%1\" interrompido: %2")
                              .arg(linha.TITULO, QString::fromLocal8Bit(e.what())),
                          1);
            } catch (...) {
            }
            throw;
        }
    }
    // With no handled rows, the exception also skips the disconnect in BitBtn1Click. The
    // connection stays open, so the user can tick rows and press again.
    if (tratados_ == 0) {
        app::message(QStringLiteral("Nenhum Projeto foi selecionado."), app::Icon::None, app::Buttons::Ok,
                     QString(app::kAppTitle), this);
        BitBtn1->setFocus();
        throw app::SilentAbort();
    }
    log(QStringLiteral("Envio de Projetos Finalizado"));
    atividade(QStringLiteral("Envio de Projetos Encerrado"));
    // After a finished run the list is emptied. The next press of BitBtn1 connects again and lists
    // the projects anew.
    CDSProjetos.clear();
    mostraLista();
}

EnvioProjeto &TFEnvioProjetos::envio()
{
    // The sending is created on first demand, so a project refused before any record group never
    // opens a central transaction. atual_ must be a valid row at that point.
    if (!envio_) {
        app::Shell &s = shell();
        envio_ = std::make_unique<EnvioProjeto>(s.DBLocal0(), s.IBTransact(), DBReitoria, s.CodPessoaLogada);
        envio_->linhaLog = [this](const QString &l) { log(l); };
        envio_->atividade = [this](const QString &t) { atividade(t); };
        if (!atividades_)
            atividades_ = std::make_unique<AtividadesEnvio>(&shell(), DBReitoria);
        atividades_->junta(true);
        const Linha &l = CDSProjetos.at(atual_);
        // The call passed here is whatever contexto_ holds at the first group: executa sets it on
        // the call path, and for an event it is what the reset left.
        envio_->inicia(l.COD_PROJETO, contexto_.editalAtual);
    }
    return *envio_;
}

void TFEnvioProjetos::concluiEnvio()
{
    // Taken and cleared first, so a receipt is requested at most once, even if what follows
    // throws.
    const QString tipo = reciboPendente_;
    reciboPendente_.clear();
    print::ContextoEnvio ctx = print::ContextoEnvio::doUsuario(shell());
    ctx.codEdital = contexto_.editalAtual;
    ctx.codPeriodo = contexto_.periodoAtual;
    ctx.numEdital = contexto_.numEdital;
    ctx.modalidade = contexto_.modalidade;
    print::PreparoComprovanteProjeto recibo;
    if (envio_) {
        ctx.codProjeto = envio_->codProjetoImp();
        // The receipt's protocols are registered in the project's own
        // central transaction: the university holds the project with its
        // protocols, or neither. The sending's activity rows are committed
        // with it.
        envio_->conclui(
            [this](LoteCentral &lote) {
                if (atividades_)
                    atividades_->adicionaAoLote(lote, envio_->dataHora());
            },
            [&](fb::Database &db, fb::Transaction &tr) {
                // "OUTROS" prepares the other-research receipt. Any other non-empty type, "S" or
                // "N", prepares the project receipt of that type, and an empty type prepares none.
                if (tipo == QLatin1String("OUTROS"))
                    recibo = print::preparaComprovanteOutros(db, tr, ctx);
                else if (!tipo.isEmpty())
                    recibo = print::preparaComprovanteProjeto(db, tr, ctx, tipo);
            });
        // These run only when conclui has returned. If the commit throws, neither runs, and the
        // catch in ENVIAPROJETOS discards the sending.
        if (atividades_)
            atividades_->confirma();
        gravaAtividades();
        // every row of the same project in the list shares its key
        for (Linha &l : CDSProjetos)
            if (l.COD_PROJETO == envio_->codProjeto())
                l.COD_PROJETO_IMP = envio_->codProjetoImp();
        // The local registry records the sending together with the protocol of the receipt
        // prepared, if there was one.
        app::registro::enviado(shell(), app::registro::kProjeto, envio_->codProjeto(), envio_->dataHora(),
                               recibo.dados.protocolo);
        // With envio_ null again, the next project starts with no sending in progress.
        envio_.reset();
    } else if (!tipo.isEmpty()) {
        // nothing was transferred: the receipt step alone
        ctx.codProjeto = contexto_.codProjetoImp;
        // A short central transaction of its own, since no sending is open to carry the receipt.
        fb::ScopedTransaction tr(DBReitoria);
        recibo = tipo == QLatin1String("OUTROS") ? print::preparaComprovanteOutros(DBReitoria, tr, ctx)
                                                 : print::preparaComprovanteProjeto(DBReitoria, tr, ctx, tipo);
        tr.commit();
    }
    // Without a receipt type there is nothing to draw.
    if (tipo.isEmpty())
        return;
    contexto_.editalAtual = ctx.codEdital;
    // What the transaction wrote, drawn once it is committed. The project
    // is at the university whatever happens here; a receipt that cannot be
    // written is issued by the next sending.
    try {
        const print::SaidaComprovante destino = print::saidaComprovante(shell(), saida.pasta, saida.abre);
        ultimoComprovante = print::emiteComprovanteProjeto(DBReitoria, ctx, recibo, destino).arquivo;
    } catch (const std::exception &e) {
        const QString motivo = QString::fromLocal8Bit(e.what());
        const QString texto = QStringLiteral("O Projeto: \"%1\" foi enviado à Reitoria (protocolo %2), mas o "
                                             "comprovante não foi emitido: %3\rO próximo envio do projeto emite o "
                                             "comprovante.")
                                  .arg(tituloAtual(), recibo.dados.protocolo, motivo);
        // The project is already committed, so this is a warning: nothing is rolled back.
        app::message(texto, app::Icon::Warning, app::Buttons::Ok, QString(), this);
        // The line breaks kept for the message box become spaces in the progress log.
        log(QString(texto).replace(u'\r', u' '));
        // Best effort: a failing activity record must not undo a project that has finished.
        try {
            atividade(QStringLiteral("Projeto \"%1\" enviado (protocolo %2); comprovante não emitido: %3")
                          .arg(tituloAtual(), recibo.dados.protocolo, motivo),
                      1);
            gravaAtividades();
        } catch (...) {
        }
    }
}

void TFEnvioProjetos::recusa(const QString &motivo)
{
    // Whatever this project had begun centrally is rolled back first; then the user is warned, and
    // the reason is logged and recorded as an activity.
    descartaEnvio();
    app::message(motivo, app::Icon::Warning, app::Buttons::Ok, QString(), this);
    log(QString(motivo).replace(u'\r', u' '));
    atividade(QString(motivo).replace(u'\r', u' '), 1);
}

void TFEnvioProjetos::recusado(const QString &motivo)
{
    // Only logs the refusal and records it locally: there is no dialog and no rollback. Callers
    // that need a dialog show one themselves, as avisaSemEdital does.
    log(QStringLiteral("Projeto \"%1\" não enviado: %2").arg(tituloAtual(), motivo));
    if (atual_ >= 0 && atual_ < CDSProjetos.size())
        app::registro::falhou(shell(), app::registro::kProjeto, CDSProjetos.at(atual_).COD_PROJETO, motivo);
}

void TFEnvioProjetos::descartaEnvio()
{
    // Read before the reset, because the reset destroys the sending and its timestamp.
    const QDateTime quando = envio_ ? envio_->dataHora() : QDateTime();
    envio_.reset(); // rolls back
    // A receipt asked for by a discarded sending must not be issued.
    reciboPendente_.clear();
    if (atividades_)
        atividades_->grava(quando); // after the rollback, in their own transaction

}

void TFEnvioProjetos::ExecuteProcName(const QString &nome)
{
    // Names are trimmed first, and an unknown name is ignored.
    const auto op = operacoes_.constFind(nome.trimmed());
    if (op != operacoes_.cend())
        (*op)();
}

int TFEnvioProjetos::editalLocal(int codProjeto)
{
    app::Shell &s = shell();
    fb::Query q(s.DBLocal0(), s.IBTransact());
    // For a scholarship holder, only the calls of plans linked to that person count. :P appears
    // twice in this text and :U once.
    if (s.PerfilUsuario.trimmed() == QLatin1String("BOLS")) {
        q.setSql(QStringLiteral("select max(P.COD_EDITAL) as E from PROJ_PLANOTRABALHO P where P.COD_PROJETO = :P "
                                "and P.COD_PLANOTRABALHO in (select B.COD_PLANOTRABALHO from PROJ_BOLSISTAXPROJETO B "
                                "where B.COD_PESSOA = :U and B.COD_PROJETO = :P)"));
        q.setInt(QStringLiteral("U"), s.CodPessoaLogada);
    } else {
        q.setSql(QStringLiteral("select max(COD_EDITAL) as E from PROJ_EDITAL where COD_PROJETO = :P"));
    }
    q.setInt(QStringLiteral("P"), codProjeto);
    q.open();
    return q.field(QStringLiteral("E")).asInt();
}

void TFEnvioProjetos::VERIFICAPERMISSAOEDITAL()
{
    // Counted before any check, so a project refused later still counts as handled.
    ++tratados_;
    const Linha &l = CDSProjetos.at(atual_);
    const int edital = editalLocal(l.COD_PROJETO);
    {
        fb::Query q(shell().DBLocal0(), shell().IBTransact());
        // The highest modality of the project, whichever of its modality rows in the list is being
        // sent.
        q.setSql(QStringLiteral("select max(COD_MODALIDADE) as M from PROJ_MODALIDADE where COD_PROJETO = :P"));
        q.setInt(QStringLiteral("P"), l.COD_PROJETO);
        q.open();
        contexto_.modalidade = q.field(QStringLiteral("M")).asInt();
    }
    // What the university says of the project, at its own clock, in one
    // round trip; the decision is taken apart from the window.
    app::Shell &s = shell();
    // processEvents paints the panel text before the round trip, without accepting clicks or keys.
    s.setPanelText(0, QStringLiteral(" Aguarde, obtendo Data e Hora do Servidor da Reitoria!!!"));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restaura clears the panel on every way out, including an exception from leFatosEnvio or
    // executa.
    struct Restaura {
        app::Shell &s;
        ~Restaura() { s.setPanelText(0, QStringLiteral(" ")); }
    } restaura{s};
    // fatos_ is kept for the steps that executa may call by name (ENVIAIC, ENVIAEXTENSAO) and for
    // the notices that quote it.
    fatos_ = leFatosEnvio(DBReitoria, projetoListado(), edital, s.CodPessoaLogada);
    executa(decideEnvio(projetoListado(), fatos_));
}

ProjetoListado TFEnvioProjetos::projetoListado() const
{
    const Linha &l = CDSProjetos.at(atual_);
    return {l.COD_PROJETO, l.COD_PROJETO_IMP, l.CDSITUACAO, l.TIPOPROJETO};
}

void TFEnvioProjetos::ENVIAIC()
{
    // A second decision taken on the facts already read, here for period type 1.
    executa(decidePeriodo(projetoListado(), fatos_, 1));
}

void TFEnvioProjetos::ENVIAEXTENSAO()
{
    executa(decidePeriodo(projetoListado(), fatos_, 3));
}

void TFEnvioProjetos::executa(const Decisao &d)
{
    // The call, period and texts of the decision are stored before any refusal is handled, so
    // notices and receipts can use them. A modality of 0 or less keeps the one already known.
    contexto_.editalAtual = d.codEdital;
    contexto_.periodoAtual = d.codPeriodo;
    contexto_.numEdital = d.numEdital;
    contexto_.tipoRelatorio = d.tipoRelatorio;
    contexto_.periodoPermissao = d.periodoPermissao;
    if (d.modalidade > 0)
        contexto_.modalidade = d.modalidade;
    // A refusal ends the project here. No case throws, so concluiEnvio still runs, and with no
    // sending and no receipt pending it does nothing.
    switch (d.recusa) {
    case Recusa::Nenhuma:
        break;
    case Recusa::SemPermissao:
        recusado(QStringLiteral("a Reitoria não tem período aberto para este projeto e edital."));
        return;
    case Recusa::SemEdital:
        avisaSemEdital();
        return;
    case Recusa::ForaDoPrazo:
        avisaForaDoPrazo(d.tipo);
        return;
    case Recusa::Pendencia:
        avisaPendencias();
        return;
    case Recusa::ProjetoNovoPreQual:
        app::message(QStringLiteral("Não Podem ser enviados projetos novos no periodo de Pré-Qualificação"),
                     app::Icon::Warning, app::Buttons::Ok, QString(app::kAppTitle), this);
        recusado(QStringLiteral("projetos novos não podem ser enviados no período de Pré-Qualificação."));
        return;
    case Recusa::NaoPreQualificado:
        MENSAGEM();
        return;
    case Recusa::PeriodoRelatorios:
        recusado(PeriodoRelatorios);
        return;
    }
    switch (d.passo) {
    case Passo::Nada:
        break;
    case Passo::SomentePlanos:
        somentePlanos();
        break;
    case Passo::Completo:
        completo(d.tipo);
        break;
    case Passo::PorNome:
        ExecuteProcName(d.funcao);
        break;
    }
}

void TFEnvioProjetos::somentePlanos()
{
    // The plan takes the project's central key from the list, since ENVIAPRINCIPAL does not run on
    // this path.
    contexto_.codProjetoImp = CDSProjetos.at(atual_).COD_PROJETO_IMP;
    ENVIA_PLANO();
    VERIFICAPROTOCOLO(QStringLiteral("S"));
}

void TFEnvioProjetos::completo(int tipo)
{
    // ENVIAPRINCIPAL runs first and sets contexto_.codProjetoImp from the sending.
    ENVIAPRINCIPAL();
    ENVIA_PLANO();
    ENVIAAUXILIARES();
    // the partners, links, resources and participants travel with every
    // whole sending, so that nothing typed stays behind
    ENVIAOUTROS();
    // Extension data is sent only for type 3.
    if (tipo == 3)
        ENVIAEXT();
    // This only requests the receipt; concluiEnvio issues it after the commit.
    VERIFICAPROTOCOLO(QStringLiteral("S"));
}

void TFEnvioProjetos::avisaSemEdital()
{
    // The empty strings are blank lines in the notice.
    aviso({QStringLiteral("Atenção!"), QString(), QStringLiteral("Não Foram encontrados projetos válidos nesta máquina"),
           QString(), QStringLiteral("O Projeto: \"") + tituloAtual() + QStringLiteral("\" não será enviado."), QString(),
           QStringLiteral("Para o Projeto concorrer ao Edital vigente é necessário que possua ao menos um Plano de "
                          "Trabalho do Bolsista"),
           QString()});
    atividade(QStringLiteral("Não Foram encontrados projetos válidos nesta máquina"), 1);
    recusado(QStringLiteral("nenhum edital encontrado nesta máquina (é necessário ao menos um Plano de "
                            "Trabalho do Bolsista)."));
}

void TFEnvioProjetos::avisaForaDoPrazo(int tipo)
{
    const QString numero = fatos_.numEditalLocal;
    const QDateTime &agora = fatos_.agora;
    aviso({QStringLiteral("Atenção!"), QString(), QStringLiteral("Para o EDITAL ") + numero, QString(), QString(), QString(),
           tipo == 1 ? QStringLiteral("O período de Envio de Projetos de Iniciação Científica está fora de Prazo.")
                     : QStringLiteral("O período de Envio de Projetos de Bolsas de Extensão está fora de Prazo."),
           QString(), QStringLiteral("O Projeto: \"") + tituloAtual() + QStringLiteral("\" não será enviado."), QString(),
           QStringLiteral("A data no Servidor da Reitoria é ") + agora.toString(QStringLiteral("dd/MM/yyyy"))
               + QStringLiteral(" - ") + agora.toString(QStringLiteral("hh:mm:ss"))},
          QStringLiteral("Fora do Prazo !"));
    atividade(QStringLiteral("Para o Edital \"") + numero + QStringLiteral("\" o período para envio de Projetos está Fora do Prazo!"),
              1);
    recusado(QStringLiteral("o período de envio do Edital %1 está fora do prazo.").arg(numero));
}

void TFEnvioProjetos::avisaPendencias()
{
    aviso({QStringLiteral("Atenção!"), QStringLiteral("Pesquisador - ") + fatos_.pendencia.trimmed(), QString(),
           QStringLiteral("O Projeto: \"") + tituloAtual() + QStringLiteral("\" não será enviado."), QString(),
           QStringLiteral("Existem pendências junta a Reitoria que o impedem de concorrer ao Edital vigente."), QString(),
           QStringLiteral("Para obter mais informações entre em contato com a Reitoria.")});
    recusado(QStringLiteral("existem pendências junto à Reitoria."));
}

void TFEnvioProjetos::MENSAGEM()
{
    // When the permission text is empty, a generic message is used, both in the dialog and in the
    // log.
    const QString &periodo = contexto_.periodoPermissao;
    aviso({QStringLiteral("Atenção!"), QString(), QString(),
           QStringLiteral("O Projeto: \"") + tituloAtual() + QStringLiteral("\" não pode ser enviado."),
           periodo.isEmpty() ? QStringLiteral("Não existe período para envio de Dados à Reitoria ativo") : periodo},
          QStringLiteral("Fora do Prazo !"));
    recusado(periodo.isEmpty() ? QStringLiteral("não existe período para envio de Dados à Reitoria ativo.")
                               : QStringLiteral("fora do prazo (%1).").arg(periodo.trimmed()));
}

// ---- The record groups, on the project's sending ----------------------------------------

void TFEnvioProjetos::ENVIAPRINCIPAL()
{
    EnvioProjeto &e = envio();
    e.ENVIAPRINCIPAL();
    contexto_.codProjetoImp = e.codProjetoImp(); // the list's rows learn it once the sending is committed
}

void TFEnvioProjetos::ENVIA_PLANO()
{
    EnvioProjeto &e = envio();
    e.ENVIA_PLANO();
    // The central key of the plan, as the sending learned it.
    contexto_.codPlanoImp = e.codPlanoImp();
}

void TFEnvioProjetos::ENVIAPLANOS()
{
    // Takes the central key from the list, since the principal record is not sent on this path.
    contexto_.codProjetoImp = CDSProjetos.at(atual_).COD_PROJETO_IMP;
    ENVIA_PLANO();
    VERIFICAPROTOCOLO(QStringLiteral("S"));
}

void TFEnvioProjetos::ENVIAAUXILIARES()
{
    envio().ENVIAAUXILIARES();
}

void TFEnvioProjetos::ENVIAOUTROS()
{
    envio().ENVIAOUTROS();
}

void TFEnvioProjetos::ENVIAEXT()
{
    envio().ENVIAEXT();
}

void TFEnvioProjetos::ENVIABOLSISTAS()
{
    envio().ENVIABOLSISTAS();
}

void TFEnvioProjetos::ENVIA_PROJETO()
{
    // Like completo, except that ENVIAEXT runs whatever the type.
    ENVIAPRINCIPAL();
    ENVIA_PLANO();
    ENVIAAUXILIARES();
    ENVIAOUTROS();
    ENVIAEXT();
    VERIFICAPROTOCOLO(QStringLiteral("S"));
}

void TFEnvioProjetos::PROTOCOLOOUTROS()
{
    // Only marks the receipt type. It replaces any type already asked for this project, and a
    // later VERIFICAPROTOCOLO would replace it in turn, so the last request wins.
    reciboPendente_ = QStringLiteral("OUTROS");
}

void TFEnvioProjetos::VERIFICAPROTOCOLO(const QString &tipo)
{
    // Under a call every modality (other research too) gets the project
    // receipt with its candidature; the other-research receipt is run only
    // when the central database names it (PROTOCOLOOUTROS).
    reciboPendente_ = tipo;
}

} // namespace transfer
