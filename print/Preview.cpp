/*
 * Turns listings and receipts into Documento values: a title plus a drawing function. That
 * function is used in two ways: pdf() runs it into an in-memory PDF, and mostraPreview hands it to
 * Qt's print preview dialog, which calls it each time it needs the pages. Both paths use an A4
 * portrait layout with zero margins in millimetres, so the drawing code always covers the whole
 * sheet.
 */
#include "Preview.h"

#include "app/MessageService.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QScrollBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace print {

namespace {

QPageLayout folhaA4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

QByteArray Documento::pdf() const
{
    // The PDF writer fills this byte array through the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("TALVO Projetos"));
    pdf.setPageLayout(folhaA4());
    QPainter pintor(&pdf);
    desenha(pintor, pdf);
    // Ending the painter makes the writer finish the document into the buffer; the returned bytes
    // are complete only after this call.
    pintor.end();
    return bytes;
}

Documento documento(const Listagem &l, const Identidade &id)
{
    // The lambda copies the listing and the identity, so the Documento stays usable after the
    // caller's objects are gone. The title falls back to the listing's title when no document
    // title is set.
    return {l.tituloDocumento.isEmpty() ? l.titulo : l.tituloDocumento,
            [l, id](QPainter &p, QPagedPaintDevice &d) { desenhaListagem(p, d, l, id); }};
}

Documento documento(const Comprovante &c, const Identidade &id)
{
    return {c.tituloDocumento, [c, id](QPainter &p, QPagedPaintDevice &d) { desenhaComprovante(p, d, c, id); }};
}

static void ajustaPreview(QPrintPreviewDialog &dialogo, Zoom zoom)
{
    auto *w = dialogo.findChild<QPrintPreviewWidget *>();
    if (!w)
        return;
    // Through the dialog's own controls, so that its toolbar (the fit
    // buttons and the zoom box) shows the zoom the pages are drawn at.
    auto *caixa = dialogo.findChild<QComboBox *>();
    // Fit-to-width goes through the dialog's own action when one with that object name exists, and
    // falls back to the widget call otherwise. The 100 % zoom is typed into the zoom box and
    // confirmed by emitting editingFinished, as if the user had typed it.
    if (zoom == Zoom::LarguraPagina) {
        if (auto *a = dialogo.findChild<QAction *>(QStringLiteral("fitWidthAction")))
            a->trigger();
        else
            w->fitToWidth();
    } else if (caixa && caixa->lineEdit()) {
        caixa->lineEdit()->setText(QStringLiteral("100%"));
        emit caixa->lineEdit()->editingFinished();
    } else {
        w->setZoomMode(QPrintPreviewWidget::CustomZoom);
        w->setZoomFactor(1.0);
    }
    // The first page from its top.
    w->setCurrentPage(1);
    if (auto *vista = w->findChild<QGraphicsView *>()) {
        vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->minimum());
        if (zoom == Zoom::LarguraPagina)
            vista->horizontalScrollBar()->setValue(vista->horizontalScrollBar()->minimum());
    }
    // Marks the dialog with a dynamic property once its first zoom has been applied.
    dialogo.setProperty("zoomInicial", true);
}

void mostraPreview(const Documento &d, Zoom zoom, QWidget *parent)
{
    // The callback holds d by reference, so d must still exist whenever the callback runs.
    app::MessageService::instance().showWindow(parent, d.titulo, [&d, zoom, parent] {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setFullPage(true);
        impressora.setPageLayout(folhaA4());
        impressora.setDocName(d.titulo);
        QPrintPreviewDialog dialogo(&impressora, parent);
        dialogo.setObjectName(QStringLiteral("PreviewImpressao"));
        dialogo.setWindowTitle(d.titulo);
        // The dialog emits this whenever it needs the pages: on opening, after changes of layout,
        // and when printing. Each emission repaints through the Documento.
        QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&d](QPrinter *p) {
            QPainter pintor(p);
            d.desenha(pintor, *p);
        });
        // The zoom once the dialog has laid its pages out.
        QTimer::singleShot(0, &dialogo, [&dialogo, zoom] { ajustaPreview(dialogo, zoom); });
        // Maximised; it also fills the screen where no window manager
        // maximises it (and after a restore).
        if (QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen())
            dialogo.setGeometry(tela->availableGeometry());
        dialogo.setWindowState(dialogo.windowState() | Qt::WindowMaximized);
        dialogo.exec();
    });
}

} // namespace print
