#include "Comprovante.h"

#include "CodigoBarras.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace print {

QString Comprovante::valor(const QString &legenda) const
{
    for (const LinhaQuadro &l : quadro) {
        if (l.legenda == legenda)
            return l.valor;
    }
    return {};
}

namespace {

const QColor kCinzaLegenda(217, 217, 217);
constexpr double kLarguraLegenda = 52.0;
constexpr double kFolgaX = 1.8;
constexpr double kFolgaY = 1.1;
constexpr double kAlturaMinimaLinha = 6.2;

// Ligatures ("fi", "ff") would reach the PDF's text as single characters:
// a copied checksum or a searched word would not match. Qt shapes without
// them when the font carries a letter spacing; this one is far below a dot.
void semLigaduras(QFont &f)
{
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
}

QFont arial(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    semLigaduras(f);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The declaration's MS Sans Serif where the machine has it, else Arial
// (Liberation Sans on Debian), as the rest of the page.
QFont sansSerif(double pontos)
{
    static const QString familia = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
        ? QStringLiteral("MS Sans Serif")
        : QStringLiteral("Arial");
    QFont f(familia);
    semLigaduras(f);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pontos);
    return f;
}

// Millimetres to the device's units, and the drawing helpers of the page.
class Pagina {
public:
    Pagina(QPainter &p)
        : p_(p)
        , escala_(p.device()->logicalDpiX() / 25.4)
    {
    }

    double u(double mm) const { return mm * escala_; }
    QRectF r(double x, double y, double w, double h) const { return QRectF(u(x), u(y), u(w), u(h)); }
    double mm(double unidades) const { return unidades / escala_; }

    // Height in mm of a text drawn in a box of width w (mm).
    double altura(const QString &texto, const QFont &f, double w, int flags = Qt::TextWordWrap) const
    {
        const QFontMetricsF fm(f, p_.device());
        if (texto.isEmpty())
            return mm(fm.height());
        return mm(fm.boundingRect(QRectF(0, 0, u(w), 1e9), flags, texto).height());
    }

    double texto(double x, double y, double w, const QString &texto, const QFont &f,
                 int flags = Qt::AlignLeft | Qt::TextWordWrap)
    {
        const double h = altura(texto, f, w, flags);
        p_.setFont(f);
        p_.drawText(r(x, y, w, h), flags, texto);
        return h;
    }

    void linha(double x1, double y1, double x2, double y2, double espessura = 0.25)
    {
        p_.setPen(QPen(Qt::black, u(espessura)));
        p_.drawLine(QPointF(u(x1), u(y1)), QPointF(u(x2), u(y2)));
    }

    QPainter &pintor() { return p_; }

private:
    QPainter &p_;
    double escala_;
};

constexpr double kEsquerda = kMargem;
constexpr double kDireita = kLarguraA4 - kMargem;
constexpr double kLargura = kDireita - kEsquerda;

double desenhaCabecalho(Pagina &pg, const Identidade &id)
{
    const double topo = kMargem;
    if (!id.logo.isEmpty()) {
        QSvgRenderer svg(id.logo);
        if (svg.isValid())
            svg.render(&pg.pintor(), pg.r(kEsquerda, topo, 25.0, 21.0));
    }
    // The three lines centred across the page, beside the emblem.
    const double inicio = kEsquerda + 27.0;
    const double largura = kLargura - 2 * 27.0;
    pg.pintor().setPen(Qt::black);
    double y = topo + 2.5;
    y += pg.texto(inicio, y, largura, id.nome, arial(12, true), Qt::AlignHCenter | Qt::TextWordWrap) + 0.8;
    y += pg.texto(inicio, y, largura, id.credenciamento, arial(12), Qt::AlignHCenter | Qt::TextWordWrap) + 0.8;
    pg.texto(inicio, y, largura, id.fundacao, arial(12), Qt::AlignHCenter | Qt::TextWordWrap);
    const double regua = topo + 23.0;
    pg.linha(kEsquerda, regua, kDireita, regua, 0.5);
    pg.linha(kEsquerda, regua + 1.0, kDireita, regua + 1.0, 0.25);
    return regua + 1.0;
}

double desenhaQuadro(Pagina &pg, double topo, const QList<LinhaQuadro> &linhas)
{
    if (linhas.isEmpty())
        return topo;
    const QFont fLegenda = arial(10);
    const QFont fValor = arial(10);
    const double xValor = kEsquerda + kLarguraLegenda;
    const double wValor = kDireita - xValor;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    QPainter &p = pg.pintor();
    double y = topo;
    for (const LinhaQuadro &l : linhas) {
        const double h = std::max({kAlturaMinimaLinha,
                                   pg.altura(l.legenda, fLegenda, kLarguraLegenda - 2 * kFolgaX) + 2 * kFolgaY,
                                   pg.altura(l.valor, fValor, wValor - 2 * kFolgaX) + 2 * kFolgaY});
        p.fillRect(pg.r(kEsquerda, y, kLarguraLegenda, h), kCinzaLegenda);
        p.setPen(Qt::black);
        p.setFont(fLegenda);
        p.drawText(pg.r(kEsquerda + kFolgaX, y, kLarguraLegenda - 2 * kFolgaX, h), flags, l.legenda);
        p.setFont(fValor);
        p.drawText(pg.r(xValor + kFolgaX, y, wValor - 2 * kFolgaX, h), flags, l.valor);
        y += h;
        if (&l != &linhas.last())
            pg.linha(kEsquerda, y, kDireita, y, 0.2);
    }
    // The frame and the column rule.
    p.setPen(QPen(Qt::black, pg.u(0.35)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pg.r(kEsquerda, topo, kLargura, y - topo));
    pg.linha(xValor, topo, xValor, y, 0.2);
    return y;
}

double desenhaDeclaracao(Pagina &pg, double topo, const Declaracao &d)
{
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(pg.pintor().device());
    doc.setDocumentMargin(0);
    doc.setDefaultFont(sansSerif(10));
    doc.setTextWidth(pg.u(kLargura));
    QTextOption opcao = doc.defaultTextOption();
    // Tab stops are given at the text layout's reference 96 dpi: half an inch.
    opcao.setTabStopDistance(48.0);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(opcao);
    QTextCursor c(&doc);
    bool primeiro = true;
    for (const Paragrafo &par : d.paragrafos) {
        if (!primeiro)
            c.insertBlock();
        primeiro = false;
        for (const Trecho &t : par.trechos) {
            QTextCharFormat f;
            f.setFont(sansSerif(t.menor ? 8.5 : 10));
            f.setFontWeight(t.negrito ? QFont::Bold : QFont::Normal);
            QString texto = t.texto;
            texto.replace(u'\n', QChar::LineSeparator);
            c.insertText(texto, f);
        }
    }
    QPainter &p = pg.pintor();
    p.save();
    p.translate(pg.u(kEsquerda), pg.u(topo));
    QAbstractTextDocumentLayout::PaintContext contexto;
    contexto.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, contexto);
    p.restore();
    return topo + pg.mm(doc.size().height());
}

// A piece of what follows the declaration: a list's heading or line, a
// table's title row or row, or a gap between them. Pieces are measured
// first and placed page after page; a heading goes with the piece after it,
// and is drawn again at the top of a page on which its lines go on.
struct Peca {
    double altura = 0;
    std::function<void(Pagina &, double)> desenha; // empty: a gap
    bool cabecalho = false;
    int sob = -1; // the heading this piece goes on under (-1: none)
};

Peca espaco(double mm)
{
    Peca p;
    p.altura = mm;
    return p;
}

void pecasDasListas(Pagina &pg, const QList<Lista> &listas, QList<Peca> &pecas)
{
    const QFont fTitulo = arial(10, true);
    const QFont fLinha = arial(9);
    for (const Lista &l : listas) {
        int titulo = -1;
        if (!l.titulo.isEmpty()) {
            titulo = int(pecas.size());
            pecas << Peca{pg.altura(l.titulo, fTitulo, kLargura) + 0.8,
                          [t = l.titulo, fTitulo](Pagina &p, double y) { p.texto(kEsquerda, y, kLargura, t, fTitulo); },
                          true};
        }
        for (const QString &linha : l.linhas) {
            // an empty line only separates: no page starts with it
            if (linha.trimmed().isEmpty()) {
                pecas << espaco(pg.altura(QString(), fLinha, kLargura - 4) + 0.3);
                continue;
            }
            pecas << Peca{pg.altura(linha, fLinha, kLargura - 4) + 0.3,
                          [linha, fLinha](Pagina &p, double y) { p.texto(kEsquerda + 4, y, kLargura - 4, linha, fLinha); },
                          false, titulo};
        }
        pecas << espaco(2.0);
    }
}

// Widths of a table's columns: the given ones, the rest shared by the others.
QList<double> largurasDe(const Tabela &t)
{
    QList<double> w = t.larguras.mid(0, t.colunas.size());
    double usado = 0;
    for (double x : w)
        usado += x;
    const int faltam = int(t.colunas.size() - w.size());
    for (int i = 0; i < faltam; ++i)
        w << std::max(10.0, (kLargura - usado) / faltam);
    return w;
}

void pecasDasTabelas(Pagina &pg, const QList<Tabela> &tabelas, QList<Peca> &pecas)
{
    static const QColor prata(192, 192, 192);
    const QFont fTitulo = arial(9, true);
    const QFont fTexto = arial(9);
    for (const Tabela &t : tabelas) {
        const QList<double> w = largurasDe(t);
        const auto altura = [&](const QStringList &celulas, const QFont &f) {
            double h = 5.0;
            for (int i = 0; i < w.size(); ++i)
                h = std::max(h, pg.altura(celulas.value(i), f, w[i] - 2 * kFolgaX) + 2 * kFolgaY);
            return h;
        };
        const auto desenho = [w](const QStringList &celulas, const QFont &f, const QColor &fundo, double h,
                                 bool regua) {
            return [w, celulas, f, fundo, h, regua](Pagina &p, double y) {
                QPainter &pintor = p.pintor();
                pintor.fillRect(p.r(kEsquerda, y, kLargura, h), fundo);
                pintor.setPen(Qt::black);
                pintor.setFont(f);
                double x = kEsquerda;
                for (int i = 0; i < w.size(); ++i) {
                    const int alinha = (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextWordWrap;
                    pintor.drawText(p.r(x + kFolgaX, y, w[i] - 2 * kFolgaX, h), alinha, celulas.value(i));
                    x += w[i];
                }
                if (regua)
                    p.linha(kEsquerda, y + h, kDireita, y + h, 0.3);
            };
        };
        const int titulo = int(pecas.size());
        const double hTitulo = altura(t.colunas, fTitulo);
        pecas << Peca{hTitulo, desenho(t.colunas, fTitulo, Qt::white, hTitulo, true), true};
        for (int i = 0; i < t.linhas.size(); ++i) {
            const double h = altura(t.linhas[i], fTexto);
            pecas << Peca{h, desenho(t.linhas[i], fTexto, i % 2 == 0 ? prata : QColor(Qt::white), h, false), false,
                          titulo};
        }
        pecas << espaco(3.0);
    }
}

// A piece on a page, at y (mm).
struct Colocada {
    int peca;
    double y;
};

// Places the pieces from `inicio` on the first page and from `topo` on the
// next ones. A page that is followed by another may fill down to `limite`;
// the last one only to `limiteUltima`, the rest being the contact block
// and the barcode. Returns the pieces of each page.
QList<QList<Colocada>> paginacao(const QList<Peca> &pecas, double inicio, double topo, double limite,
                                 double limiteUltima)
{
    const int n = int(pecas.size());
    // Height from piece i to the end of the last one drawn (gaps after it
    // take no room on the page).
    int ultima = n - 1;
    while (ultima >= 0 && !pecas[ultima].desenha)
        --ultima;
    QList<double> resto(n + 1, 0.0);
    for (int i = ultima; i >= 0; --i)
        resto[i] = resto[i + 1] + pecas[i].altura;

    QList<QList<Colocada>> paginas(1);
    double y = inicio;
    bool inicioPagina = false; // a new page with none of its own pieces yet
    int i = 0;
    while (i < n) {
        const Peca &p = pecas[i];
        if (!p.desenha) {
            if (!inicioPagina)
                y += p.altura;
            ++i;
            continue;
        }
        // When what remains fits down to the footer, this page may be the
        // last one: it keeps the room of the contact block and the barcode.
        const double fim = y + resto[i] <= limite ? limiteUltima : limite;
        double precisa = p.altura;
        if (p.cabecalho && i + 1 < n && pecas[i + 1].sob == i)
            precisa += pecas[i + 1].altura;
        if (y + precisa > fim && !inicioPagina) {
            paginas.append(QList<Colocada>());
            y = topo;
            inicioPagina = true;
            if (p.sob >= 0) {
                paginas.last() << Colocada{p.sob, y};
                y += pecas[p.sob].altura;
            }
            continue;
        }
        paginas.last() << Colocada{i, y};
        y += p.altura;
        inicioPagina = false;
        ++i;
    }
    return paginas;
}

void desenhaContato(Pagina &pg, double base, const Setor &s)
{
    if (s.titulo.isEmpty() && s.emails.isEmpty())
        return;
    const double largura = 72.0;
    const double x = kDireita - largura;
    const QFont titulo = arial(10, true);
    const QFont email = arial(9);
    double h = pg.altura(s.titulo, titulo, largura) + 1.0;
    for (const QString &e : s.emails)
        h += pg.altura(e, email, largura);
    double y = base - h;
    pg.pintor().setPen(Qt::black);
    y += pg.texto(x, y, largura, s.titulo, titulo) + 1.0;
    for (const QString &e : s.emails)
        y += pg.texto(x, y, largura, e, email);
}

void desenhaAutenticidade(Pagina &pg, double base, const QString &codigo)
{
    const double alturaBarras = 13.0;
    const double larguraBarras = 115.0;
    const double topo = base - alturaBarras - 6.0;
    pg.pintor().setPen(Qt::black);
    pg.texto(kEsquerda, topo, 60, QStringLiteral("Autenticidade"), arial(10, true));
    const QRectF area = pg.r(kEsquerda, topo + 5.5, larguraBarras, alturaBarras);
    for (const QRectF &b : barrasCode128(codigo)) {
        pg.pintor().fillRect(QRectF(area.left() + b.left() * area.width(), area.top(), b.width() * area.width(),
                                    area.height()),
                             Qt::black);
    }
}

// The footer band: a rule and the seven address lines; returns its top.
double desenhaRodape(Pagina &pg, const Identidade &id)
{
    const QFont f = arial(7);
    double h = 0;
    for (const QString &l : id.rodape)
        h += pg.altura(l, f, kLargura);
    const double topo = kAlturaA4 - kMargem - h - 1.5;
    pg.linha(kEsquerda, topo, kDireita, topo, 0.35);
    double y = topo + 1.5;
    pg.pintor().setPen(Qt::black);
    for (const QString &l : id.rodape)
        y += pg.texto(kEsquerda, y, kLargura, l, f, Qt::AlignHCenter | Qt::TextWordWrap);
    return topo;
}

} // namespace

int desenhaComprovante(QPainter &pintor, QPagedPaintDevice &dispositivo, const Comprovante &c, const Identidade &id)
{
    Pagina pg(pintor);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);

    // The header band and the title, on every page; returns where the page
    // goes on below them.
    const auto cabecalho = [&] {
        double y = desenhaCabecalho(pg, id) + 4.0;
        pintor.setPen(Qt::black);
        if (!c.momentoCabecalho.isEmpty())
            pg.texto(kEsquerda, y - 3.6, kLargura, c.momentoCabecalho, arial(8), Qt::AlignRight | Qt::AlignTop);
        return y + pg.texto(kEsquerda, y, kLargura, c.titulo, arial(12, true), Qt::AlignHCenter | Qt::TextWordWrap)
            + 3.0;
    };
    // Every page goes on from the same height below its header and title.
    const double topoSeguinte = cabecalho();
    double y = desenhaQuadro(pg, topoSeguinte, c.quadro) + 5.0;
    y = desenhaDeclaracao(pg, y, c.declaracao) + 4.0;
    const double rodape = desenhaRodape(pg, id);
    const double baseBlocos = rodape - 4.0;
    const double alturaBlocos = 26.0;

    QList<Peca> pecas;
    pecasDasListas(pg, c.listas, pecas);
    pecasDasTabelas(pg, c.tabelas, pecas);
    const QList<QList<Colocada>> paginas = paginacao(pecas, y, topoSeguinte, baseBlocos, baseBlocos - alturaBlocos);
    for (int k = 0; k < paginas.size(); ++k) {
        if (k > 0) {
            dispositivo.newPage();
            cabecalho();
            desenhaRodape(pg, id);
        }
        pintor.setPen(Qt::black);
        for (const Colocada &col : paginas[k])
            pecas[col.peca].desenha(pg, col.y);
    }
    desenhaContato(pg, baseBlocos, c.contato);
    if (c.autenticidade)
        desenhaAutenticidade(pg, baseBlocos, c.codigoBarras);
    pintor.restore();
    return int(paginas.size());
}

// The identity's bands on their own, for the listings' pages.
double desenhaFaixaCabecalho(QPainter &pintor, const Identidade &id)
{
    Pagina pg(pintor);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);
    const double fim = desenhaCabecalho(pg, id);
    pintor.restore();
    return fim;
}

double desenhaFaixaRodape(QPainter &pintor, const Identidade &id)
{
    Pagina pg(pintor);
    pintor.save();
    const double topo = desenhaRodape(pg, id);
    pintor.restore();
    return topo;
}

} // namespace print
