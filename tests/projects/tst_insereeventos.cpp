// The event-date dialog of the project editor, driven inside its modal loop:
// the row it stores, the fee refused to the date type that takes none, the
// rows it drops, the end-date check, the lists it reads on showing and the
// fee value's text.
#include "AmbienteJanela.h"
#include "Componentes.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "projects/FInsEventos.h"
#include "projects/UDMDadosProjetos.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using principal::TFormPrincipal;
using projects::TFInsereEventos;
using projects::textoValorEvento;

using projects::LinhaEvento;

// Tests the event-date dialog by driving it inside its modal loop. The main window is built once
// over a local database placed in a temporary directory, and one data module and one dialog are
// made over it and reused by every test, so data rows run in order against the same dialog. Each
// test calls edita, whose steps only record what they see; the checks run after editaLinha
// returns. Declaring LinhaEvento as a metatype lets it serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(projects::LinhaEvento)

namespace {

// Keeps the options' order, so the result can be compared item by item with a combo's entries.
QStringList textos(const projects::ListaOpcoes &lista)
{
    QStringList r;
    for (const projects::OpcaoLista &o : lista)
        r << o.texto;
    return r;
}

// The argument order is day, month, year, unlike QDate, so dia(1, 2, 2024) is midnight on 1
// February 2024.
QDateTime dia(int d, int m, int a)
{
    return QDateTime(QDate(a, m, d), QTime(0, 0));
}

// A row of the editor's table as it comes to the dialog: a new one carries
// only its key.
LinhaEvento evento(int tipoData = 0, const QString &data = {}, const QDateTime &inicio = {},
                   const QDateTime &fim = {}, const QString &local = {}, int tipoTaxa = 0,
                   const QString &taxa = {}, double valor = 0)
{
    // Every row built here, given or expected, carries key 7, so each test can check that the
    // dialog leaves the key as it came.
    LinhaEvento l;
    l.COD_EVENTO = 7;
    l.COD_TIPODATA = tipoData;
    l.DATA = data;
    l.DT_INICIO = inicio;
    l.DT_FIM = fim;
    l.LOCAL_EVENTO = local;
    l.COD_TIPOTAXA = tipoTaxa;
    l.TAXA = taxa;
    l.VALOR = valor;
    return l;
}

void escolhe(QComboBox *combo, int chave)
{
    // A key that no item holds makes findData return -1, and setCurrentIndex(-1) then leaves the
    // combo with nothing selected.
    combo->setCurrentIndex(combo->findData(chave));
}

// Types into a field from its first position, as after clicking into it
// (plain ASCII: the key simulation knows no other).
void digita(QLineEdit *campo, const QString &texto)
{
    // Focus is given before selecting all, so the typed text replaces whatever the field held
    // instead of being added to it.
    campo->setFocus(Qt::MouseFocusReason);
    campo->selectAll();
    QTest::keyClicks(campo, texto);
}

QString foco()
{
    QWidget *w = QApplication::focusWidget();
    // Gives an empty string when no widget has focus; tests compare the result with object names
    // such as "dtTermino".
    return w ? w->objectName() : QString();
}

} // namespace

// Runs the data-driven slots in declaration order, all against the single dialog in d_, so state
// left by one row is seen by the next.
class TstInsereEventos : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/insereeventos-XXXXXX")};
    std::unique_ptr<TFormPrincipal> w_;
    projects::TDMDadosProjetos *dm_ = nullptr;
    TFInsereEventos *d_ = nullptr; // made once and reused, as the editor does
    // Set by edita when the steps returned with the dialog still visible.
    bool ficouAberto_ = false;

    // editaLinha with the steps run inside its modal loop. The steps never
    // assert: they note what they see. A dialog they leave open is closed
    // here and noted in ficouAberto_.
    bool edita(LinhaEvento &linha, const std::function<void()> &passos)
    {
        // Cleared on each call, so a value left by an earlier test cannot leak into this one.
        ficouAberto_ = false;
        // The zero-delay timer is queued before editaLinha starts and fires once its modal loop
        // processes events, so the steps act on the dialog while it is shown. With d_ as context,
        // the timer is dropped if the dialog is destroyed. The reject at the end ends the loop, so
        // a test whose steps leave the dialog open still returns.
        QTimer::singleShot(0, d_, [this, passos] {
            passos();
            if (d_->isVisible()) {
                ficouAberto_ = true;
                d_->reject();
            }
        });
        return d_->editaLinha(linha);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void legendaEListas();
    void insereLinha_data();
    void insereLinha();
    void mostraLinha_data();
    void mostraLinha();
    void terminoAntesDoInicio_data();
    void terminoAntesDoInicio();
    void textoDoValor_data();
    void textoDoValor();
};

void TstInsereEventos::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Builds a local database file inside the temporary directory and hands its path to the main
    // window.
    const QString local = testsupport::localWithReferenceData(dir_.path(), QStringLiteral("local.fdb"));
    w_ = testsupport::janelaPrincipal(local);
    // Connects before the data module and dialog are made, so both are created with the local
    // database open.
    w_->ConectaLocal();
    dm_ = new projects::TDMDadosProjetos(w_.get());
    d_ = new TFInsereEventos(*dm_, w_.get());
}

void TstInsereEventos::cleanupTestCase()
{
    w_.reset();
}

void TstInsereEventos::legendaEListas()
{
    QCOMPARE(d_->objectName(), QStringLiteral("FInsereEventos"));
    // The exact caption, including the accented letter, is compared.
    QCOMPARE(d_->windowTitle(), QStringLiteral("Dados de Eventos de Extensão"));

    // A fee type that appears after the dialog was made, chosen by the row.
    fb::Query(w_->DBLocal0(), QStringLiteral("insert into GER_TIPOTAXA (COD_TIPOTAXA, DESCRICAO) "
                                             "values (90, 'Convidado')"))
        .exec();
    LinhaEvento linha = evento(4, QStringLiteral("Entrega de certificados"), {}, {}, {}, 90,
                               QStringLiteral("Convidado"));
    QStringList datas, taxas;
    QString data, taxa;
    edita(linha, [&] {
        datas = testsupport::itens(d_->rxTipoData);
        taxas = testsupport::itens(d_->rxTipoTaxa);
        data = d_->rxTipoData->currentText();
        taxa = d_->rxTipoTaxa->currentText();
    });
    // Read while fee type 90 still exists, so the expected list includes it; the delete that
    // follows restores the table for later tests.
    const QStringList esperadas = textos(dm_->tiposTaxas());
    fb::Query(w_->DBLocal0(), QStringLiteral("delete from GER_TIPOTAXA where COD_TIPOTAXA = 90")).exec();

    // Both lists must equal the data module's lists in content and order, and the fee list must
    // include the row added after the dialog was made.
    QCOMPARE(datas, textos(dm_->tiposDatas()));
    QCOMPARE(taxas, esperadas);
    QVERIFY(taxas.contains(QStringLiteral("Convidado")));
    QCOMPARE(data, QStringLiteral("Entrega de certificados"));
    QCOMPARE(taxa, QStringLiteral("Convidado"));
}

void TstInsereEventos::insereLinha_data()
{
    QTest::addColumn<int>("tipoData");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("termino");
    QTest::addColumn<QString>("local");
    QTest::addColumn<int>("tipoTaxa");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("gravou");
    QTest::addColumn<bool>("taxaAtiva");
    QTest::addColumn<LinhaEvento>("esperada");

    // Dates are typed as eight digits, day, month and year, into the masked fields. A value of
    // "1234,5" with a comma decimal is stored as 1234.5. DATA and TAXA are expected to hold the
    // descriptions of date type 1 and fee type 3.
    QTest::newRow("com taxa") << 1 << "01022024" << "03022024" << "Auditorio Central" << 3 << "1234,5" << true
                              << true
                              << evento(1, QStringLiteral("Inscrições"), dia(1, 2, 2024), dia(3, 2, 2024),
                                        QStringLiteral("Auditorio Central"), 3, QStringLiteral("Profissional"),
                                        1234.5);
    // the fee typed before choosing the date type that takes none
    QTest::newRow("tipo de data sem taxa") << 2 << "05022024" << "06022024" << "Ginasio" << 1 << "50" << true
                                           << false
                                           << evento(2, QStringLiteral("Realização"), dia(5, 2, 2024),
                                                     dia(6, 2, 2024), QStringLiteral("Ginasio"));
    // With no dates typed, DT_INICIO and DT_FIM stay null QDateTime values. The value 10 is still
    // stored with fee type 0.
    QTest::newRow("sem datas nem tipo de taxa") << 4 << "" << "" << "" << 0 << "10" << true << true
                                                << evento(4, QStringLiteral("Entrega de certificados"), {}, {},
                                                          {}, 0, {}, 10);
    // the row stays as it came: the editor drops it
    QTest::newRow("sem tipo de data") << 0 << "01022024" << "03022024" << "Sala 12" << 3 << "5" << false << true
                                      << evento();
}

void TstInsereEventos::insereLinha()
{
    QFETCH(int, tipoData);
    QFETCH(QString, inicio);
    QFETCH(QString, termino);
    QFETCH(QString, local);
    QFETCH(int, tipoTaxa);
    QFETCH(QString, valor);
    QFETCH(bool, gravou);
    QFETCH(bool, taxaAtiva);
    QFETCH(LinhaEvento, esperada);

    testsupport::ScriptedMessages mensagens;
    LinhaEvento linha = evento();
    bool tipoTaxaAtivo = false, valorAtivo = false;
    // The fee type and value are set before the date type, so choosing a date type that takes no
    // fee has to clear values already entered.
    const bool resposta = edita(linha, [&] {
        escolhe(d_->rxTipoTaxa, tipoTaxa);
        digita(d_->edValor, valor);
        escolhe(d_->rxTipoData, tipoData);
        tipoTaxaAtivo = d_->rxTipoTaxa->isEnabled();
        valorAtivo = d_->edValor->isEnabled();
        digita(d_->dtInicio, inicio);
        digita(d_->dtTermino, termino);
        digita(d_->edLocal, local);
        // In every row Inserir closes the dialog, since ficouAberto_ must stay false; even when
        // the dialog reports nothing stored, no message is shown.
        QTest::mouseClick(d_->BtInserir, Qt::LeftButton);
    });

    QCOMPARE(resposta, gravou);
    QVERIFY(!ficouAberto_);
    QCOMPARE(mensagens.texts(), QStringList());
    QCOMPARE(tipoTaxaAtivo, taxaAtiva);
    QCOMPARE(valorAtivo, taxaAtiva);
    // Each field is checked separately, so a failure names the field that differs.
    QCOMPARE(linha.COD_EVENTO, esperada.COD_EVENTO);
    QCOMPARE(linha.COD_TIPODATA, esperada.COD_TIPODATA);
    QCOMPARE(linha.DATA, esperada.DATA);
    QCOMPARE(linha.DT_INICIO, esperada.DT_INICIO);
    QCOMPARE(linha.DT_FIM, esperada.DT_FIM);
    QCOMPARE(linha.LOCAL_EVENTO, esperada.LOCAL_EVENTO);
    QCOMPARE(linha.COD_TIPOTAXA, esperada.COD_TIPOTAXA);
    QCOMPARE(linha.TAXA, esperada.TAXA);
    QCOMPARE(linha.VALOR, esperada.VALOR);
}

void TstInsereEventos::mostraLinha_data()
{
    QTest::addColumn<LinhaEvento>("linha");
    QTest::addColumn<bool>("porEscape");
    QTest::addColumn<QStringList>("campos");

    // A full row is shown as text: dates as dd/MM/yyyy, and the value with a dot for thousands and
    // two decimals after a comma.
    const LinhaEvento cheia = evento(1, QStringLiteral("Inscrições"), dia(1, 2, 2024), dia(3, 2, 2024),
                                     QStringLiteral("Auditório"), 3, QStringLiteral("Profissional"), 1234.5);
    QTest::newRow("linha cheia, Escape")
        << cheia << true
        << QStringList{"Inscrições", "01/02/2024", "03/02/2024", "Auditório", "Profissional", "1.234,50"};
    // after the full row: nothing of it may remain
    QTest::newRow("linha nova, janela fechada")
        << evento() << false << QStringList{"", "//", "//", "", "", "0,00"};
}

void TstInsereEventos::mostraLinha()
{
    QFETCH(LinhaEvento, linha);
    QFETCH(bool, porEscape);
    QFETCH(QStringList, campos);

    LinhaEvento editada = linha;
    QStringList mostrados;
    const bool resposta = edita(editada, [&] {
        mostrados = QStringList{d_->rxTipoData->currentText(), d_->dtInicio->text(), d_->dtTermino->text(),
                                d_->edLocal->text(), d_->rxTipoTaxa->currentText(), d_->edValor->text()};
        // Escape on the combo and a plain close() must both count as cancelling, returning false
        // with the row untouched.
        if (porEscape)
            QTest::keyClick(d_->rxTipoData, Qt::Key_Escape);
        else
            d_->close();
    });

    QCOMPARE(mostrados, campos);
    QVERIFY(!resposta);
    QVERIFY(!ficouAberto_);
    QCOMPARE(editada.LOCAL_EVENTO, linha.LOCAL_EVENTO);
    QCOMPARE(editada.COD_TIPODATA, linha.COD_TIPODATA);
    QCOMPARE(editada.DT_INICIO, linha.DT_INICIO);
}

void TstInsereEventos::terminoAntesDoInicio_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("termino");
    QTest::addColumn<bool>("clicaInserir"); // else Enter leaves the end date
    QTest::addColumn<bool>("avisa");
    QTest::addColumn<QString>("focoFinal");

    // In every row, Enter on the start date moves focus to the end date. An end before the start
    // shows a warning and keeps focus on the end date, whether Enter or Inserir was used. An equal
    // end date, or no start at all, passes and Enter moves on to edLocal.
    QTest::newRow("anterior, Enter") << "10032024" << "01032024" << false << true << "dtTermino";
    QTest::newRow("anterior, Inserir") << "10032024" << "01032024" << true << true << "dtTermino";
    QTest::newRow("no mesmo dia") << "10032024" << "10032024" << false << false << "edLocal";
    QTest::newRow("sem início") << "" << "01032024" << false << false << "edLocal";
}

void TstInsereEventos::terminoAntesDoInicio()
{
    QFETCH(QString, inicio);
    QFETCH(QString, termino);
    QFETCH(bool, clicaInserir);
    QFETCH(bool, avisa);
    QFETCH(QString, focoFinal);

    testsupport::ScriptedMessages mensagens;
    LinhaEvento linha = evento();
    QString focoAposInicio, focoAposTermino;
    const bool resposta = edita(linha, [&] {
        escolhe(d_->rxTipoData, 1);
        digita(d_->dtInicio, inicio);
        QTest::keyClick(d_->dtInicio, Qt::Key_Return);
        focoAposInicio = foco();
        digita(d_->dtTermino, termino);
        if (clicaInserir)
            QTest::mouseClick(d_->BtInserir, Qt::LeftButton);
        else
            QTest::keyClick(d_->dtTermino, Qt::Key_Return);
        focoAposTermino = foco();
    });

    QCOMPARE(focoAposInicio, QStringLiteral("dtTermino"));
    QCOMPARE(focoAposTermino, focoFinal);
    // No step here ever closes the dialog; even the Inserir click is refused after the warning, so
    // edita closes it in every row.
    QVERIFY(ficouAberto_);
    QVERIFY(!resposta);
    if (avisa) {
        // The warning's exact text and its warning icon are both checked.
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Término do não pode ser anterior ao início!")});
        QCOMPARE(mensagens.shown.constFirst().icon, app::Icon::Warning);
    } else {
        QCOMPARE(mensagens.texts(), QStringList());
    }
}

void TstInsereEventos::textoDoValor_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");

    // Thousands are separated by dots and two decimals follow a comma; 1234567.891 is rounded to
    // ",89".
    QTest::newRow("zero") << 0.0 << "0,00";
    QTest::newRow("centavos") << 0.5 << "0,50";
    QTest::newRow("milhar") << 1234.5 << "1.234,50";
    QTest::newRow("milhões, arredondado") << 1234567.891 << "1.234.567,89";
}

void TstInsereEventos::textoDoValor()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(textoValorEvento(valor), texto);
}

QTEST_MAIN(TstInsereEventos)
#include "tst_insereeventos.moc"
