#include "projects/AbaCaracterizacao.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace projects {

namespace {

QListWidget *checkList(const QString &nome, QWidget *parent)
{
    auto *c = new QListWidget(parent);
    c->setObjectName(nome);
    alturaMinima(c, 4);
    return c;
}

void preencheCheckList(QListWidget *cl, QHash<QString, int> &chaves, const ListaOpcoes &opcoes)
{
    cl->clear();
    chaves.clear();
    for (const OpcaoLista &o : opcoes) {
        auto *item = new QListWidgetItem(o.texto, cl);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        chaves.insert(o.texto, o.chave);
    }
}

} // namespace

AbaCaracterizacao::AbaCaracterizacao(TDMDadosProjetos &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    auto *l = coluna(this, QStringLiteral("TabCaracterizacao"));
    rxAtividade = novoCombo(QString::fromLatin1(componente::rxAtividade), this);
    rxProgramaExtensao = novoCombo(QStringLiteral("rxProgramaExtensao"), this);
    rxLinhaExtensao = novoCombo(QString::fromLatin1(componente::rxLinhaExtensao), this);
    rxAreaTematicaPrincipal = novoCombo(QString::fromLatin1(componente::rxAreaTematicaPrincipal), this);
    clDemaisAreas = checkList(QString::fromLatin1(componente::clDemaisAreas), this);
    clAreaConhecimento = checkList(QString::fromLatin1(componente::clAreaConhecimento), this);
    departamentos = new PainelInsercao(QString::fromLatin1(componente::treeDepartamentos), QStringLiteral("Departamentos:"),
                                       QString::fromLatin1(componente::BtAddDepartamento),
                                       QStringLiteral("Adicionar Departamento"), QStringLiteral("BtExcDepartamento"),
                                       QStringLiteral("Excluir Departamento"), this);
    rxDepartamento = novoCombo(QStringLiteral("rxDepartamento"), departamentos->painel());
    qobject_cast<QVBoxLayout *>(departamentos->painel()->layout())->insertWidget(0, rxDepartamento);
    rotulado(l, QStringLiteral("Atividade de Extensão"), rxAtividade);
    rotulado(l, QStringLiteral("Programa de Extensão:"), rxProgramaExtensao);
    rotulado(l, QStringLiteral("Linhas de Extensão:"), rxLinhaExtensao);
    rotulado(l, QStringLiteral("Área Temática Principal:"), rxAreaTematicaPrincipal);
    rotulado(l, QStringLiteral("Demais Áreas Temáticas:"), clDemaisAreas);
    rotulado(l, QStringLiteral("Área de Conhecimento:"), clAreaConhecimento);
    l->addWidget(departamentos);

    departamentos->aceitaPorChave(rxDepartamento, QStringLiteral("Departamento já cadastrado!"));
    app::connectAction(rxAreaTematicaPrincipal, &QComboBox::currentIndexChanged, this, &AbaCaracterizacao::areaPrincipalMudou);
}

void AbaCaracterizacao::recarregaAreasConhecimento(const ListaOpcoes &areas)
{
    preencheCheckList(clAreaConhecimento, chavesAreaConhecimento, areas);
}

void AbaCaracterizacao::recarregaDemaisAreas(const ListaOpcoes &areas)
{
    preencheCheckList(clDemaisAreas, chavesDemaisAreas, areas);
}

void AbaCaracterizacao::desmarca()
{
    for (QListWidget *cl : {clAreaConhecimento, clDemaisAreas})
        for (int i = 0; i < cl->count(); ++i)
            cl->item(i)->setCheckState(Qt::Unchecked);
}

void AbaCaracterizacao::areaPrincipalMudou()
{
    const int principal = chaveCombo(rxAreaTematicaPrincipal);
    if (principal <= 0)
        return;
    ListaOpcoes demais;
    for (const OpcaoLista &o : dm_.areasTematicas())
        if (o.chave != principal)
            demais << o;
    recarregaDemaisAreas(demais);
}

} // namespace projects
