#pragma once

// The fixture of the consultation windows: the demonstration university
// with its assessments on the private server, the main window logged in as
// a given person, the windows opened from its menu, and what they print
// read back from the rendered PDF.

#include "AmbienteJanela.h"
#include "Executa.h"
#include "TestDatabases.h"

#include "app/OutlookBar.h"

#include "fb/Query.h"
#include "fb/Transaction.h"
#include "print/Preview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using principal::TFormPrincipal;

namespace consulta {

// A document as the user would see it printed.
struct Impresso {
    QString titulo;
    print::Zoom zoom;
    QString texto; // the rendered text, blanks and line breaks as one blank
    int paginas = 0;
};

// The text of a PDF file as pdftotext lays it out.
inline QString textoBrutoDoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same, blanks and line breaks as one blank.
inline QString textoDoPdf(const QString &arquivo)
{
    return textoBrutoDoPdf(arquivo).simplified();
}

inline Impresso impresso(const print::Documento &d, print::Zoom zoom, const QString &pasta)
{
    static int n = 0;
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("impresso-%1.pdf").arg(++n));
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(d.pdf());
    f.close();
    const QString bruto = textoBrutoDoPdf(arquivo);
    Impresso i{d.titulo, zoom, bruto.simplified(), int(bruto.count(u'\f'))};
    return i;
}

class Ambiente : public testsupport::AmbienteJanela {
public:
    Ambiente() : AmbienteJanela(QStringLiteral("consulta")) {}

    // A fresh central database with the assessments, on the server, and the
    // main window of the person.
    void inicia(int pessoa, const QString &perfil = QStringLiteral("PESQ"))
    {
        QVERIFY2(prepara({.projetos = true, .servidor = true}), qPrintable(erro));
        abrePrincipal(pessoa, perfil).resize(1024, 768);
    }

    // The central database through the server.
    QStringList linhas(const QString &sql) const { return testsupport::rows(centralNome(), sql); }
    void executa(const QString &sql) const { testsupport::executa(centralNome(), sql); }

    // Opens a window from the main menu, as the user does.
    template <typename Janela>
    Janela *abrePeloMenu(const QString &comando)
    {
        w->registerWindow(comando, {[](TFormPrincipal &p) -> QWidget * { return new Janela(&p); }});
        QAction *a = w->findChild<QAction *>(comando);
        a->setVisible(true);
        a->trigger();
        return qobject_cast<Janela *>(w->openedWindow(comando));
    }

    // The activity log of the person: "type|project|message" per row.
    QStringList log(int pessoa) const
    {
        QStringList r;
        for (const QString &l : linhas(QStringLiteral("select COD_TIPOLOG, COD_PROJETO, DESCRICAOLOG from GER_LOG "
                                                      "where COD_PESSOA = %1 order by COD_LOG").arg(pessoa))) {
            QString s = l;
            s.remove(QRegularExpression(QStringLiteral("Formulário: \\w* -- ")));
            r << s;
        }
        return r;
    }

    // True when the main window is unlocked (its side bar and buttons enabled).
    bool livre() const
    {
        return w->sideBar()->isEnabled() && w->findChild<QWidget *>(QStringLiteral("BtEncerrar"))->isEnabled();
    }
};

} // namespace consulta
