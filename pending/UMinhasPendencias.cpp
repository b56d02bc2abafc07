/*
 * Shows the logged-in person's pending items and receipts in two tabs. The constructor only builds
 * both pages (montaComprovantes builds the second) and wires the buttons; nothing is read until
 * the first show. On that show, carrega reads the pending items from the local database by the
 * university's clock, then calls mostraComprovantes. mostraComprovantes joins what listaDaReitoria
 * last fetched (empty until the user connects) with the receipts kept locally, so the receipts tab
 * works offline and grows once connected. Rows of each grid map by index onto pendencias_ and
 * comprovantes_; linhaAtual and comprovanteAtual check that index, and atualizaBotoes enables each
 * action button only while such a row is current.
 */
#include "pending/UMinhasPendencias.h"

#include "app/Application.h"
#include "app/ChildWindow.h"
#include "app/ColunasNaLargura.h"
#include "app/ConectaReitoria.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "fb/Transaction.h"
#include "platform/Folders.h"
#include "print/AbreComprovante.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace pending {

namespace {

// Shown instead of the clock's own notice while the university's time was
// never read: without it no time left is told.
const char *const kNuncaLida = "Sem conexão com a Reitoria nesta sessão: o tempo que resta a cada prazo será mostrado "
                               "depois da próxima conexão com a Reitoria.";

} // namespace

QStringList TFMinhasPendencias::colunas()
{
    // The order here must match the order of the texts carrega appends for each row; carrega
    // colours index 5, "Prazo", by that position.
    return {QStringLiteral("Tipo"),     QStringLiteral("Título"),  QStringLiteral("Edital"),
            QStringLiteral("Situação"), QStringLiteral("Período"), QStringLiteral("Prazo"),
            QStringLiteral("Último envio")};
}

TFMinhasPendencias::TFMinhasPendencias(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FMinhasPendencias"));
    setWindowTitle(QStringLiteral("Minhas Pendências"));
    auto *fora = new QVBoxLayout(this);
    // two pages: what is still to reach the university, and the proof of
    // what reached it
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    fora->addWidget(PageControl1, 1);
    auto *paginaPendencias = new QWidget(PageControl1);
    PageControl1->addTab(paginaPendencias, QStringLiteral("Pendências"));
    auto *raiz = new QVBoxLayout(paginaPendencias);
    auto *titulo = new QLabel(QStringLiteral("O que ainda não está na Reitoria como está nesta máquina:"), this);
    titulo->setWordWrap(true);
    raiz->addWidget(titulo);
    lbRelogio = new QLabel(this);
    lbRelogio->setObjectName(QStringLiteral("lbRelogio"));
    lbRelogio->setWordWrap(true);
    lbRelogio->setStyleSheet(QStringLiteral("color: #a00000;"));
    lbRelogio->hide();
    raiz->addWidget(lbRelogio);

    // The model is sized from colunas(), so the header and each appended row have the same number
    // of cells.
    modelo_ = new QStandardItemModel(0, int(colunas().size()), this);
    modelo_->setHorizontalHeaderLabels(colunas());
    // One whole row at a time and no editing: a row's index is read straight as an index into
    // pendencias_.
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modelo_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    // every column within the grid's width, texts wrapped: nothing read by
    // scrolling sideways
    colunas_ = new app::ColunasNaLargura(DBGrid1);
    raiz->addWidget(DBGrid1, 1);
    lbVazio = new QLabel(QStringLiteral("Nada pendente: a Reitoria tem tudo o que está nesta máquina."), this);
    lbVazio->setObjectName(QStringLiteral("lbVazio"));
    lbVazio->hide();
    raiz->addWidget(lbVazio);

    BtEnviar = new QPushButton(QStringLiteral("Enviar"), this);
    BtEnviar->setObjectName(QStringLiteral("BtEnviar"));
    // Stays disabled until a row is current; atualizaBotoes turns it on.
    BtEnviar->setEnabled(false);
    auto *botoesPendencias = new QHBoxLayout;
    botoesPendencias->addWidget(BtEnviar);
    botoesPendencias->addStretch();
    raiz->addLayout(botoesPendencias);

    // Called after the pending page exists, so "Pendências" stays the first tab; it also sets
    // BtAbrirComprovante, which atualizaBotoes checks for null.
    montaComprovantes();

    auto *botoes = new QHBoxLayout;
    BtFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtFechar->setObjectName(QStringLiteral("BtFechar"));
    botoes->addStretch();
    botoes->addWidget(BtFechar);
    fora->addLayout(botoes);
    resize(780, 480); // inside the main window's work area at 1024 x 768

    // A double click on a row does the same as Enviar, and any change of the current row
    // re-evaluates both buttons.
    app::connectAction(BtEnviar, &QPushButton::clicked, this, &TFMinhasPendencias::enviaAtual);
    app::connectAction(BtFechar, &QPushButton::clicked, this, [this] { close(); });
    app::connectAction(DBGrid1, &QTableView::doubleClicked, this, [this] { enviaAtual(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFMinhasPendencias::atualizaBotoes);
}

// Builds the "Comprovantes" page. Its label text and grid rows are filled later by
// mostraComprovantes, Conectar fetches the university's list, and Abrir writes out the current
// kept receipt.
void TFMinhasPendencias::montaComprovantes()
{
    auto *pagina = new QWidget(PageControl1);
    PageControl1->addTab(pagina, QStringLiteral("Comprovantes"));
    auto *l = new QVBoxLayout(pagina);
    lbComprovantes = new QLabel(pagina);
    lbComprovantes->setObjectName(QStringLiteral("lbComprovantes"));
    lbComprovantes->setWordWrap(true);
    l->addWidget(lbComprovantes);
    modeloComprovantes_ = new QStandardItemModel(0, int(colunasComprovantes().size()), this);
    modeloComprovantes_->setHorizontalHeaderLabels(colunasComprovantes());
    DBGridComprovantes = new QTableView(pagina);
    DBGridComprovantes->setObjectName(QStringLiteral("DBGridComprovantes"));
    DBGridComprovantes->setModel(modeloComprovantes_);
    DBGridComprovantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridComprovantes->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridComprovantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridComprovantes->verticalHeader()->hide();
    colunasComprovantes_ = new app::ColunasNaLargura(DBGridComprovantes);
    l->addWidget(DBGridComprovantes, 1);
    auto *botoes = new QHBoxLayout;
    BtConectar = new QPushButton(QStringLiteral("Conectar Servidor da Reitoria"), pagina);
    BtConectar->setObjectName(QStringLiteral("BtConectar"));
    BtAbrirComprovante = new QPushButton(QStringLiteral("Abrir Comprovante"), pagina);
    BtAbrirComprovante->setObjectName(QStringLiteral("BtAbrirComprovante"));
    // Disabled until a receipt row is current.
    BtAbrirComprovante->setEnabled(false);
    botoes->addWidget(BtConectar);
    botoes->addWidget(BtAbrirComprovante);
    botoes->addStretch();
    l->addLayout(botoes);

    app::connectAction(BtConectar, &QPushButton::clicked, this, &TFMinhasPendencias::listaDaReitoria);
    app::connectAction(BtAbrirComprovante, &QPushButton::clicked, this, &TFMinhasPendencias::abreComprovanteAtual);
    app::connectAction(DBGridComprovantes, &QTableView::doubleClicked, this,
                       [this] { abreComprovanteAtual(); });
    connect(DBGridComprovantes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFMinhasPendencias::atualizaBotoes);
}

// Closes the university connection that listaDaReitoria may have opened while the window was in
// use.
TFMinhasPendencias::~TFMinhasPendencias()
{
    DBReitoria0.desconecta();
}

// Same order as the texts mostraComprovantes appends for each receipt row.
QStringList TFMinhasPendencias::colunasComprovantes()
{
    return {QStringLiteral("Tipo"), QStringLiteral("Protocolo"), QStringLiteral("Data"), QStringLiteral("Título"),
            QStringLiteral("Nesta máquina")};
}

// Each click connects, reads the person's protocols inside a scoped transaction and replaces
// reitoria_ with them. listouReitoria_ then switches the page's label, and the grid is rebuilt
// from the new join.
void TFMinhasPendencias::listaDaReitoria()
{
    app::Shell &s = shell();
    DBReitoria0.conecta(s, this);
    fb::ScopedTransaction tr(DBReitoria0);
    reitoria_ = comprovantesDaReitoria(DBReitoria0, tr, s.CodPessoaLogada);
    listouReitoria_ = true;
    mostraComprovantes();
}

// Rebuilds comprovantes_ from reitoria_ (empty before any connection) joined with the receipts
// kept locally, then refills the grid from scratch.
void TFMinhasPendencias::mostraComprovantes()
{
    app::Shell &s = shell();
    comprovantes_ = juntaComprovantes(reitoria_, print::comprovantesGuardados(s.DBLocal0(), s.CodPessoaLogada));
    lbComprovantes->setText(listouReitoria_
                                ? QStringLiteral("Protocolos na Reitoria e comprovantes guardados nesta máquina:")
                                : QStringLiteral("Comprovantes guardados nesta máquina (conecte-se à Reitoria para "
                                                 "ver todos os seus protocolos):"));
    modeloComprovantes_->removeRows(0, modeloComprovantes_->rowCount());
    for (const LinhaComprovante &c : comprovantes_) {
        QList<QStandardItem *> linha;
        // A receipt without a valid moment shows an empty date cell.
        const QString data = c.momento.isValid() ? c.momento.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
        for (const QString &texto : {c.tipo, c.protocolo, data, c.titulo,
                                     c.nestaMaquina ? QStringLiteral("Sim") : QStringLiteral("Não")})
            linha << new QStandardItem(texto);
        modeloComprovantes_->appendRow(linha);
    }
    // The first row is made current so Abrir works at once; with no rows the button stays off.
    if (!comprovantes_.isEmpty())
        DBGridComprovantes->selectRow(0);
    colunasComprovantes_->ajusta();
    atualizaBotoes();
}

// -1 when there is no current index or its row lies past comprovantes_, so callers may index the
// list only on a non-negative result.
int TFMinhasPendencias::comprovanteAtual() const
{
    const QModelIndex i = DBGridComprovantes->currentIndex();
    return i.isValid() && i.row() < comprovantes_.size() ? i.row() : -1;
}

// A receipt known only at the university has no kept PDF: the user is told so and nothing is
// written. Otherwise the kept PDF is written to saida.pasta (the suite folder when that is empty)
// and then opened.
void TFMinhasPendencias::abreComprovanteAtual()
{
    const int l = comprovanteAtual();
    if (l < 0)
        return;
    const LinhaComprovante &c = comprovantes_.at(l);
    app::Shell &s = shell();
    if (!c.nestaMaquina) {
        app::message(QStringLiteral("O comprovante do protocolo %1 não está nesta máquina: ele foi emitido em outra "
                                    "máquina ou antes desta versão.")
                         .arg(c.protocolo),
                     app::Icon::Information, app::Buttons::Ok, QString(), this);
        return;
    }
    const print::ComprovanteGuardado g =
        print::leComprovanteGuardado(s.DBLocal0(), s.CodPessoaLogada, c.tipoGuardado, c.protocolo);
    // written under a name of its own: the file it was first written to may hold a
    // later receipt of the same project by now
    const QFileInfo original(g.arquivo.isEmpty() ? QStringLiteral("comprovante.pdf") : g.arquivo);
    // Example: a kept file "projeto.pdf" with protocol 1234 gives "projeto-1234.pdf"; no kept file
    // name gives "comprovante-1234.pdf"; an empty protocol leaves just "projeto.pdf".
    const QString nome = original.completeBaseName()
        + (c.protocolo.isEmpty() ? QString() : QStringLiteral("-") + c.protocolo) + QStringLiteral(".pdf");
    const QString arquivo = QDir(saida.pasta.isEmpty() ? platform::suiteFolder() : saida.pasta).filePath(nome);
    QFile f(arquivo);
    // A failed open, a short write or a failed flush all stop here with the file's error text; an
    // existing file of the same name is truncated and overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(g.pdf) != g.pdf.size() || !f.flush()) {
        app::message(QStringLiteral("Não foi possível gravar o comprovante em %1: %2")
                         .arg(QDir::toNativeSeparators(arquivo), f.errorString()),
                     app::Icon::Error, app::Buttons::Ok, QString(), this);
        return;
    }
    f.close();
    // When saida.abre is set, print::avisaComprovanteGravado runs and saida.abre receives the
    // path; otherwise print::abreComprovante handles the opening.
    if (saida.abre) {
        print::avisaComprovanteGravado(s, arquivo);
        saida.abre(arquivo);
    } else {
        print::abreComprovante(s, arquivo);
    }
}

// Loads only on the first show; carregada_ is set before the load, so a later show never reads the
// list again. carrega runs through app::runHandler.
void TFMinhasPendencias::showEvent(QShowEvent *event)
{
    app::ChildWindow::showEvent(event);
    if (!carregada_) {
        carregada_ = true;
        app::runHandler([this] { carrega(); });
    }
}

// Connects to the local database, sets the clock notice, reads the pending items and fills the
// grid, then refreshes the receipts page as well.
void TFMinhasPendencias::carrega()
{
    app::Shell &s = shell();
    s.ConectaLocal();
    // deadlines follow the university's time, never this machine's
    const app::RelogioReitoria &relogio = s.relogioReitoria;
    // While the university's time was never read, kNuncaLida is shown; otherwise the clock's own
    // notice is shown, and the label hides when that notice is empty.
    const QString aviso = relogio.lido() ? relogio.aviso() : QString::fromUtf8(kNuncaLida);
    lbRelogio->setText(aviso);
    lbRelogio->setVisible(!aviso.isEmpty());

    // Deadlines are judged at relogio.agora(), the university's time, not this machine's.
    pendencias_ = lePendencias(s.DBLocal0(), s.IBTransact(), s.CodPessoaLogada, relogio.agora());
    modelo_->removeRows(0, modelo_->rowCount());
    for (const Pendencia &p : pendencias_) {
        QList<QStandardItem *> linha;
        // Same order as colunas(): the sixth text, index 5, is the deadline situation.
        for (const QString &texto : {p.tipoTexto, p.titulo, p.numEdital, p.estado, p.prazo.periodo, p.prazo.situacao,
                                     textoUltimoEnvio(p.envio)})
            linha << new QStandardItem(texto);
        // Items with no open period get their "Prazo" cell in dark red.
        if (!p.prazo.aberto)
            linha.at(5)->setForeground(QColor(160, 0, 0));
        modelo_->appendRow(linha);
    }
    // An empty list shows lbVazio above the buttons; the empty grid stays in place.
    lbVazio->setVisible(pendencias_.isEmpty());
    if (!pendencias_.isEmpty())
        DBGrid1->selectRow(0);
    colunas_->ajusta();
    mostraComprovantes();
}

// -1 when there is no current index or its row lies past pendencias_.
int TFMinhasPendencias::linhaAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() && i.row() < pendencias_.size() ? i.row() : -1;
}

void TFMinhasPendencias::atualizaBotoes()
{
    BtEnviar->setEnabled(linhaAtual() >= 0);
    if (BtAbrirComprovante)
        BtAbrirComprovante->setEnabled(comprovanteAtual() >= 0);
}

// p is a copy, so what is used after close() does not read this window's list. Only projects and
// plans are passed on to the opened window, as a one-element list holding the item's key.
void TFMinhasPendencias::enviaAtual()
{
    const int l = linhaAtual();
    if (l < 0)
        return;
    const Pendencia p = pendencias_.at(l);
    app::Shell &s = shell();
    // one working window at a time: this one gives way to the sending one
    close();
    // openWindow may return null, and then no property is set.
    QWidget *janela = s.openWindow(p.comando);
    // the project comes ticked once the window lists what may be sent
    if (janela && (p.tipo == Tipo::Projeto || p.tipo == Tipo::Plano))
        janela->setProperty(app::kProjetosAMarcar, QVariantList{p.chave});
}

} // namespace pending
