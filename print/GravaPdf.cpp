/*
 * Renders a receipt to an A4 PDF in memory, adds an author to its document information, and writes
 * it to disk without half-written files. pdfDoComprovante draws through desenhaComprovante onto a
 * QPdfWriter backed by a buffer, then passes the bytes through comAutor. gravaPdf checks the
 * folder, writes through QSaveFile and throws ErroComprovante at each failing step.
 */
#include "GravaPdf.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace print {

namespace {

// A PDF text string in UTF-16BE, as the document information dictionary takes it.
QByteArray textoPdf(const QString &texto)
{
    // A byte-order mark, then each UTF-16 unit as four uppercase hex digits; "Aé" becomes
    // <FEFF004100E9>.
    QByteArray hex = "<FEFF";
    for (const QChar ch : texto)
        hex += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Qt writes the title and creator but no author into the document
// information: an incremental update appends a new information dictionary
// with all three and a cross-reference section pointing at it.
QByteArray comAutor(const QByteArray &pdf, const QString &titulo, const QString &autor)
{
    static const QRegularExpression reSize(QStringLiteral("/Size (\\d+)"));
    static const QRegularExpression reRoot(QStringLiteral("/Root (\\d+ \\d+ R)"));
    static const QRegularExpression reStart(QStringLiteral("startxref\\s+(\\d+)"));
    // The last trailer is the one in force; if it or any of its three entries is missing, the PDF
    // is returned unchanged and simply has no author.
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (trailer < 0)
        return pdf;
    const QString cauda = QString::fromLatin1(pdf.mid(trailer));
    const auto size = reSize.match(cauda);
    const auto root = reRoot.match(cauda);
    const auto start = reStart.match(cauda);
    if (!size.hasMatch() || !root.hasMatch() || !start.hasMatch())
        return pdf;
    // /Size counts the objects, so it is also the number of the next free one: Size 12 gives
    // object 12 and a new Size of 13.
    const int objeto = size.captured(1).toInt();
    QByteArray saida = pdf;
    if (!saida.endsWith('\n'))
        saida += '\n';
    // The byte offset where the new object starts, which the cross-reference entry must point to.
    const qsizetype posObjeto = saida.size();
    saida += QByteArray::number(objeto) + " 0 obj\n<<\n/Title " + textoPdf(titulo) + "\n/Author " + textoPdf(autor)
        + "\n/Creator " + textoPdf(QStringLiteral("TALVO Projetos")) + "\n/Producer "
        + textoPdf(QStringLiteral("TALVO Projetos")) + "\n>>\nendobj\n";
    const qsizetype posXref = saida.size();
    // A one-entry subsection: a ten-digit offset, generation 00000 and "n", padded with " \n" to
    // the fixed 20 bytes per entry.
    saida += "xref\n" + QByteArray::number(objeto) + " 1\n"
        + QByteArray::number(posObjeto).rightJustified(10, '0') + " 00000 n \n";
    // /Prev points at the previous cross-reference section so readers still find every earlier
    // object; /Root is kept as before.
    saida += "trailer\n<<\n/Size " + QByteArray::number(objeto + 1) + "\n/Root " + root.captured(1).toLatin1()
        + "\n/Info " + QByteArray::number(objeto) + " 0 R\n/Prev " + start.captured(1).toLatin1() + "\n>>\nstartxref\n"
        + QByteArray::number(posXref) + "\n%%EOF\n";
    return saida;
}

} // namespace

QByteArray pdfDoComprovante(const Comprovante &c, const Identidade &id)
{
    QByteArray bytes;
    {
        // The inner block ends the painter and the writer before the bytes are used, so the buffer
        // holds the complete file.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setTitle(c.tituloDocumento);
        pdf.setCreator(QStringLiteral("TALVO Projetos"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        QPainter pintor(&pdf);
        desenhaComprovante(pintor, pdf, c, id);
        pintor.end();
    }
    return comAutor(bytes, c.tituloDocumento, kAutorComprovante);
}

void gravaPdf(const Comprovante &c, const QString &arquivo, const Identidade &id)
{
    const QByteArray pdf = pdfDoComprovante(c, id);
    const QString nome = QDir::toNativeSeparators(arquivo);
    const QFileInfo info(arquivo);
    // Checked first so that a missing folder gets a message naming it, rather than a generic open
    // error.
    if (!info.absoluteDir().exists())
        throw ErroComprovante(QStringLiteral("Não foi possível gravar o comprovante \"%1\": a pasta \"%2\" não existe.")
                                  .arg(nome, QDir::toNativeSeparators(info.absolutePath())));
    // QSaveFile writes to a temporary file and replaces `arquivo` only on commit, so a failure
    // leaves any earlier file with that name intact.
    QSaveFile arq(arquivo);
    if (!arq.open(QIODevice::WriteOnly))
        throw ErroComprovante(QStringLiteral("Não foi possível gravar o comprovante \"%1\": %2").arg(nome, arq.errorString()));
    if (arq.write(pdf) != pdf.size()) {
        // The error text is taken before cancelWriting, and cancelling means the commit never
        // replaces the target.
        const QString erro = arq.errorString();
        arq.cancelWriting();
        throw ErroComprovante(QStringLiteral("Não foi possível gravar o comprovante \"%1\": %2").arg(nome, erro));
    }
    if (!arq.commit())
        throw ErroComprovante(QStringLiteral("Não foi possível gravar o comprovante \"%1\": %2").arg(nome, arq.errorString()));
}

} // namespace print
