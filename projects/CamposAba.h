#pragma once

#include "app/MessageService.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QAbstractScrollArea;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace projects {

class PainelInsercao;

// The building blocks of the editor's tabs: captioned fields one under the
// other, the fields of an insertion panel, digit fields, grids and buttons.

// Names the tab and gives it its column of fields.
QVBoxLayout *coluna(QWidget *aba, const QString &nome);
// A caption and its field below it.
void rotulado(QVBoxLayout *l, const QString &rotulo, QWidget *campo);
// A captioned field of an insertion panel, above its "Confirmar".
void noPainel(PainelInsercao *p, const QString &rotulo, QWidget *campo);
// A field of digits only, "0" to begin with (no length limit with 0).
QLineEdit *digitos(const QString &nome, QWidget *parent, int maximo = 0);
// Keeps a list, grid or text box this many lines tall however short the
// window is: the page scrolls instead of squeezing it.
void alturaMinima(QAbstractScrollArea *campo, int linhas);
// A grid of whole rows with these column captions, the last one stretched.
QTableWidget *grade(const QString &nome, const QStringList &colunas, QWidget *parent);
QPushButton *botao(const QString &nome, const QString &texto, QWidget *parent);
// The text of one cell of a grid.
void celula(QTableWidget *g, int linha, int coluna, const QString &texto);
// A message with OK only.
void aviso(const QString &texto, QWidget *pai, app::Icon icone = app::Icon::Warning);
// A value as "#0.00": two decimals after a comma, no thousands separator.
QString textoDecimal(double valor);
// The date a masked "dd/mm/aaaa" field holds; invalid while it is blank or
// incomplete.
QDate dataDoCampo(const QLineEdit *campo);
// A date as such a field shows it; empty for an invalid date.
QString textoData(const QDate &data);

} // namespace projects
