#include "pending/UMinhasPendencias.h"

#include "app/Application.h"
#include "app/ColunasNaLargura.h"
#include "app/Shell.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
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
    return {QStringLiteral("Tipo"),     QStringLiteral("Título"),  QStringLiteral("Edital"),
            QStringLiteral("Situação"), QStringLiteral("Período"), QStringLiteral("Prazo")};
}

TFMinhasPendencias::TFMinhasPendencias(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FMinhasPendencias"));
    setWindowTitle(QStringLiteral("Minhas Pendências"));
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("O que ainda não está na Reitoria como está nesta máquina:"), this);
    titulo->setWordWrap(true);
    raiz->addWidget(titulo);
    lbRelogio = new QLabel(this);
    lbRelogio->setObjectName(QStringLiteral("lbRelogio"));
    lbRelogio->setWordWrap(true);
    lbRelogio->setStyleSheet(QStringLiteral("color: #a00000;"));
    lbRelogio->hide();
    raiz->addWidget(lbRelogio);

    modelo_ = new QStandardItemModel(0, int(colunas().size()), this);
    modelo_->setHorizontalHeaderLabels(colunas());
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

    auto *botoes = new QHBoxLayout;
    BtEnviar = new QPushButton(QStringLiteral("Enviar"), this);
    BtEnviar->setObjectName(QStringLiteral("BtEnviar"));
    BtEnviar->setEnabled(false);
    BtFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtFechar->setObjectName(QStringLiteral("BtFechar"));
    botoes->addWidget(BtEnviar);
    botoes->addStretch();
    botoes->addWidget(BtFechar);
    raiz->addLayout(botoes);
    resize(780, 460); // inside the main window's work area at 1024 x 768

    app::connectAction(BtEnviar, &QPushButton::clicked, this, &TFMinhasPendencias::enviaAtual);
    app::connectAction(BtFechar, &QPushButton::clicked, this, [this] { close(); });
    app::connectAction(DBGrid1, &QTableView::doubleClicked, this, [this] { enviaAtual(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFMinhasPendencias::atualizaBotoes);
}

TFMinhasPendencias::~TFMinhasPendencias() = default;

void TFMinhasPendencias::showEvent(QShowEvent *event)
{
    app::ChildWindow::showEvent(event);
    if (!carregada_) {
        carregada_ = true;
        app::runHandler([this] { carrega(); });
    }
}

void TFMinhasPendencias::carrega()
{
    app::Shell &s = shell();
    s.ConectaLocal();
    // deadlines follow the university's time, never this machine's
    const app::RelogioReitoria &relogio = s.relogioReitoria;
    const QString aviso = relogio.lido() ? relogio.aviso() : QString::fromUtf8(kNuncaLida);
    lbRelogio->setText(aviso);
    lbRelogio->setVisible(!aviso.isEmpty());

    pendencias_ = lePendencias(s.DBLocal0(), s.IBTransact(), s.CodPessoaLogada, relogio.agora());
    modelo_->removeRows(0, modelo_->rowCount());
    for (const Pendencia &p : pendencias_) {
        QList<QStandardItem *> linha;
        for (const QString &texto : {p.tipoTexto, p.titulo, p.numEdital, p.estado, p.prazo.periodo, p.prazo.situacao})
            linha << new QStandardItem(texto);
        if (!p.prazo.aberto)
            linha.last()->setForeground(QColor(160, 0, 0));
        modelo_->appendRow(linha);
    }
    lbVazio->setVisible(pendencias_.isEmpty());
    if (!pendencias_.isEmpty())
        DBGrid1->selectRow(0);
    colunas_->ajusta();
    atualizaBotoes();
}

int TFMinhasPendencias::linhaAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() && i.row() < pendencias_.size() ? i.row() : -1;
}

void TFMinhasPendencias::atualizaBotoes()
{
    BtEnviar->setEnabled(linhaAtual() >= 0);
}

void TFMinhasPendencias::enviaAtual()
{
    const int l = linhaAtual();
    if (l < 0)
        return;
    const QString comando = pendencias_.at(l).comando;
    app::Shell &s = shell();
    // one working window at a time: this one gives way to the sending one
    close();
    s.openWindow(comando);
}

} // namespace pending
