#include "CodigoBarras.h"

#include <zint.h>

#include <memory>
#include <stdexcept>

namespace print {

QList<QRectF> barrasCode128(const QString &texto)
{
    QList<QRectF> barras;
    if (texto.isEmpty())
        return barras;
    // The deleter frees the symbol on every exit, including both throws.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    if (!simbolo)
        throw std::runtime_error("zint: sem memória para o código de barras");
    simbolo->symbology = BARCODE_CODE128;
    simbolo->show_hrt = 0;
    simbolo->whitespace_width = 0;
    // UNICODE_MODE takes the UTF-8 bytes below and leaves the conversion of non-ASCII characters
    // to zint.
    simbolo->input_mode = UNICODE_MODE;
    const QByteArray dados = texto.toUtf8();
    const int erro = ZBarcode_Encode_and_Buffer_Vector(simbolo.get(), reinterpret_cast<const unsigned char *>(dados.constData()),
                                                       int(dados.size()), 0);
    // Warnings below ZINT_ERROR still produce a symbol and are accepted.
    if (erro >= ZINT_ERROR)
        throw std::runtime_error(std::string("zint: ") + simbolo->errtxt);
    const zint_vector *v = simbolo->vector;
    if (!v || v->width <= 0 || v->height <= 0)
        return barras;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        barras << QRectF(r->x / v->width, 0.0, r->width / v->width, 1.0);
    return barras;
}

} // namespace print
