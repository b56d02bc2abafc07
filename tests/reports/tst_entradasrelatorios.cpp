// The main window's report and opinion entries: with nothing here to report
// on, the message and the receiving window; with rows, the editor, once,
// with the main window locked and its side bar and top panel hidden until
// it closes. And the editors' layout at the sizes people use and after the
// main window is maximised and restored: every visible control whole
// inside what shows it, none squeezed below the size it needs.
#include "JanelaRelatorios.h"
#include "ScriptedMessages.h"

#include "Janelas.h"
#include "app/OutlookBar.h"
#include "reports/UParecerBolsista.h"
#include "reports/URelatorioBolsista.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using principal::TFormPrincipal;

namespace {

QString descricao(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What keeps a visible control of the window from showing whole: cut by the
// widget that holds it, or squeezed below the size it needs. The parts that
// lists and text boxes arrange themselves are left to them.
QStringList cortes(const QWidget *janela)
{
    QStringList r;
    for (const QWidget *w : janela->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->isWindow())
            continue;
        bool parte = false;
        for (const QWidget *p = w->parentWidget(); p && p != janela && !parte; p = p->parentWidget())
            parte = qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QPlainTextEdit *>(p);
        if (parte)
            continue;
        const QWidget *pai = w->parentWidget();
        const QString nome = descricao(w) + QStringLiteral(" in ") + descricao(pai);
        if (!pai->rect().contains(w->geometry()))
            r << nome + QStringLiteral(": cut");
        const QSize precisa = w->minimumSizeHint().expandedTo(w->minimumSize());
        const QSizePolicy politica = w->sizePolicy();
        if ((politica.horizontalPolicy() != QSizePolicy::Ignored && w->width() < precisa.width())
            || (politica.verticalPolicy() != QSizePolicy::Ignored && w->height() < precisa.height()))
            r << nome + QStringLiteral(": squeezed");
    }
    return r;
}

void assenta()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

class TstEntradasRelatorios : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/entradasrelatorios-XXXXXX")};
    int n_ = 0;
    QString local_;
    std::unique_ptr<TFormPrincipal> w_;
    std::unique_ptr<testsupport::ScriptedMessages> msg_;

    void principal(int pessoa)
    {
        w_ = std::make_unique<TFormPrincipal>();
        registraJanelas(*w_);
        w_->DBLocal0().setDatabaseName(local_);
        w_->DBLocal0().setParams(testsupport::sysdba());
        w_->CodPessoaLogada = pessoa;
        w_->show();
    }
    void comando(const QString &nome) { w_->findChild<QAction *>(nome)->trigger(); }
    bool travada() const { return !w_->sideBar()->isEnabled(); }
    // Every page of the editor, checked as it shows.
    QStringList confere(QWidget *editor, const QString &quando)
    {
        QStringList r;
        auto *paginas = editor->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        for (int i = 0; i < paginas->count(); ++i) {
            paginas->setCurrentIndex(i);
            assenta();
            for (const QString &c : cortes(w_.get()))
                r << QStringLiteral("%1 %2: %3").arg(quando, paginas->tabText(i), c);
        }
        return r;
    }
    void tamanho(QSize s)
    {
        w_->showNormal();
        w_->resize(s);
        QTRY_COMPARE(w_->size(), s);
        assenta();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        local_ = testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("local-%1.fdb").arg(++n_));
        msg_ = std::make_unique<testsupport::ScriptedMessages>();
    }
    void cleanup()
    {
        msg_->answers.enqueue(app::Answer::No);
        w_.reset();
        msg_.reset();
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
        QCOMPARE(msg_->texts(), QStringList{mensagem});
        QCOMPARE(msg_->shown.first().icon, app::Icon::Warning);
        QCOMPARE(w_->clientArea()->subWindowList().size(), 1);
        QCOMPARE(w_->clientArea()->subWindowList().first()->widget()->objectName(), QStringLiteral("FRecebeProjetos"));
        QVERIFY(w_->sideBar()->isHidden());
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
        testsupport::preparaRelatorios(local_);
        principal(pessoa);
        comando(nome);
        QVERIFY2(msg_->texts().isEmpty(), qPrintable(msg_->texts().join(u'\n')));
        QPointer<QWidget> editor = w_->openedWindow(nome);
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), janela);
        QVERIFY(w_->sideBar()->isHidden() && w_->topPanel()->isHidden());
        QVERIFY(travada());
        QVERIFY(qobject_cast<QMdiSubWindow *>(editor->parentWidget())->isMaximized());
        w_->TravaForm(true); // reached again while open: the same window
        comando(nome);
        QCOMPARE(w_->clientArea()->subWindowList().size(), 1);
        QCOMPARE(w_->openedWindow(nome), editor.data());
        editor->findChild<QPushButton *>(QStringLiteral("BtFechar"))->click();
        QTRY_VERIFY(!editor);
        QVERIFY(!w_->sideBar()->isHidden() && !w_->topPanel()->isHidden());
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
        testsupport::preparaRelatorios(local_);
        principal(pessoa);
        comando(nome);
        QWidget *editor = w_->openedWindow(nome);
        QVERIFY(editor);
        QStringList r;
        for (const QSize s : {QSize(1000, 700), QSize(1024, 768), QSize(1366, 768)}) {
            tamanho(s);
            r += confere(editor, QStringLiteral("%1x%2").arg(s.width()).arg(s.height()));
        }
        tamanho(QSize(1000, 700));
        w_->showMaximized();
        QTRY_VERIFY(w_->isMaximized());
        assenta();
        w_->showNormal();
        QTRY_COMPARE(w_->size(), QSize(1000, 700));
        r += confere(editor, QStringLiteral("restored"));
        QVERIFY2(r.isEmpty(), qPrintable(r.join(u'\n')));
    }
};

QTEST_MAIN(TstEntradasRelatorios)
#include "tst_entradasrelatorios.moc"
