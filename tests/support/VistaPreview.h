#pragma once

// The print preview as the user first sees it: taken, inside its own modal
// loop, once it has set its first zoom, then closed as the user closes it.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTimer>

#include <memory>

namespace testsupport {

struct VistaPreview {
    bool vista = false;
    QString titulo;
    QString zoomDaBarra;  // the toolbar's zoom box
    qreal zoom = 0;       // what the pages are drawn at
    bool ajustaLargura = false, ajustaPagina = false; // the toolbar's fit buttons
    bool noTopo = false;  // the first page from its top
    QImage imagem;
};

// Watches for the next preview; `pngEm` (when not empty) keeps its picture.
inline std::shared_ptr<VistaPreview> observaPreview(const QString &pngEm = QString())
{
    auto vista = std::make_shared<VistaPreview>();
    auto *relogio = new QTimer;
    relogio->setInterval(5);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, vista, pngEm] {
        auto *d = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!d || !d->property("zoomInicial").toBool())
            return;
        relogio->stop();
        relogio->deleteLater();
        auto *w = d->findChild<QPrintPreviewWidget *>();
        auto *caixa = d->findChild<QComboBox *>();
        auto *largura = d->findChild<QAction *>(QStringLiteral("fitWidthAction"));
        auto *pagina = d->findChild<QAction *>(QStringLiteral("fitPageAction"));
        auto *grafico = w ? w->findChild<QGraphicsView *>() : nullptr;
        vista->vista = w && caixa && largura && pagina && grafico;
        vista->titulo = d->windowTitle();
        if (vista->vista) {
            vista->zoomDaBarra = caixa->lineEdit() ? caixa->lineEdit()->text() : caixa->currentText();
            vista->zoom = w->zoomFactor();
            vista->ajustaLargura = largura->isChecked();
            vista->ajustaPagina = pagina->isChecked();
            vista->noTopo = grafico->verticalScrollBar()->value() == grafico->verticalScrollBar()->minimum();
        }
        vista->imagem = d->grab().toImage();
        if (!pngEm.isEmpty())
            vista->imagem.save(pngEm);
        d->reject();
    });
    relogio->start();
    return vista;
}

} // namespace testsupport
