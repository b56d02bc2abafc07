// The "Arquivo" tab of the project editor: the summary's word count and its
// warning, choosing the project file with its rules, viewing the attachment,
// and the key handling of the fields.
#include "JanelaEditor.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "projects/Anexos.h"
#include "text/ContaPalavras.h"
#include "projects/UDadosProjetos.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using principal::TFormPrincipal;
using projects::TFDadosProjetos;

// Each test works on one editor that init opens on a local database built once per run inside
// dir_. The xdg-open script and the record it leaves also live in dir_.
class TstDadosProjetosArquivo : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/dadosprojetos-arquivo-XXXXXX")};
    // Path of the database built in initTestCase; init opens every new editor on it.
    QString local_;
    // PATH as it stood before initTestCase replaced it; cleanupTestCase restores it.
    QByteArray pathOriginal_;
    std::unique_ptr<TFormPrincipal> w_;
    // A guarded pointer, so cleanup's delete does nothing if the editor has already been destroyed
    // some other way.
    QPointer<TFDadosProjetos> f_;

    template <typename T>
    T *achar(const QString &nome)
    {
        // Every widget and action check in the tests goes through this name lookup in the editor,
        // so renaming an object breaks the tests here.
        return testsupport::componente<T>(f_, nome);
    }
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        // Writes the content to a file of that name in dir_, replacing any earlier one. If the
        // file cannot be opened, the path is still returned and no file exists there.
        const QString caminho = dir_.filePath(nome);
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write(conteudo);
        return caminho;
    }
    // The file the stand-in of the desktop opener was last given.
    QString aberto() const
    {
        QFile f(dir_.filePath(QStringLiteral("aberto")));
        // Reads the line the xdg-open script wrote, and trimmed drops the newline that echo adds.
        // If no file exists, nothing was opened since init removed it, and the result is an empty
        // string.
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
    }
    void escolhe(testsupport::ScriptedMessages &mensagens, const QString &caminho)
    {
        // The queued name is what the scripted file dialog hands back when the browse button asks
        // for a file, so it must be queued before the click.
        mensagens.fileNames.enqueue(caminho);
        QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtProcuraArquivo")), Qt::LeftButton);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void contagemDoResumo_data();
    void contagemDoResumo();
    void resumoAcimaDoLimite();
    void arquivoRecusado_data();
    void arquivoRecusado();
    void rtfAceitoEVisualizado();
    void semAnexo();
    void novoProjetoEsvaziaAnexo();
    void enterEDigitos();
};

void TstDadosProjetosArquivo::initTestCase()
{
    // Everything below is created under dir_, so the whole run stays inside one temporary
    // directory.
    QVERIFY(dir_.isValid());
    local_ = testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("local.fdb"));
    qputenv("KEBO_DIR", QFile::encodeName(dir_.filePath(QStringLiteral("kebo"))));
    // Files are "opened" by a stand-in that writes down what it was given.
    QDir(dir_.path()).mkdir(QStringLiteral("bin"));
    QFile script(dir_.filePath(QStringLiteral("bin/xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its first argument to dir_/aberto and exits with success. The single
    // quotes keep the record's path as one shell word.
    script.write("#!/bin/sh\necho \"$1\" > '" + QFile::encodeName(dir_.filePath(QStringLiteral("aberto")))
                 + "'\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pathOriginal_ = qgetenv("PATH");
    // PATH is replaced rather than extended, so the script in bin is the only xdg-open the process
    // can find.
    qputenv("PATH", QFile::encodeName(dir_.filePath(QStringLiteral("bin"))));
}

void TstDadosProjetosArquivo::cleanupTestCase()
{
    // Restores the variable saved in initTestCase for whatever runs after this test case.
    qputenv("PATH", pathOriginal_);
}

void TstDadosProjetosArquivo::init()
{
    // Removing the record first lets each test tell whether it opened anything; semAnexo relies on
    // the empty result.
    QFile::remove(dir_.filePath(QStringLiteral("aberto")));
    f_ = testsupport::abreEditor(w_, local_);
    QVERIFY(f_);
    // Inserting a project and selecting node 104 gives every test the same fresh, empty project.
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    f_->SelecionaNo(104);
}

void TstDadosProjetosArquivo::cleanup()
{
    // The editor is deleted before the main window. Through the QPointer, data() is null if the
    // editor is already gone, and the delete is then a no-op.
    delete f_.data();
    w_.reset();
}

void TstDadosProjetosArquivo::contagemDoResumo_data()
{
    // The count is printed with three digits. Empty or separator-only text gives an empty label
    // rather than a zero count. In the last row the hyphenated word and the number each count as
    // one word, giving 4.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("rotulo");
    QTest::newRow("uma palavra") << QStringLiteral("pesquisa") << QStringLiteral("001 palavras.");
    QTest::newRow("vazio") << QString() << QString();
    QTest::newRow("só separadores") << QStringLiteral(" ,. ") << QString();
    QTest::newRow("hífen e pontuação") << QStringLiteral("Estudo sócio-econômico; campo, 2024.")
                                        << QStringLiteral("004 palavras.");
}

void TstDadosProjetosArquivo::contagemDoResumo()
{
    QFETCH(QString, texto);
    QFETCH(QString, rotulo);
    testsupport::ScriptedMessages mensagens;
    auto *resumo = achar<QPlainTextEdit>(QStringLiteral("mmResumo"));
    // Setting other text first makes every row a real change, so the label is recomputed even when
    // the row's text is empty.
    resumo->setPlainText(QStringLiteral("algo antes"));
    resumo->setPlainText(texto);
    QCOMPARE(achar<QLabel>(QStringLiteral("lbPalavras"))->text(), rotulo);
    // Counting alone never shows a message; only passing the limit does.
    QVERIFY(mensagens.shown.isEmpty());
}

void TstDadosProjetosArquivo::resumoAcimaDoLimite()
{
    testsupport::ScriptedMessages mensagens;
    auto *resumo = achar<QPlainTextEdit>(QStringLiteral("mmResumo"));
    // 700 copies of "palavra " with a trailing space count as exactly 700 words, so the limit
    // itself raises no warning.
    const QString setecentas = QStringLiteral("palavra ").repeated(700);
    resumo->setPlainText(setecentas);
    QCOMPARE(achar<QLabel>(QStringLiteral("lbPalavras"))->text(), QStringLiteral("700 palavras."));
    QVERIFY(mensagens.shown.isEmpty());

    // "demais" follows the trailing space and becomes word 701, the first count that warns, with
    // no icon.
    resumo->setPlainText(setecentas + QStringLiteral("demais"));
    QCOMPARE(achar<QLabel>(QStringLiteral("lbPalavras"))->text(), QStringLiteral("701 palavras."));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("O Resumo excedeu 700 palavras")});
    QCOMPARE(mensagens.shown.first().icon, app::Icon::None);

    // every further change while above the limit warns again; the text stays
    resumo->moveCursor(QTextCursor::End);
    // Typing turns "demais" into "demaiss". The count stays at 701, the second warning is added,
    // and the text is not cut back.
    QTest::keyClicks(resumo, QStringLiteral("s"));
    QCOMPARE(mensagens.shown.size(), 2);
    QVERIFY(resumo->toPlainText().endsWith(QStringLiteral("demaiss")));
}

void TstDadosProjetosArquivo::arquivoRecusado_data()
{
    // One row tests the size limit one byte past 3000000 with an accepted extension. The other
    // tests the format rule with a file far under the limit.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<qint64>("tamanho");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("um byte além do limite") << QStringLiteral("grande.rtf") << qint64(3000001)
                                            << QString::fromUtf8(projects::MensagemTamanhoExcedido);
    QTest::newRow("formato") << QStringLiteral("texto.txt") << qint64(10)
                             << QString::fromUtf8(projects::MensagemFormatoInvalido);
}

void TstDadosProjetosArquivo::arquivoRecusado()
{
    QFETCH(QString, nome);
    QFETCH(qint64, tamanho);
    QFETCH(QString, mensagem);
    testsupport::ScriptedMessages mensagens;
    const QString caminho = arquivo(nome, QByteArray(tamanho, 'x'));
    escolhe(mensagens, caminho);
    QCOMPARE(mensagens.texts(), QStringList{mensagem});
    QCOMPARE(mensagens.shown.first().icon, app::Icon::Warning);
    // A refused file leaves both the field and the attachment buffer empty.
    QVERIFY(achar<QLineEdit>(QStringLiteral("feArquivo"))->text().isEmpty());
    QVERIFY(f_->bufferAnexo.isEmpty());
}

void TstDadosProjetosArquivo::rtfAceitoEVisualizado()
{
    testsupport::ScriptedMessages mensagens;
    // The 24-character RTF header is padded with spaces to exactly 3000000 bytes, the largest size
    // accepted.
    const QByteArray rtf = QByteArray("{\\rtf1\\ansi Projeto\\par}") + QByteArray(3000000 - 24, ' ');
    QCOMPARE(rtf.size(), 3000000); // exactly the limit passes
    // An upper-case extension is accepted, so the extension check ignores case.
    const QString caminho = arquivo(QStringLiteral("Projeto.RTF"), rtf);
    // The dialog hands the name back wrapped in double quotes, and the field must show it without
    // them.
    escolhe(mensagens, u'"' + caminho + u'"');
    QVERIFY2(mensagens.shown.isEmpty(), qPrintable(mensagens.texts().join(u'|')));
    QCOMPARE(achar<QLineEdit>(QStringLiteral("feArquivo"))->text(), caminho);
    QVERIFY(f_->bufferAnexo.isEmpty()); // the buffer takes the file when the project is saved

    // the chosen file opens as it is
    QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtVisualizarArquivo")), Qt::LeftButton);
    QCOMPARE(aberto(), caminho);

    // without a chosen file the buffer (as a save leaves it) goes through the view file
    achar<QLineEdit>(QStringLiteral("feArquivo"))->clear();
    // The bytes are placed in the buffer directly, as a save would leave them.
    f_->bufferAnexo = rtf;
    QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtVisualizarArquivo")), Qt::LeftButton);
    // For 2 the name ends in 2-PROJETO.rtf. The buffer is written there byte for byte before the
    // opener is run on that path.
    const QString visualizacao = projects::arquivoVisualizacaoProjeto(2);
    QVERIFY(visualizacao.endsWith(QStringLiteral("/2-PROJETO.rtf")));
    QCOMPARE(aberto(), visualizacao);
    QFile escrito(visualizacao);
    QVERIFY(escrito.open(QIODevice::ReadOnly));
    QCOMPARE(escrito.readAll(), rtf);
    QVERIFY2(mensagens.shown.isEmpty(), qPrintable(mensagens.texts().join(u'|')));
}

void TstDadosProjetosArquivo::semAnexo()
{
    testsupport::ScriptedMessages mensagens;
    // The fresh project from init has no chosen file and an empty buffer, so viewing warns and the
    // script never runs.
    QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtVisualizarArquivo")), Qt::LeftButton);
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Não há arquivo anexado")});
    QCOMPARE(mensagens.shown.first().icon, app::Icon::Warning);
    QVERIFY(aberto().isEmpty());
}

void TstDadosProjetosArquivo::novoProjetoEsvaziaAnexo()
{
    testsupport::ScriptedMessages mensagens;
    escolhe(mensagens, arquivo(QStringLiteral("anterior.doc"), QByteArray("DOC anterior")));
    f_->bufferAnexo = QByteArray("DOC anterior"); // as a save leaves it
    // Inserting another project must drop both the chosen file and the buffer left from the
    // previous one.
    achar<QAction>(QStringLiteral("InserirExtensao"))->trigger();
    QVERIFY(f_->bufferAnexo.isEmpty());
    QVERIFY(achar<QLineEdit>(QStringLiteral("feArquivo"))->text().isEmpty());
    // Node 104 is selected again, as init does after its insert, before the view button is
    // clicked.
    f_->SelecionaNo(104);
    QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtVisualizarArquivo")), Qt::LeftButton);
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Não há arquivo anexado")});
}

void TstDadosProjetosArquivo::enterEDigitos()
{
    f_->SelecionaNo(102);
    auto *titulo = achar<QLineEdit>(QStringLiteral("edTitulo"));
    titulo->setFocus();
    // Return moves focus to the subtitle instead of being typed into the title.
    QTest::keyClick(titulo, Qt::Key_Return);
    QCOMPARE(f_->focusWidget(), achar<QLineEdit>(QStringLiteral("edSubtitulo")));
    QVERIFY(titulo->text().isEmpty());

    f_->SelecionaNo(103);
    auto *ch = achar<QLineEdit>(QStringLiteral("edCHSemanal"));
    // Only digits get in: the letter and the minus sign are dropped, so "1a-2" leaves "12", and
    // Backspace still edits.
    QTest::keyClicks(ch, QStringLiteral("1a-2"));
    QCOMPARE(ch->text(), QStringLiteral("12"));
    QTest::keyClick(ch, Qt::Key_Backspace);
    QCOMPARE(ch->text(), QStringLiteral("1"));

    // the file field takes no typing
    auto *fe = achar<QLineEdit>(QStringLiteral("feArquivo"));
    QTest::keyClicks(fe, QStringLiteral("c:/x.rtf"));
    QVERIFY(fe->text().isEmpty());
}

QTEST_MAIN(TstDadosProjetosArquivo)
#include "tst_dadosprojetos_arquivo.moc"
