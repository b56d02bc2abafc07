// The checks that act while the user types in the project editor: the
// coordinator's hours above 40, an end date before the start, too few
// keywords (which stops the save that took the focus away), digit-only
// fields, and the project of another coordinator that the user only advises.
#include "JanelaEditor.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/UDadosProjetos.h"
#include "projects/Validacao.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TstRegrasEdicao : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/regrasedicao-XXXXXX")};
    QString local_;
    int n_ = 0;
    std::unique_ptr<TFormPrincipal> w_;
    QPointer<TFDadosProjetos> f_;
    std::unique_ptr<testsupport::ScriptedMessages> msg_;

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
    QStringList consulta(const QString &sql) { return testsupport::rows(local_, sql); }

private slots:
    void init();
    void cleanup();
    void avisosQueNaoImpedem();
    void palavrasChaveImpedemAGravacao();
    void camposNumericos();
    void projetoDeOutroCoordenador();
};

void TstRegrasEdicao::init()
{
    QVERIFY(dir_.isValid());
    local_ = testsupport::localWithReferenceData(dir_.path(), QStringLiteral("local-%1.fdb").arg(++n_));
    msg_ = std::make_unique<testsupport::ScriptedMessages>();
    f_ = testsupport::abreEditor(w_, local_);
    QApplication::setActiveWindow(w_.get());
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    QVERIFY(f_);
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
}

void TstRegrasEdicao::cleanup()
{
    delete f_.data();
    w_.reset();
    msg_.reset();
}

void TstRegrasEdicao::avisosQueNaoImpedem()
{
    // above 40 hours: a warning at the change, the value stays
    foca(campo(QStringLiteral("edCHSemanal")), 103);
    QTest::keyClicks(campo(QStringLiteral("edCHSemanal")), QStringLiteral("41"));
    QCOMPARE(msg_->texts(), QStringList{QString::fromUtf8(projects::MensagemCHSemanalExcedida)});
    QCOMPARE(campo(QStringLiteral("edCHSemanal"))->text(), QStringLiteral("41"));

    // an end before the start: a warning on leaving the end date, both stay
    msg_->clear();
    campo(QStringLiteral("dtInicio"))->setText(QStringLiteral("10/05/2027"));
    foca(campo(QStringLiteral("dtTermino")), 103);
    QTest::keyClicks(campo(QStringLiteral("dtTermino")), QStringLiteral("01012027"));
    foca(campo(QStringLiteral("edTitulo")), 102);
    QCOMPARE(msg_->texts(), QStringList{QString::fromUtf8(projects::MensagemTerminoAnterior)});
    QCOMPARE(campo(QStringLiteral("dtTermino"))->text(), QStringLiteral("01/01/2027"));

    // a date the calendar does not know is refused when the field is left
    msg_->clear();
    foca(campo(QStringLiteral("dtInicio")), 103);
    campo(QStringLiteral("dtInicio"))->setText(QStringLiteral("30/02/2027"));
    foca(campo(QStringLiteral("edTitulo")), 102);
    QCOMPARE(msg_->texts(), QStringList{QStringLiteral("Data inválida: 30/02/2027")});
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
    QCOMPARE(msg_->texts(), QStringList{QString::fromUtf8(projects::MensagemMinimoPalavrasChave)});
    QCOMPARE(msg_->shown.first().icon, app::Icon::None);
    QCOMPARE(f_->abaAtual(), 104);
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Edicao);
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"0"});

    // three words pass; an empty field raises nothing on leaving
    msg_->clear();
    campo(QStringLiteral("edPalavrasChave"))->setText(QStringLiteral("solo; clima. água"));
    foca(campo(QStringLiteral("edTitulo")), 102);
    campo(QStringLiteral("edPalavrasChave"))->clear();
    foca(campo(QStringLiteral("edPalavrasChave")), 104);
    foca(campo(QStringLiteral("edTitulo")), 102);
    QVERIFY(msg_->texts().isEmpty());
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

void TstRegrasEdicao::projetoDeOutroCoordenador()
{
    // a project of person 3, sent, in which the user (2) is another advisor
    {
        fb::Database &db = w_->DBLocal0();
        fb::Transaction &tr = w_->IBTransact();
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
    QVERIFY(!f_->renovacao);
    QCOMPARE(f_->abaAtual(), 110);
    QVERIFY(achar<QPushButton>(QStringLiteral("BtAddPlano"))->isEnabled());
}

QTEST_MAIN(TstRegrasEdicao)
#include "tst_regrasedicao.moc"
