/*
 * A window for one teacher's scientific production: quantities per kind of production for three
 * consecutive years, plus the teacher's degree. A stacked widget holds two pages. The editor page
 * shows one row per kind, read from the local database, with three digit-only boxes. The transfer
 * page either sends every local entry to the central database, then records the sending and writes
 * a receipt with a production protocol, or receives the central entries into the local database.
 * The list caixas links each box to its kind and year; montaLinhas fills it and salva reads it.
 */
#include "production/UProdCientifica.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/RegistroEnvios.h"
#include "app/Shell.h"
#include "app/UConfirma.h"
#include "app/WaitPanel.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Folders.h"
#include "print/ComprovanteProducao.h"
#include "print/ComprovantesGuardados.h"
#include "print/AbreComprovante.h"
#include "print/GravaPdf.h"
#include "print/Preview.h"
#include "print/NumeroProtocolo.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace producao {

namespace {

// One fixed width, in pixels, for both the year labels and the boxes, so each year heading stands
// exactly above its column.
constexpr int LarguraCaixa = 48;

const QString SemProducao = QStringLiteral("Não há Produção Científica lançada no Sistema.");

} // namespace

// The editor page is added to the stack first, at index 0, and the transfer page second, at index
// 1; mostraTransferencia and voltar switch pages by these indexes, so the order of the addWidget
// calls matters.
TFProdCientifica::TFProdCientifica(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FProdCientifica"));
    setWindowTitle(QStringLiteral("Produção Científica - Currículo"));
    paginas = new QStackedWidget(this);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(paginas);

    // The editor page.
    auto *editor = new QWidget(paginas);
    editor->setObjectName(QStringLiteral("TabProducao"));
    auto *le = new QVBoxLayout(editor);
    // The degree, then the header of the columns, which sits in the rows'
    // own area so that the years stand over their boxes.
    auto *titulo = new QHBoxLayout;
    titulo->addWidget(new QLabel(QStringLiteral("Titulação: "), editor));
    rbMestre = new QRadioButton(QStringLiteral("Mestre"), editor);
    rbMestre->setObjectName(QStringLiteral("rbMestre"));
    rbDoutor = new QRadioButton(QStringLiteral("Doutor"), editor);
    rbDoutor->setObjectName(QStringLiteral("rbDoutor"));
    titulo->addWidget(rbMestre);
    titulo->addWidget(rbDoutor);
    titulo->addStretch();
    le->addLayout(titulo);
    auto *rolagem = new QScrollArea(editor);
    rolagem->setWidgetResizable(true);
    // Created without a parent; setWidget hands it to the scroll area later.
    linhas_ = new QWidget;
    layoutLinhas_ = new QVBoxLayout(linhas_);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->setContentsMargins(0, 0, 0, 0);
    auto *tipo = new QLabel(QStringLiteral("Tipo de Produção"), linhas_);
    QFont negrito = tipo->font();
    negrito.setBold(true);
    tipo->setFont(negrito);
    cabecalho->addWidget(tipo, 1);
    lbAno1 = new QLabel(linhas_);
    lbAno2 = new QLabel(linhas_);
    lbAno3 = new QLabel(linhas_);
    const char *nomes[] = {"lbAno1", "lbAno2", "lbAno3"};
    int k = 0;
    for (QLabel *l : {lbAno1, lbAno2, lbAno3}) {
        l->setObjectName(QLatin1String(nomes[k++]));
        l->setAlignment(Qt::AlignCenter);
        l->setFixedWidth(LarguraCaixa);
        l->setFont(negrito);
        cabecalho->addWidget(l);
    }
    layoutLinhas_->addLayout(cabecalho);
    // The rows are inserted just before this trailing stretch, so they stay packed at the top of
    // the scroll area.
    layoutLinhas_->addStretch();
    rolagem->setWidget(linhas_);
    le->addWidget(rolagem, 1);
    lbRelogio = new QLabel(editor);
    lbRelogio->setObjectName(QStringLiteral("lbRelogio"));
    lbRelogio->setWordWrap(true);
    lbRelogio->setStyleSheet(QStringLiteral("color: #a00000;"));
    // Hidden until montaLinhas receives a non-empty clock warning.
    lbRelogio->hide();
    le->addWidget(lbRelogio);
    auto *botoes = new QHBoxLayout;
    BtSalvar = new QPushButton(QStringLiteral("Salvar Produção"), editor);
    BtSalvar->setObjectName(QStringLiteral("BtSalvar"));
    BtEnviaRecebe = new QPushButton(QStringLiteral("Enviar / Receber Produção Científica"), editor);
    BtEnviaRecebe->setObjectName(QStringLiteral("BtEnviaRecebe"));
    BtFechar = new QPushButton(QStringLiteral("Fechar"), editor);
    BtFechar->setObjectName(QStringLiteral("BtFechar"));
    botoes->addWidget(BtSalvar);
    botoes->addWidget(BtEnviaRecebe);
    botoes->addStretch();
    botoes->addWidget(BtFechar);
    le->addLayout(botoes);
    paginas->addWidget(editor);

    // The transfer page.
    auto *transfer = new QWidget(paginas);
    transfer->setObjectName(QStringLiteral("TabEnviaRecebe"));
    auto *lt = new QVBoxLayout(transfer);
    Memo1 = new QPlainTextEdit(transfer);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    ProgressBar1 = new QProgressBar(transfer);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    rbEnviar = new QRadioButton(QStringLiteral("Enviar Produção"), transfer);
    rbEnviar->setObjectName(QStringLiteral("rbEnviar"));
    rbReceber = new QRadioButton(QStringLiteral("Receber Produção"), transfer);
    rbReceber->setObjectName(QStringLiteral("rbReceber"));
    // Sending is the preselected choice on the transfer page.
    rbEnviar->setChecked(true);
    BtConfirma = new QPushButton(QStringLiteral("Confirma"), transfer);
    BtConfirma->setObjectName(QStringLiteral("BtConfirma"));
    BtVoltar = new QPushButton(QStringLiteral("Voltar"), transfer);
    BtVoltar->setObjectName(QStringLiteral("BtVoltar"));
    lt->addWidget(Memo1, 1);
    lt->addWidget(ProgressBar1);
    auto *escolha = new QHBoxLayout;
    escolha->addWidget(rbEnviar);
    escolha->addWidget(rbReceber);
    escolha->addStretch();
    escolha->addWidget(BtConfirma);
    escolha->addWidget(BtVoltar);
    lt->addLayout(escolha);
    paginas->addWidget(transfer);
    resize(780, 560);

    app::connectAction(BtSalvar, &QPushButton::clicked, this, &TFProdCientifica::salva);
    app::connectAction(BtEnviaRecebe, &QPushButton::clicked, this, &TFProdCientifica::mostraTransferencia);
    app::connectAction(BtFechar, &QPushButton::clicked, this, [this] { close(); });
    app::connectAction(BtConfirma, &QPushButton::clicked, this, &TFProdCientifica::confirma);
    app::connectAction(BtVoltar, &QPushButton::clicked, this, &TFProdCientifica::voltar);
}

TFProdCientifica::~TFProdCientifica() = default;

void TFProdCientifica::showEvent(QShowEvent *ev)
{
    app::ChildWindow::showEvent(ev);
    // The rows are built on the first show only; later shows keep them as they are, and voltar
    // rebuilds them explicitly.
    if (!montado_) {
        montado_ = true;
        app::runHandler([this] { montaLinhas(); });
    }
}

void TFProdCientifica::aoFechar()
{
    // Drops the central connection that conecta opened for a transfer.
    DBReitoria0.desconecta();
}

void TFProdCientifica::montaLinhas()
{
    app::Shell &s = shell();
    s.ConectaLocal();
    // Each row widget holds three boxes, so its parent is collected only once. Deleting a row
    // deletes its label and boxes too. caixas is emptied before that, so it never points at
    // deleted boxes.
    QList<QWidget *> anteriores; // the rows, each with its three boxes
    for (const Caixa &c : caixas)
        if (!anteriores.contains(c.campo->parentWidget()))
            anteriores << c.campo->parentWidget();
    caixas.clear();
    qDeleteAll(anteriores);
    fb::Query q(s.DBLocal0(), s.IBTransact());
    // the three years are the university's, not this machine's
    q.setSql(QStringLiteral("Select * From LAT_SELECIONA_PRODUCAO(:COD_PESSOA, :AGORA) Order by COD_TIPOPRODUCAO "));
    q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
    q.setDateTime(QStringLiteral("AGORA"), s.relogioReitoria.agora());
    const QString aviso = s.relogioReitoria.aviso();
    lbRelogio->setText(aviso);
    // The clock label shows only when the warning has text.
    lbRelogio->setVisible(!aviso.isEmpty());
    for (q.open(); !q.eof(); q.next()) {
        const int ano = q.field(QStringLiteral("ANO")).asInt();
        const int tipo = q.field(QStringLiteral("COD_TIPOPRODUCAO")).asInt();
        const double pontos = q.field(QStringLiteral("PONTOS")).asDouble();
        // Every result row sets the year headings, so the last row decides them: a row with ANO =
        // Y labels the columns Y-2, Y-1 and Y.
        lbAno1->setText(QString::number(ano - 2));
        lbAno2->setText(QString::number(ano - 1));
        lbAno3->setText(QString::number(ano));
        auto *linha = new QWidget(linhas_);
        auto *l = new QHBoxLayout(linha);
        l->setContentsMargins(0, 0, 0, 0);
        auto *rotulo = new QLabel(q.field(QStringLiteral("DESCRICAO")).asString(), linha);
        rotulo->setToolTip(rotulo->text());
        rotulo->setMinimumWidth(300);
        l->addWidget(rotulo, 1);
        const char *colunas[] = {"PONTOS_ANO1", "PONTOS_ANO2", "PONTOS_ANO3"};
        for (int k = 0; k < 3; ++k) {
            auto *e = new QLineEdit(q.field(QLatin1String(colunas[k])).asString(), linha);
            // Named after the kind and the box's year; kind 3 in year Y gives "ed3_Y".
            e->setObjectName(QStringLiteral("ed%1_%2").arg(tipo).arg(ano - 2 + k));
            // At most three digits and a digits-only validator, so a box holds a value from 0 to
            // 999, or nothing at all.
            e->setMaxLength(3);
            e->setFixedWidth(LarguraCaixa);
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
            // The window's eventFilter sees every key pressed in the box.
            e->installEventFilter(this);
            l->addWidget(e);
            caixas << Caixa{e, tipo, ano - 2 + k, pontos};
        }
        // The row goes before the trailing stretch, after the rows already placed.
        layoutLinhas_->insertWidget(layoutLinhas_->count() - 1, linha);
        // A widget added to a parent that is already visible stays hidden until shown.
        linha->show();
    }
    q.close();
    fb::Query t(s.DBLocal0(), s.IBTransact());
    t.setSql(QStringLiteral("Select COD_TIPOTITULACAO From LAT_TITULACAO Where COD_PESSOA = :COD_PESSOA"));
    t.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
    t.open();
    // No LAT_TITULACAO row, or a code other than 1 or 2, leaves both degree buttons as they were.
    if (!t.eof()) {
        const int titulo = t.field(0).asInt();
        if (titulo == 1)
            rbMestre->setChecked(true);
        else if (titulo == 2)
            rbDoutor->setChecked(true);
    }
}

bool TFProdCientifica::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(obj)) {
        auto *k = static_cast<QKeyEvent *>(ev);
        // Enter and Return move the focus to the next box instead of reaching the line edit.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        const QString texto = k->text();
        // Any printable character other than a digit is swallowed. Keys with no text or with a
        // control character, such as Backspace, pass on to the box.
        if (!texto.isEmpty() && texto.at(0).isPrint() && !(texto.at(0) >= u'0' && texto.at(0) <= u'9'))
            return true; // digits and Backspace only
    }
    return app::ChildWindow::eventFilter(obj, ev);
}

int TFProdCientifica::titulacao() const
{
    // 1 for Mestre, 2 for Doutor, 0 when neither is chosen.
    return rbMestre->isChecked() ? 1 : rbDoutor->isChecked() ? 2 : 0;
}

void TFProdCientifica::salva()
{
    // Every box, all or nothing; an empty box is 0.
    app::Shell &s = shell();
    fb::Transaction &tr = s.IBTransact();
    // Earlier pending work on the shared transaction is committed first, keeping the transaction
    // open, before the all-or-nothing unit begins.
    tr.commitRetaining();
    {
        fb::RetainingScope unidade(tr);
        fb::Query q(s.DBLocal0(), tr);
        q.setSql(QStringLiteral("execute procedure LAT_PRODUCAO_INS(:COD_PESSOA, :COD_TIPOPRODUCAO, :QUANTIDADE, :ANO, "
                                ":COD_TIPOTITULACAO)"));
        for (const Caixa &c : caixas) {
            q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
            q.setInt(QStringLiteral("COD_TIPOPRODUCAO"), c.codTipoProducao);
            // An empty or blank box gives toInt() 0, so it is stored as zero.
            q.setInt(QStringLiteral("QUANTIDADE"), c.campo->text().trimmed().toInt());
            q.setInt(QStringLiteral("ANO"), c.ano);
            // The degree currently chosen is written with every entry.
            q.setInt(QStringLiteral("COD_TIPOTITULACAO"), titulacao());
            q.exec();
        }
        // Reached only when every procedure call succeeded; an exception leaves the scope with the
        // unit uncommitted.
        unidade.commit();
    }
    // what "Minhas Pendências" goes by: changed here after its last sending
    app::registro::alterado(s, app::registro::kProducao, s.CodPessoaLogada);
}

void TFProdCientifica::mostraTransferencia()
{
    paginas->setCurrentIndex(1);
}

void TFProdCientifica::voltar()
{
    paginas->setCurrentIndex(0);
    // The rows are rebuilt so that production just received is shown.
    montaLinhas();
}

void TFProdCientifica::confirma()
{
    if (rbEnviar->isChecked())
        envia();
    else
        recebe();
}

void TFProdCientifica::conecta()
{
    DBReitoria0.conecta(shell(), this);
}

namespace {

// One stored production entry: its kind, quantity, year and degree code.
struct Entrada {
    int tipo, quantidade, ano, titulacao;
};

// Reads the person's entries from whichever database and transaction it is given: the local one
// when sending, the central one when receiving.
QList<Entrada> entradas(fb::Database &db, fb::Transaction &tr, int pessoa)
{
    fb::Query q(db, tr);
    q.setSql(QStringLiteral("Select * From LAT_ENVIA_PRODUCAO(:CDPESSOA)"));
    q.setInt(QStringLiteral("CDPESSOA"), pessoa);
    QList<Entrada> r;
    for (q.open(); !q.eof(); q.next())
        r << Entrada{q.field(QStringLiteral("COD_TIPOPRODUCAO")).asInt(), q.field(QStringLiteral("QUANTIDADE")).asInt(),
                     q.field(QStringLiteral("ANO")).asInt(), q.field(QStringLiteral("COD_TIPOTITULACAO")).asInt()};
    return r;
}

// Each entry written into the target database, in the given transaction.
// LAT_PRODUCAO_INS replaces the person's entry of the same kind and year;
// entries of other kinds and years the target holds stay as they are.
void substitui(fb::Database &db, fb::Transaction &tr, int pessoa, const QList<Entrada> &lista, QProgressBar *barra)
{
    fb::Query q(db, tr);
    q.setSql(QStringLiteral("execute procedure LAT_PRODUCAO_INS(:COD_PESSOA, :COD_TIPOPRODUCAO, :QUANTIDADE, :ANO, "
                            ":COD_TIPOTITULACAO)"));
    // The bar counts entries: its maximum is the number of entries, and it advances by one after
    // each procedure call.
    barra->setMaximum(int(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        const Entrada &e = lista.at(i);
        q.setInt(QStringLiteral("COD_PESSOA"), pessoa);
        q.setInt(QStringLiteral("COD_TIPOPRODUCAO"), e.tipo);
        q.setInt(QStringLiteral("QUANTIDADE"), e.quantidade);
        q.setInt(QStringLiteral("ANO"), e.ano);
        q.setInt(QStringLiteral("COD_TIPOTITULACAO"), e.titulacao);
        q.exec();
        barra->setValue(i + 1);
    }
}

} // namespace

void TFProdCientifica::envia()
{
    app::Shell &s = shell();
    Memo1->clear();
    QList<Entrada> lista;
    {
        app::PainelAguarde aguarde(QStringLiteral("Localizando Produção Científica\rAguarde ..."), this);
        // An inactive module stops the sending silently while the wait panel is still up.
        if (s.ModuloInativo == 1)
            throw app::SilentAbort();
        lista = entradas(s.DBLocal0(), s.IBTransact(), s.CodPessoaLogada);
        if (lista.isEmpty()) {
            // The panel is taken down before the warning is shown.
            aguarde.remove();
            app::message(SemProducao, app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
            throw app::SilentAbort();
        }
        ProgressBar1->setMaximum(int(lista.size()));
    }
    s.Confirmado = false;
    if (!app::TFConfirma::confirmar({QStringLiteral("Atenção: Toda a sua \"Produção Científica\" na Reitoria será substituída "
                                               "pela existente nesta máquina.")},
                               this)) {
        Memo1->appendPlainText(QStringLiteral("Envio finalizado pelo Professor"));
        throw app::SilentAbort();
    }
    // The central connection opens only after the user confirms.
    conecta();
    Memo1->appendPlainText(QStringLiteral("Iniciando Procedimentos para o Envio ...\r\n"));
    // On any failure the sending is logged as failed with the exception's text, and the exception
    // is passed on. The central transaction is then left uncommitted.
    try {
        // the entries written at the university all at once or not at all
        fb::ScopedTransaction tr(DBReitoria0);
        substitui(DBReitoria0, tr, s.CodPessoaLogada, lista, ProgressBar1);
        tr.commit();
    } catch (const std::exception &e) {
        app::registro::falhou(s, app::registro::kProducao, s.CodPessoaLogada, QString::fromLocal8Bit(e.what()));
        throw;
    }
    Memo1->appendPlainText(QStringLiteral(" - Concluído"));
    // The protocol is taken from the central server's clock. protocoloProducao keeps the first 11
    // digits of that moment's millisecond count.
    const QDateTime agora = app::DATAHORA(DBReitoria0);
    const QString protocolo = print::protocoloProducao(agora);

    print::DadosComprovanteProducao d;
    d.protocolo = protocolo;
    d.momento = agora;
    d.formulario = QStringLiteral("Projetos de Pesquisa (%1.%2)").arg(s.VersaoModulo).arg(s.RevisaoModulo);
    {
        fb::Query p(DBReitoria0, QStringLiteral("Select GER_PESSOA.NOMECOMPLETO, GER_PESSOA.CPF From GER_PESSOA Where "
                                                "GER_PESSOA.COD_PESSOA = ") + QString::number(s.CodPessoaLogada));
        p.open();
        // With no GER_PESSOA row, the receipt's name and CPF stay empty.
        if (!p.eof()) {
            d.nome = p.field(QStringLiteral("NOMECOMPLETO")).asString();
            d.cpf = p.field(QStringLiteral("CPF")).asString();
        }
    }
    {
        // The receipt lists what the central database holds after the commit, not the local boxes.
        // The receipt's year comes from the first row only.
        fb::Query r(DBReitoria0, QStringLiteral("Select * From LAT_SELECIONA_PRODUCAO(:COD_PESSOA)"));
        r.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
        for (r.open(); !r.eof(); r.next()) {
            if (d.ano == 0)
                d.ano = r.field(QStringLiteral("ANO")).asInt();
            d.linhas << print::LinhaProducao{r.field(QStringLiteral("DESCRICAO")).asString(),
                                             r.field(QStringLiteral("PONTOS_ANO1")).asInt(),
                                             r.field(QStringLiteral("PONTOS_ANO2")).asInt(),
                                             r.field(QStringLiteral("PONTOS_ANO3")).asInt()};
        }
    }
    // Recorded as sent only after the central commit has succeeded.
    app::registro::enviado(s, app::registro::kProducao, s.CodPessoaLogada, d.momento, protocolo);
    app::CRIALOG(&shell(), DBReitoria0, 0, QStringLiteral("Produção Científica - Protocolo: ") + protocolo, 3);
    Memo1->appendPlainText(QStringLiteral("\r\nProcedimentos de Envio Finalizados\r\n*******"));
    // The receipt is written as a PDF and opened. The result is kept in ultimoComprovante.
    ultimoComprovante = print::gravaEAbre(print::comprovanteProducao(d), print::saidaComprovante(s, saida.pasta, saida.abre),
                                          QStringLiteral("comprovante.pdf"), QStringLiteral("Produção"), protocolo,
                                          QStringLiteral("Produção Científica %1").arg(d.ano), d.momento);
    // The bar returns to empty for the next transfer.
    ProgressBar1->setValue(0);
}

void TFProdCientifica::recebe()
{
    app::Shell &s = shell();
    Memo1->clear();
    conecta();
    QList<Entrada> lista;
    {
        app::PainelAguarde aguarde(QStringLiteral("Localizando Produção Científica\rNa Reitoria"), this);
        // The central entries are read in that connection's default transaction.
        lista = entradas(DBReitoria0, DBReitoria0.defaultTransaction(), s.CodPessoaLogada);
        if (lista.isEmpty()) {
            aguarde.remove();
            app::message(SemProducao, app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
            throw app::SilentAbort();
        }
    }
    s.Confirmado = false;
    if (!app::TFConfirma::confirmar({QStringLiteral("Atenção: Toda a sua \"Produção Científica Local\" será substituída pela "
                                               "encontrada no Servidor da Reitoria.")},
                               this)) {
        Memo1->appendPlainText(QStringLiteral("Recebimento finalizado pelo Professor"));
        throw app::SilentAbort();
    }
    Memo1->appendPlainText(QStringLiteral("Inciando Procedimentos para o Recebimento ....\r\n"));
    fb::Transaction &tr = s.IBTransact();
    // Same pattern as salva: pending local work is committed first, then the received entries are
    // written as one unit.
    tr.commitRetaining();
    {
        fb::RetainingScope unidade(tr);
        substitui(s.DBLocal0(), tr, s.CodPessoaLogada, lista, ProgressBar1);
        unidade.commit();
    }
    Memo1->appendPlainText(QStringLiteral(" - Concluído"));
    Memo1->appendPlainText(QStringLiteral("\r\nProcedimentos de Recebimento Finalizados\r\n*******"));
    // Receiving is also logged in the central database.
    app::CRIALOG(&shell(), DBReitoria0, 0, QStringLiteral("Produção Científica"), 2);
    ProgressBar1->setValue(0);
}

} // namespace producao
