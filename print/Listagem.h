#pragma once

#include "Identidade.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace print {

// A line of a listing: a bold caption followed by its value, or, without a
// caption, the value alone across the line (bold when asked). An empty
// line keeps its height.
struct LinhaListagem {
    QString legenda;
    QString valor;
    bool negrito = false;
};

// A group of a listing: it starts on a page of its own, with its heading,
// one framed block per row of the group, and its footing. A group longer
// than a page goes on over the next pages.
struct GrupoListagem {
    QList<LinhaListagem> cabecalho;
    QList<QList<LinhaListagem>> blocos;
    QList<LinhaListagem> rodape;
};

// A listing: every page carries the university's header band, the
// listing's title and printing time, and the footer band of addresses.
struct Listagem {
    QString titulo;
    QString impressao; // the printing time, "dd/mm/yyyy hh:mm:ss"
    QString tituloDocumento;
    QList<GrupoListagem> grupos;
};

// Draws the listing on the painter's paged device (A4, the whole sheet,
// millimetre scale from the device's resolution); returns the page count.
int desenhaListagem(QPainter &pintor, QPagedPaintDevice &pagina, const Listagem &l,
                    const Identidade &id = identidade());

} // namespace print
