// The project editor at the window sizes people use: at 1000 x 700 (the
// main window's own size, what a 1024 x 768 screen leaves), 1024 x 768 and
// 1366 x 768, and after the main window is maximised and restored, every
// visible control of every tab lies whole inside what shows it (a page may
// scroll up and down), no control is squeezed below the size it needs,
// every tab caption and tree node shows whole, and so does the user's full
// name in the status bar; the title of an opened project shows its
// beginning.
//
// Offscreen the screen is a laptop's 1366 x 768. With TALVO_CAPTURAS naming
// a folder, each state checked is also saved there as a picture of the main
// window (run on a display, QT_QPA_PLATFORM=xcb, to look at the real thing).
#include "Geometria.h"
#include "JanelaEditor.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/UDadosProjetos.h"

#include "fb/Transaction.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using principal::TFormPrincipal;
using projects::TFDadosProjetos;

using testsupport::cortes;

class TstLayoutEditor : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("layouteditor")};
    QPointer<TFDadosProjetos> f_;

    template <typename T>
    T *achar(const QString &nome)
    {
        return testsupport::componente<T>(f_, nome);
    }
    // Every tab of the tree, each checked as it shows (and saved as a
    // picture when asked to).
    QStringList percorre(const QString &quando)
    {
        QStringList r;
        for (int aba : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 201, 202}) {
            f_->SelecionaNo(aba);
            r += confere(QStringLiteral("%1-%2").arg(quando).arg(aba));
        }
        return r;
    }
    QStringList confere(const QString &quando)
    {
        testsupport::assenta();
        testsupport::guardaCaptura(amb_.w.get(), quando);
        QStringList r;
        for (const QString &c : cortes(amb_.w.get()))
            r << quando + QStringLiteral(": ") + c;
        // the navigation tree shows its captions whole
        QAbstractItemView *arvore = achar<QTreeView>(QStringLiteral("treeAbas"));
        if (arvore->viewport()->width() < arvore->sizeHintForColumn(0))
            r << quando + QStringLiteral(": treeAbas: captions cut");
        return r;
    }
    void tamanho(QSize s)
    {
        amb_.w->showNormal();
        amb_.w->resize(s);
        QTRY_COMPARE(amb_.w->size(), s);
        testsupport::assenta();
    }

private slots:
    void init();
    void cleanup();

    void tamanhos_data();
    void tamanhos();
    void maximizadaERestaurada();
    void tituloAbertoDoComeco();
};

void TstLayoutEditor::init()
{
    QVERIFY2(amb_.prepara({.referencias = true, .central = false}), qPrintable(amb_.erro));
    f_ = testsupport::abreEditor(amb_);
    QVERIFY(f_);
    // the user's full name, as the login writes it
    amb_.w->setPanelText(4, QStringLiteral("João Carlos Pereira da Conceição"));
}

void TstLayoutEditor::cleanup()
{
    amb_.encerra(f_);
}

void TstLayoutEditor::tamanhos_data()
{
    QTest::addColumn<QSize>("janela");
    QTest::newRow("1000 x 700") << QSize(1000, 700);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1366 x 768") << QSize(1366, 768);
}

void TstLayoutEditor::tamanhos()
{
    QFETCH(QSize, janela);
    tamanho(janela);
    const QString nome = QStringLiteral("%1x%2").arg(janela.width()).arg(janela.height());
    QStringList r;
    // the search page, then every tab of an extension activity under an
    // extension edital (every tab enabled), then each insertion panel open
    // in its tab
    f_->Localizar();
    r += confere(nome + QStringLiteral("-localizar"));
    achar<QAction>(QStringLiteral("InserirExtensao"))->trigger();
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 3);
    r += percorre(nome);
    const QList<QPair<int, QString>> paineis = {
        {101, QStringLiteral("BtAddFonteFin")},     {105, QStringLiteral("BtAddDocumento")},
        {106, QStringLiteral("BtAddOrientador")},   {106, QStringLiteral("BtAddAuxiliar")},
        {106, QStringLiteral("BtAddParticipante")}, {107, QStringLiteral("BtAddEntidade")},
        {108, QStringLiteral("BtAddVincOrgao")},    {108, QStringLiteral("BtAddVincCurso")},
        {109, QStringLiteral("BtAddRecurso")},      {110, QStringLiteral("BtAddPlano")},
        {201, QStringLiteral("BtAddDepartamento")}, {202, QStringLiteral("BtAddPublico")}};
    for (const auto &[aba, botao] : paineis) {
        f_->SelecionaNo(aba);
        achar<QPushButton>(botao)->click();
        QVERIFY2(f_->painelAberto, qPrintable(botao));
        r += confere(nome + u'-' + botao);
        // "Confirmar" with nothing chosen closes the panel
        for (QPushButton *b : f_->findChildren<QPushButton *>())
            if (b->isVisible() && b->text() == QStringLiteral("Confirmar"))
                b->click();
        QVERIFY2(!f_->painelAberto, qPrintable(botao));
    }
    if (!r.isEmpty())
        qWarning().noquote() << r.join(u'\n');
    QVERIFY(r.isEmpty());
}

// A restored main window is as usable as before: nothing stays cut at the
// bottom, whichever tab showed while it was maximised.
void TstLayoutEditor::maximizadaERestaurada()
{
    tamanho(QSize(1000, 700));
    achar<QAction>(QStringLiteral("InserirExtensao"))->trigger();
    f_->SelecionaNo(202);
    testsupport::assenta();
    amb_.w->showMaximized();
    QTRY_VERIFY(amb_.w->isMaximized());
    QTRY_VERIFY(amb_.w->height() > 700);
    testsupport::assenta();
    amb_.w->showNormal();
    QTRY_COMPARE(amb_.w->size(), QSize(1000, 700));
    const QStringList r = percorre(QStringLiteral("restaurada"));
    if (!r.isEmpty())
        qWarning().noquote() << r.join(u'\n');
    QVERIFY(r.isEmpty());
}

// The title of an opened project, longer than its field, shows from its
// first words on.
void TstLayoutEditor::tituloAbertoDoComeco()
{
    const QString titulo = QStringLiteral("Começo do título: ") + QString(150, u'x') + QStringLiteral(" fim");
    projects::DadosProjeto d;
    d.codPessoa = 2;
    d.codPessoaLogada = 2;
    d.titulo = titulo;
    d.subtitulo = titulo;
    d.modalidade = 1;
    d.codEdital = 1;
    d.numEdital = QStringLiteral("001");
    f_->DMDadosProjetos()->gravaProjeto(d);
    amb_.w->IBTransact().commitRetaining();
    f_->Localizar();
    QCOMPARE(f_->linhasBusca().size(), 1);
    f_->AbreProjeto();
    f_->SelecionaNo(102);
    const QStringList r = confere(QStringLiteral("aberto-102"));
    QVERIFY2(r.isEmpty(), qPrintable(r.join(u'\n')));
    for (const QString &nome : {QStringLiteral("edTitulo"), QStringLiteral("edSubtitulo")}) {
        QLineEdit *e = achar<QLineEdit>(nome);
        QCOMPARE(e->text(), titulo);
        QVERIFY(e->isReadOnly());
        QCOMPARE(e->cursorPosition(), 0);
        e->grab(); // drawn as it shows
        QVERIFY2(e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < e->width() / 4, qPrintable(nome));
    }
}

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TELA_OFFSCREEN);
    QApplication app(argc, argv);
    TstLayoutEditor t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_layouteditor.moc"
