#pragma once

#include "projects/EntryList.h"
#include "projects/UDMDadosProjetos.h"

#include <QWidget>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QPushButton;

namespace projects {

// A sub-record list of the editor with its buttons and its insertion panel:
// the entry list on screen, "Adicionar ..." and "Excluir ..." beside it, and
// the panel that takes the list's place while a new entry is typed. The
// panel's own fields are added by the tab that owns it.
class PainelInsercao : public QWidget {
    Q_OBJECT

public:
    PainelInsercao(const QString &nomeLista, const QString &rotulo, const QString &nomeBtAdd,
                   const QString &textoAdd, const QString &nomeBtExcluir, const QString &textoExcluir,
                   QWidget *parent = nullptr);

    EntryList *lista() const { return lista_; }
    QAbstractItemView *view() const { return view_; }
    QWidget *painel() const { return painel_; }
    QPushButton *btAdicionar() const { return btAdd_; }
    QPushButton *btExcluir() const { return btExcluir_; }
    QPushButton *btConfirmar() const { return btConfirmar_; }
    bool estaAberto() const;

    // Runs before "Adicionar ..." opens the panel; false keeps it closed.
    std::function<bool()> antesDeAbrir;

    // Shows the panel in the list's place, or the list again.
    void abrePainel();
    void fechaPainel();

    // "Confirmar" adds the row chosen in escolha by its key, refusing a key
    // already listed with the message duplicado; the choice is reset either
    // way and the panel closes.
    void aceitaPorChave(QComboBox *escolha, const QString &duplicado);

signals:
    // "Confirmar" pressed: the owner adds the entry and closes the panel.
    void confirmado();
    void painelAberto(projects::PainelInsercao *painel);
    void painelFechado(projects::PainelInsercao *painel);

private:
    EntryList *lista_;
    QAbstractItemView *view_;
    QWidget *painel_;
    QPushButton *btAdd_;
    QPushButton *btExcluir_;
    QPushButton *btConfirmar_;
};

// A tab whose grid gives its place to an insertion panel while a row is
// typed: the tab's own buttons rest meanwhile, and the window hears of it as
// it hears of the panels of the lists.
class AbaComGrade : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The grid again, without a word to the window (the form being cleared).
    void escondePainel();

signals:
    void painelAberto(QWidget *aba);
    void painelFechado(QWidget *aba);

protected:
    // The panel and the grid whose place it takes.
    void defineInsercao(QWidget *painel, QWidget *grade);
    void abreInsercao();
    void fechaInsercao();

private:
    void habilitaBotoes(bool habilitados);

    QWidget *painel_ = nullptr;
    QWidget *grade_ = nullptr;
};

} // namespace projects

class QComboBox;
class QLineEdit;

namespace projects {

// Choice lists keep the key of each row as its item data and the further
// columns in ExtrasRole; no value is index -1 and key 0.
inline constexpr int ExtrasRole = Qt::UserRole + 1;
void preencheCombo(QComboBox *combo, const ListaOpcoes &opcoes);
int chaveCombo(const QComboBox *combo);
// A further column of the chosen row (invalid when nothing is chosen).
QVariant extraCombo(const QComboBox *combo, const QString &coluna);
// Chooses the row with this key (none when absent); true when found.
bool selecionaChave(QComboBox *combo, int chave);
// Refills a choice list keeping its choice: the row chosen before stays
// chosen, added to the new rows when they no longer hold it.
void recarregaMantendo(QComboBox *combo, ListaOpcoes opcoes);
QComboBox *novoCombo(const QString &nome, QWidget *parent);
QLineEdit *novoEdit(const QString &nome, QWidget *parent, int maximo = 0);
QLineEdit *novaData(const QString &nome, QWidget *parent);

} // namespace projects
