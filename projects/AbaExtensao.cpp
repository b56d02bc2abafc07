/*
 * Builds the widgets and layouts of two extension tabs, "Caracterização" and "Dados
 * Complementares"; nothing here loads or saves project data. The characterization tab has combos,
 * two check lists and a departments insertion panel. Each check list is refilled together with a
 * hash from option text to key, so a checked item's text can be turned back into its key. The
 * complementary tab has the target-audience panel, numeric fields, a note field and a read-only
 * grid of event dates with add and delete buttons. Those buttons are not connected here.
 */
#include "projects/AbaExtensao.h"

#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace projects {

namespace {

void rotulado(QVBoxLayout *l, const QString &rotulo, QWidget *campo)
{
    // The caption label takes the layout's parent widget as parent and goes directly above the
    // field.
    l->addWidget(new QLabel(rotulo, l->parentWidget()));
    l->addWidget(campo);
}

QListWidget *checkList(const QString &nome, QWidget *parent)
{
    // The list itself is plain, and checkboxes come from the flags preencheCheckList sets on each
    // item.
    auto *c = new QListWidget(parent);
    c->setObjectName(nome);
    return c;
}

void preencheCheckList(QListWidget *cl, QHash<QString, int> &chaves, const ListaOpcoes &opcoes)
{
    // The items and the hash are cleared together so the hash holds exactly the options now shown.
    // Any earlier checks are lost.
    cl->clear();
    chaves.clear();
    for (const OpcaoLista &o : opcoes) {
        auto *item = new QListWidgetItem(o.texto, cl);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The hash is keyed by text, so when two options share a text, the later option's key
        // replaces the earlier one.
        chaves.insert(o.texto, o.chave);
    }
}

QLineEdit *numero(const QString &nome, QWidget *parent)
{
    QLineEdit *e = novoEdit(nome, parent);
    // The pattern accepts digits only, with no sign or decimal point. Empty text still passes,
    // although the field starts at "0".
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    e->setText(QStringLiteral("0"));
    return e;
}

} // namespace

AbaCaracterizacao::AbaCaracterizacao(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabCaracterizacao"));
    auto *l = new QVBoxLayout(this);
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
    // Like the funding combo of the edital tab, the department combo is inserted at index 0 so it
    // sits above the panel's own contents.
    qobject_cast<QVBoxLayout *>(departamentos->painel()->layout())->insertWidget(0, rxDepartamento);
    rotulado(l, QStringLiteral("Atividade de Extensão:"), rxAtividade);
    rotulado(l, QStringLiteral("Programa de Extensão:"), rxProgramaExtensao);
    rotulado(l, QStringLiteral("Linha de Extensão:"), rxLinhaExtensao);
    rotulado(l, QStringLiteral("Área Temática Principal:"), rxAreaTematicaPrincipal);
    rotulado(l, QStringLiteral("Demais Áreas Temáticas:"), clDemaisAreas);
    rotulado(l, QStringLiteral("Áreas de Conhecimento:"), clAreaConhecimento);
    l->addWidget(departamentos);
}

void AbaCaracterizacao::recarregaAreasConhecimento(const ListaOpcoes &areas)
{
    preencheCheckList(clAreaConhecimento, chavesAreaConhecimento, areas);
}

void AbaCaracterizacao::recarregaDemaisAreas(const ListaOpcoes &areas)
{
    preencheCheckList(clDemaisAreas, chavesDemaisAreas, areas);
}

// Only the check states are reset. The items and both hashes stay as they were, so no reload is
// needed.
void AbaCaracterizacao::desmarca()
{
    for (QListWidget *cl : {clAreaConhecimento, clDemaisAreas})
        for (int i = 0; i < cl->count(); ++i)
            cl->item(i)->setCheckState(Qt::Unchecked);
}

AbaDadosComplementares::AbaDadosComplementares(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabDadosComplementares"));
    auto *l = new QVBoxLayout(this);
    publico = new PainelInsercao(QStringLiteral("treePublico"), QStringLiteral("Público Alvo:"),
                                 QStringLiteral("BtAddPublico"), QStringLiteral("Adicionar Público Alvo"),
                                 QStringLiteral("BtExcPublico"), QStringLiteral("Excluir Público Alvo"), this);
    rxPublicoAlvo = novoCombo(QStringLiteral("rxPublicoAlvo"), publico->painel());
    edQuantidade = numero(QStringLiteral("edQuantidade"), publico->painel());
    // The four inserts at indices 0 to 3 place the audience caption, combo, quantity caption and
    // quantity field in that order, above the panel's existing contents.
    auto *pl = qobject_cast<QVBoxLayout *>(publico->painel()->layout());
    pl->insertWidget(0, new QLabel(QStringLiteral("Público Alvo"), publico->painel()));
    pl->insertWidget(1, rxPublicoAlvo);
    pl->insertWidget(2, new QLabel(QStringLiteral("Qtde.:"), publico->painel()));
    pl->insertWidget(3, edQuantidade);
    edVagasMin = numero(QString::fromLatin1(componente::edVagasMin), this);
    edVagasMax = numero(QString::fromLatin1(componente::edVagasMax), this);
    edCargaHoraria = numero(QString::fromLatin1(componente::edCargaHoraria), this);
    edFrequencia = numero(QString::fromLatin1(componente::edFrequencia), this);
    mmComplemento = new QPlainTextEdit(this);
    mmComplemento->setObjectName(QStringLiteral("mmComplemento"));
    mmComplemento->setToolTip(QStringLiteral("0"));
    // The grid has five columns, one for each header label that follows.
    gridEventos = new QTableWidget(0, 5, this);
    gridEventos->setObjectName(QStringLiteral("gridEventos"));
    gridEventos->setHorizontalHeaderLabels({QStringLiteral("Dt. Início"), QStringLiteral("Dt. Término"),
                                            QStringLiteral("Local"), QStringLiteral("Tipo de Taxa"),
                                            QStringLiteral("Valor")});
    gridEventos->horizontalHeader()->setStretchLastSection(true);
    gridEventos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows are selected, and cells cannot be edited in place, so rows change only through
    // code.
    gridEventos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtAddEvento = new QPushButton(QStringLiteral("Adicionar Data - Evento"), this);
    BtAddEvento->setObjectName(QStringLiteral("BtAddEvento"));
    BtExcEvento = new QPushButton(QStringLiteral("Excluir Data - Evento"), this);
    BtExcEvento->setObjectName(QStringLiteral("BtExcEvento"));
    l->addWidget(publico);
    l->addWidget(new QLabel(QStringLiteral(" Eventos "), this));
    rotulado(l, QStringLiteral("Complemento:"), mmComplemento);
    rotulado(l, QStringLiteral("Mínimo de Vagas:"), edVagasMin);
    rotulado(l, QStringLiteral("Máximo de Vagas:"), edVagasMax);
    rotulado(l, QStringLiteral("Carga Horária:"), edCargaHoraria);
    rotulado(l, QStringLiteral("Freqüência Mínima:"), edFrequencia);
    rotulado(l, QStringLiteral("Datas Do Evento:"), gridEventos);
    l->addWidget(BtAddEvento, 0, Qt::AlignLeft);
    l->addWidget(BtExcEvento, 0, Qt::AlignLeft);
}

} // namespace projects
