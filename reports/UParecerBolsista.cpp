/*
 * Builds the advisor's opinion editor on top of EditorRelatorio. `definicao` gives the base its
 * caption, routine name, row order, list columns and key fields. The constructor adds the
 * "Parecer" and "Relatório" pages. `carregaLinha` fills them from the current row of `tabela_` and
 * decides what may be edited. Edits to the opinion go back into the row through
 * `textoContadoAlterado`. `GRAVA_PARECER` reads the row, checks it and stores it through
 * `PROJ_PARECER_INS`, and `Enviar` hands the sending to `TDMEnvio::ENVIAPARECER`.
 */
#include "reports/UParecerBolsista.h"

#include "app/Application.h"
#include "app/Campos.h"
#include "text/ContaPalavras.h"
#include "text/GuardaTexto.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "reports/UDMEnvio.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// The fixed settings passed to the EditorRelatorio constructor; the strings for list order,
// columns and keys name fields of the rows that `tabela_` holds.
EditorRelatorio::Definicao definicao()
{
    EditorRelatorio::Definicao d;
    d.caption = QStringLiteral("Parecer Relatório de Bolsista");
    d.objectName = QStringLiteral("FParecerBolsista");
    d.rotina = QStringLiteral("PARECER_RELATORIO");
    d.ordem = QStringLiteral("EDICAO desc, COD_STATUS, COD_BOLSISTA, COD_PROJETO, COD_PLANO desc, TIPORELATORIO");
    d.dica = QStringLiteral("Clique no item abaixo para carregar os dados do Parecer:");
    d.enviar = QStringLiteral("Enviar Parecer");
    d.perguntaNaoGravados = QStringLiteral("Dados de Parecer não gravados. Deseja gravar as alterações?");
    d.avisoNaoEnviado = QStringLiteral("Atenção! O parecer/alterações não foi enviado à base de dados da Reitoria!");
    d.colunas = {{QStringLiteral("STATUS_PARECER"), QStringLiteral(" Situação do Parecer")},
                 {QStringLiteral("DATA_ENVIO_REL"), QStringLiteral("Envio Relatório")},
                 {QStringLiteral("DATA_ENVIO_PAR"), QStringLiteral("Envio Parecer")}};
    // Three fields identify an opinion row (plan, report, holder), while the report editor needs
    // only plan and report type.
    d.chave = {QStringLiteral("COD_PLANO"), QStringLiteral("COD_RELATORIO"), QStringLiteral("COD_BOLSISTA")};
    return d;
}

} // namespace

// Each entry becomes one line of the read-only guidance box. The empty QString gives a blank line
// under the heading, and the sentences are already broken into short lines so that no-wrap mode
// shows them as written.
const QStringList TFParecerBolsista::Orientacao = {
    QStringLiteral("O parecer DEVE:"),
    QString(),
    QStringLiteral("1.) Expor os benefícios da "),
    QStringLiteral("realização do projeto para o "),
    QStringLiteral("avanço da área de conhecimento, "),
    QStringLiteral("para o grupo de pesquisa e para "),
    QStringLiteral("a unidade onde foi desenvolvido."),
    QStringLiteral("2.) Identificar as condições "),
    QStringLiteral("favoráveis ou desfavoráveis para "),
    QStringLiteral("o desenvolvimento do projeto. "),
    QStringLiteral("3.)Avaliar o desempenho do "),
    QStringLiteral("bolsista e a aprendizagem "),
    QStringLiteral("resultante de sua participação no "),
    QStringLiteral("projeto"),
};

TFParecerBolsista::TFParecerBolsista(QWidget *parent)
    : EditorRelatorio(definicao(), parent)
{
    // Page "Parecer", shown first
    auto *pagina = new QWidget(PageControl1);
    pagina->setObjectName(QStringLiteral("TabParecer"));
    auto *lado = new QHBoxLayout(pagina);
    auto *g = new QGridLayout;
    mmParecer = criaTitulosETexto(g, pagina, 2, QStringLiteral("Parecer"), QStringLiteral("mmParecer"));
    g->setColumnStretch(1, 1);
    lado->addLayout(g, 1);

    // Guidance box: read-only, with a fixed width, and no wrapping, so it never takes space from
    // the opinion editor.
    mmOrientacao = new QPlainTextEdit(pagina);
    mmOrientacao->setObjectName(QStringLiteral("mmOrientacao"));
    mmOrientacao->setReadOnly(true);
    mmOrientacao->setPlainText(Orientacao.join(u'\n'));
    // The width is the widest line in pixels plus both frame sides, both document margins and 24
    // spare pixels. For example, a widest line of 210 px, a frame of 1 and a margin of 4 give 210
    // + 2 + 8 + 24 = 244.
    int largura = 0;
    const QFontMetrics fm(mmOrientacao->font());
    for (const QString &linha : Orientacao)
        largura = qMax(largura, fm.horizontalAdvance(linha));
    mmOrientacao->setFixedWidth(largura + 2 * mmOrientacao->frameWidth()
                                + int(2 * mmOrientacao->document()->documentMargin()) + 24);
    mmOrientacao->setLineWrapMode(QPlainTextEdit::NoWrap);
    lado->addWidget(mmOrientacao);
    PageControl1->addTab(pagina, QStringLiteral("Parecer"));

    // Page "Relatório"
    auto *relatorio = new QWidget(PageControl1);
    relatorio->setObjectName(QStringLiteral("TabRelatorio"));
    auto *lr = new QVBoxLayout(relatorio);
    lr->addWidget(new QLabel(QStringLiteral("Resumo: (visulalização apenas)"), relatorio));
    mmResumo = new QPlainTextEdit(relatorio);
    mmResumo->setObjectName(QStringLiteral("mmResumo"));
    mmResumo->setReadOnly(true);
    lr->addWidget(mmResumo, 1);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Palavras-chave:"), relatorio));
    edPalavrasChave = app::campoSomenteLeitura(QStringLiteral("edPalavrasChave"), relatorio);
    linha->addWidget(edPalavrasChave, 1);
    BtVisualizar = new QPushButton(QStringLiteral("Visualizar Relatório"), relatorio);
    BtVisualizar->setObjectName(QStringLiteral("BtVisualizar"));
    linha->addWidget(BtVisualizar);
    lr->addLayout(linha);
    PageControl1->addTab(relatorio, QStringLiteral("Relatório"));

    app::connectAction(mmParecer, &QPlainTextEdit::textChanged, this, &TFParecerBolsista::parecerAlterado);
    app::connectAction(BtVisualizar, &QPushButton::clicked, this, &TFParecerBolsista::Visualizar);
    app::connectAction(BtEnviar, &QPushButton::clicked, this, &TFParecerBolsista::Enviar);
    // Sending stays hidden until `carregaLinha` finds a saved, editable opinion; saving and
    // viewing stay off until a row is loaded.
    BtEnviar->hide();
    BtGravar->setEnabled(false);
    BtVisualizar->setEnabled(false);
}

TFParecerBolsista::~TFParecerBolsista() = default;

void TFParecerBolsista::carregaLinha()
{
    const int l = linhaAtual();
    const auto texto = [&](const char *campo) { return tabela_->texto(l, QLatin1String(campo)); };
    mostraTitulos();
    // The stored opinion goes through `textoParecer` before it is shown, the same conversion
    // `GRAVA_PARECER` applies before saving.
    mmParecer->setPlainText(reports::textoParecer(texto("PARECER")));
    lbPalavras->setText(text::rotuloPalavras(text::contaPalavras(mmParecer->toPlainText())));
    mmResumo->setPlainText(texto("RESUMO"));
    edPalavrasChave->setText(texto("PALAVRAS_CHAVE"));
    edPalavrasChave->setCursorPosition(0);

    // One flag drives the editor: when the row is not editable, the text is read-only and saving
    // is off.
    const bool edicao = editavel();
    mmParecer->setReadOnly(!edicao);
    BtGravar->setEnabled(edicao);
    // The report document can only be viewed when the row carries its bytes in ARQUIVO; this
    // editor has no file path of its own.
    BtVisualizar->setEnabled(!tabela_->bytes(l, QStringLiteral("ARQUIVO")).isEmpty());
    // Sending needs an opinion key of at least 1 and an editable row. A new row with COD_PARECER 0
    // keeps the button hidden.
    BtEnviar->setVisible(tabela_->inteiro(l, QStringLiteral("COD_PARECER")) >= 1 && edicao);
}

void TFParecerBolsista::parecerAlterado()
{
    // Unlike the report's abstract, the opinion's change handler gets `textoParecer` as its
    // conversion.
    textoContadoAlterado(mmParecer, lbPalavras, QStringLiteral("PARECER"), textoParecer);
}

void TFParecerBolsista::Visualizar()
{
    // The path is empty, so only the stored document bytes are offered to `visualiza`.
    visualiza(QString(), tabela_->bytes(linhaAtual(), QStringLiteral("ARQUIVO")));
}

bool TFParecerBolsista::GRAVA_PARECER()
{
    const int l = linhaAtual();
    // With no current row, or a row that may not be edited, nothing is checked or written.
    if (l < 0 || !editavel())
        return false;
    app::Shell &s = shell();
    app::PainelAguarde aguarde(QStringLiteral("Aguarde ..."), this);
    // the editor's text without formatting (an RTF opinion is kept as the text shown)
    const QString parecer = textoParecer(tabela_->texto(l, QStringLiteral("PARECER")));
    // An empty result means every character can be stored; otherwise the offending text is named
    // to the user.
    const QString ruim = text::caractereInvalido(parecer);
    if (!ruim.isEmpty()) {
        // The wait panel is removed before the warning appears, and nothing is written.
        aguarde.remove();
        app::message(text::mensagemCaractereInvalido(QStringLiteral("Parecer"), ruim), app::Icon::Warning,
                     app::Buttons::Ok, QString(), this);
        return false;
    }
    gravaLinha(QStringLiteral("execute procedure PROJ_PARECER_INS(:COD_PARECER, :COD_PROJETO, :COD_PLANO, "
                              ":COD_RELATORIO, :COD_ORIENTADOR, :PARECER)"),
               [&](fb::Query &q) {
                   q.setInt(QStringLiteral("COD_PARECER"), tabela_->inteiro(l, QStringLiteral("COD_PARECER")));
                   q.setInt(QStringLiteral("COD_PROJETO"), tabela_->inteiro(l, QStringLiteral("COD_PROJETO")));
                   q.setInt(QStringLiteral("COD_PLANO"), tabela_->inteiro(l, QStringLiteral("COD_PLANO")));
                   q.setInt(QStringLiteral("COD_RELATORIO"), tabela_->inteiro(l, QStringLiteral("COD_RELATORIO")));
                   // The advisor is the logged-in person, not a field of the row.
                   q.setInt(QStringLiteral("COD_ORIENTADOR"), s.CodPessoaLogada);
                   q.setText(QStringLiteral("PARECER"), parecer);
               });
    return true;
}

void TFParecerBolsista::Enviar()
{
    // Passes the member pointer of the opinion sending; the report editor passes ENVIARELATORIO
    // the same way.
    envia(&TDMEnvio::ENVIAPARECER);
}

} // namespace reports
