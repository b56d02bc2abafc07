/*
 * Makes a tab widget show every caption whole. It turns off elision and scroll buttons and gives
 * the tab bar a proxy style that halves the horizontal space around each caption.
 */
#include "projects/LegendasAbas.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>

namespace projects {

namespace {

// The application's own look, with half the blank beside each caption.
class EstiloLegendas : public QProxyStyle {
public:
    EstiloLegendas()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
    }

    int pixelMetric(PixelMetric metrica, const QStyleOption *opcao, const QWidget *widget) const override
    {
        const int valor = QProxyStyle::pixelMetric(metrica, opcao, widget);
        // A style that gives 24 pixels of tab space yields 12.
        return metrica == PM_TabBarTabHSpace ? valor / 2 : valor;
    }
};

} // namespace

void legendasInteiras(QTabWidget *abas)
{
    abas->setElideMode(Qt::ElideNone);
    abas->setUsesScrollButtons(false);
    QTabBar *barra = abas->tabBar();
    auto *estilo = new EstiloLegendas;
    // Parented to the tab bar, so the style is deleted along with it.
    estilo->setParent(barra);
    barra->setStyle(estilo);
}

} // namespace projects
