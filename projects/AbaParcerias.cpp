/*
 * Builds the partnerships tab: a PainelInsercao listing partner entities, with a name field in its
 * panel, whose entries are copied to and from DadosProjeto unchanged. On confirmation a non-blank
 * name is added with both numeric values zero. The field is cleared and the panel closed whether
 * or not anything was added.
 */
#include "projects/AbaParcerias.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace projects {

AbaParcerias::AbaParcerias(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabParcerias"));
    entidades = new PainelInsercao(QStringLiteral("treeEntidades"), QStringLiteral("Entidades Parceiras:"),
                                   QStringLiteral("BtAddEntidade"), QStringLiteral("Adicionar Entidade"),
                                   QStringLiteral("BtExcEntidade"), QStringLiteral("Excluir Entidade"), this);
    edEntidade = novoEdit(QStringLiteral("edEntidade"), this, 150);
    noPainel(entidades, QStringLiteral("Entidade Parceira:"), edEntidade);
    l->addWidget(entidades);

    // A blank name adds nothing.
    app::connectAction(entidades, &PainelInsercao::confirmado, this, [this] {
        // Blankness is judged on the trimmed text, but the name is stored as typed, surrounding
        // spaces included.
        if (!edEntidade->text().trimmed().isEmpty())
            entidades->lista()->adiciona(edEntidade->text(), 0, 0);
        edEntidade->clear();
        entidades->fechaPainel();
    });
}

void AbaParcerias::carrega(const DadosProjeto &d)
{
    entidades->lista()->substitui(d.entidades);
}

void AbaParcerias::preenche(DadosProjeto &d) const
{
    d.entidades = entidades->lista()->entradas();
}

} // namespace projects
