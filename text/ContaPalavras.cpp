/*
 * Counts words by the separators of ehSeparadorPalavras, and derives the summary's label and its
 * limit test from that count.
 */
#include "ContaPalavras.h"

namespace text {

bool ehSeparadorPalavras(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u' ':
    case u'\'':
    case u',':
    case u'.':
    case u':':
    case u';':
        return true;
    default:
        return false;
    }
}

int contaPalavras(const QString &texto)
{
    const qsizetype tamanho = texto.size();
    if (tamanho == 0)
        return 0;
    // The loop starts at the second character, so a one-character text is settled here.
    if (tamanho == 1)
        return ehSeparadorPalavras(texto[0]) ? 0 : 1;
    int palavras = 0;
    bool anteriorSeparador = ehSeparadorPalavras(texto[0]);
    for (qsizetype i = 1; i < tamanho; ++i) {
        const bool separador = ehSeparadorPalavras(texto[i]);
        // A word counts at the separator after it, or at the text's end: "ab cd" counts at the
        // space and at the final d, giving 2.
        if (!anteriorSeparador && separador)
            ++palavras;
        else if (i == tamanho - 1 && !separador)
            ++palavras;
        anteriorSeparador = separador;
    }
    return palavras;
}

QString rotuloPalavras(int palavras)
{
    if (palavras == 0)
        return QString();
    return QStringLiteral("%1 palavras.").arg(palavras, 3, 10, QLatin1Char('0'));
}

bool resumoExcedeLimite(int palavras)
{
    return palavras > LimitePalavrasResumo;
}

} // namespace text
