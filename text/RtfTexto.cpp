#include "RtfTexto.h"

#include "Win1252.h"

#include <QList>

#include <algorithm>
#include <array>
#include <string_view>

namespace text {

namespace {

// Groups whose contents are never text.
constexpr std::string_view kDestinosIgnorados[] = {
    "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate",
    "atnid", "atnparent", "atnref", "atntime", "atrfend", "atrfstart",
    "author", "bkmkend", "bkmkstart", "buptim", "category", "colortbl",
    "colorschememapping", "comment", "company", "creatim", "datafield",
    "datastore", "defchp", "defpap", "do", "doccomm", "docvar", "dptxbxtext",
    "falt", "fchars", "ffdeftext", "ffentrymcr", "ffexitmcr", "ffformat",
    "ffhelptext", "ffl", "ffname", "ffstattext", "fldinst", "fonttbl",
    "footer", "footerf", "footerl", "footerr", "footnote", "ftncn",
    "ftnsep", "ftnsepc", "g", "generator", "gridtbl", "header", "headerf",
    "headerl", "headerr", "hl", "hlfr", "hlinkbase", "hlloc", "hlsrc", "hsv",
    "info", "keywords", "latentstyles", "lchars", "levelnumbers",
    "leveltext", "lfolevel", "linkval", "list", "listlevel", "listname",
    "listoverride", "listoverridetable", "listpicture", "liststylename",
    "listtable", "listtext", "lsdlockedexcept", "macc", "maccPr", "manager",
    "mmathPr", "nextfile", "nonshppict", "objalias", "objclass", "objdata",
    "object", "objname", "objsect", "objtime", "oldcprops", "oldpprops",
    "oldsprops", "oldtprops", "operator", "panose", "password",
    "passwordhash", "pgp", "pgptbl", "picprop", "pict", "pn", "pnseclvl",
    "pntext", "pntxta", "pntxtb", "printim", "private", "propname",
    "protend", "protstart", "protusertbl", "pxe", "result", "revtbl",
    "revtim", "rsidtbl", "rxe", "shp", "shpgrp", "shpinst", "shppict",
    "shprslt", "shptxt", "sn", "sp", "staticval", "stylesheet", "subject",
    "sv", "svb", "tc", "template", "themedata", "title", "txe", "ud",
    "upr", "userprops", "wgrffmtfilter", "windowcaption", "writereservation",
    "writereservhash", "xe", "xform", "xmlattrname", "xmlattrvalue",
    "xmlclose", "xmlname", "xmlnstbl", "xmlopen"};

bool ehDestinoIgnorado(std::string_view palavra)
{
    return std::find(std::begin(kDestinosIgnorados), std::end(kDestinosIgnorados), palavra)
           != std::end(kDestinosIgnorados);
}

// Control words that stand for a character of their own.
QChar charDaPalavra(std::string_view palavra)
{
    if (palavra == "par" || palavra == "line" || palavra == "sect" || palavra == "page"
        || palavra == "row")
        return QChar(u'\n');
    if (palavra == "tab" || palavra == "cell")
        return QChar(u'\t');
    if (palavra == "emdash")
        return QChar(u'\u2014');
    if (palavra == "endash")
        return QChar(u'\u2013');
    if (palavra == "bullet")
        return QChar(u'\u2022');
    if (palavra == "lquote")
        return QChar(u'\u2018');
    if (palavra == "rquote")
        return QChar(u'\u2019');
    if (palavra == "ldblquote")
        return QChar(u'\u201C');
    if (palavra == "rdblquote")
        return QChar(u'\u201D');
    if (palavra == "emspace" || palavra == "enspace" || palavra == "qmspace")
        return QChar(u' ');
    // A null QChar means the word brings no character; palavraDeControle checks for it.
    return QChar();
}

bool ehLetra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ehDigito(char c) { return c >= '0' && c <= '9'; }

int valorHex(char c)
{
    if (ehDigito(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Grupo
{
    bool ignora = false;  // inside a destination that is not text
    int uc = 1;           // fallback characters after each \uN
};

class Leitor
{
public:
    // Keeps a reference to rtf, so a Leitor must not outlive those bytes; rtfParaTexto uses it
    // within one expression.
    explicit Leitor(const QByteArray &rtf) : m_rtf(rtf) {}

    QString le(bool *ok)
    {
        bool equilibrado = true;
        const qsizetype n = m_rtf.size();
        qsizetype i = 0;
        while (i < n) {
            const char c = m_rtf[i];
            if (c == '{') {
                // The new group starts as a copy of the enclosing one, inheriting ignora and uc.
                m_pilha.append(m_atual);
                // A group boundary cancels any fallback characters still to skip.
                m_pular = 0;
                ++i;
            } else if (c == '}') {
                m_pular = 0;
                ++i;
                if (m_pilha.isEmpty()) {
                    equilibrado = false;
                    break;
                }
                m_atual = m_pilha.takeLast();
                // The first '{' pushed the state from outside the document, so the stack empties
                // exactly when the outer group closes; bytes after it are not read.
                if (m_pilha.isEmpty())
                    break;  // the document's outer group has closed
            } else if (c == '\\') {
                i = controle(i + 1);
            } else if (c == '\r' || c == '\n') {
                // Bare line ends are not text in RTF; only \par and its kind make a line break.
                ++i;
            } else {
                caractere(win1252::decode(static_cast<unsigned char>(c)));
                ++i;
            }
        }
        if (!m_pilha.isEmpty())
            equilibrado = false;
        if (ok)
            *ok = equilibrado;
        return m_texto;
    }

private:
    // A character of the text, or one of the fallback characters being skipped.
    void caractere(QChar ch)
    {
        // Every character, even in a skipped group, first uses up a pending fallback.
        if (m_pular > 0) {
            --m_pular;
            return;
        }
        if (!m_atual.ignora)
            m_texto.append(ch);
    }

    // Reads what follows a backslash at i; returns the position after it.
    qsizetype controle(qsizetype i)
    {
        const qsizetype n = m_rtf.size();
        if (i >= n)
            return i;
        const char c = m_rtf[i];
        if (ehLetra(c)) {
            const qsizetype inicio = i;
            while (i < n && ehLetra(m_rtf[i]))
                ++i;
            const std::string_view palavra(m_rtf.constData() + inicio, size_t(i - inicio));
            bool temParametro = false;
            bool negativo = false;
            long long parametro = 0;
            // A minus counts as the sign only before a digit.
            if (i < n && m_rtf[i] == '-' && i + 1 < n && ehDigito(m_rtf[i + 1])) {
                negativo = true;
                ++i;
            }
            while (i < n && ehDigito(m_rtf[i])) {
                temParametro = true;
                // Digits after the value reaches 100000000 are consumed but not added, so the
                // parameter stays below 1000000000 and cannot overflow.
                if (parametro < 100000000)
                    parametro = parametro * 10 + (m_rtf[i] - '0');
                ++i;
            }
            if (negativo)
                parametro = -parametro;
            // So "\par Hello" gives a line break and then "Hello", with no leading space.
            if (i < n && m_rtf[i] == ' ')
                ++i;  // the space that ends the word belongs to it
            return palavraDeControle(palavra, temParametro, parametro, i);
        }
        switch (c) {
        case '\'': {
            // \'e9 gives 14 * 16 + 9 = 233. If the first digit is not hex, only the quote is
            // consumed and the digit is read as text; if only the second fails, the quote and
            // first digit are dropped.
            const int alto = i + 1 < n ? valorHex(m_rtf[i + 1]) : -1;
            const int baixo = i + 2 < n ? valorHex(m_rtf[i + 2]) : -1;
            if (alto < 0)
                return i + 1;
            if (baixo < 0)
                return i + 2;  // a broken escape is dropped
            caractere(win1252::decode(static_cast<unsigned char>(alto * 16 + baixo)));
            return i + 3;
        }
        case '\\':
        case '{':
        case '}':
            caractere(QChar(char16_t(static_cast<unsigned char>(c))));
            break;
        case '~':
            caractere(QChar(u'\u00A0'));
            break;
        case '_':
            caractere(QChar(u'-'));
            break;
        case '-':
            if (m_pular > 0)
                --m_pular;  // an optional hyphen is not shown
            break;
        case '*':
            // \* skips the rest of the current group; the flag ends when that group closes.
            m_atual.ignora = true;
            break;
        case '\r':
        case '\n':
            caractere(QChar(u'\n'));  // a backslash before a line end is \par
            break;
        default:
            break;  // \| \: and unknown symbols carry no text
        }
        return i + 1;
    }

    qsizetype palavraDeControle(std::string_view palavra, bool temParametro, long long parametro,
                                qsizetype i)
    {
        if (palavra == "bin") {
            // Raw bytes follow; they are never text.
            const qsizetype tamanho = temParametro && parametro > 0 ? qsizetype(parametro) : 0;
            return std::min(i + tamanho, m_rtf.size());
        }
        if (palavra == "u" && temParametro) {
            long long unidade = parametro;
            if (unidade < 0)
                unidade += 65536;
            m_pular = 0;
            if (!m_atual.ignora)
                m_texto.append(QChar(char16_t(unidade & 0xFFFF)));
            m_pular = m_atual.uc;
            return i;
        }
        if (palavra == "uc") {
            m_atual.uc = temParametro && parametro >= 0 ? int(std::min(parametro, 255LL)) : 1;
            return i;
        }
        // Only what follows the word in the current group is skipped; text already read in that
        // group stays.
        if (ehDestinoIgnorado(palavra)) {
            m_atual.ignora = true;
            return i;
        }
        const QChar ch = charDaPalavra(palavra);
        if (!ch.isNull())
            caractere(ch);
        return i;
    }

    const QByteArray &m_rtf;
    QList<Grupo> m_pilha;
    Grupo m_atual;
    int m_pular = 0;  // fallback characters of the last \uN still to skip
    QString m_texto;
};

} // namespace

bool ehRtf(const QByteArray &bytes)
{
    // Case-sensitive prefix test, so "{\RTF" is read as plain text.
    return bytes.startsWith("{\\rtf");
}

QString rtfParaTexto(const QByteArray &rtf, bool *ok)
{
    if (!ehRtf(rtf)) {
        // Non-RTF bytes are decoded whole and always reported as balanced.
        if (ok)
            *ok = true;
        return win1252::decode(rtf);
    }
    return Leitor(rtf).le(ok);
}

} // namespace text
