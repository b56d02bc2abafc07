#pragma once

// Reading a receipt back as its user would: the text poppler extracts, the
// barcode zbar decodes from the rendered page, the document information.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace leitura {

inline QString executa(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Blanks collapsed, so that a sentence broken over lines is still found.
inline QString normaliza(const QString &texto)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return QString(texto).replace(brancos, QStringLiteral(" ")).trimmed();
}

// The page's text, normalised.
inline QString textoPdf(const QString &pdf)
{
    return normaliza(executa(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                           QStringLiteral("-")}));
}

// The text of one page (counted from 1), normalised.
inline QString textoPagina(const QString &pdf, int pagina)
{
    const QString n = QString::number(pagina);
    return normaliza(executa(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                           QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf,
                                                           QStringLiteral("-")}));
}

// What the barcodes on a page carry (zbarimg on the page at 300 dpi).
inline QStringList codigosDeBarras(const QString &pdf, int pagina = 1)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("pagina"));
    const QString n = QString::number(pagina);
    executa(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                         QStringLiteral("-singlefile"), pdf, base});
    const QString saida = executa(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                              base + QStringLiteral(".png")});
    return saida.split(u'\n', Qt::SkipEmptyParts);
}

// "Title:", "Author:", "Pages:" ... of pdfinfo.
inline QString info(const QString &pdf, const QString &campo)
{
    const QStringList linhas = executa(QStringLiteral("pdfinfo"), {pdf}).split(u'\n');
    for (const QString &l : linhas) {
        if (l.startsWith(campo + u':'))
            return l.mid(campo.size() + 1).trimmed();
    }
    return {};
}

} // namespace leitura
