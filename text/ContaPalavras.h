#pragma once

#include <QString>

namespace text {

// Summary limit: above it the editor warns at every change; the save does not
// check it.
inline constexpr int LimitePalavrasResumo = 700;
inline constexpr auto MensagemResumoExcedido = "O Resumo excedeu 700 palavras";

// The separators of words: TAB, LF, CR, space, apostrophe, comma, full stop,
// colon and semicolon. Every other character (hyphens and digits too)
// belongs to a word.
bool ehSeparadorPalavras(QChar c);

// Number of words of a text: the words that end before a separator, plus one
// when the text ends with a word character.
int contaPalavras(const QString &texto);

// The label beside the summary caption: the count with at least three digits
// followed by " palavras." ("001 palavras."); empty for no words.
QString rotuloPalavras(int palavras);

// True when the summary's count calls for MensagemResumoExcedido.
bool resumoExcedeLimite(int palavras);

} // namespace text
