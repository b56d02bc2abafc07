#include "Preview.h"

#include <QBuffer>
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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("TALVO Projetos"));
    pdf.setPageLayout(folhaA4());
    QPainter pintor(&pdf);
    desenha(pintor, pdf);
    pintor.end();
    return bytes;
}

Documento documento(const Listagem &l, const Identidade &id)
{
    return {l.tituloDocumento.isEmpty() ? l.titulo : l.tituloDocumento,
            [l, id](QPainter &p, QPagedPaintDevice &d) { desenhaListagem(p, d, l, id); }};
}

Documento documento(const Comprovante &c, const Identidade &id)
{
    return {c.tituloDocumento, [c, id](QPainter &p, QPagedPaintDevice &d) { desenhaComprovante(p, d, c, id); }};
}

void mostraPreview(const Documento &d, Zoom zoom, QWidget *parent)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    impressora.setPageLayout(folhaA4());
    impressora.setDocName(d.titulo);
    QPrintPreviewDialog dialogo(&impressora, parent);
    dialogo.setWindowTitle(d.titulo);
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&d](QPrinter *p) {
        QPainter pintor(p);
        d.desenha(pintor, *p);
    });
    // The zoom once the dialog has laid its pages out.
    QTimer::singleShot(0, &dialogo, [&dialogo, zoom] {
        if (auto *w = dialogo.findChild<QPrintPreviewWidget *>()) {
            if (zoom == Zoom::LarguraPagina) {
                w->fitToWidth();
            } else {
                w->setZoomMode(QPrintPreviewWidget::CustomZoom);
                w->setZoomFactor(1.0);
            }
        }
    });
    // Maximised; it also fills the screen where no window manager maximises
    // it (and after a restore).
    if (QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialogo.setGeometry(tela->availableGeometry());
    dialogo.setWindowState(dialogo.windowState() | Qt::WindowMaximized);
    dialogo.exec();
}

} // namespace print
