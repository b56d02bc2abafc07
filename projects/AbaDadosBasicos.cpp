/*
 * Builds the basic-data tab: weekly hours, start and end dates, the research group with three
 * labels for its type and areas, and the research-line and sub-area choices. A change of the
 * group's index runs escolheGrupo, which reads the chosen entry of grupos_ and refills the lines
 * and sub-areas for that group and for pessoa_. grupos_ is the same list that fills the group
 * combo, so the combo's index is also its index. carrega fills the fields and selects the saved
 * keys; preenche and preencheValidacao read the fields back.
 */
#include "projects/AbaDadosBasicos.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace projects {

AbaDadosBasicos::AbaDadosBasicos(TDMDadosProjetos &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    auto *l = coluna(this, QStringLiteral("TabDadosBasicos"));
    // The hours start blank: clear removes whatever digitos put in the field.
    edCHSemanal = digitos(QString::fromLatin1(componente::edCHSemanal), this, 2);
    edCHSemanal->clear();
    dtInicio = novaData(QString::fromLatin1(componente::dtInicio), this);
    dtTermino = novaData(QString::fromLatin1(componente::dtTermino), this);
    rxGrupoPesquisa = novoCombo(QStringLiteral("rxGrupoPesquisa"), this);
    lbTipoGrupo = new QLabel(this);
    lbTipoGrupo->setObjectName(QStringLiteral("lbTipoGrupo"));
    lbGArea = new QLabel(this);
    lbGArea->setObjectName(QStringLiteral("lbGArea"));
    lbArea = new QLabel(this);
    lbArea->setObjectName(QStringLiteral("lbArea"));
    rxLinhaPesquisa = novoCombo(QStringLiteral("rxLinhaPesquisa"), this);
    rxSubArea = novoCombo(QStringLiteral("rxSubArea"), this);
    rotulado(l, QStringLiteral("C.H. Semanal do Orientador dedicada ao Projeto:"), edCHSemanal);
    rotulado(l, QStringLiteral("Data Início Projeto"), dtInicio);
    rotulado(l, QStringLiteral("Data Término Projeto"), dtTermino);
    rotulado(l, QStringLiteral("Grupo de Pesquisa"), rxGrupoPesquisa);
    rotulado(l, QStringLiteral("Tipo do Grupo de Pesquisa: "), lbTipoGrupo);
    rotulado(l, QStringLiteral("Grande Área de Conhecimento"), lbGArea);
    rotulado(l, QStringLiteral("Área do Conhecimento"), lbArea);
    rotulado(l, QStringLiteral("Linha de Pesquisa"), rxLinhaPesquisa);
    rotulado(l, QStringLiteral("Sub-Área do Conhecimento"), rxSubArea);
    l->addStretch();
    app::connectAction(rxGrupoPesquisa, &QComboBox::currentIndexChanged, this, &AbaDadosBasicos::escolheGrupo);
    app::connectAction(edCHSemanal, &QLineEdit::textEdited, this, &AbaDadosBasicos::horasMudaram);
}

// textEdited fires only on the user's own edits, so setText in carrega never raises the warning.
// On a failed check the message is shown and the focus goes back to the hours field.
void AbaDadosBasicos::horasMudaram(const QString &texto)
{
    const ResultadoValidacao r = verificaCHSemanal(texto);
    if (!r) {
        app::message(r.mensagem, r.icone, app::Buttons::Ok, QString(), this);
        edCHSemanal->setFocus();
    }
}

// pessoa_ is kept because escolheGrupo needs it later to filter the lines. The lines are first
// loaded with 0 as group key. The sub-areas are emptied, since they come only from a chosen
// group's CODIGO.
void AbaDadosBasicos::recarregaGrupos(int pessoa, bool somenteAtivos)
{
    pessoa_ = pessoa;
    grupos_ = dm_.gruposPesquisa(pessoa, somenteAtivos);
    preencheCombo(rxGrupoPesquisa, grupos_);
    preencheCombo(rxLinhaPesquisa, dm_.linhasPesquisa(0, pessoa));
    preencheCombo(rxSubArea, {});
    escolheGrupo(); // the refilled choice holds no group yet
}

void AbaDadosBasicos::escolheGrupo()
{
    // currentIndex is -1 when the combo is empty or has no choice; the upper bound keeps at()
    // inside grupos_.
    const int i = rxGrupoPesquisa->currentIndex();
    if (i < 0 || i >= grupos_.size()) {
        // no group: nothing of another project's group stays on show
        for (QLabel *lb : {lbTipoGrupo, lbGArea, lbArea})
            lb->clear();
        return;
    }
    const OpcaoLista &g = grupos_.at(i);
    lbTipoGrupo->setText(g.extra(QStringLiteral("TIPO")).toString());
    lbGArea->setText(g.extra(QStringLiteral("GAREACONHECIMENTO")).toString());
    lbArea->setText(g.extra(QStringLiteral("AREACONHECIMENTO")).toString());
    for (QLabel *lb : {lbTipoGrupo, lbGArea, lbArea})
        lb->show();
    preencheCombo(rxLinhaPesquisa, dm_.linhasPesquisa(g.chave, pessoa_));
    preencheCombo(rxSubArea, dm_.subAreas(g.extra(QStringLiteral("CODIGO")).toString()));
}

// The groups are reloaded before any key is selected. Selecting the group can change the combo's
// index and run escolheGrupo, which refills the lines and sub-areas. That is why those two keys
// are selected after the group.
void AbaDadosBasicos::carrega(const DadosProjeto &d)
{
    edCHSemanal->setText(d.cargaHoraria);
    dtInicio->setText(textoData(d.inicio));
    dtTermino->setText(textoData(d.termino));
    // an opened project keeps its group even when the group is no longer active
    recarregaGrupos(d.codPessoa, false);
    selecionaChave(rxGrupoPesquisa, d.codGrupoPesquisa);
    selecionaChave(rxLinhaPesquisa, d.codLinhaPesquisa);
    selecionaChave(rxSubArea, d.codSAreaConhecimento);
}

void AbaDadosBasicos::preenche(DadosProjeto &d) const
{
    d.codGrupoPesquisa = chaveCombo(rxGrupoPesquisa);
    // The area codes are taken from the chosen group's extras, not from the labels on screen, and
    // are converted with toInt.
    d.codAreaConhecimento = extraCombo(rxGrupoPesquisa, QStringLiteral("COD_AREACONHECIMENTO")).toInt();
    d.codGAreaConhecimento = extraCombo(rxGrupoPesquisa, QStringLiteral("COD_GAREACONHECIMENTO")).toInt();
    d.codLinhaPesquisa = chaveCombo(rxLinhaPesquisa);
    d.codSAreaConhecimento = chaveCombo(rxSubArea);
    d.inicio = dataDoCampo(dtInicio);
    d.termino = dataDoCampo(dtTermino);
    d.cargaHoraria = edCHSemanal->text();
}

void AbaDadosBasicos::preencheValidacao(DadosValidacao &v) const
{
    v.edCHSemanal = edCHSemanal->text();
    v.dtInicio = dataDoCampo(dtInicio);
    v.dtTermino = dataDoCampo(dtTermino);
}

// When the lists are refreshed, only active groups are offered; codPessoaLogada is not used here.
void AbaDadosBasicos::recarregaListas(int codPessoa, int codPessoaLogada)
{
    recarregaGrupos(codPessoa, true);
}

} // namespace projects
