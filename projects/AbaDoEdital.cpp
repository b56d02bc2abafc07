/*
 * Handles the edital tab, which keeps the edital combo in step with editais_, the list of options
 * it was filled from. Choosing an edital shows its modality, loads that edital's funding sources
 * into rxFinanciamento and emits editalEscolhido. The funding panel will not open until an edital
 * is chosen. Confirming the panel adds the chosen source unless its key is already listed.
 * carrega, preenche and preencheValidacao move the edital, its sources and the external edital
 * between DadosProjeto and the widgets.
 */
#include "projects/AbaDoEdital.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace projects {

AbaDoEdital::AbaDoEdital(TDMDadosProjetos &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("TabEdital"));
    rxEdital = novoCombo(QString::fromLatin1(componente::rxEdital), this);
    lbModalidade = new QLabel(this);
    lbModalidade->setObjectName(QStringLiteral("lbModalidade"));
    lbModalidade->hide();
    fontes = new PainelInsercao(QString::fromLatin1(componente::TreeEdital),
                                QStringLiteral("Fontes Financiadoras / Programas de Fomento:"),
                                QString::fromLatin1(componente::BtAddFonteFin), QStringLiteral("Adicionar Fonte Fin."),
                                QStringLiteral("BtExcFonteFin"), QStringLiteral("Excluir Fonte Fin."), this);
    rxFinanciamento = novoCombo(QStringLiteral("rxFinanciamento"), fontes->painel());
    // Inserting at index 0 puts the funding combo above whatever the panel's layout already holds.
    qobject_cast<QVBoxLayout *>(fontes->painel()->layout())->insertWidget(0, rxFinanciamento);
    edEditalExterno = novoEdit(QStringLiteral("edEditalExterno"), this, 20);

    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Edital / Modalidade:"), this));
    l->addWidget(rxEdital);
    l->addWidget(lbModalidade);
    l->addWidget(fontes);
    l->addWidget(new QLabel(QStringLiteral("Edital Externo (Quando houver)"), this));
    l->addWidget(edEditalExterno);
    l->addStretch();

    // The filter watches rxEdital for Escape, which eventFilter turns into cancelaEdital.
    rxEdital->installEventFilter(this);
    app::connectAction(rxEdital, &QComboBox::currentIndexChanged, this, &AbaDoEdital::escolheEdital);
    // activated also fires when the same item is picked again, so re-choosing an edital rebuilds
    // its sources. When both signals fire, escolheEdital runs twice, but it clears the list first,
    // so nothing is added twice.
    app::connectAction(rxEdital, &QComboBox::activated, this, &AbaDoEdital::escolheEdital);

    // The funding sources are those of the edital chosen.
    fontes->antesDeAbrir = [this] {
        // Returning false, with the warning, keeps the panel closed while no edital key above zero
        // is chosen.
        if (chaveCombo(rxEdital) > 0)
            return true;
        aviso(QStringLiteral("Selecione o Edital!"), this);
        rxEdital->setFocus();
        return false;
    };
    app::connectAction(fontes, &PainelInsercao::confirmado, this, &AbaDoEdital::confirmaFonte);
}

void AbaDoEdital::confirmaFonte()
{
    const int k = chaveCombo(rxFinanciamento);
    if (k > 0) {
        // A source whose key is already listed is refused with a warning instead of being added
        // again.
        if (fontes->lista()->indiceDaChave(k) >= 0) {
            aviso(QStringLiteral("Financiamento já cadastrado para esse Edital"), this);
            rxFinanciamento->setFocus();
        } else {
            fontes->lista()->adiciona(rxFinanciamento->currentText(), 0, k);
            rxFinanciamento->setCurrentIndex(-1);
        }
    }
    // The panel closes in every case, including a refused duplicate and no source chosen.
    fontes->fechaPainel();
}

void AbaDoEdital::recarregaEditais(bool mantem)
{
    const int i = rxEdital->currentIndex();
    // The current choice is captured before editais_ is replaced. An index outside the list yields
    // a default option, which the chave > 0 test below then skips.
    const OpcaoLista escolhido = i >= 0 && i < editais_.size() ? editais_.at(i) : OpcaoLista{};
    editais_ = dm_.editais();
    // For example, if the project's edital has key 7 and its period has closed, dm_.editais() no
    // longer holds 7. With mantem it is appended to the end of the new list.
    if (mantem && escolhido.chave > 0
        && std::none_of(editais_.cbegin(), editais_.cend(),
                        [&](const OpcaoLista &o) { return o.chave == escolhido.chave; }))
        editais_ << escolhido;
    preencheCombo(rxEdital, editais_);
    lbModalidade->hide();
}

void AbaDoEdital::escolheEdital()
{
    fontes->lista()->limpa();
    const int i = rxEdital->currentIndex();
    // With no valid choice, the sources are emptied and the signal reports modality 0 with no
    // edital.
    if (i < 0 || i >= editais_.size() || editais_.at(i).chave <= 0) {
        lbModalidade->hide();
        preencheCombo(rxFinanciamento, {});
        emit editalEscolhido(0, false);
        return;
    }
    const OpcaoLista &edital = editais_.at(i);
    lbModalidade->setText(edital.extra(QStringLiteral("MODALIDADE")).toString());
    lbModalidade->show();
    const ListaOpcoes fin = dm_.financiamentos(edital.chave);
    preencheCombo(rxFinanciamento, fin);
    // When an edital has exactly one source, that source is added without the panel being opened.
    if (fin.size() == 1)
        fontes->lista()->adiciona(fin.first().texto, 0, fin.first().chave);
    emit editalEscolhido(edital.extra(QStringLiteral("COD_MODALIDADE")).toInt(), true);
}

void AbaDoEdital::mostraEdital(int codEdital)
{
    {
        // Blocking the combo's signals keeps escolheEdital from running, so the funding list the
        // caller holds is left untouched.
        const QSignalBlocker b(rxEdital);
        selecionaChave(rxEdital, codEdital);
    }
    if (rxEdital->currentIndex() >= 0) {
        lbModalidade->setText(editais_.at(rxEdital->currentIndex()).extra(QStringLiteral("MODALIDADE")).toString());
        lbModalidade->show();
        preencheCombo(rxFinanciamento, dm_.financiamentos(codEdital));
    }
}

void AbaDoEdital::mostraEditalDoProjeto(int codEdital)
{
    // Any selection change here can reach escolheEdital and clear the funding list, which is why
    // carrega replaces the sources only after this call.
    editais_ = dm_.editalDoProjeto(codEdital);
    preencheCombo(rxEdital, editais_);
    selecionaChave(rxEdital, codEdital);
}

void AbaDoEdital::cancelaEdital()
{
    fontes->lista()->limpa();
    lbModalidade->hide();
}

bool AbaDoEdital::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == rxEdital && ev->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_Escape)
        cancelaEdital();
    // Passing the event on instead of consuming it lets the combo also handle Escape.
    return QWidget::eventFilter(obj, ev);
}

void AbaDoEdital::carrega(const DadosProjeto &d)
{
    mostraEditalDoProjeto(d.codEdital);
    fontes->lista()->substitui(d.fontes);
    edEditalExterno->setText(d.editalExterno);
}

void AbaDoEdital::preenche(DadosProjeto &d) const
{
    d.codEdital = chaveCombo(rxEdital);
    d.numEdital = rxEdital->currentText();
    d.editalExterno = edEditalExterno->text();
    d.fontes = fontes->lista()->entradas();
}

void AbaDoEdital::preencheValidacao(DadosValidacao &v) const
{
    v.rxEdital = chaveCombo(rxEdital);
    v.TreeEdital = fontes->lista()->count();
}

void AbaDoEdital::recarregaListas(int codPessoa, int codPessoaLogada)
{
    // Both parameters are ignored, and editais are reloaded without mantem.
    recarregaEditais();
}

} // namespace projects
