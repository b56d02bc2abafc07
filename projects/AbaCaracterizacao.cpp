/*
 * Edits the extension characterization of a project: combo boxes and tickable lists filled from
 * the data module dm_, and a department panel. recarregaListas fills the combos and lists, and
 * each tickable list keeps a hash from shown text to key. carrega must come after it, because
 * selection and ticking only match items already present. Choosing the main thematic area rebuilds
 * the other-areas list without that area. preenche and preencheValidacao read the same widgets
 * back, as keys or as plain tick states.
 */
#include "projects/AbaCaracterizacao.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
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

// Clears the list and its hash together and adds each option unticked, keyed by its text. Two
// options with the same text leave one hash entry, holding the key of the later one.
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

// Maps each ticked row back to its key through its text. A text missing from the hash gives 0.
QList<int> marcados(const QListWidget *cl, const QHash<QString, int> &chaves)
{
    QList<int> r;
    for (int i = 0; i < cl->count(); ++i)
        if (cl->item(i)->checkState() == Qt::Checked)
            r << chaves.value(cl->item(i)->text());
    return r;
}

// Tick states only, in row order, with no keys; the validation reads positions.
QList<bool> marcas(const QListWidget *cl)
{
    QList<bool> r;
    for (int i = 0; i < cl->count(); ++i)
        r << (cl->item(i)->checkState() == Qt::Checked);
    return r;
}

// Ticks exactly the rows whose key is in keys and unticks the rest. With rows keyed 3, 5 and 7 and
// keys {3, 7}, the first and third rows end up ticked.
void marca(QListWidget *cl, const QHash<QString, int> &chaves, const QList<int> &keys)
{
    for (int i = 0; i < cl->count(); ++i)
        cl->item(i)->setCheckState(keys.contains(chaves.value(cl->item(i)->text())) ? Qt::Checked : Qt::Unchecked);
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
    // The department combo becomes the first widget of the panel, above the panel's own content.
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
    // Only the ticks are cleared; the items and both hashes stay as they are.
    for (QListWidget *cl : {clAreaConhecimento, clDemaisAreas})
        for (int i = 0; i < cl->count(); ++i)
            cl->item(i)->setCheckState(Qt::Unchecked);
}

void AbaCaracterizacao::areaPrincipalMudou()
{
    const int principal = chaveCombo(rxAreaTematicaPrincipal);
    // With no main area chosen (key zero or less), the other-areas list keeps its current items
    // and ticks.
    if (principal <= 0)
        return;
    // Every thematic area except the main one. With areas keyed 1, 2 and 3 and main area 2, the
    // list becomes 1 and 3, all unticked.
    ListaOpcoes demais;
    for (const OpcaoLista &o : dm_.areasTematicas())
        if (o.chave != principal)
            demais << o;
    recarregaDemaisAreas(demais);
}

void AbaCaracterizacao::carrega(const DadosProjeto &d)
{
    // an opened project offers only its own activity and programme
    preencheCombo(rxAtividade, dm_.atividadeDoProjeto(d.codAtividade));
    // The full list from recarregaListas is replaced, so the combo holds only this project's own
    // activity.
    selecionaChave(rxAtividade, d.codAtividade);
    preencheCombo(rxProgramaExtensao, dm_.programaDoProjeto(d.codPrograma));
    selecionaChave(rxProgramaExtensao, d.codPrograma);
    selecionaChave(rxLinhaExtensao, d.codLinhaProgramatica);
    selecionaChave(rxAreaTematicaPrincipal, d.codAreaTematica);
    // Called directly because selecting an index that is already current emits no signal. It must
    // run before the other areas are ticked, because it rebuilds that list unticked.
    areaPrincipalMudou();
    marca(clAreaConhecimento, chavesAreaConhecimento, d.areasConhecimento);
    marca(clDemaisAreas, chavesDemaisAreas, d.demaisAreas);
    departamentos->lista()->substitui(d.departamentos);
}

void AbaCaracterizacao::preenche(DadosProjeto &d) const
{
    d.codAtividade = chaveCombo(rxAtividade);
    d.codPrograma = chaveCombo(rxProgramaExtensao);
    d.codLinhaProgramatica = chaveCombo(rxLinhaExtensao);
    d.codAreaTematica = chaveCombo(rxAreaTematicaPrincipal);
    d.demaisAreas = marcados(clDemaisAreas, chavesDemaisAreas);
    d.areasConhecimento = marcados(clAreaConhecimento, chavesAreaConhecimento);
    d.departamentos = departamentos->lista()->entradas();
}

void AbaCaracterizacao::preencheValidacao(DadosValidacao &v) const
{
    v.rxAtividade = chaveCombo(rxAtividade);
    v.rxLinhaExtensao = chaveCombo(rxLinhaExtensao);
    v.rxAreaTematicaPrincipal = chaveCombo(rxAreaTematicaPrincipal);
    // Only the number of departments is passed to the checks.
    v.treeDepartamentos = departamentos->lista()->count();
    v.clAreaConhecimento = marcas(clAreaConhecimento);
    v.clDemaisAreas = marcas(clDemaisAreas);
}

void AbaCaracterizacao::recarregaListas(int codPessoa, int codPessoaLogada)
{
    preencheCombo(rxLinhaExtensao, dm_.linhasExtensao());
    const ListaOpcoes tematicas = dm_.areasTematicas();
    // The main combo and the other-areas list get the same areas, so the main area appears among
    // the others until a main area is chosen.
    preencheCombo(rxAreaTematicaPrincipal, tematicas);
    recarregaDemaisAreas(tematicas);
    preencheCombo(rxDepartamento, dm_.departamentos());
    preencheCombo(rxProgramaExtensao, dm_.programas());
    recarregaAreasConhecimento(dm_.areasConhecimento());
}

} // namespace projects
