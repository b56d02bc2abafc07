/*
 * Lists the projects that the central routine offers the logged-in person, lets the user tick
 * rows, and copies each ticked project into the local database. BitBtn1 works in two steps tracked
 * by tag_: the first press runs conecta, which applies the central exclusions, fills CDSProjetos
 * and shows it; the second press runs recebe under a wait panel, shows the summary from
 * conclusaoRecebimento, disconnects and returns to the first step. The ticks live in each row's
 * RECEBE field and are mirrored in column 0 of the grid. Progress goes both to Memo1 and to the
 * central activity log.
 */
#include "transfer/URecebeProjetos.h"

#include "transfer/AtividadesEnvio.h"
#include "transfer/ColunaMarcacao.h"
#include "transfer/ExclusoesCentrais.h"
#include "transfer/RecebeProjeto.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/MarcaSN.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "app/UConfirma.h"
#include "app/WaitPanel.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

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

namespace transfer {

TFRecebeProjetos::TFRecebeProjetos(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FRecebeProjetos"));
    setWindowTitle(QStringLiteral("Receber Projetos"));

    // Column 0 holds the S/N mark drawn by mostraMarca; column 4 (situation) is filled but hidden.
    DBGrid1 = new QTableWidget(0, 6, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Receber"), QStringLiteral("Código"), QStringLiteral("Projeto de:"),
                                        QStringLiteral("Título do Projeto"), QStringLiteral("Situação"),
                                        QStringLiteral("Tipo")});
    DBGrid1->setColumnHidden(4, true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setColumnWidth(0, 60);
    DBGrid1->setColumnWidth(1, 60);
    DBGrid1->setColumnWidth(2, 170);
    DBGrid1->setColumnWidth(5, 160);
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // The filter lets a key on the grid flip the current row's mark.
    DBGrid1->installEventFilter(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    BitBtn1 = new QPushButton(QStringLiteral("Conectar ao Servidor da Reitoria"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *l = new QVBoxLayout(this);
    l->addWidget(DBGrid1, 3);
    l->addWidget(new QLabel(QStringLiteral("Andamento do recebimento:"), this));
    l->addWidget(Memo1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    botoes->addWidget(BitBtn2);
    l->addLayout(botoes);
    resize(780, 560); // inside the main window's work area at 1024 x 768

    app::connectAction(BitBtn1, &QPushButton::clicked, this, &TFRecebeProjetos::BitBtn1Click);
    app::connectAction(BitBtn2, &QPushButton::clicked, this, &TFRecebeProjetos::BitBtn2Click);
    // Only a click on column 0 flips a mark; clicks on other columns just select the row.
    app::connectAction(DBGrid1, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0)
            alternaRecebe(linha);
    });
}

TFRecebeProjetos::~TFRecebeProjetos() = default;

// embranco adds an empty line after the text.
void TFRecebeProjetos::log(const QString &linha, bool embranco)
{
    Memo1->appendPlainText(linha);
    if (embranco)
        Memo1->appendPlainText(QString());
}

void TFRecebeProjetos::atividade(const QString &texto)
{
    app::CRIALOG(&shell(), DBReitoria, 0, texto, 2);
}

void TFRecebeProjetos::mostraLista()
{
    // The grid's signals stay blocked while its rows are rebuilt and the current cell moved.
    const QSignalBlocker b(DBGrid1);
    // Rows beyond the new count are dropped, so an empty list clears the grid.
    DBGrid1->setRowCount(int(CDSProjetos.size()));
    for (int i = 0; i < CDSProjetos.size(); ++i) {
        const Linha &p = CDSProjetos.at(i);
        mostraMarca(DBGrid1, i, p.RECEBE);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(QString::number(p.COD_PROJETO)));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(p.DESCRICAO));
        DBGrid1->setItem(i, 3, new QTableWidgetItem(p.TITULO));
        DBGrid1->setItem(i, 4, new QTableWidgetItem(p.SITUACAO));
        DBGrid1->setItem(i, 5, new QTableWidgetItem(p.TIPOPROJETO));
    }
    if (!CDSProjetos.isEmpty())
        DBGrid1->setCurrentCell(0, 3);
}

void TFRecebeProjetos::alternaRecebe(int linha)
{
    // Out-of-range rows are ignored, such as -1 when the grid has no current row.
    if (linha < 0 || linha >= CDSProjetos.size())
        return;
    QString &marca = CDSProjetos[linha].RECEBE;
    marca = app::alternaSN(marca);
    transfer::mostraMarca(DBGrid1, linha, marca);
}

bool TFRecebeProjetos::eventFilter(QObject *obj, QEvent *ev)
{
    // When alternaPorTecla accepts the event, the current row's mark flips and returning true
    // keeps the grid from handling the event too.
    if (obj == DBGrid1 && alternaPorTecla(DBGrid1, ev)) {
        alternaRecebe(DBGrid1->currentRow());
        return true;
    }
    return QWidget::eventFilter(obj, ev);
}

void TFRecebeProjetos::BitBtn1Click()
{
    // tag_ 0 means the connect step. If conecta throws, tag_ stays 0 and the button keeps its
    // text, so the next press connects again.
    if (tag_ == 0) {
        conecta();
        tag_ = 1;
        BitBtn1->setText(QStringLiteral("Receber Projeto(s)"));
        BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        return;
    }
    {
        // The panel is scoped so that it closes before the summary message.
        app::PainelAguarde aguarde(QStringLiteral("Aguarde Recebendo Projetos"), this);
        recebe();
    }
    // Reached only when recebe returns normally; when it aborts because nothing was ticked, tag_
    // stays 1 and the user can tick rows and press again.
    const ConclusaoRecebimento fim = conclusaoRecebimento(recebidos_, naoRecebidos_);
    app::message(fim.texto, fim.icone, app::Buttons::Ok, app::kAppTitle, this);
    DBReitoria.desconecta();
    tag_ = 0;
    BitBtn1->setText(QStringLiteral("Conectar ao Servidor da Reitoria"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
}

void TFRecebeProjetos::BitBtn2Click()
{
    close();
}

void TFRecebeProjetos::aoFechar()
{
    shell().setSideBarVisible(true);
    DBReitoria.desconecta();
}

void TFRecebeProjetos::conecta()
{
    app::Shell &s = shell();
    Memo1->clear();
    // connected anew at every press
    DBReitoria.desconecta();
    DBReitoria.conecta(s, this);
    log(QStringLiteral("Conectando Servidor Reitoria"), false);
    s.ConectaLocal();
    // The exclusions are applied to the local database before the central list is read.
    aplicaExclusoesCentrais(DBReitoria, s.DBLocal0(), s.IBTransact(), s.CodPessoaLogada);
    const QString perfil = s.PerfilUsuario.trimmed();
    // Only the profiles PESQ and EXT count as professor; any other profile, blank included, is
    // logged as a scholarship holder, and the flag is passed on to RecebeProjeto.
    professor_ = perfil == QLatin1String("PESQ") || perfil == QLatin1String("EXT");

    fb::Query q(DBReitoria, QStringLiteral("Select * From GRID_RECEBE_PROJETOS(:CDPESSOA)"));
    q.setInt(QStringLiteral("CDPESSOA"), s.CodPessoaLogada);
    // Cleared first, so reconnecting replaces the list instead of adding to it.
    CDSProjetos.clear();
    for (q.open(); !q.eof(); q.next()) {
        Linha l;
        l.COD_PROJETO = q.field(QStringLiteral("COD_PROJETO")).asInt();
        l.TITULO = q.field(QStringLiteral("TITULO")).asString();
        // the routine's role and situation come padded to its longest text
        l.SITUACAO = q.field(QStringLiteral("SITUACAO")).asString().trimmed();
        l.TIPOPROJETO = q.field(QStringLiteral("TIPOPROJETO")).asString().trimmed();
        l.DATAHORA_IMP = q.field(QStringLiteral("DATAHORA_IMP")).asDateTime();
        // The grid's "Projeto de:" column shows the MODALIDADE text, which is kept in DESCRICAO.
        l.DESCRICAO = q.field(QStringLiteral("MODALIDADE")).asString();
        CDSProjetos << l;
    }
    mostraLista();
    // An empty list shows the message, logs it and aborts, so BitBtn1Click does not advance tag_
    // and the open connection is left as it is.
    if (CDSProjetos.isEmpty()) {
        const QString texto = QStringLiteral("Não Existem Projetos na Base da Dados da Reitoria");
        app::message(texto, app::Icon::Error, app::Buttons::Ok, QStringLiteral("AVISO"), this);
        log(texto, false);
        atividade(texto);
        throw app::SilentAbort();
    }
    if (professor_) {
        log(QStringLiteral("Conexão Estabelecida  - Tipo de Usuário: Professor"), false);
        atividade(QStringLiteral("Conexão Estabelecida - Tipo de Usuário: Professor"));
    } else {
        log(QStringLiteral("Conexão Estabelecida - Tipo de Usuário: Bolsista"), false);
        atividade(QStringLiteral("Conexão Estabelecida - Tipo de Usuário: Bolsista"));
    }
}

void TFRecebeProjetos::recebe()
{
    app::Shell &s = shell();
    int marcados = 0;
    recebidos_ = 0;
    naoRecebidos_.clear();
    // Rows are handled in list order, and the cursor moves to each ticked row while it is being
    // received.
    for (int i = 0; i < CDSProjetos.size(); ++i) {
        const Linha &l = CDSProjetos.at(i);
        if (l.RECEBE != QLatin1String("S"))
            continue;
        ++marcados;
        DBGrid1->setCurrentCell(i, 3);
        // A local project whose COD_PROJETO_IMP equals the central code was received before, and
        // receiving it again replaces it, so the user is asked first.
        fb::Query q(s.DBLocal0(), s.IBTransact());
        q.setSql(QStringLiteral("Select COD_PROJETO, TITULO, DATAHORA_IMP From PROJ_PROJETOS Where COD_PROJETO_IMP=:CDPROJETO"));
        q.setInt(QStringLiteral("CDPROJETO"), l.COD_PROJETO);
        q.open();
        if (!q.eof()) {
            const QString titulo = q.field(QStringLiteral("TITULO")).asString();
            q.close();
            // The shell's Confirmado is cleared before asking; the decision taken here comes from
            // the return value.
            s.Confirmado = false;
            const bool confirmado = app::TFConfirma::confirmar(
                {QStringLiteral("Atenção!"), QStringLiteral("O Projeto - ") + titulo + QStringLiteral(" - já existe nesta máquina."),
                 QString(),
                 QStringLiteral("A confirmação de recebimento implicará na substituição de todas as informações "
                                "relacionadas  a este projeto (Projeto do Bolsista - Plano de Trabalho do Bolsita; "
                                "Relatório do Bolsista -  Último relatório    disponível) pela  versão  existente na "
                                "Reitoria.")},
                this);
            // Declining skips only this project: it counts as ticked, but it is neither received
            // nor listed as not received.
            if (!confirmado) {
                log(QStringLiteral("Recebimento Cancelado pelo Usuário"), false);
                atividade(QStringLiteral("Recebimento Cancelado pelo Usuário"));
                continue;
            }
            atividade(QStringLiteral("Sobreposição de Arquivos Aceita"));
        }
        // A fresh receiver is built for each project on the shared local transaction, and its log
        // lines go straight to Memo1.
        RecebeProjeto r(s.DBLocal0(), s.IBTransact(), DBReitoria, s.CodPessoaLogada, professor_);
        r.linhaLog = [this](const QString &linha) { Memo1->appendPlainText(linha); };
        AtividadesEnvio atividades(&shell(), DBReitoria);
        // A failed receipt adds "code - title" (for example "123 - Título") to naoRecebidos_,
        // which the summary lists as inactive at the central side.
        if (!recebeComAtividades(r, atividades, l.COD_PROJETO)) {
            naoRecebidos_ << QStringLiteral("%1 - %2").arg(l.COD_PROJETO).arg(l.TITULO);
            continue;
        }
        ++recebidos_;
        if (!r.relatoriosSemPlano().isEmpty())
            app::message(QStringLiteral("Os relatórios destes Planos de Trabalho foram mantidos, mas o plano não veio "
                                        "da Reitoria:\r") + r.relatoriosSemPlano().join(u'\r'),
                         app::Icon::Warning, app::Buttons::Ok, QString(), this);
    }
    // This is checked after the loop, so with no ticked rows it shows the message and aborts while
    // the connection stays open.
    if (marcados == 0) {
        app::message(QStringLiteral("Nenhum Projeto foi selecionado."), app::Icon::None, app::Buttons::Ok, app::kAppTitle,
                     this);
        BitBtn1->setFocus();
        throw app::SilentAbort();
    }
    log(QStringLiteral("Recebimento de Projetos Concluído"), false);
    atividade(QStringLiteral("Recebimento de Projetos Concluído"));
    // The connection is dropped and the list cleared, so another reception needs a new connect.
    DBReitoria.desconecta();
    CDSProjetos.clear();
    mostraLista();
}

// There are three outcomes. With no failures the result is information; with failures and none
// received it is a warning with the list; otherwise it is a warning naming the exceptions. For
// example, recebidos 2 with one failure gives the third text, while projects the user declined
// leave naoRecebidos empty and give the first.
ConclusaoRecebimento conclusaoRecebimento(int recebidos, const QStringList &naoRecebidos)
{
    if (naoRecebidos.isEmpty())
        return {QStringLiteral("Recebimento de Projetos Concluído!"), app::Icon::Information};
    const QString lista = naoRecebidos.join(u'\r');
    if (recebidos == 0)
        return {QStringLiteral("Nenhum Projeto foi recebido: os projetos abaixo estão inativos na Reitoria.\r") + lista,
                app::Icon::Warning};
    return {QStringLiteral("Recebimento de Projetos Concluído, exceto os projetos abaixo, que estão inativos na "
                           "Reitoria e não foram recebidos:\r")
                + lista,
            app::Icon::Warning};
}

} // namespace transfer
