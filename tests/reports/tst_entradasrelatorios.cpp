// The main window's report and opinion entries: with nothing here to report
// on, the message and the receiving window; with rows, the editor, once,
// with the main window locked and its side bar and top panel hidden until
// it closes. And the editors' layout at the sizes people use and after the
// main window is maximised and restored: every visible control whole
// inside what shows it, none squeezed below the size it needs.
#include "AmbienteJanela.h"
#include "Componentes.h"
#include "Geometria.h"
#include "JanelaRelatorios.h"

#include "Janelas.h"
#include "app/OutlookBar.h"
#include "reports/UParecerBolsista.h"
#include "reports/URelatorioBolsista.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using principal::TFormPrincipal;

using testsupport::assenta;
using testsupport::cortes;

class TstEntradasRelatorios : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("entradasrelatorios")};

    void principal(int pessoa) { registraJanelas(amb_.abrePrincipal(pessoa)); }
    void comando(const QString &nome) { amb_.w->findChild<QAction *>(nome)->trigger(); }
    bool travada() const { return !amb_.w->sideBar()->isEnabled(); }
    // Every page of the editor, checked as it shows.
    QStringList confere(QWidget *editor, const QString &quando)
    {
        QStringList r;
        auto *paginas = editor->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        for (int i = 0; i < paginas->count(); ++i) {
            paginas->setCurrentIndex(i);
            assenta();
            for (const QString &c : cortes(amb_.w.get()))
                r << QStringLiteral("%1 %2: %3").arg(quando, paginas->tabText(i), c);
        }
        return r;
    }
    void tamanho(QSize s)
    {
        amb_.w->showNormal();
        amb_.w->resize(s);
        QTRY_COMPARE(amb_.w->size(), s);
        assenta();
    }

private slots:
    void init() { QVERIFY2(amb_.prepara({.central = false}), qPrintable(amb_.erro)); }
    void cleanup()
    {
        amb_.msg->answers.enqueue(app::Answer::No);
        amb_.encerra();
    }

    // Nothing to report on: the message, then "Receber Projetos" instead.
    void semLinhas_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("report") << "RelatriodeBolsista1"
                                << "Não existem projetos nesta base de dados para lançar Relatório. Efetue o "
                                   "download de Projetos";
        QTest::newRow("opinion") << "ParecerRelatrioBolsista1"
                                 << "Não existem projetos nesta base de dados para lançar Parecer. Efetue o "
                                    "download de Projetos";
    }
    void semLinhas()
    {
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        principal(testsupport::Bolsista);
        comando(nome);
        QCOMPARE(amb_.msg->texts(), QStringList{mensagem});
        QCOMPARE(amb_.msg->shown.first().icon, app::Icon::Warning);
        QCOMPARE(amb_.w->clientArea()->subWindowList().size(), 1);
        QCOMPARE(amb_.w->clientArea()->subWindowList().first()->widget()->objectName(),
                 QStringLiteral("FRecebeProjetos"));
        QVERIFY(amb_.w->sideBar()->isHidden());
        QVERIFY(travada());
    }

    // With rows: the editor, one instance, the main window locked with its
    // side bar and top panel hidden; closed, all comes back.
    void comLinhas_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("pessoa");
        QTest::addColumn<QString>("janela");
        QTest::newRow("holder's report") << "RelatriodeBolsista1" << testsupport::Bolsista << "FRelatorioBolsista";
        QTest::newRow("advisor's opinion") << "ParecerRelatrioBolsista1" << testsupport::Orientador
                                           << "FParecerBolsista";
    }
    void comLinhas()
    {
        QFETCH(QString, nome);
        QFETCH(int, pessoa);
        QFETCH(QString, janela);
        testsupport::preparaRelatorios(amb_.local);
        principal(pessoa);
        comando(nome);
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QPointer<QWidget> editor = amb_.w->openedWindow(nome);
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), janela);
        QVERIFY(amb_.w->sideBar()->isHidden() && amb_.w->topPanel()->isHidden());
        QVERIFY(travada());
        QVERIFY(qobject_cast<QMdiSubWindow *>(editor->parentWidget())->isMaximized());
        amb_.w->TravaForm(true); // reached again while open: the same window
        comando(nome);
        QCOMPARE(amb_.w->clientArea()->subWindowList().size(), 1);
        QCOMPARE(amb_.w->openedWindow(nome), editor.data());
        editor->findChild<QPushButton *>(QStringLiteral("BtFechar"))->click();
        QTRY_VERIFY(!editor);
        QVERIFY(!amb_.w->sideBar()->isHidden() && !amb_.w->topPanel()->isHidden());
        QVERIFY(!travada());
    }

    // The editors whole at 1000 x 700 (what a 1024 x 768 screen leaves the
    // main window), 1024 x 768 and 1366 x 768, and after maximise/restore.
    void disposicao_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("pessoa");
        QTest::newRow("report") << "RelatriodeBolsista1" << testsupport::Bolsista;
        QTest::newRow("opinion") << "ParecerRelatrioBolsista1" << testsupport::Orientador;
    }
    void disposicao()
    {
        QFETCH(QString, nome);
        QFETCH(int, pessoa);
        testsupport::preparaRelatorios(amb_.local);
        principal(pessoa);
        comando(nome);
        QWidget *editor = amb_.w->openedWindow(nome);
        QVERIFY(editor);
        QStringList r;
        for (const QSize s : {QSize(1000, 700), QSize(1024, 768), QSize(1366, 768)}) {
            tamanho(s);
            r += confere(editor, QStringLiteral("%1x%2").arg(s.width()).arg(s.height()));
        }
        tamanho(QSize(1000, 700));
        amb_.w->showMaximized();
        QTRY_VERIFY(amb_.w->isMaximized());
        assenta();
        amb_.w->showNormal();
        QTRY_COMPARE(amb_.w->size(), QSize(1000, 700));
        r += confere(editor, QStringLiteral("restored"));
        QVERIFY2(r.isEmpty(), qPrintable(r.join(u'\n')));
    }
};

QTEST_MAIN(TstEntradasRelatorios)
#include "tst_entradasrelatorios.moc"
