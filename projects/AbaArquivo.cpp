/*
 * Shows a project's summary, keywords and attached file path, and moves them between the edit
 * boxes and the project data. carrega fills the boxes from a DadosProjeto, preenche writes the
 * summary and keywords back, and preencheValidacao hands the same values plus the file path to the
 * checks. Every edit of the summary recounts its words into the label beside its caption.
 */
#include "projects/AbaArquivo.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "text/ContaPalavras.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "text/RtfTexto.h"
#include "projects/Validacao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace projects {

AbaArquivo::AbaArquivo(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabArquivo"));
    mmResumo = new QPlainTextEdit(this);
    mmResumo->setObjectName(QString::fromLatin1(componente::mmResumo));
    alturaMinima(mmResumo, 5);
    lbPalavras = new QLabel(this);
    lbPalavras->setObjectName(QStringLiteral("lbPalavras"));
    edPalavrasChave = novoEdit(QString::fromLatin1(componente::edPalavrasChave), this, 200);
    feArquivo = novoEdit(QString::fromLatin1(componente::feArquivo), this);
    feArquivo->setReadOnly(true); // the file comes through its dialog
    BtProcuraArquivo = botao(QStringLiteral("BtProcuraArquivo"), QStringLiteral("..."), this);
    BtProcuraArquivo->setToolTip(QStringLiteral("Procurar Arquivo"));
    BtVisualizarArquivo = botao(QStringLiteral("BtVisualizarArquivo"), QStringLiteral("Visualizar Arquivo"), this);
    auto *legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel(QStringLiteral("Resumo do Projeto:"), this));
    legenda->addWidget(lbPalavras);
    legenda->addStretch();
    l->addLayout(legenda);
    l->addWidget(mmResumo);
    rotulado(l, QStringLiteral("Palavras-Chave (mínimo 3 - separadas por vírgula):"), edPalavrasChave);
    l->addWidget(new QLabel(QStringLiteral("Anexar Arquivo / Formulário:"), this));
    auto *arquivo = new QHBoxLayout;
    arquivo->addWidget(feArquivo, 1);
    arquivo->addWidget(BtProcuraArquivo);
    l->addLayout(arquivo);
    l->addWidget(BtVisualizarArquivo, 0, Qt::AlignLeft);
    // setPlainText also emits textChanged, so loading a project in carrega refreshes the count
    // too, and can raise the warning for a long stored summary.
    app::connectAction(mmResumo, &QPlainTextEdit::textChanged, this, &AbaArquivo::resumoMudou);
}

void AbaArquivo::resumoMudou()
{
    const int palavras = text::contaPalavras(mmResumo->toPlainText());
    lbPalavras->setText(text::rotuloPalavras(palavras));
    // The check runs on every change, so the warning comes back with each keystroke while the
    // count stays above the limit, not only when the limit is first crossed.
    if (text::resumoExcedeLimite(palavras))
        aviso(QString::fromUtf8(text::MensagemResumoExcedido), this, app::Icon::None);
}

void AbaArquivo::carrega(const DadosProjeto &d)
{
    // A summary stored as RTF shows as its text; one that cannot be read
    // leaves the box empty rather than showing the markup.
    if (d.resumo.startsWith(QLatin1String("{\\rtf"))) {
        // When the conversion fails, the box is not touched and keeps whatever text it had before
        // this call.
        bool ok = false;
        const QString texto = text::rtfParaTexto(d.resumo.toLatin1(), &ok);
        if (ok)
            mmResumo->setPlainText(texto);
    } else {
        mmResumo->setPlainText(d.resumo);
    }
    edPalavrasChave->setText(d.palavrasChave);
}

void AbaArquivo::preenche(DadosProjeto &d) const
{
    // The plain text is written back, so a summary loaded from RTF is saved without its markup.
    d.resumo = mmResumo->toPlainText();
    d.palavrasChave = edPalavrasChave->text();
}

void AbaArquivo::preencheValidacao(DadosValidacao &v) const
{
    v.mmResumo = mmResumo->toPlainText();
    v.edPalavrasChave = edPalavrasChave->text();
    // Only the validation sees the file path; this tab never writes it into DadosProjeto.
    v.feArquivo = feArquivo->text();
}

} // namespace projects
