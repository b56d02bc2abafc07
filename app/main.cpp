// Entry of the project module. The main window grows with the shell; for
// now it opens the frame of the application.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Projetos de Pesquisa - ZUV - Projetos"));
    QMainWindow w;
    w.setObjectName(QStringLiteral("FormPrincipal"));
    w.setWindowTitle(QStringLiteral("Sistema de Projetos ZUV : Módulo de Projetos Versão: 6 -  Revisão: 1"));
    auto *area = new QMdiArea(&w);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.setCentralWidget(area);
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
