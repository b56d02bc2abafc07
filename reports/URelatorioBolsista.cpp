/*
 * Builds the scholarship holder's report editor on top of EditorRelatorio. The abstract and
 * keyword fields write each change into the current row of `tabela_`, and `Anexar` records a
 * chosen file path in that row. `GRAVA_RELATORIO` reads the row back and applies its checks in
 * order: word counts, characters, then the document. It then stores the row through
 * `PROJ_RELATORIO_INS`. `carregaLinha` refills the widgets for each row and decides what may be
 * edited or sent. `Enviar` hands the sending to `TDMEnvio::ENVIARELATORIO`.
 */
#include "reports/URelatorioBolsista.h"

#include "app/Application.h"
#include "app/Campos.h"
#include "text/ContaPalavras.h"
#include "text/GuardaTexto.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Folders.h"
#include "reports/UDMEnvio.h"

#include <QDir>
#include <QFileInfo>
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

// The abstract needs at least this many words; 299 words is rejected, and 300 passes.
constexpr int MinimoPalavrasResumo = 300;

EditorRelatorio::Definicao definicao()
{
    EditorRelatorio::Definicao d;
    d.caption = QStringLiteral("Relatório de Bolsista");
    d.objectName = QStringLiteral("FRelatorioBolsista");
    d.rotina = QStringLiteral("RELATORIO_BOLSISTA");
    d.ordem = QStringLiteral("COD_PROJETO, COD_PLANO desc, TIPORELATORIO");
    d.dica = QStringLiteral("Clique no item abaixo para carregar os dados do Relatório:");
    d.enviar = QStringLiteral("Enviar Relatório");
    d.perguntaNaoGravados = QStringLiteral("Dados de Relatório não gravados. Deseja gravar as alterações?");
    d.avisoNaoEnviado = QStringLiteral("Atenção! O relatório/alterações não foi enviado à base de dados da Reitoria!");
    d.colunas = {{QStringLiteral("STATUS"), QStringLiteral(" Situação do Relatório")},
                 {QStringLiteral("DATA_ENVIO"), QStringLiteral("Data de Envio do Relatório")}};
    // A row is identified by plan and report type.
    d.chave = {QStringLiteral("COD_PLANO"), QStringLiteral("TIPORELATORIO")};
    return d;
}

} // namespace

TFRelatorioBolsista::TFRelatorioBolsista(QWidget *parent)
    : EditorRelatorio(definicao(), parent)
{
    // Page "Relatório"
    auto *pagina = new QWidget(PageControl1);
    pagina->setObjectName(QStringLiteral("TabRelatorio"));
    auto *g = new QGridLayout(pagina);
    mmResumo = criaTitulosETexto(g, pagina, 4, QStringLiteral("Resumo"), QStringLiteral("mmResumo"));

    g->addWidget(reports::rotuloFixo(QStringLiteral("Palavras-Chave:"), pagina), 4, 0);
    edPalavrasChave = new QLineEdit(pagina);
    edPalavrasChave->setObjectName(QStringLiteral("edPalavrasChave"));
    edPalavrasChave->setProperty("rotulo", QStringLiteral("Palavras-Chave"));
    // Typing in the keywords field stops at 900 characters.
    edPalavrasChave->setMaxLength(900);
    g->addWidget(edPalavrasChave, 4, 1, 1, 3);

    g->addWidget(reports::rotuloFixo(QStringLiteral("Anexar Arquivo / Formulário:"), pagina), 5, 0);
    BtAnexar = new QPushButton(QStringLiteral("Anexar"), pagina);
    BtAnexar->setObjectName(QStringLiteral("BtAnexar"));
    g->addWidget(BtAnexar, 5, 1);
    edArquivo = app::campoSomenteLeitura(QStringLiteral("edArquivo"), pagina);
    g->addWidget(edArquivo, 5, 2);
    BtVisualizar = new QPushButton(QStringLiteral("Visualizar Arquivo"), pagina);
    BtVisualizar->setObjectName(QStringLiteral("BtVisualizar"));
    g->addWidget(BtVisualizar, 5, 3);
    // Only the file path column stretches, so the buttons beside it keep their size.
    g->setColumnStretch(2, 1);
    PageControl1->addTab(pagina, QStringLiteral("Relatório"));

    // Page "Parecer"
    auto *parecer = new QWidget(PageControl1);
    parecer->setObjectName(QStringLiteral("TabParecer"));
    auto *lp = new QVBoxLayout(parecer);
    lp->addWidget(new QLabel(QStringLiteral("Parecer: (visulalização apenas)"), parecer));
    mmParecer = new QPlainTextEdit(parecer);
    mmParecer->setObjectName(QStringLiteral("mmParecer"));
    mmParecer->setReadOnly(true);
    lp->addWidget(mmParecer, 1);
    PageControl1->addTab(parecer, QStringLiteral("Parecer"));

    app::connectAction(mmResumo, &QPlainTextEdit::textChanged, this, &TFRelatorioBolsista::resumoAlterado);
    app::connectAction(edPalavrasChave, &QLineEdit::textChanged, this, &TFRelatorioBolsista::palavrasChaveAlteradas);
    app::connectAction(BtAnexar, &QPushButton::clicked, this, &TFRelatorioBolsista::Anexar);
    app::connectAction(BtVisualizar, &QPushButton::clicked, this, &TFRelatorioBolsista::Visualizar);
    app::connectAction(BtEnviar, &QPushButton::clicked, this, &TFRelatorioBolsista::Enviar);
    // Sending stays hidden, and saving, attaching and viewing stay off, until `carregaLinha`
    // enables them for a row.
    BtEnviar->hide();
    BtGravar->setEnabled(false);
    BtAnexar->setEnabled(false);
    BtVisualizar->setEnabled(false);
}

TFRelatorioBolsista::~TFRelatorioBolsista() = default;

void TFRelatorioBolsista::carregaLinha()
{
    const int l = linhaAtual();
    const auto texto = [&](const char *campo) { return tabela_->texto(l, QLatin1String(campo)); };
    mostraTitulos();
    mmResumo->setPlainText(texto("RESUMO"));
    lbPalavras->setText(text::rotuloPalavras(text::contaPalavras(mmResumo->toPlainText())));
    edPalavrasChave->setText(texto("PALAVRAS_CHAVE"));
    edPalavrasChave->setCursorPosition(0);
    edArquivo->setText(texto("CAMINHO_ARQUIVO"));

    const bool edicao = editavel();
    mmResumo->setReadOnly(!edicao);
    edPalavrasChave->setReadOnly(!edicao);
    BtGravar->setEnabled(edicao);
    BtAnexar->setEnabled(edicao);
    // Viewing needs either stored bytes or a chosen path that is not blank.
    BtVisualizar->setEnabled(!tabela_->bytes(l, QStringLiteral("ARQUIVO")).isEmpty()
                             || !texto("CAMINHO_ARQUIVO").trimmed().isEmpty());
    // Only a row with a report key of at least 1 shows its opinion and may offer sending. Sending
    // then follows the save button, so it also needs an editable row.
    if (tabela_->inteiro(l, QStringLiteral("COD_RELATORIO")) >= 1) {
        mmParecer->setPlainText(textoParecer(texto("PARECER")));
        BtEnviar->setVisible(BtGravar->isEnabled());
    } else {
        mmParecer->clear();
        BtEnviar->hide();
    }
}

void TFRelatorioBolsista::resumoAlterado()
{
    textoContadoAlterado(mmResumo, lbPalavras, QStringLiteral("RESUMO"));
}

void TFRelatorioBolsista::palavrasChaveAlteradas()
{
    // While loading is reported, the text change comes from the code and is not written back into
    // the row.
    if (carregando())
        return;
    const int l = linhaAtual();
    // On a row that may not be edited, the typed change is undone by restoring the stored
    // keywords.
    if (!editavel()) {
        preenche([&] { edPalavrasChave->setText(tabela_->texto(l, QStringLiteral("PALAVRAS_CHAVE"))); });
        return;
    }
    tabela_->altera(l, QStringLiteral("PALAVRAS_CHAVE"), edPalavrasChave->text());
}

void TFRelatorioBolsista::Anexar()
{
    const int l = linhaAtual();
    if (!editavel())
        return;
    // The file dialog starts in the suite folder and accepts DOC and RTF files in both letter
    // cases.
    QString nome = app::MessageService::instance().openFileName(
        this, QStringLiteral("Anexar Relatório"), QDir::toNativeSeparators(platform::suiteFolder()),
        QStringLiteral("DOC, RTF (*.doc *.DOC *.rtf *.RTF)"));
    // A name that is not an existing file is cleared. Since a cancelled dialog also returns an
    // empty name, both cases erase any earlier path stored in the row.
    if (!nome.isEmpty() && !QFileInfo(nome).isFile())
        nome.clear(); // the file must exist
    tabela_->altera(l, QStringLiteral("CAMINHO_ARQUIVO"), nome);
    edArquivo->setText(nome);
    // Viewing is switched on for a new path but never switched off here, because stored bytes may
    // still be viewable.
    if (!nome.isEmpty())
        BtVisualizar->setEnabled(true);
}

void TFRelatorioBolsista::Visualizar()
{
    const int l = linhaAtual();
    // Both the chosen path and the stored bytes are passed to `visualiza`.
    visualiza(tabela_->texto(l, QStringLiteral("CAMINHO_ARQUIVO")).trimmed(), tabela_->bytes(l, QStringLiteral("ARQUIVO")));
}

void TFRelatorioBolsista::avisa(const QString &texto)
{
    app::message(texto, app::Icon::Warning, app::Buttons::Ok, QString(), this);
}

bool TFRelatorioBolsista::GRAVA_RELATORIO()
{
    const int l = linhaAtual();
    if (l < 0 || !editavel())
        return false;
    app::Shell &s = shell();
    app::PainelAguarde aguarde(QStringLiteral("Aguarde ..."), this);
    // Each failed check goes through `para`: it removes the wait panel, shows the warning and
    // returns false, so the caller writes nothing.
    const auto para = [&](const QString &texto) {
        aguarde.remove();
        avisa(texto);
        return false;
    };

    const QString resumo = tabela_->texto(l, QStringLiteral("RESUMO"));
    if (text::contaPalavras(resumo) < MinimoPalavrasResumo)
        return para(QStringLiteral("Resumo precisa conter no mínimo 300 palavras"));
    const QString palavrasChave = tabela_->texto(l, QStringLiteral("PALAVRAS_CHAVE"));
    if (text::contaPalavras(palavrasChave) == 0)
        return para(QStringLiteral("Não há palavras-chave lançadas!"));
    // a character the database cannot hold, named before anything is written
    for (const auto &[texto, campo] : {std::pair{resumo, QStringLiteral("Resumo")},
                                       std::pair{palavrasChave, QStringLiteral("Palavras-Chave")}}) {
        const QString ruim = text::caractereInvalido(texto);
        if (!ruim.isEmpty())
            return para(text::mensagemCaractereInvalido(campo, ruim));
    }

    // The document: the chosen file, or the one stored.
    const QString escolhido = tabela_->texto(l, QStringLiteral("CAMINHO_ARQUIVO")).trimmed();
    const bool armazenado = !tabela_->bytes(l, QStringLiteral("ARQUIVO")).isEmpty();
    const QString aberto = QStringLiteral("Arquivo está aberto - Feche o editor de textos!");
    bool substitui = false;
    QByteArray documento;
    // When a file has been chosen and nothing is stored yet, it replaces without asking. When a
    // document is already stored, the user decides. If the user says no, the file is still opened
    // to check it, but the stored document is kept.
    if (!escolhido.isEmpty()) {
        substitui = !armazenado
                    || app::ask(QStringLiteral("Foi anexado um novo arquivo, deseja salvá-lo e substuir o anterior?"),
                                QString(), this);
        // A false result from `leArquivo` is reported as a file still open in a word processor.
        if (substitui && !leArquivo(escolhido, &documento))
            return para(aberto);
        // opened once more: no other program may hold it
        if (!leArquivo(escolhido, nullptr))
            return para(aberto);
        // An empty file is refused only when it would replace the stored document.
        if (substitui && documento.isEmpty())
            return para(QStringLiteral("O arquivo de relatório \"%1\" está vazio! Anexe um arquivo com conteúdo.")
                            .arg(QDir::toNativeSeparators(escolhido)));
    } else if (!armazenado) {
        return para(QStringLiteral("Não foi anexado nenhum arquivo de relatório!"));
    }

    gravaLinha(QStringLiteral("execute procedure PROJ_RELATORIO_INS(:COD_RELATORIO, :COD_PROJETO, :COD_PLANO, "
                              ":COD_PESSOA, :PALAVRAS_CHAVE, :RESUMO, :ARQUIVO, :TIPORELATORIO)"),
               [&](fb::Query &q) {
                   q.setInt(QStringLiteral("COD_RELATORIO"), tabela_->inteiro(l, QStringLiteral("COD_RELATORIO")));
                   q.setInt(QStringLiteral("COD_PROJETO"), tabela_->inteiro(l, QStringLiteral("COD_PROJETO")));
                   q.setInt(QStringLiteral("COD_PLANO"), tabela_->inteiro(l, QStringLiteral("COD_PLANO")));
                   // The report's author is the logged-in person.
                   q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
                   q.setText(QStringLiteral("PALAVRAS_CHAVE"), palavrasChave);
                   q.setText(QStringLiteral("RESUMO"), resumo);
                   // ARQUIVO carries the new bytes only when replacing; otherwise it is null.
                   if (substitui)
                       q.setBlob(QStringLiteral("ARQUIVO"), documento);
                   else
                       q.setNull(QStringLiteral("ARQUIVO")); // the stored document stays
                   q.setText(QStringLiteral("TIPORELATORIO"), tabela_->texto(l, QStringLiteral("TIPORELATORIO")));
               });
    return true;
}

void TFRelatorioBolsista::Enviar()
{
    // Passes the member pointer of the report sending to the base, which decides how it is called.
    envia(&TDMEnvio::ENVIARELATORIO);
}

} // namespace reports
