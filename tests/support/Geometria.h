#pragma once

// What of a window does not show whole, for the layout checks of the window
// tests, and pictures of windows for looking at them.
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// What keeps a visible control of the window from showing whole: cut by the
// widget that holds it, squeezed below the size it needs, a page of fields
// scrolled sideways, a tab caption shortened or pushed behind scroll
// arrows. The parts that lists and text boxes arrange themselves are left
// to them.
QStringList cortes(const QWidget *janela);

// What of a window's texts does not show whole: a one-line field shorter
// than its text, a grid caption shorter than its section, a grid that must
// be scrolled sideways, a cell whose text, wrapped in its column, is taller
// than its row or has a word wider than the column.
QStringList textosCortados(const QWidget *janela);

// Saves a picture of the widget as <nome>.png in the folder TALVO_CAPTURAS
// names (nothing without it), once the layouts have settled. Run on a
// display (QT_QPA_PLATFORM=xcb) to look at the real thing.
void guardaCaptura(QWidget *w, const QString &nome);

} // namespace testsupport
