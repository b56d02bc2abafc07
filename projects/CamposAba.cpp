/*
 * Builds the parts of the editor's tabs. coluna turns a tab into a scrolling page and returns the
 * layout the fields go into; rotulado and noPainel add a caption label above a field; digitos,
 * grade and botao make named inputs, grids and buttons. Every captioned field also keeps its
 * caption in its "rotulo" property. The remaining helpers show an OK-only message and convert
 * decimals and dates to and from the text that fields show. A tab's fields need coluna's layout
 * before any rotulado call.
 */
#include "projects/CamposAba.h"

#include "projects/PainelInsercao.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace projects {

QVBoxLayout *coluna(QWidget *aba, const QString &nome)
{
    aba->setObjectName(nome);
    // The fields sit on a page that scrolls up and down when the window is
    // too short for them, instead of being squeezed or cut.
    auto *externo = new QVBoxLayout(aba);
    // With zero margins the scroll area fills the whole tab.
    externo->setContentsMargins(0, 0, 0, 0);
    auto *rolagem = new QScrollArea(aba);
    rolagem->setObjectName(nome + QStringLiteral("Rolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the page follow the area's width and height. The scroll bar appears
    // only when the page's minimum height is more than the area can show.
    rolagem->setWidgetResizable(true);
    auto *pagina = new QWidget(rolagem);
    pagina->setObjectName(nome + QStringLiteral("Campos"));
    rolagem->setWidget(pagina);
    externo->addWidget(rolagem);
    // The returned layout belongs to pagina, not to the tab, so the label that rotulado parents on
    // l->parentWidget() lands on the scrolling page.
    return new QVBoxLayout(pagina);
}

void rotulado(QVBoxLayout *l, const QString &rotulo, QWidget *campo)
{
    // Storing the caption on the field lets it be read back from the field alone.
    campo->setProperty("rotulo", rotulo);
    l->addWidget(new QLabel(rotulo, l->parentWidget()));
    l->addWidget(campo);
}

void noPainel(PainelInsercao *p, const QString &rotulo, QWidget *campo)
{
    auto *l = qobject_cast<QVBoxLayout *>(p->painel()->layout());
    // This assumes the panel's layout ends with a stretch and then the Confirmar button. With 5
    // items, pos is 3: the label goes to 3, the field to 4, and the stretch and button move to 5
    // and 6.
    const int pos = l->count() - 2; // before the stretch and "Confirmar"
    // The field is reparented because the caller may have created it under another widget.
    campo->setParent(p->painel());
    campo->setProperty("rotulo", rotulo);
    l->insertWidget(pos, new QLabel(rotulo, p->painel()));
    l->insertWidget(pos + 1, campo);
}

QLineEdit *digitos(const QString &nome, QWidget *parent, int maximo)
{
    QLineEdit *e = novoEdit(nome, parent, maximo);
    // "\\d*" also accepts empty text, so the field can be cleared. The validator is parented to
    // the edit and dies with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    e->setText(QStringLiteral("0"));
    return e;
}

void alturaMinima(QAbstractScrollArea *campo, int linhas)
{
    // The frame counts twice: once at the top, once at the bottom.
    int altura = 2 * campo->frameWidth();
    // For a grid: header height plus rows of default height, e.g. frame 1, header 24, rows 30 and
    // 3 lines give 2+24+90 = 116. Other widgets use the font's line spacing plus 4 pixels per
    // line.
    if (auto *g = qobject_cast<QTableView *>(campo))
        altura += g->horizontalHeader()->sizeHint().height() + linhas * g->verticalHeader()->defaultSectionSize();
    else
        altura += linhas * (campo->fontMetrics().lineSpacing() + 4);
    campo->setMinimumHeight(altura);
}

QTableWidget *grade(const QString &nome, const QStringList &colunas, QWidget *parent)
{
    // The grid starts with no rows; callers add rows before filling cells.
    auto *g = new QTableWidget(0, int(colunas.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    alturaMinima(g, 3);
    return g;
}

QPushButton *botao(const QString &nome, const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

void celula(QTableWidget *g, int linha, int coluna, const QString &texto)
{
    g->setItem(linha, coluna, new QTableWidgetItem(texto));
}

void aviso(const QString &texto, QWidget *pai, app::Icon icone)
{
    app::message(texto, icone, app::Buttons::Ok, QString(), pai);
}

QString textoDecimal(double valor)
{
    // The Brazilian locale puts a comma before the decimals, and the group separator is turned
    // off, so 1234.5 gives "1234,50".
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brasil.toString(valor, 'f', 2);
}

QDate dataDoCampo(const QLineEdit *campo)
{
    // The format is strict: a blank or partly typed mask does not parse and gives an invalid
    // QDate.
    return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy"));
}

QString textoData(const QDate &data)
{
    // An invalid date yields an empty string, so the field shows blank rather than garbage.
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace projects
