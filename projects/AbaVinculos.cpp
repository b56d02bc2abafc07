/*
 * Builds the links tab from three PainelInsercao lists, for linked projects, organs/sectors and
 * courses, each copied to and from DadosProjeto unchanged. Organs and courses use the panel's own
 * key-based insertion. Linked projects bypass it: the add button shows a combo of candidates from
 * the data module's CDSProjetos, a second panel takes a typed title and institution, and
 * mostraPainelProjetos shows at most one of these in the list's place.
 */
#include "projects/AbaVinculos.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace projects {

AbaVinculos::AbaVinculos(TDMDadosProjetos &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    auto *l = coluna(this, QStringLiteral("TabVinculos"));
    projetos = new PainelInsercao(QStringLiteral("treeVincProjetos"), QStringLiteral("Vinculação com outros Projetos:"),
                                  QStringLiteral("BtAddVincProjeto"), QStringLiteral("Adicionar Projeto"),
                                  QStringLiteral("BtExcVincProjeto"), QStringLiteral("Excluir Projeto"), this);
    pnVincProjeto = new QWidget(projetos);
    pnVincProjeto->setObjectName(QStringLiteral("pnVincProjeto"));
    rxProjetoVinculo = novoCombo(QStringLiteral("rxProjetoVinculo"), pnVincProjeto);
    BtConfirmaVincProjeto = botao(QStringLiteral("BtConfirmaVincProjeto"), QStringLiteral("Confirmar"), pnVincProjeto);
    auto *lp = new QVBoxLayout(pnVincProjeto);
    rotulado(lp, QStringLiteral("Título do Projeto"), rxProjetoVinculo);
    lp->addWidget(BtConfirmaVincProjeto, 0, Qt::AlignRight);
    pnOutraInst = new QWidget(projetos);
    pnOutraInst->setObjectName(QStringLiteral("pnOutraInst"));
    edTituloOutraInst = novoEdit(QStringLiteral("edTituloOutraInst"), pnOutraInst, 150);
    edInstituicaoOutra = novoEdit(QStringLiteral("edInstituicaoOutra"), pnOutraInst, 50);
    BtConfirmaOutraInst = botao(QStringLiteral("BtConfirmaOutraInst"), QStringLiteral("Confirmar"), pnOutraInst);
    auto *lo = new QVBoxLayout(pnOutraInst);
    rotulado(lo, QStringLiteral("Título do Projeto"), edTituloOutraInst);
    rotulado(lo, QStringLiteral("Instituição do Projeto"), edInstituicaoOutra);
    lo->addWidget(BtConfirmaOutraInst, 0, Qt::AlignRight);
    // The project panels go directly after the list view inside the PainelInsercao's own layout,
    // so they appear where the list was; this needs that layout to be a QVBoxLayout.
    auto *lvp = qobject_cast<QVBoxLayout *>(projetos->layout());
    const int posLista = lvp->indexOf(projetos->view());
    lvp->insertWidget(posLista + 1, pnVincProjeto);
    lvp->insertWidget(posLista + 2, pnOutraInst);
    pnVincProjeto->hide();
    pnOutraInst->hide();
    BtAddOutraInst = botao(QStringLiteral("BtAddOutraInst"), QStringLiteral("Ad. Projetos outras Inst."), projetos);
    BtAddOutraInst->setToolTip(QStringLiteral("Adicionar Projeto não existente"));
    // Appended at the end of the same layout, below the list's own buttons.
    lvp->addWidget(BtAddOutraInst, 0, Qt::AlignLeft);
    orgaos = new PainelInsercao(QStringLiteral("treeVincOrgaos"), QStringLiteral("Vínculação com órgãos/setores da ZUV:"),
                                QStringLiteral("BtAddVincOrgao"), QStringLiteral("Adicionar Órgão/Setor"),
                                QStringLiteral("BtExcVincOrgao"), QStringLiteral("Excluir Órgão/Setor"), this);
    rxVincOrgaos = novoCombo(QStringLiteral("rxVincOrgaos"), this);
    noPainel(orgaos, QString(), rxVincOrgaos);
    cursos = new PainelInsercao(QStringLiteral("treeVincCursos"), QStringLiteral("Vínculo com Cursos da ZUV:"),
                                QStringLiteral("BtAddVincCurso"), QStringLiteral("Adicionar Curso"),
                                QStringLiteral("BtExcVincCurso"), QStringLiteral("Excluir Curso"), this);
    rxVincCursos = novoCombo(QStringLiteral("rxVincCursos"), this);
    noPainel(cursos, QString(), rxVincCursos);
    l->addWidget(projetos);
    l->addWidget(orgaos);
    l->addWidget(cursos);

    // Each combo's key decides insertion, with the given warning for a key already listed.
    orgaos->aceitaPorChave(rxVincOrgaos, QStringLiteral("Área/Setor já cadastrado!"));
    cursos->aceitaPorChave(rxVincCursos, QStringLiteral("Curso já cadastrado!"));

    // The linked projects use panels of their own, outside the insertion
    // mechanism: "Adicionar Projeto" never opens the list's panel.
    projetos->antesDeAbrir = [this] {
        adicionaVincProjeto();
        return false;
    };
    app::connectAction(BtConfirmaVincProjeto, &QPushButton::clicked, this, &AbaVinculos::confirmaVincProjeto);
    app::connectAction(BtAddOutraInst, &QPushButton::clicked, this, [this] {
        mostraPainelProjetos(pnOutraInst);
        edTituloOutraInst->setFocus();
    });
    app::connectAction(BtConfirmaOutraInst, &QPushButton::clicked, this, &AbaVinculos::confirmaOutraInst);
}

void AbaVinculos::mostraPainelProjetos(QWidget *painel)
{
    // Passing nullptr hides both panels and shows the list view again; passing one panel shows it
    // alone.
    for (QWidget *w : {pnVincProjeto, pnOutraInst})
        w->setVisible(w == painel);
    projetos->view()->setVisible(painel == nullptr);
}

void AbaVinculos::adicionaVincProjeto()
{
    // The question is asked only while CDSProjetos is empty. The fetch runs only if the user
    // agrees and the window set buscaCandidatos. Declining still shows the candidate panel, empty.
    if (dm_.CDSProjetos.isEmpty()
        && app::ask(QStringLiteral("Atenção!!\rÉ Necessário conexão com o Servidor da Reitoria para atualizar os "
                                   "registros de Projetos Existentes\rpara vincular ao Projeto editado"),
                    QString(), this)
        && buscaCandidatos)
        buscaCandidatos();
    {
        // Signals are blocked while the combo is rebuilt, so clearing and refilling notify no
        // listener; it ends with nothing selected.
        const QSignalBlocker b(rxProjetoVinculo);
        rxProjetoVinculo->clear();
        for (const LinhaProjeto &p : dm_.CDSProjetos)
            rxProjetoVinculo->addItem(p.TITULO, p.COD_PROJETO);
        rxProjetoVinculo->setCurrentIndex(-1);
    }
    mostraPainelProjetos(pnVincProjeto);
    rxProjetoVinculo->setFocus();
}

void AbaVinculos::confirmaVincProjeto()
{
    const int i = rxProjetoVinculo->currentIndex();
    if (i >= 0 && i < dm_.CDSProjetos.size()) {
        const LinhaProjeto &candidato = dm_.CDSProjetos.at(i);
        // The candidate's COD_PROJETO is the list key, so the same project cannot be linked twice;
        // after either outcome the combo is reset and the list shown again.
        if (projetos->lista()->indiceDaChave(candidato.COD_PROJETO) >= 0) {
            aviso(QStringLiteral("Projeto já cadastrado!"), this);
            rxProjetoVinculo->setFocus();
        } else {
            projetos->lista()->adiciona(candidato.TITULO, 0, candidato.COD_PROJETO);
        }
        rxProjetoVinculo->setCurrentIndex(-1);
    }
    mostraPainelProjetos(nullptr);
}

void AbaVinculos::confirmaOutraInst()
{
    // A typed project is stored with key 0 as "title - institution"; for example, title Horta and
    // institution UFX give "Horta - UFX". An empty institution still leaves the separator, and no
    // duplicate check is made.
    if (!edTituloOutraInst->text().isEmpty())
        projetos->lista()->adiciona(edTituloOutraInst->text() + QStringLiteral(" - ") + edInstituicaoOutra->text(), 0,
                                    0);
    edTituloOutraInst->clear();
    edInstituicaoOutra->clear();
    mostraPainelProjetos(nullptr);
}

void AbaVinculos::carrega(const DadosProjeto &d)
{
    orgaos->lista()->substitui(d.vincOrgaos);
    projetos->lista()->substitui(d.vincProjetos);
    cursos->lista()->substitui(d.vincCursos);
}

void AbaVinculos::preenche(DadosProjeto &d) const
{
    d.vincOrgaos = orgaos->lista()->entradas();
    d.vincProjetos = projetos->lista()->entradas();
    d.vincCursos = cursos->lista()->entradas();
}

void AbaVinculos::recarregaListas(int codPessoa, int codPessoaLogada)
{
    // Only organs and courses are reloaded here; the candidate projects are filled when the add
    // button is pressed.
    preencheCombo(rxVincOrgaos, dm_.vincOrgaos());
    preencheCombo(rxVincCursos, dm_.vincCursos());
}

} // namespace projects
