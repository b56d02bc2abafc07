/*
 * Builds the sub-record list widgets and the choice-list helpers the editor's tabs use.
 * PainelInsercao swaps its list view for an insertion panel while an entry is typed, disables its
 * add and delete buttons, and signals the window on opening and closing. Confirmar only emits
 * confirmado, and aceitaPorChave attaches a handler that adds the chosen key. AbaComGrade makes
 * the same swap for a tab's grid. The combo helpers store each option's key as item data and its
 * further columns under ExtrasRole, with index -1 and key 0 standing for no choice.
 */
#include "projects/PainelInsercao.h"

#include "app/Application.h"

#include "projects/CamposAba.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace projects {

PainelInsercao::PainelInsercao(const QString &nomeLista, const QString &rotulo, const QString &nomeBtAdd,
                               const QString &textoAdd, const QString &nomeBtExcluir,
                               const QString &textoExcluir, QWidget *parent)
    : QWidget(parent)
    , lista_(new EntryList(this))
    , view_(new QListView(this))
    , painel_(new QWidget(this))
    , btAdd_(new QPushButton(textoAdd, this))
    , btExcluir_(new QPushButton(textoExcluir, this))
    , btConfirmar_(new QPushButton(QStringLiteral("Confirmar"), painel_))
{
    setObjectName(QStringLiteral("pn") + nomeLista);
    view_->setObjectName(nomeLista);
    view_->setModel(lista_);
    // Entries are not edited in place in the view, only added or removed through the buttons.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    alturaMinima(view_, 4);
    painel_->setObjectName(QStringLiteral("pnIns") + nomeLista);
    btAdd_->setObjectName(nomeBtAdd);
    btExcluir_->setObjectName(nomeBtExcluir);
    btConfirmar_->setObjectName(QStringLiteral("BtConfirma") + nomeLista);

    auto *pl = new QVBoxLayout(painel_);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addStretch();
    // The stretch keeps Confirmar at the panel's bottom right.
    pl->addWidget(btConfirmar_, 0, Qt::AlignRight);
    // Starts closed, with the list shown.
    painel_->hide();

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btAdd_);
    botoes->addWidget(btExcluir_);
    botoes->addStretch();

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (!rotulo.isEmpty())
        l->addWidget(new QLabel(rotulo, this));
    l->addWidget(view_);
    l->addWidget(painel_);
    l->addLayout(botoes);

    app::connectAction(btAdd_, &QPushButton::clicked, this, [this] {
        // With no hook set, the panel opens at once.
        if (!antesDeAbrir || antesDeAbrir())
            abrePainel();
    });
    app::connectAction(btExcluir_, &QPushButton::clicked, this, [this] {
        const QModelIndex i = view_->currentIndex();
        // With no current row, nothing is removed.
        if (i.isValid())
            lista_->remove(i.row());
    });
    app::connectAction(btConfirmar_, &QPushButton::clicked, this, &PainelInsercao::confirmado);
}

bool PainelInsercao::estaAberto() const
{
    // isHidden rather than isVisible, so an open panel still counts as open while its whole tab is
    // off screen.
    return !painel_->isHidden();
}

void PainelInsercao::abrePainel()
{
    view_->hide();
    painel_->show();
    btAdd_->setEnabled(false);
    btExcluir_->setEnabled(false);
    emit painelAberto(this);
}

void PainelInsercao::fechaPainel()
{
    view_->show();
    painel_->hide();
    btAdd_->setEnabled(true);
    btExcluir_->setEnabled(true);
    emit painelFechado(this);
}

void PainelInsercao::aceitaPorChave(QComboBox *escolha, const QString &duplicado)
{
    // Each call adds a further handler on confirmado, and every handler runs on each Confirmar.
    app::connectAction(this, &PainelInsercao::confirmado, this, [this, escolha, duplicado] {
        const int k = chaveCombo(escolha);
        // No choice (key 0) adds nothing and only closes the panel; a duplicate key warns and
        // leaves the list unchanged.
        if (k > 0) {
            if (lista_->indiceDaChave(k) >= 0) {
                aviso(duplicado, this);
                escolha->setFocus();
            } else {
                // Added with value 0 and the choice's text.
                lista_->adiciona(escolha->currentText(), 0, k);
            }
            // The choice is reset whether the key was added or refused.
            escolha->setCurrentIndex(-1);
        }
        fechaPainel();
    });
}

// Must run before the other insertion methods, which use both pointers without checks.
void AbaComGrade::defineInsercao(QWidget *painel, QWidget *grade)
{
    painel_ = painel;
    grade_ = grade;
}

void AbaComGrade::abreInsercao()
{
    grade_->hide();
    painel_->show();
    // The signal goes out before the buttons are disabled.
    emit painelAberto(this);
    habilitaBotoes(false);
}

void AbaComGrade::fechaInsercao()
{
    grade_->show();
    painel_->hide();
    emit painelFechado(this);
    habilitaBotoes(true);
}

void AbaComGrade::escondePainel()
{
    painel_->hide();
    // Sends no signal and leaves the buttons as they are.
    grade_->show();
}

void AbaComGrade::habilitaBotoes(bool habilitados)
{
    // the tab's own buttons, beside the grid (not those of the panel)
    for (QPushButton *b : painel_->parentWidget()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        b->setEnabled(habilitados);
}

} // namespace projects

#include <QComboBox>
#include <QLineEdit>

namespace projects {

void preencheCombo(QComboBox *combo, const ListaOpcoes &opcoes)
{
    // Signals are blocked throughout, so listeners never see the cleared or refilled list, and the
    // box ends with no choice.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    for (const OpcaoLista &o : opcoes)
    {
        combo->addItem(o.texto, o.chave);
        combo->setItemData(combo->count() - 1, o.extras, ExtrasRole);
    }
    combo->setCurrentIndex(-1);
}

int chaveCombo(const QComboBox *combo)
{
    // Index -1 gives key 0; item data that is not a number also gives 0.
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

QVariant extraCombo(const QComboBox *combo, const QString &coluna)
{
    if (combo->currentIndex() < 0)
        return {};
    // A column absent from the row's map gives an invalid value.
    return combo->currentData(ExtrasRole).toMap().value(coluna);
}

void recarregaMantendo(QComboBox *combo, ListaOpcoes opcoes)
{
    const int chave = chaveCombo(combo);
    // Chosen key 7, absent from the new options, is appended with its old text and extras so that
    // it stays chosen; key 0 adds nothing and leaves no choice.
    if (chave > 0 && std::none_of(opcoes.cbegin(), opcoes.cend(), [chave](const OpcaoLista &o) { return o.chave == chave; }))
        opcoes << OpcaoLista{chave, combo->currentText(), combo->currentData(ExtrasRole).toMap()};
    preencheCombo(combo, opcoes);
    // The row is chosen again without signals as well, so a refill that keeps the key passes
    // silently.
    const QSignalBlocker bloqueio(combo);
    selecionaChave(combo, chave);
}

bool selecionaChave(QComboBox *combo, int chave)
{
    // Key 0 or below clears the choice without searching.
    const int i = chave > 0 ? combo->findData(chave) : -1;
    combo->setCurrentIndex(i);
    return i >= 0;
}

QComboBox *novoCombo(const QString &nome, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    // a long choice is cut in the box, never widening the window
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
    return c;
}

QLineEdit *novoEdit(const QString &nome, QWidget *parent, int maximo)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    // A limit of 0 leaves the line edit's own default.
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

QLineEdit *novaData(const QString &nome, QWidget *parent)
{
    auto *e = novoEdit(nome, parent);
    // Each 9 takes one digit, shown as _ until it is typed.
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    return e;
}

} // namespace projects
