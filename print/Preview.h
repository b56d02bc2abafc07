#pragma once

#include "Comprovante.h"
#include "Listagem.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace print {

// Something to print: its title and how its pages are drawn on a paged
// device (A4, the whole sheet).
struct Documento {
    QString titulo;
    std::function<void(QPainter &, QPagedPaintDevice &)> desenha;

    // The pages as a PDF document.
    QByteArray pdf() const;
};

Documento documento(const Listagem &l, const Identidade &id = identidade());
Documento documento(const Comprovante &c, const Identidade &id = identidade());

// How the preview first shows the pages.
enum class Zoom {
    LarguraPagina, // the page as wide as the window
    Cem,           // 100 %
};

// Shows the document in Qt's print preview, maximised, until the user
// closes it; from it the user prints or saves a PDF.
void mostraPreview(const Documento &d, Zoom zoom, QWidget *parent);

} // namespace print
