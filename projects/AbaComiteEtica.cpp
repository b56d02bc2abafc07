/*
 * Shows the ethics committee questionnaire and the documents from other bodies attached to a
 * project. The question rows live in dm_.CDSCEP, which this tab shares with the data module. The
 * grid is redrawn from that list after every change, and the observation of the current row is
 * shown read-only. Answers flip only in the second column, by a click or a key, both going through
 * alternaResposta. A document needs a number and an issuing body before it joins the panel's list.
 */
#include "projects/AbaComiteEtica.h"

#include "app/Application.h"
#include "app/MarcaSN.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace projects {

AbaComiteEtica::AbaComiteEtica(TDMDadosProjetos &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    auto *l = coluna(this, QStringLiteral("TabComiteEtica"));
    gridCEP = grade(QString::fromLatin1(componente::gridCEP), {QStringLiteral("O Projeto envolve"), QString()}, this);
    // The question column takes the spare width, and the answer column only what its tick needs.
    gridCEP->horizontalHeader()->setStretchLastSection(false);
    gridCEP->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gridCEP->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    gridCEP->setWordWrap(true);
    mmObsCEP = new QPlainTextEdit(this);
    mmObsCEP->setObjectName(QStringLiteral("mmObsCEP"));
    alturaMinima(mmObsCEP, 3);
    documentos = new PainelInsercao(QString::fromLatin1(componente::treeDocumentos),
                                    QStringLiteral("Documentos de Outros Órgãos (ex. Comitê de Ética)"),
                                    QStringLiteral("BtAddDocumento"), QStringLiteral("Adicionar Documento"),
                                    QStringLiteral("BtExcDocumento"), QStringLiteral("Excluir Documento"), this);
    edNumDocumento = novoEdit(QStringLiteral("edNumDocumento"), this, 40);
    rxDocOrgaos = novoCombo(QStringLiteral("rxDocOrgaos"), this);
    noPainel(documentos, QStringLiteral("Documentos de Outros Órgãos:"), edNumDocumento);
    noPainel(documentos, QStringLiteral("Órgão Emissor"), rxDocOrgaos);
    rotulado(l, QStringLiteral("Questões do Comitê de Ética na Pesquisa (CEP)"), gridCEP);
    l->addWidget(mmObsCEP);
    l->addWidget(documentos);

    app::connectAction(documentos, &PainelInsercao::confirmado, this, &AbaComiteEtica::confirmaDocumento);

    // The answers change only through their column: a click or a key.
    gridCEP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridCEP->installEventFilter(this);
    // Clicks on the question column only move the selection.
    app::connectAction(gridCEP, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 1)
            alternaResposta(linha);
    });
    // Rows outside CDSCEP, such as -1 when the grid empties, show an empty observation.
    app::connectAction(gridCEP, &QTableWidget::currentCellChanged, this, [this](int linha) {
        mmObsCEP->setPlainText(linha >= 0 && linha < dm_.CDSCEP.size() ? dm_.CDSCEP.at(linha).OBS : QString());
    });
    mmObsCEP->setReadOnly(true);
}

void AbaComiteEtica::mostraQuestionario(const QList<LinhaCEP> &cep)
{
    // Each call replaces every item in the grid, so ticks always come from the current RESPOSTA
    // values.
    gridCEP->setRowCount(int(cep.size()));
    for (int i = 0; i < cep.size(); ++i) {
        auto *pergunta = new QTableWidgetItem(cep.at(i).DESCRICAO);
        pergunta->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        gridCEP->setItem(i, 0, pergunta);
        // the answer as a tick: checked for 'S'; flipped by the editor only
        auto *resposta = new QTableWidgetItem;
        resposta->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        resposta->setCheckState(cep.at(i).RESPOSTA == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
        gridCEP->setItem(i, 1, resposta);
    }
    // The first cell is selected only when nothing is current, so a redraw keeps the user's
    // position.
    if (!cep.isEmpty() && gridCEP->currentRow() < 0)
        gridCEP->setCurrentCell(0, 0);
}

void AbaComiteEtica::alternaResposta(int linha)
{
    // A disabled grid refuses the change, which blocks both clicks and keys.
    if (linha < 0 || linha >= dm_.CDSCEP.size() || !gridCEP->isEnabled())
        return;
    LinhaCEP &l = dm_.CDSCEP[linha];
    l.RESPOSTA = app::alternaSN(l.RESPOSTA);
    // After the shared row is changed, the grid is redrawn and the cursor is put back on the
    // answer just flipped.
    mostraQuestionario(dm_.CDSCEP);
    gridCEP->setCurrentCell(linha, 1);
}

bool AbaComiteEtica::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == gridCEP && ev->type() == QEvent::KeyPress) {
        // Every key but Tab flips the answer, the arrows among them: the
        // answer column is left with Tab or the mouse.
        const int tecla = static_cast<QKeyEvent *>(ev)->key();
        if (gridCEP->currentColumn() == 1 && app::teclaAlternaSN(tecla)) {
            alternaResposta(gridCEP->currentRow());
            // Returning true consumes the key, so the table does not also move the selection or
            // react to it.
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void AbaComiteEtica::confirmaDocumento()
{
    // With no number typed, the panel just closes and nothing is added.
    if (!edNumDocumento->text().isEmpty()) {
        // A number without an issuing body keeps the panel open and puts focus on the combo.
        if (chaveCombo(rxDocOrgaos) <= 0) {
            aviso(QStringLiteral("Selecione o Órgão Emissor!"), this);
            rxDocOrgaos->setFocus();
            return;
        }
        // The entry reads, for example, "Doc. Nº: 123 | Órgão Emissor: <body>" and carries the
        // issuing body's key.
        documentos->lista()->adiciona(QStringLiteral("Doc. Nº: ") + edNumDocumento->text()
                                          + QStringLiteral(" | Órgão Emissor: ") + rxDocOrgaos->currentText(),
                                      0, chaveCombo(rxDocOrgaos));
        // Both fields are cleared for the next document.
        edNumDocumento->clear();
        rxDocOrgaos->setCurrentIndex(-1);
    }
    documentos->fechaPainel();
}

void AbaComiteEtica::carrega(const DadosProjeto &d)
{
    // a project saved without answers keeps the questions as they are
    if (!d.questionario.isEmpty())
        dm_.CDSCEP = d.questionario;
    mostraQuestionario(dm_.CDSCEP);
    documentos->lista()->substitui(d.documentos);
}

void AbaComiteEtica::preenche(DadosProjeto &d) const
{
    // The whole shared list is copied, answers and observations included.
    d.questionario = dm_.CDSCEP;
    d.documentos = documentos->lista()->entradas();
}

void AbaComiteEtica::preencheValidacao(DadosValidacao &v) const
{
    // The checks receive only the answers, in row order.
    for (const LinhaCEP &l : dm_.CDSCEP)
        v.CDSCEP << l.RESPOSTA;
    v.treeDocumentos = documentos->lista()->count();
}

void AbaComiteEtica::recarregaListas(int codPessoa, int codPessoaLogada)
{
    // Redraws from whatever CDSCEP holds, so answers already in the shared list are shown as they
    // are.
    mostraQuestionario(dm_.CDSCEP);
    preencheCombo(rxDocOrgaos, dm_.docOutros());
}

} // namespace projects
