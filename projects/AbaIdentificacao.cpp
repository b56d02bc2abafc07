/*
 * Builds the identification tab: title, subtitle and campus stacked in one column. It moves these
 * values between the screen, a DadosProjeto and the save checks. The campus combo is filled from
 * the data module in two ways. Loading uses the campuses of the project's stored institution key.
 * Reloading the lists uses the campuses of the project's person and preselects the first.
 */
#include "projects/AbaIdentificacao.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace projects {

AbaIdentificacao::AbaIdentificacao(TDMDadosProjetos &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    auto *l = coluna(this, QStringLiteral("TabIdentificacao"));
    edTitulo = novoEdit(QString::fromLatin1(componente::edTitulo), this, 200);
    edSubtitulo = novoEdit(QStringLiteral("edSubtitulo"), this, 200);
    rxCampusProjeto = novoCombo(QString::fromLatin1(componente::rxCampusProjeto), this);
    rxCampusProjeto->setToolTip(QStringLiteral("Câmpus da ZUV "));
    rotulado(l, QStringLiteral("Título do Projeto"), edTitulo);
    rotulado(l, QStringLiteral("Subtítulo do Projeto"), edSubtitulo);
    rotulado(l, QStringLiteral("Campus"), rxCampusProjeto);
    l->addStretch();
}

void AbaIdentificacao::carrega(const DadosProjeto &d)
{
    edTitulo->setText(d.titulo);
    edSubtitulo->setText(d.subtitulo);
    // The combo is refilled before the stored key is selected, because a key can only be picked
    // once it is among the combo's items.
    preencheCombo(rxCampusProjeto, dm_.campusDoProjeto(d.codInstituicao));
    selecionaChave(rxCampusProjeto, d.codInstituicao);
}

void AbaIdentificacao::preenche(DadosProjeto &d) const
{
    d.titulo = edTitulo->text();
    d.subtitulo = edSubtitulo->text();
    // The chosen campus's key, not its text, goes back into codInstituicao, the same field carrega
    // selects from.
    d.codInstituicao = chaveCombo(rxCampusProjeto);
}

void AbaIdentificacao::preencheValidacao(DadosValidacao &v) const
{
    v.edTitulo = edTitulo->text();
    // The subtitle is not handed to the save checks; only the title and the campus key are.
    v.rxCampusProjeto = chaveCombo(rxCampusProjeto);
}

void AbaIdentificacao::recarregaListas(int codPessoa, int codPessoaLogada)
{
    // This replaces whatever carrega put in the combo; an empty list leaves no campus selected.
    preencheCombo(rxCampusProjeto, dm_.campi(codPessoa));
    if (rxCampusProjeto->count() > 0)
        rxCampusProjeto->setCurrentIndex(0);
}

} // namespace projects
