#pragma once

#include <QString>

class QEvent;
class QTableWidget;

namespace transfer {

// The tick column of the sending and receiving lists ("Envio", "Receber"):
// a click on its cell, or any key but Tab while it is selected, toggles the
// row's mark, 'N' becoming 'S' and anything else 'N'; the cell shows the
// mark as a tick box the user cannot edit (app::alternaSN, app::teclaAlternaSN).

// True when the event is a key pressed in the grade's tick column that
// toggles the current row's mark.
bool alternaPorTecla(const QTableWidget *grade, const QEvent *ev);
// Shows the mark in the tick cell (column 0) of a row, creating the cell.
void mostraMarca(QTableWidget *grade, int linha, const QString &marca);

} // namespace transfer
