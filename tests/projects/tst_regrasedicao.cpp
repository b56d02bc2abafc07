// The checks that act while the user types in the project editor: the
// coordinator's hours above 40, an end date before the start, too few
// keywords (which stops the save that took the focus away), digit-only
// fields, and the project of another coordinator that the user only advises.
#include "JanelaEditor.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/UDadosProjetos.h"
#include "projects/Validacao.h"

#include "text/GuardaTexto.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTabWidget>
#include <QListView>
#include <QTreeWidget>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using principal::TFormPrincipal;
using projects::TFDadosProjetos;

class TstRegrasEdicao : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("regrasedicao")};
    QPointer<TFDadosProjetos> f_;

    template <typename T>
    T *achar(const QString &nome)
    {
        return testsupport::componente<T>(f_, nome);
    }
    QLineEdit *campo(const QString &nome) { return achar<QLineEdit>(nome); }
    // Focus on a field of a tab, as a click of the user would leave it.
    void foca(QWidget *w, int aba)
    {
        f_->SelecionaNo(aba);
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
    }
    QStringList consulta(const QString &sql) { return testsupport::rows(amb_.local, sql); }
    // Types a text as the keyboard would, one character (a whole surrogate
    // pair) a key.
    static void tecla(QWidget *w, const QString &texto)
    {
        for (qsizetype i = 0; i < texto.size();) {
            const qsizetype n = texto.at(i).isHighSurrogate() ? 2 : 1;
            QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto.mid(i, n));
            QApplication::sendEvent(w, &aperta);
            QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, texto.mid(i, n));
            QApplication::sendEvent(w, &solta);
            i += n;
        }
    }

private slots:
    void init();
    void cleanup();
    void avisosQueNaoImpedem();
    void palavrasChaveImpedemAGravacao();
    void camposNumericos();
    void numerosVaziosViramZero();
    void palavrasChaveRetemCliqueNaArvore();
    void saidaPorOutroPrograma();
    void camposDeArquivoSoPeloDialogo();
    void caracteresForaDoConjunto();
    void questionarioPorTeclas();
    void planosEsperamOEdital();
    void legendasEDicas();
    void projetoDeOutroCoordenador();
};

void TstRegrasEdicao::init()
{
    QVERIFY2(amb_.prepara({.referencias = true, .central = false}), qPrintable(amb_.erro));
    f_ = testsupport::abreEditor(amb_);
    QApplication::setActiveWindow(amb_.w.get());
    QVERIFY(QTest::qWaitForWindowActive(amb_.w.get()));
    QVERIFY(f_);
    text::instalaGuardaTexto();
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
}

void TstRegrasEdicao::cleanup()
{
    amb_.encerra(f_);
}

void TstRegrasEdicao::avisosQueNaoImpedem()
{
    // above 40 hours: a warning at the change, the value stays
    foca(campo(QStringLiteral("edCHSemanal")), 103);
    QTest::keyClicks(campo(QStringLiteral("edCHSemanal")), QStringLiteral("41"));
    QCOMPARE(amb_.msg->texts(), QStringList{QString::fromUtf8(projects::MensagemCHSemanalExcedida)});
    QCOMPARE(campo(QStringLiteral("edCHSemanal"))->text(), QStringLiteral("41"));

    // an end before the start: a warning on leaving the end date, both stay
    amb_.msg->clear();
    campo(QStringLiteral("dtInicio"))->setText(QStringLiteral("10/05/2027"));
    foca(campo(QStringLiteral("dtTermino")), 103);
    QTest::keyClicks(campo(QStringLiteral("dtTermino")), QStringLiteral("01012027"));
    foca(campo(QStringLiteral("edTitulo")), 102);
    QCOMPARE(amb_.msg->texts(), QStringList{QString::fromUtf8(projects::MensagemTerminoAnterior)});
    QCOMPARE(campo(QStringLiteral("dtTermino"))->text(), QStringLiteral("01/01/2027"));

    // a date the calendar does not know is refused when the field is left
    amb_.msg->clear();
    foca(campo(QStringLiteral("dtInicio")), 103);
    campo(QStringLiteral("dtInicio"))->setText(QStringLiteral("30/02/2027"));
    foca(campo(QStringLiteral("edTitulo")), 102);
    QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Data inválida: 30/02/2027")});
    QVERIFY(!f_->dadosValidacao().dtInicio.isValid());
}

void TstRegrasEdicao::palavrasChaveImpedemAGravacao()
{
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 2);
    campo(QStringLiteral("edTitulo"))->setText(QStringLiteral("Poucas palavras"));
    foca(campo(QStringLiteral("edPalavrasChave")), 104);
    QTest::keyClicks(campo(QStringLiteral("edPalavrasChave")), QStringLiteral("solo, clima"));
    achar<QToolButton>(QStringLiteral("BtGravar"))->click();
    // the message and nothing else: no save question, no validation
    QCOMPARE(amb_.msg->texts(), QStringList{QString::fromUtf8(projects::MensagemMinimoPalavrasChave)});
    QCOMPARE(amb_.msg->shown.first().icon, app::Icon::None);
    QCOMPARE(f_->abaAtual(), 104);
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Edicao);
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"0"});

    // three words pass; an empty field raises nothing on leaving
    amb_.msg->clear();
    campo(QStringLiteral("edPalavrasChave"))->setText(QStringLiteral("solo; clima. água"));
    foca(campo(QStringLiteral("edTitulo")), 102);
    campo(QStringLiteral("edPalavrasChave"))->clear();
    foca(campo(QStringLiteral("edPalavrasChave")), 104);
    foca(campo(QStringLiteral("edTitulo")), 102);
    QVERIFY(amb_.msg->texts().isEmpty());
}

void TstRegrasEdicao::camposNumericos()
{
    const QStringList digitos = {"edCHSemanal", "edCHOrientador", "edCHAuxiliar", "edCHParticipante",
                                 "edQuantidade", "edVagasMin", "edVagasMax", "edCargaHoraria", "edFrequencia"};
    achar<QAction>(QStringLiteral("InserirExtensao"))->trigger(); // every field enabled
    for (const QString &nome : digitos) {
        QLineEdit *e = campo(nome);
        e->clear();
        QTest::keyClicks(e, QStringLiteral("a1-2 3x"));
        QVERIFY2(e->text() == QStringLiteral("123").left(e->maxLength()), qPrintable(nome + u':' + e->text()));
    }
    // Enter moves on instead of being typed
    foca(campo(QStringLiteral("edTitulo")), 102);
    QTest::keyClick(campo(QStringLiteral("edTitulo")), Qt::Key_Return);
    QVERIFY(!campo(QStringLiteral("edTitulo"))->hasFocus());
}

// Hours, quantities and places left empty become "0" as the field is left,
// so that an entry never reads "C.H.: "; the coordinator's hours stay empty
// for the save to ask for them.
void TstRegrasEdicao::numerosVaziosViramZero()
{
    achar<QAction>(QStringLiteral("InserirExtensao"))->trigger();
    // an advisor confirmed with the hours erased, with the mouse
    f_->SelecionaNo(106);
    achar<QPushButton>(QStringLiteral("BtAddOrientador"))->click();
    achar<QComboBox>(QStringLiteral("rxOrientadores"))->setCurrentIndex(0);
    foca(campo(QStringLiteral("edCHOrientador")), 106);
    campo(QStringLiteral("edCHOrientador"))->clear();
    QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtConfirmaTreeOrientadores")), Qt::LeftButton);
    const QAbstractItemModel *m = achar<QListView>(QStringLiteral("TreeOrientadores"))->model();
    QCOMPARE(m->rowCount(), 1);
    QVERIFY2(m->index(0, 0).data().toString().endsWith(QLatin1String("C.H.: 0")),
             qPrintable(m->index(0, 0).data().toString()));

    for (const char *nome : {"edVagasMin", "edVagasMax", "edCargaHoraria", "edFrequencia"}) {
        foca(campo(QLatin1String(nome)), 202);
        campo(QLatin1String(nome))->setText(QStringLiteral("  "));
        foca(campo(QStringLiteral("edTitulo")), 102);
        QCOMPARE(campo(QLatin1String(nome))->text(), QStringLiteral("0"));
    }
    foca(campo(QStringLiteral("edCHSemanal")), 103);
    campo(QStringLiteral("edCHSemanal"))->clear();
    foca(campo(QStringLiteral("edTitulo")), 102);
    QCOMPARE(campo(QStringLiteral("edCHSemanal"))->text(), QString());
}

// Too few keywords and a click on another tab of the tree: the message, and
// the keywords stay on screen, their tab and node current.
void TstRegrasEdicao::palavrasChaveRetemCliqueNaArvore()
{
    foca(campo(QStringLiteral("edPalavrasChave")), 104);
    QTest::keyClicks(campo(QStringLiteral("edPalavrasChave")), QStringLiteral("solo, clima"));
    auto *arvore = achar<QTreeWidget>(QStringLiteral("treeAbas"));
    QTreeWidgetItem *equipe = arvore->findItems(QStringLiteral("Equipe"), Qt::MatchRecursive).value(0);
    QVERIFY(equipe);
    const QPoint ponto = arvore->visualItemRect(equipe).center();
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
    QCOMPARE(amb_.msg->texts(), QStringList{QString::fromUtf8(projects::MensagemMinimoPalavrasChave)});
    QCOMPARE(f_->abaAtual(), 104);
    QCOMPARE(arvore->currentItem()->text(0), QStringLiteral("Arquivo"));
    QTRY_VERIFY(campo(QStringLiteral("edPalavrasChave"))->hasFocus());

    // once the keywords are complete the same click goes through
    amb_.msg->clear();
    QTest::keyClicks(campo(QStringLiteral("edPalavrasChave")), QStringLiteral(", agua"));
    QTest::qWait(1);
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
    QVERIFY(amb_.msg->texts().isEmpty());
    QCOMPARE(f_->abaAtual(), 106);
}

// Another program taking the focus is not leaving the field: no warning.
void TstRegrasEdicao::saidaPorOutroPrograma()
{
    campo(QStringLiteral("dtInicio"))->setText(QStringLiteral("10/05/2027"));
    foca(campo(QStringLiteral("dtTermino")), 103);
    campo(QStringLiteral("dtTermino"))->setText(QStringLiteral("01/01/2027"));
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!campo(QStringLiteral("dtTermino"))->hasFocus());
    QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
    QApplication::setActiveWindow(amb_.w.get());
    QVERIFY(QTest::qWaitForWindowActive(amb_.w.get()));

    foca(campo(QStringLiteral("edPalavrasChave")), 104); // this one leaves the end date
    amb_.msg->clear();
    campo(QStringLiteral("edPalavrasChave"))->setText(QStringLiteral("solo"));
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!campo(QStringLiteral("edPalavrasChave"))->hasFocus());
    QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
    QApplication::setActiveWindow(amb_.w.get());
}

// The file fields take their names from the file dialog only: typing and
// pasting change nothing.
void TstRegrasEdicao::camposDeArquivoSoPeloDialogo()
{
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 2);
    achar<QPushButton>(QStringLiteral("BtAddPlano"))->click();
    QApplication::clipboard()->setText(QStringLiteral("/etc/passwd"));
    for (const char *nome : {"feArquivo", "feArquivoPlano"}) {
        QLineEdit *e = campo(QLatin1String(nome));
        foca(e, qstrcmp(nome, "feArquivo") == 0 ? 104 : 110);
        QTest::keyClicks(e, QStringLiteral("x.rtf"));
        QTest::keySequence(e, QKeySequence::Paste);
        QVERIFY2(e->text().isEmpty(), qPrintable(QLatin1String(nome) + u':' + e->text()));
    }
}

// A character the databases cannot hold: refused as it is typed or pasted,
// with what surrounds it kept; one that got into a field otherwise is named
// by the save, which writes nothing and keeps everything on screen.
void TstRegrasEdicao::caracteresForaDoConjunto()
{
    QLineEdit *sub = campo(QStringLiteral("edSubtitulo"));
    foca(sub, 102);
    tecla(sub, QStringLiteral("Mar \U0001F30A azul"));
    QCOMPARE(sub->text(), QStringLiteral("Mar  azul"));
    QApplication::clipboard()->setText(QStringLiteral(" e ✓ céu"));
    QTest::keySequence(sub, QKeySequence::Paste);
    QCOMPARE(sub->text(), QStringLiteral("Mar  azul e  céu"));
    QVERIFY(!sub->property("avisoGuardaTexto").toString().isEmpty());

    auto *resumo = achar<QPlainTextEdit>(QStringLiteral("mmResumo"));
    foca(resumo, 104);
    tecla(resumo, QStringLiteral("água \u20BF fria"));
    QCOMPARE(resumo->toPlainText(), QStringLiteral("água  fria"));
    resumo->insertPlainText(QStringLiteral(" — 日本"));
    QTRY_COMPARE(resumo->toPlainText(), QStringLiteral("água  fria — "));

    // set without typing: the save names the field and the character
    const QString titulo = QStringLiteral("Título com \u2713");
    campo(QStringLiteral("edTitulo"))->setText(titulo);
    amb_.msg->clear();
    achar<QToolButton>(QStringLiteral("BtGravar"))->click();
    QCOMPARE(amb_.msg->texts(), QStringList{text::mensagemCaractereInvalido(QStringLiteral("Título do Projeto"),
                                                                           QStringLiteral("\u2713"))});
    QVERIFY(amb_.msg->texts().first().contains(QLatin1String("U+2713")));
    QCOMPARE(f_->abaAtual(), 102);
    QVERIFY(campo(QStringLiteral("edTitulo"))->hasFocus());
    QCOMPARE(campo(QStringLiteral("edTitulo"))->text(), titulo);
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Edicao);
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"0"});
}

// In the answer column every key but Tab flips the answer, the arrows too;
// a modifier pressed alone is not a key of its own.
void TstRegrasEdicao::questionarioPorTeclas()
{
    f_->SelecionaNo(105);
    auto *g = achar<QTableWidget>(QStringLiteral("gridCEP"));
    g->setFocus();
    g->setCurrentCell(0, 1);
    const auto resposta = [this] { return f_->DMDadosProjetos()->CDSCEP.at(0).RESPOSTA; };
    QCOMPARE(resposta(), QStringLiteral("N"));
    const struct {
        int tecla;
        const char *depois;
    } casos[] = {{Qt::Key_Down, "S"}, {Qt::Key_Right, "N"}, {Qt::Key_Space, "S"},
                 {Qt::Key_Shift, "S"}, {Qt::Key_Control, "S"}, {Qt::Key_Tab, "S"}};
    for (const auto &c : casos) {
        g->setFocus();
        g->setCurrentCell(0, 1);
        QTest::keyClick(g, Qt::Key(c.tecla));
        QVERIFY2(resposta() == QLatin1String(c.depois), qPrintable(QString::number(c.tecla, 16)));
    }
}

// The work plans wait for an edital on every new project, the first one too.
void TstRegrasEdicao::planosEsperamOEdital()
{
    auto *dados = achar<QTabWidget>(QStringLiteral("PgDados"));
    QWidget *planos = achar<QWidget>(QStringLiteral("TabPlanos"));
    QVERIFY(planos);
    QVERIFY(!dados->isTabEnabled(dados->indexOf(planos)));
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 2);
    QVERIFY(dados->isTabEnabled(dados->indexOf(planos)));
    amb_.msg->answers.enqueue(app::Answer::No);
    achar<QToolButton>(QStringLiteral("BtFechar"))->click(); // "Cancelar", without saving
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    QVERIFY(!dados->isTabEnabled(dados->indexOf(planos)));
}

// Captions and hints as the users know them.
void TstRegrasEdicao::legendasEDicas()
{
    QStringList legendas;
    for (const QLabel *l : achar<QWidget>(QStringLiteral("TabCaracterizacao"))->findChildren<QLabel *>())
        legendas << l->text();
    for (const char *t : {"Atividade de Extensão", "Linhas de Extensão:", "Área de Conhecimento:"})
        QVERIFY2(legendas.contains(QString::fromUtf8(t)), t);
    QCOMPARE(achar<QPushButton>(QStringLiteral("BtVisualizaPlano"))->toolTip(), QStringLiteral("Visualiza Subprojeto/PTB"));
}

void TstRegrasEdicao::projetoDeOutroCoordenador()
{
    // a project of person 3, sent, in which the user (2) is another advisor
    {
        fb::Database &db = amb_.w->DBLocal0();
        fb::Transaction &tr = amb_.w->IBTransact();
        projects::DadosProjeto d;
        d.codPessoa = 3;
        d.codPessoaLogada = 3;
        d.titulo = QStringLiteral("Guarda-chuva");
        d.modalidade = 1;
        d.codEdital = 1;
        d.numEdital = QStringLiteral("001");
        d.orientadores = {projects::Entrada{QStringLiteral("Eu"), 10, 2}};
        f_->DMDadosProjetos()->gravaProjeto(d);
        fb::Query q(db, tr);
        q.setSql(QStringLiteral("update PROJ_PROJETOS set COD_PROJETO_IMP = 321, ALTENV_IMP = 'N'"));
        q.exec();
        tr.commitRetaining();
    }
    f_->Localizar();
    QCOMPARE(f_->linhasBusca().size(), 1);
    QCOMPARE(f_->linhasBusca().first().value(QStringLiteral("COD_TIPO_PROJETO")).toInt(), 2);
    f_->AbreProjeto();
    QVERIFY(achar<QToolButton>(QStringLiteral("BtAlterar"))->isEnabled());
    f_->Alterar();
    // only the plans may change, and the save is not a renewal
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::SomentePlanos);
    QVERIFY(!f_->renovacao());
    QCOMPARE(f_->abaAtual(), 110);
    QVERIFY(achar<QPushButton>(QStringLiteral("BtAddPlano"))->isEnabled());
}

QTEST_MAIN(TstRegrasEdicao)
#include "tst_regrasedicao.moc"
