/*
 * A child window for editing reports: a grid of rows read from a stored procedure of the local
 * database, held with their pending edits in a TabelaMemoria, and tab pages below that show the
 * current row. Changing rows reloads the page fields under the loading flag, so the fields' change
 * handlers ignore those updates. Edits stay in the table until grava writes them through
 * gravaLinha, which commits and reloads the list, keeping the current row by its key. Sending
 * first offers to save pending edits, then runs a TDMEnvio method and reloads. Closing warns about
 * saved but unsent rows and saves or discards pending edits.
 */
#include "reports/EditorRelatorio.h"

#include "app/Application.h"
#include "app/Campos.h"
#include "text/ContaPalavras.h"
#include "app/ErrorReport.h"
#include "app/MessageService.h"
#include "text/RtfTexto.h"
#include "app/Shell.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Folders.h"
#include "reports/UDMEnvio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

// The stored attachment is viewed through a file named after the person; for example person 42
// gives the suite folder followed by "42-RELATORIO.rtf".
QString arquivoVisualizacaoRelatorio(qint64 codPessoa)
{
    return platform::suiteFolder() + QString::number(codPessoa) + QStringLiteral("-RELATORIO.rtf");
}

// Creates the parent folder and truncates the file; false when the file cannot be opened or not
// every byte is written and flushed.
bool gravaArquivoVisualizacao(const QString &caminho, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(conteudo) == conteudo.size() && f.flush();
}

// conteudo may be null, which only tests that the file opens for reading.
bool leArquivo(const QString &caminho, QByteArray *conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (conteudo)
        *conteudo = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// Text starting with "{\rtf" is taken as RTF and converted to plain text from its Latin-1 bytes;
// any other text is returned unchanged.
QString textoParecer(const QString &parecer)
{
    if (parecer.startsWith(QLatin1String("{\\rtf")))
        return text::rtfParaTexto(parecer.toLatin1());
    return parecer;
}

EditorRelatorio::EditorRelatorio(const Definicao &d, QWidget *parent)
    : app::ChildWindow(parent)
    , def_(d)
{
    setObjectName(d.objectName);
    setWindowTitle(d.caption);
    // The key columns identify a row across reloads: chaveDe gives a row's key and procura finds
    // it again after the list is reloaded.
    tabela_ = new TabelaMemoria(d.colunas, d.chave, this);

    layout_ = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    BtGravar = new QPushButton(QStringLiteral("Gravar Relatório"), this);
    BtGravar->setObjectName(QStringLiteral("BtGravar"));
    BtEnviar = new QPushButton(d.enviar, this);
    BtEnviar->setObjectName(QStringLiteral("BtEnviar"));
    BtFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtFechar->setObjectName(QStringLiteral("BtFechar"));
    barra->addWidget(BtGravar);
    barra->addWidget(BtEnviar);
    barra->addStretch();
    barra->addWidget(BtFechar);
    layout_->addLayout(barra);

    lbDica = new QLabel(d.dica, this);
    lbDica->setObjectName(QStringLiteral("lbDica"));
    layout_->addWidget(lbDica);
    lbRelogio = new QLabel(this);
    lbRelogio->setObjectName(QStringLiteral("lbRelogio"));
    lbRelogio->setWordWrap(true);
    lbRelogio->setStyleSheet(QStringLiteral("color: #a00000;"));
    // Stays hidden until abreLista receives a non-empty clock warning.
    lbRelogio->hide();
    layout_->addWidget(lbRelogio);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(tabela_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    // Sorting is done by the table on a header click, not by the view; the indicator stays hidden
    // until the first click and is hidden again on each reload.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid1->setMinimumHeight(110);
    layout_->addWidget(DBGrid1, 2);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout_->addWidget(PageControl1, 5);

    // Each change of the current row reloads the page fields inside preenche, so handlers that
    // check carregando() skip those updates; errors of this reload are ignored.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { app::runIgnoringErrors([this] { preenche([this] { carregaLinha(); }); }); });
    app::connectAction(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        tabela_->ordena(coluna);
        DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
        DBGrid1->horizontalHeader()->setSortIndicator(coluna, tabela_->sentidoOrdem());
    });
    app::connectAction(BtFechar, &QPushButton::clicked, this, [this] { close(); });
    app::connectAction(BtGravar, &QPushButton::clicked, this, [this] { grava(); });
    resize(900, 600);
}

int EditorRelatorio::linhaAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A row can be edited only when one is current and its EDICAO column is non-zero.
bool EditorRelatorio::editavel() const
{
    const int l = linhaAtual();
    return l >= 0 && tabela_->inteiro(l, QStringLiteral("EDICAO")) != 0;
}

// Shared handler of the word-counted text fields. On a row that cannot be edited it puts back the
// stored text (passed through mostra when given) under the loading flag, so the typing is undone
// without running this handler again. Otherwise the text goes into the row, the word count label
// is updated, and each change past the limit shows the warning again.
void EditorRelatorio::textoContadoAlterado(QPlainTextEdit *memo, QLabel *contagem, const QString &coluna,
                                           QString (*mostra)(const QString &))
{
    if (carregando())
        return;
    const int l = linhaAtual();
    if (!editavel()) {
        preenche([&] {
            const QString guardado = tabela_->texto(l, coluna);
            memo->setPlainText(mostra ? mostra(guardado) : guardado);
        });
        return;
    }
    const QString texto = memo->toPlainText();
    tabela_->altera(l, coluna, texto);
    const int palavras = text::contaPalavras(texto);
    contagem->setText(text::rotuloPalavras(palavras));
    if (text::resumoExcedeLimite(palavras))
        app::message(QString::fromUtf8(text::MensagemResumoExcedido), app::Icon::None, app::Buttons::Ok, QString(), this);
}

// An out-of-range row clears the current index, for example -1 from a failed procura or row 0 of
// an empty table.
void EditorRelatorio::selecionaLinha(int linha)
{
    if (linha < 0 || linha >= tabela_->linhas()) {
        DBGrid1->setCurrentIndex(QModelIndex());
        return;
    }
    DBGrid1->setCurrentIndex(tabela_->index(linha, 0));
    DBGrid1->selectRow(linha);
}

// The previous flag is saved and put back, also before an exception is rethrown, so a nested call
// leaves the outer call still loading.
void EditorRelatorio::preenche(const std::function<void()> &f)
{
    const bool antes = carregando_;
    carregando_ = true;
    try {
        f();
    } catch (...) {
        carregando_ = antes;
        throw;
    }
    carregando_ = antes;
}

// Reloads the list while keeping the current row: its key is taken before the query and looked up
// after loading, falling back to the first row when it is gone. Selection signals are blocked
// while loading, so the page is filled once, explicitly, at the end rather than on each selection
// change.
void EditorRelatorio::abreLista()
{
    app::Shell &s = shell();
    s.ConectaLocal();
    const QVariantList atual = tabela_->chaveDe(linhaAtual());
    fb::Query q(s.DBLocal0(), s.IBTransact());
    // what may be changed now is judged by the university's clock
    q.setSql(QStringLiteral("Select * From %1(:COD_PESSOA, :AGORA) Order by %2").arg(def_.rotina, def_.ordem));
    q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
    q.setDateTime(QStringLiteral("AGORA"), s.relogioReitoria.agora());
    const QString aviso = s.relogioReitoria.aviso();
    lbRelogio->setText(aviso);
    lbRelogio->setVisible(!aviso.isEmpty());
    q.open();
    {
        const QSignalBlocker bloqueio(DBGrid1->selectionModel());
        tabela_->carrega(q);
        DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
        const int linha = tabela_->procura(atual);
        selecionaLinha(linha >= 0 ? linha : 0);
    }
    app::runIgnoringErrors([this] { preenche([this] { carregaLinha(); }); });
}

// A newly chosen file is opened as it is; otherwise the stored bytes are written to the person's
// viewing file and that file is opened. With nothing stored it only warns, removing the wait panel
// first so it does not stay over the message.
void EditorRelatorio::visualiza(const QString &escolhido, const QByteArray &armazenado)
{
    app::Shell &s = shell();
    app::PainelAguarde aguarde(QStringLiteral("Aguarde ..."), this);
    if (!escolhido.isEmpty()) {
        s.ExecFile(escolhido);
        return;
    }
    if (armazenado.isEmpty()) {
        aguarde.remove();
        app::message(QStringLiteral("Não há arquivo anexado"), app::Icon::Warning, app::Buttons::Ok, QString(), this);
        return;
    }
    const QString temporario = arquivoVisualizacaoRelatorio(s.CodPessoaLogada);
    if (!gravaArquivoVisualizacao(temporario, armazenado))
        // open elsewhere: the copy already there is shown
        app::message(QStringLiteral("Arquivo já está aberto!"), app::Icon::Warning, app::Buttons::Ok, QString(), this);
    s.ExecFile(temporario);
}

QLabel *rotuloFixo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

// Builds the common top of a page: the two read-only title fields in rows 0 and 1 spanning colunas
// - 1 columns, a header with the label and the word count, and the text field in row 3, which
// takes the stretch. Each call replaces edTituloProjeto, edTituloPlano and lbPalavras, so they
// point to the page built last.
QPlainTextEdit *EditorRelatorio::criaTitulosETexto(QGridLayout *g, QWidget *pagina, int colunas,
                                                   const QString &rotulo, const QString &nome)
{
    g->addWidget(rotuloFixo(QStringLiteral("Título do Projeto:"), pagina), 0, 0);
    edTituloProjeto = app::campoSomenteLeitura(QStringLiteral("edTituloProjeto"), pagina);
    g->addWidget(edTituloProjeto, 0, 1, 1, colunas - 1);
    g->addWidget(rotuloFixo(QStringLiteral("Título do PTB:"), pagina), 1, 0);
    edTituloPlano = app::campoSomenteLeitura(QStringLiteral("edTituloPlano"), pagina);
    g->addWidget(edTituloPlano, 1, 1, 1, colunas - 1);

    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(rotuloFixo(rotulo + u':', pagina));
    cabecalho->addStretch();
    lbPalavras = new QLabel(pagina);
    lbPalavras->setObjectName(QStringLiteral("lbPalavras"));
    cabecalho->addWidget(lbPalavras);
    g->addLayout(cabecalho, 2, 0, 1, colunas);
    auto *texto = new QPlainTextEdit(pagina);
    texto->setObjectName(nome);
    texto->setProperty("rotulo", rotulo);
    texto->setMinimumHeight(80);
    g->addWidget(texto, 3, 0, 1, colunas);
    g->setRowStretch(3, 1);
    return texto;
}

void EditorRelatorio::mostraTitulos()
{
    const int l = linhaAtual();
    edTituloProjeto->setText(tabela_->texto(l, QStringLiteral("TITULO_PROJETO")));
    // Cursor at 0 so long titles show their beginning.
    edTituloProjeto->setCursorPosition(0);
    edTituloPlano->setText(tabela_->texto(l, QStringLiteral("TITULO_PLANO")));
    edTituloPlano->setCursorPosition(0);
}

// Runs one statement, with parameters set by the caller, in a retaining unit of the shell's
// transaction and commits it. An exception from exec or commit skips marcaGravada and the reload,
// so the row keeps its pending edits.
void EditorRelatorio::gravaLinha(const QString &sql, const std::function<void(fb::Query &)> &parametros)
{
    const int l = linhaAtual();
    app::Shell &s = shell();
    fb::Transaction &tr = s.IBTransact();
    {
        fb::RetainingScope unidade(tr);
        fb::Query q(s.DBLocal0(), tr);
        q.setSql(sql);
        parametros(q);
        q.exec();
        unidade.commit();
    }
    tabela_->marcaGravada(l);
    abreLista();
}

// The current row is read again after gravaAntesDeEnviar, because a save reloads the list and the
// row may have moved; its call, implemented-project and project keys, with the logged person, go
// to the chosen TDMEnvio method.
void EditorRelatorio::envia(void (TDMEnvio::*envio)(int, int, int, int))
{
    if (linhaAtual() < 0 || !gravaAntesDeEnviar())
        return;
    const int linha = linhaAtual();
    const int edital = tabela_->inteiro(linha, QStringLiteral("COD_EDITAL"));
    const int projetoImp = tabela_->inteiro(linha, QStringLiteral("COD_PROJETO_IMP"));
    const int projeto = tabela_->inteiro(linha, QStringLiteral("COD_PROJETO"));
    TDMEnvio *modulo = novoEnvio();
    // the central connection lasts as long as the sending, however it ends
    struct Desconecta {
        TDMEnvio *m;
        ~Desconecta()
        {
            try {
                m->desconecta();
            } catch (...) {
            }
        }
    } desconecta{modulo};
    try {
        (modulo->*envio)(edital, shell().CodPessoaLogada, projetoImp, projeto);
    } catch (const app::SilentAbort &) {
        abreLista();
        throw;
    }
    abreLista();
}

// Each sending deletes the previous module and creates a new one owned by this window, handing it
// the window's output settings.
TDMEnvio *EditorRelatorio::novoEnvio()
{
    delete envio_.data();
    envio_ = new TDMEnvio(shell(), this);
    envio_->saida = saida;
    return envio_;
}

// Returns true to go on sending; the question is asked only when the current row has unsaved
// edits, and a failed save stops the sending.
bool EditorRelatorio::gravaAntesDeEnviar()
{
    const int linha = linhaAtual();
    if (!tabela_->alterada(linha))
        return true;
    if (!app::ask(def_.perguntaNaoGravados, QString(), this))
        return true; // what is stored goes; the edits stay on screen
    return grava();
}

// Runs once, on the first show: maximizes the MDI subwindow, lets the shell resize the controls,
// shows the first tab and loads the list.
void EditorRelatorio::showEvent(QShowEvent *ev)
{
    app::ChildWindow::showEvent(ev);
    if (aberta_)
        return;
    aberta_ = true;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    shell().CtrlResize(this);
    PageControl1->setCurrentIndex(0);
    app::runHandler([this] { abreLista(); });
}

// While an error report is being shown the window closes without asking. Keys are collected before
// saving because each grava reloads the list and row numbers can change; rows no longer found or
// no longer changed are skipped. An exception in these steps makes runHandler report failure, and
// the window then closes.
bool EditorRelatorio::podeFechar()
{
    if (app::reportingError())
        return true;
    bool fecha = true;
    const bool concluido = app::runHandler([&] {
        // The warning about the current row saved and not sent first, then
        // the unsaved edits of every row. A save that stops keeps the window
        // open with what was typed.
        const int atual = linhaAtual();
        if (atual >= 0 && tabela_->inteiro(atual, QStringLiteral("COD_STATUS")) == 1)
            app::message(def_.avisoNaoEnviado, app::Icon::Warning, app::Buttons::Ok, QString(), this);
        const QList<int> alteradas = tabela_->alteradas();
        if (!alteradas.isEmpty()) {
            if (app::ask(def_.perguntaNaoGravados, QString(), this)) {
                QList<QVariantList> chaves;
                for (int l : alteradas)
                    chaves << tabela_->chaveDe(l);
                for (const QVariantList &k : chaves) {
                    const int l = tabela_->procura(k);
                    if (l < 0 || !tabela_->alterada(l))
                        continue;
                    selecionaLinha(l);
                    if (!grava()) {
                        fecha = false;
                        return;
                    }
                }
            } else {
                for (int l : alteradas)
                    tabela_->descarta(l);
            }
        }
    });
    return fecha || !concluido;
}

} // namespace reports
