/*
 * Keeps characters with no Windows-1252 byte out of QLineEdit and QPlainTextEdit fields.
 * instalaGuardaTexto puts a Guarda filter on the application. At each such field's first FocusIn,
 * Guarda calls guardaTexto, which marks the field and installs a GuardaCampo filter. That filter
 * refuses keys, input-method commits and drops that bring such a character, and trims them out of
 * a keyboard paste. What still gets in is removed afterwards by limpaLinha or a deferred
 * limpaTexto, and avisa announces each refusal or removal. caractereInvalido and semInvalidos
 * apply the same per-character test to whole texts.
 */
#include "GuardaTexto.h"

#include "Win1252.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>

namespace text {

namespace {

// Dynamic property set on a field once it is guarded, so repeated focus or calls never add a
// second GuardaCampo.
constexpr const char *Guardado = "guardaTexto";

// The characters of a text one by one, a surrogate pair as one.
template <typename F>
void porCaractere(const QString &texto, F f)
{
    for (qsizetype i = 0; i < texto.size();) {
        // A high surrogate is taken together with the unit after it, so a character outside the
        // BMP is tested, reported and removed whole; a high surrogate at the very end stands
        // alone.
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        if (!f(texto.mid(i, n)))
            return;
        i += n;
    }
}

bool valido(const QString &caractere)
{
    // Each unit is tested on its own and a surrogate has no byte, so any character outside the BMP
    // is invalid.
    return text::win1252::canEncode(caractere);
}

void avisa(QWidget *campo, const QString &caractere)
{
    const QString texto = QStringLiteral("O caractere \"%1\" não pode ser gravado e foi deixado de fora.").arg(caractere);
    campo->setProperty("avisoGuardaTexto", texto);
    if (campo->isVisible())
        QToolTip::showText(campo->mapToGlobal(QPoint(0, campo->height())), texto, campo);
}

// Keys, input-method text and drops that would bring a character the
// databases cannot hold are refused before the field sees them; pasting
// keeps what can be held.
class Guarda : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::FocusIn:
            // The filter only looks for fields to guard and never consumes an event, so focus
            // proceeds as usual.
            if (obj->isWidgetType() && !obj->property(Guardado).toBool()
                && (qobject_cast<QLineEdit *>(obj) || qobject_cast<QPlainTextEdit *>(obj)))
                guardaTexto(static_cast<QWidget *>(obj));
            break;
        default:
            break;
        }
        return false;
    }
};

class GuardaCampo : public QObject {
public:
    explicit GuardaCampo(QWidget *campo)
        : QObject(campo)
        , campo_(campo)
    {
    }

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        QString texto;
        switch (ev->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(ev);
            // A paste with a bad character is swallowed and the clipboard's encodable part is
            // inserted in its place; a paste with none goes on to the field unchanged.
            if (k->matches(QKeySequence::Paste)) {
                const QString colado = QApplication::clipboard()->text();
                const QString ruim = caractereInvalido(colado);
                if (ruim.isEmpty())
                    return false;
                insere(semInvalidos(colado));
                avisa(campo_, ruim);
                return true;
            }
            // Keys that type nothing give an empty text, which the test below lets through.
            texto = k->text();
            break;
        }
        case QEvent::InputMethod:
            texto = static_cast<QInputMethodEvent *>(ev)->commitString();
            break;
        case QEvent::Drop:
            if (const QMimeData *m = static_cast<QDropEvent *>(ev)->mimeData(); m && m->hasText())
                texto = m->text();
            break;
        default:
            return false;
        }
        // One bad character refuses the whole event, so a drop or commit that mixes good and bad
        // text inserts nothing.
        const QString ruim = caractereInvalido(texto);
        if (ruim.isEmpty())
            return false;
        avisa(campo_, ruim);
        return true;
    }

private:
    void insere(const QString &texto)
    {
        if (auto *e = qobject_cast<QLineEdit *>(campo_))
            e->insert(texto);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(campo_))
            m->insertPlainText(texto);
    }

    QWidget *campo_;
};

// What got past the keys (the context menu's paste, say) is taken out
// again as soon as it arrives.
void limpaLinha(QLineEdit *e)
{
    const QString ruim = caractereInvalido(e->text());
    if (ruim.isEmpty())
        return;
    // The cursor goes after the cleaned form of what stood before it: in "abXc", where X is a
    // two-unit character, a cursor at 4 (just after X) sees "abX" clean to "ab" and moves to 2.
    const QString antes = e->text().left(e->cursorPosition());
    const QString limpo = semInvalidos(antes);
    // setText does not emit textEdited, so this cleaning does not trigger itself again.
    e->setText(semInvalidos(e->text()));
    e->setCursorPosition(int(limpo.size()));
    avisa(e, ruim);
}

void limpaTexto(QPlainTextEdit *m)
{
    const QString texto = m->toPlainText();
    const QString ruim = caractereInvalido(texto);
    if (ruim.isEmpty())
        return;
    QTextCursor c(m->document());
    // One edit block makes every removal of this pass a single undo step.
    c.beginEditBlock();
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next()) {
        const QString linha = b.text();
        qsizetype pos = 0;
        QList<QPair<qsizetype, qsizetype>> trechos;
        porCaractere(linha, [&](const QString &ch) {
            if (!valido(ch))
                trechos.append({pos, ch.size()});
            pos += ch.size();
            return true;
        });
        // Removed from last to first, so the positions recorded earlier in trechos still point at
        // their characters.
        for (auto it = trechos.crbegin(); it != trechos.crend(); ++it) {
            c.setPosition(b.position() + int(it->first));
            c.setPosition(b.position() + int(it->first + it->second), QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
    }
    c.endEditBlock();
    avisa(m, ruim);
}

} // namespace

void instalaGuardaTexto()
{
    // A QPointer, so a filter destroyed with the application is installed again by a later call;
    // before a QApplication exists nothing is installed.
    static QPointer<Guarda> guarda;
    if (!guarda && qApp) {
        guarda = new Guarda(qApp);
        qApp->installEventFilter(guarda);
    }
}

void guardaTexto(QWidget *campo)
{
    if (!campo || campo->property(Guardado).toBool())
        return;
    campo->setProperty(Guardado, true);
    auto *g = new GuardaCampo(campo);
    campo->installEventFilter(g);
    if (auto *e = qobject_cast<QLineEdit *>(campo)) {
        // textEdited comes only from the user's edits, including the context menu's paste that the
        // key filter never sees.
        QObject::connect(e, &QLineEdit::textEdited, g, [e] { limpaLinha(e); });
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(campo)) {
        m->viewport()->installEventFilter(g); // drops arrive at the viewport
        QObject::connect(m->document(), &QTextDocument::contentsChange, g,
                         [m, g](int pos, int, int acrescentados) {
                             // Only insertions matter; the inserted span, clamped to the
                             // document's last cursor position, is checked first, so cleaning is
                             // scheduled only when that span brought a bad character.
                             if (acrescentados <= 0)
                                 return;
                             QTextCursor c(m->document());
                             c.setPosition(qMin(pos, m->document()->characterCount() - 1));
                             c.setPosition(qMin(pos + acrescentados, m->document()->characterCount() - 1),
                                           QTextCursor::KeepAnchor);
                             if (caractereInvalido(c.selectedText()).isEmpty())
                                 return;
                             // not while the document is still being changed
                             QTimer::singleShot(0, g, [m] { limpaTexto(m); });
                         });
    }
}

QString caractereInvalido(const QString &texto)
{
    // The whole text is checked in one pass first; the per-character walk runs only when that
    // fails.
    if (text::win1252::canEncode(texto))
        return {};
    QString achado;
    porCaractere(texto, [&](const QString &ch) {
        if (valido(ch))
            return true;
        achado = ch;
        return false;
    });
    return achado;
}

QString semInvalidos(const QString &texto)
{
    if (text::win1252::canEncode(texto))
        return texto;
    QString r;
    r.reserve(texto.size());
    porCaractere(texto, [&](const QString &ch) {
        if (valido(ch))
            r += ch;
        return true;
    });
    return r;
}

QString mensagemCaractereInvalido(const QString &campo, const QString &caractere)
{
    // The first code point of caractere, so a surrogate pair gives its full value; é gives E9,
    // padded to "00E9", and values above FFFF keep all their digits.
    const char32_t cp = caractere.isEmpty() ? 0 : caractere.toUcs4().value(0);
    return QStringLiteral("O campo \"%1\" contém o caractere \"%2\" (U+%3), que não pode ser gravado.\r"
                          "Retire-o ou troque-o por outro antes de gravar.")
        .arg(campo, caractere, QString::number(uint(cp), 16).toUpper().rightJustified(4, u'0'));
}

QWidget *campoComCaractereInvalido(QWidget *raiz, QString *caractere)
{
    // findChildren searches every descendant, hidden or disabled ones too, and the first field
    // found holding a bad character is returned.
    for (QWidget *w : raiz->findChildren<QWidget *>()) {
        QString texto;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            texto = e->text();
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            texto = m->toPlainText();
        else
            continue;
        const QString ruim = caractereInvalido(texto);
        if (!ruim.isEmpty()) {
            if (caractere)
                *caractere = ruim;
            return w;
        }
    }
    return nullptr;
}

QString rotuloDoCampo(const QWidget *campo)
{
    QString r = campo->property("rotulo").toString();
    if (r.isEmpty())
        r = campo->accessibleName();
    if (r.isEmpty())
        r = campo->objectName();
    // Trailing colons and spaces of a caption are cut: "Nome: " gives "Nome".
    while (r.endsWith(u':') || r.endsWith(u' '))
        r.chop(1);
    return r;
}

} // namespace text
