#pragma once

#include "Declaracao.h"
#include "Identidade.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace print {

// A caption | value row of the framed box. Captions keep their leading blanks.
struct LinhaQuadro {
    QString legenda;
    QString valor;
};

// A list printed below the declaration (work plans, items sent): an
// optional bold heading and its lines ("" is an empty line).
struct Lista {
    QString titulo;
    QStringList linhas;
};

// A table below the lists (the production receipt's points per year):
// column titles, widths in millimetres (the last takes the rest of the
// line when missing), rows whose backgrounds alternate silver and white,
// starting with silver.
struct Tabela {
    QStringList colunas;
    QList<double> larguras;
    QList<QStringList> linhas;
};

// One receipt, everything it shows. The same layout serves every receipt
// of the system: header band with the university's emblem and lines,
// title, framed caption/value box, declaration, lists, contact block,
// "Autenticidade" with its Code 128 barcode, footer band. Lists and tables
// longer than the page go on over the next pages.
struct Comprovante {
    QString titulo;
    QList<LinhaQuadro> quadro;
    Declaracao declaracao; // already filled
    QList<Lista> listas;
    QList<Tabela> tabelas;
    Setor contato;
    bool autenticidade = false; // shows "Autenticidade" and the barcode
    QString codigoBarras;       // the text the barcode carries; empty: no bars
    QString tituloDocumento = QStringLiteral("Comprovante de Envio");
    // A moment printed at the right just below the header band (the server
    // time of a nomination receipt); empty: nothing.
    QString momentoCabecalho;

    // The value of the row with this caption (exact), or a null string.
    QString valor(const QString &legenda) const;
};

// Page geometry, in millimetres.
inline constexpr double kLarguraA4 = 210.0;
inline constexpr double kAlturaA4 = 297.0;
inline constexpr double kMargem = 6.35;

// Draws the receipt on A4 pages of the painter's paged device (the whole
// sheet; its resolution gives the millimetre scale); returns the page
// count. Everything up to the declaration is on the first page. A list or
// table that does not fit goes on at the top of the next page, below the
// header band, the title and its own heading (the list's title, the
// table's column titles) again; every page has the footer band, and the
// last one the contact block and the barcode.
int desenhaComprovante(QPainter &pintor, QPagedPaintDevice &dispositivo, const Comprovante &c, const Identidade &id);

} // namespace print

namespace print {

// The header band (emblem, the university's lines, double rule) and the
// footer band (rule and address lines) of a page, as every receipt draws
// them; they return the header's bottom and the footer's top, in mm.
double desenhaFaixaCabecalho(QPainter &pintor, const Identidade &id);
double desenhaFaixaRodape(QPainter &pintor, const Identidade &id);

} // namespace print
