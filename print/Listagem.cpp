/*
 * Draws a listing on a paged device measured in millimetres. Paginador keeps the current height y_
 * and the page's lower limit, turns millimetres into device units from the device's resolution,
 * and starts a new page whenever the next line would cross that limit. desenhaListagem opens a
 * fresh page for every group, then draws the group's heading lines, each of its blocks under a
 * grey rule, and its footing. Every page begins with the header and footer bands, the listing's
 * title and the printing time, all set by novaPagina.
 */
#include "Listagem.h"

#include "Comprovante.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace print {

namespace {

constexpr double kEsquerda = kMargem;
constexpr double kLargura = kLarguraA4 - 2 * kMargem;
constexpr double kLarguraLegenda = 42.0;
constexpr double kFolga = 2.0;

QFont fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    // no ligatures: the PDF's text keeps every letter
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Lays the lines out page after page.
class Paginador {
public:
    Paginador(QPainter &p, QPagedPaintDevice &d, const Listagem &l, const Identidade &id)
        : p_(p)
        , d_(d)
        , l_(l)
        , id_(id)
        , escala_(d.logicalDpiX() / 25.4)
    {
    }

    int paginas() const { return paginas_; }

    void novaPagina()
    {
        // The device already holds a first page when painting starts, so only the second and later
        // calls ask it for a new one.
        if (paginas_ > 0)
            d_.newPage();
        ++paginas_;
        p_.setPen(Qt::black);
        // The header band's returned value plus 2 mm is where the title starts. The footer band's
        // value minus 2 mm is the lowest point any line may reach.
        const double topo = desenhaFaixaCabecalho(p_, id_) + 2.0;
        limite_ = desenhaFaixaRodape(p_, id_) - 2.0;
        y_ = topo;
        y_ += texto(kEsquerda, y_, kLargura, l_.titulo, fonte(12, true), Qt::AlignHCenter | Qt::TextWordWrap) + 0.5;
        y_ += texto(kEsquerda, y_, kLargura, QStringLiteral("Impresso em: ") + l_.impressao, fonte(8),
                    Qt::AlignRight | Qt::TextWordWrap) + 3.0;
    }

    // Height of the lines, in mm.
    double altura(const QList<LinhaListagem> &ls) const
    {
        double h = 0;
        for (const LinhaListagem &l : ls)
            h += alturaLinha(l);
        return h;
    }

    // Draws lines, going to a new page whenever the next one does not fit;
    // a text of several paragraphs may break between them.
    void linhas(const QList<LinhaListagem> &ls, double recuo = 0)
    {
        for (const LinhaListagem &l : paragrafos(ls)) {
            const double h = alturaLinha(l, recuo);
            // A line that does not fit moves to a new page only when the body has already passed
            // 40 mm. A line taller than a whole page is therefore drawn where it stands instead of
            // opening page after page. For example, with y_ at 38 mm, a line that overruns the
            // limit is still drawn on this page.
            if (y_ + h > limite_ && y_ > inicioCorpo())
                novaPagina();
            desenhaLinha(l, recuo);
            y_ += h;
        }
    }

    // A block framed by a thin rule above it.
    void bloco(const QList<LinhaListagem> &ls)
    {
        const double h = altura(ls) + kFolga;
        // Only the block's first 40 mm, or all of it when shorter, must fit. With y_ at 250,
        // limite_ at 270 and h at 25, 275 > 270 opens a new page. A longer block starts where it
        // is and breaks between its lines inside linhas.
        if (y_ + std::min(h, 40.0) > limite_)
            novaPagina();
        linha(y_ + 0.5);
        y_ += kFolga;
        linhas(ls, 2.0);
    }

    void espaco(double mm) { y_ += mm; }

private:
    static QList<LinhaListagem> paragrafos(const QList<LinhaListagem> &ls)
    {
        QList<LinhaListagem> r;
        for (const LinhaListagem &l : ls) {
            // Captioned values and single-paragraph values stay whole. A captionless value with
            // line breaks becomes one line per paragraph, each keeping the bold flag, so the page
            // may break between them.
            if (!l.legenda.isEmpty() || !l.valor.contains(u'\n')) {
                r << l;
                continue;
            }
            for (const QString &p : l.valor.split(u'\n'))
                r << LinhaListagem{QString(), p, l.negrito};
        }
        return r;
    }

    double u(double mm) const { return mm * escala_; }
    double mm(double unidades) const { return unidades / escala_; }
    double inicioCorpo() const { return 40.0; }

    double alturaTexto(const QString &t, const QFont &f, double w, int flags = Qt::TextWordWrap) const
    {
        const QFontMetricsF fm(f, &d_);
        // An empty text still measures one line of the font, which is why an empty listing line
        // keeps its height.
        if (t.isEmpty())
            return mm(fm.height());
        return mm(fm.boundingRect(QRectF(0, 0, u(w), 1e9), flags, t).height());
    }

    double texto(double x, double y, double w, const QString &t, const QFont &f, int flags)
    {
        const double h = alturaTexto(t, f, w, flags);
        p_.setFont(f);
        p_.drawText(QRectF(u(x), u(y), u(w), u(h)), flags, t);
        return h;
    }

    double alturaLinha(const LinhaListagem &l, double recuo = 0) const
    {
        const double w = kLargura - recuo;
        if (l.legenda.isEmpty())
            return alturaTexto(l.valor, fonte(10, l.negrito), w) + 0.6;
        return std::max(alturaTexto(l.legenda, fonte(10, true), kLarguraLegenda),
                        alturaTexto(l.valor, fonte(10), w - kLarguraLegenda))
            + 0.6;
    }

    void desenhaLinha(const LinhaListagem &l, double recuo)
    {
        const int flags = Qt::AlignLeft | Qt::TextWordWrap;
        const double x = kEsquerda + recuo;
        const double w = kLargura - recuo;
        p_.setPen(Qt::black);
        if (l.legenda.isEmpty()) {
            texto(x, y_, w, l.valor, fonte(10, l.negrito), flags);
            return;
        }
        texto(x, y_, kLarguraLegenda, l.legenda, fonte(10, true), flags);
        texto(x + kLarguraLegenda, y_, w - kLarguraLegenda, l.valor, fonte(10), flags);
    }

    void linha(double y)
    {
        p_.setPen(QPen(Qt::gray, u(0.2)));
        p_.drawLine(QPointF(u(kEsquerda), u(y)), QPointF(u(kEsquerda + kLargura), u(y)));
        p_.setPen(Qt::black);
    }

    QPainter &p_;
    QPagedPaintDevice &d_;
    const Listagem &l_;
    const Identidade &id_;
    double escala_;
    double y_ = 0;
    double limite_ = 0;
    int paginas_ = 0;
};

} // namespace

int desenhaListagem(QPainter &pintor, QPagedPaintDevice &pagina, const Listagem &l, const Identidade &id)
{
    pintor.save();
    Paginador pg(pintor, pagina, l, id);
    // A listing without groups still gets one page carrying the header, the title and the printing
    // time.
    if (l.grupos.isEmpty())
        pg.novaPagina();
    for (const GrupoListagem &g : l.grupos) {
        pg.novaPagina();
        pg.linhas(g.cabecalho);
        pg.espaco(2.0);
        for (const auto &b : g.blocos)
            pg.bloco(b);
        pg.espaco(3.0);
        pg.linhas(g.rodape);
    }
    pintor.restore();
    return pg.paginas();
}

} // namespace print
