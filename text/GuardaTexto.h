#pragma once

#include <QString>

class QWidget;

namespace text {

// The databases hold Windows-1252 text only. A character outside it (an
// emoji, a CJK letter, a typographic symbol the code page lacks) never gets
// into a text field: typed, pasted or dropped, it is left out, with a short
// notice beside the field, and what was typed around it stays.

// Guards every single- and multi-line text field of the application as it
// first takes the focus.
void instalaGuardaTexto();
// Guards one field (a QLineEdit or QPlainTextEdit) from now on.
void guardaTexto(QWidget *campo);

// The first character of text that the databases cannot hold (a whole
// character, both halves of a surrogate pair); empty when there is none.
QString caractereInvalido(const QString &texto);
// text without the characters the databases cannot hold.
QString semInvalidos(const QString &texto);
// "O campo "<campo>" contém o caractere "<c>" (U+XXXX), que não pode ser gravado. ..."
QString mensagemCaractereInvalido(const QString &campo, const QString &caractere);
// The first text field under raiz holding a character the databases cannot
// hold, with that character; nullptr when every field can be saved.
QWidget *campoComCaractereInvalido(QWidget *raiz, QString *caractere);
// The caption of a field: its "rotulo" property, else its accessible name,
// else its object name.
QString rotuloDoCampo(const QWidget *campo);

} // namespace text
