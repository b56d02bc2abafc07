// The nomination window as joao uses it over the university's database on
// a server: the question, the choices and how each refills the next, the
// hours rule, a nomination with its receipt and log rows, a nomination
// replaced, the previous nominations of a student, the closed period, and
// a nomination the university refuses (the error report closes the window
// and frees the main window).
#include "AmbienteJanela.h"
#include "VistaPreview.h"
#include "Componentes.h"
#include "Indicacao.h"
#include "TestDatabases.h"
#include "Geometria.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ErrorReport.h"
#include "app/OutlookBar.h"
#include "consult/UIndBolsista.h"

#include "../print/LeituraPdf.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using principal::TFormPrincipal;
using consult::TFIndBolsista;

using namespace indicacao;
using testsupport::itens;
using testsupport::rows;

namespace {

const QString kCarga = QStringLiteral("A Carga Horária não pode ser Zero ou superior a 40 horas!");
const QString kForaDoPrazo = QStringLiteral("O Período para Indicação de Bolsistas está Fora do Prazo!");

QStringList linhas(const QTableWidget *t)
{
    return testsupport::linhasDaGrade(t);
}

} // namespace

class TstIndBolsista : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("indbolsista")};
    QString centralName_, kebo_;
    QPointer<TFIndBolsista> f_;
    QStringList abertos_;

    QStringList logs() { return rows(centralName_, "select COD_PROJETO, COD_TIPOLOG, DESCRICAOLOG from GER_LOG order by COD_LOG"); }
    QStringList nomeacoes()
    {
        return rows(centralName_, "select COD_PLANOTRABALHO, COD_PESSOA, CARGAHORARIA, ATIVO from PROJ_BOLSISTAXPROJETO "
                                  "where COD_PROJETO = 40 order by COD_BOLSISTAXPROJETO");
    }
    void escolhe(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        c->setCurrentIndex(i);
    }
    // Connected, project 40 and a plan chosen.
    void abrePlano(const QString &plano)
    {
        f_->BitBtn1->click();
        escolhe(f_->cbProjeto, kTituloProjeto);
        escolhe(f_->cbPlano, plano);
        amb_.msg->clear(); // the question
    }

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.projetos = true, .servidor = true}), qPrintable(amb_.erro));
        centralName_ = amb_.centralNome();
        kebo_ = amb_.dir.filePath(QStringLiteral("kebo-%1").arg(amb_.n));
        QDir().mkpath(kebo_);
        abertos_.clear();
        QApplication::setActiveWindow(&amb_.abrePrincipal(kJoao, QStringLiteral("PESQ")));
        f_ = amb_.abre<TFIndBolsista>(QStringLiteral("IndicaodeBolsista1"));
        QVERIFY(f_);
        f_->saida.pasta = kebo_;
        f_->saida.abre = [this](const QString &a) { abertos_ << a; };
    }

    void cleanup() { amb_.encerra(f_); }

    // Where nothing opens PDFs the receipt shows in the application's own
    // preview, at the page's width with the toolbar saying so and the page
    // from its top, instead of the system's box; the status bar says where
    // the file is.
    void comprovanteSemAplicativo()
    {
        QTemporaryDir semAplicativos;
        const QByteArray caminho = qgetenv("PATH");
        qputenv("PATH", semAplicativos.path().toLocal8Bit());
        f_->saida.abre = nullptr;
        amb_.msg->mostraJanelas = true;
        abrePlano(kTituloPlanoLivre);
        escolhe(f_->cbBolsista, QStringLiteral("Ana Letícia Sá Freire"));
        f_->edCargaHoraria->setText(QStringLiteral("40"));
        const QString capturas = qEnvironmentVariable("TALVO_CAPTURAS");
        const auto vista = testsupport::observaPreview(
            capturas.isEmpty() ? QString() : QDir(capturas).filePath(QStringLiteral("indicacao-preview.png")));
        f_->BtConfirmar->click();
        qputenv("PATH", caminho);
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        const QString arquivo = QDir(kebo_).filePath(QStringLiteral("comprovante-indicacao-41.pdf"));
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(amb_.w->panelText(0), QStringLiteral("Comprovante gravado em ") + QDir::toNativeSeparators(arquivo));
        QCOMPARE(amb_.msg->janelas, QStringList{QStringLiteral("Indicação de Bolsista")});
        QVERIFY(vista->vista);
        QCOMPARE(vista->titulo, QStringLiteral("Indicação de Bolsista"));
        QVERIFY(vista->ajustaLargura);
        QVERIFY(!vista->ajustaPagina);
        QCOMPARE(vista->zoomDaBarra, QString::asprintf("%.1f%%", vista->zoom * 100));
        QVERIFY(vista->noTopo);
    }

    // No to the question: nothing connected, nothing logged, nothing to choose.
    void respondeNao()
    {
        amb_.msg->answers.enqueue(app::Answer::No);
        f_->BitBtn1->click();
        QCOMPARE(amb_.msg->shown.size(), 1);
        QCOMPARE(amb_.msg->shown[0].text,
                 QStringLiteral("ATENÇÃO!!!\r\rVocê precisa estar conectado na Internet.\r\rEsta operação pode levar "
                                "alguns minutos dependendo da velocidade da sua conexão\r\rDeseja Continuar !!"));
        QCOMPARE(amb_.msg->shown[0].title, app::kAppTitle);
        QCOMPARE(amb_.msg->shown[0].buttons, app::Buttons::YesNo);
        QVERIFY(!f_->DBReitoria0.connected());
        QVERIFY(!f_->cbProjeto->isEnabled());
        QCOMPARE(logs(), QStringList{});
    }

    // The choices refill each other; 0 and 41 hours are refused before
    // anything is written, 41 as soon as the box loses the focus, keeping
    // what was typed; 40 hours make the nomination, its log row and its
    // receipt, and the window starts over.
    void indicaComComprovante()
    {
        abrePlano(kTituloPlanoLivre);
        QCOMPARE(logs(), QStringList{"0|18|Formulário: FIndBolsista -- Início - Indicação de Bolsista  Pesquisador Nº: 1"});
        QCOMPARE(itens(f_->cbProjeto), QStringList{kTituloProjeto});
        QCOMPARE(itens(f_->cbPlano), (QStringList{kTituloPlanoIndicado, kTituloPlanoLivre}));
        const QString ano = QString::number(QDate::currentDate().year());
        QCOMPARE(f_->edEdital->text(), "002/" + ano + " - PIBIC-Af");
        QCOMPARE(f_->edModalidade->text(), QStringLiteral("Iniciação Científica - Ações Afirmativas"));
        QCOMPARE(f_->edFinanciamento->text(), QStringLiteral("ZUV - Bolsa Institucional de Iniciação Científica"));
        const QString inicio = QLocale().toString(QDate::currentDate().addDays(30), QLocale::ShortFormat);
        const QString fim = QLocale().toString(QDate::currentDate().addDays(395), QLocale::ShortFormat);
        QCOMPARE(f_->edInicio->text(), inicio);
        QCOMPARE(f_->edTermino->text(), fim);
        QVERIFY(f_->BtConfirmar->isVisible());
        QVERIFY(f_->cbBolsista->isEnabled());
        // the students of the plan's campus, nobody nominated yet
        QCOMPARE(itens(f_->cbBolsista), (QStringList{"Ana Letícia Sá Freire", "Beatriz Conceição Lima"}));
        QCOMPARE(f_->cbBolsista->currentIndex(), -1);
        QCOMPARE(f_->edCargaHoraria->text(), QStringLiteral("0"));
        QCOMPARE(f_->DBGrid1->rowCount(), 0);

        escolhe(f_->cbBolsista, QStringLiteral("Ana Letícia Sá Freire"));
        f_->BtConfirmar->click();
        QCOMPARE(amb_.msg->texts(), QStringList{kCarga});

        // two digits at most; 41 refused on leaving the box, and kept there
        amb_.msg->clear();
        f_->edCargaHoraria->setFocus();
        f_->edCargaHoraria->clear();
        QTest::keyClicks(f_->edCargaHoraria, QStringLiteral("415"));
        QCOMPARE(f_->edCargaHoraria->text(), QStringLiteral("41"));
        f_->cbBolsista->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(amb_.msg->texts(), QStringList{kCarga});
        QCOMPARE(f_->edCargaHoraria->text(), QStringLiteral("41"));
        f_->BtConfirmar->click();
        QCOMPARE(amb_.msg->texts(), (QStringList{kCarga, kCarga}));
        QCOMPARE(nomeacoes(), QStringList{"40|11|12|S"});

        amb_.msg->clear();
        f_->edCargaHoraria->setText(QStringLiteral("40"));
        f_->BtConfirmar->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(nomeacoes(), (QStringList{"40|11|12|S", "41|13|40|S"}));
        QCOMPARE(rows(centralName_, "select COD_FINANCIAMENTO, DT_INI_ATIVIDADES - CURRENT_DATE, DT_FIM_ATIVIDADES - "
                                    "CURRENT_DATE from PROJ_BOLSISTAXPROJETO where COD_PLANOTRABALHO = 41"),
                 QStringList{"4|30|395"});
        QCOMPARE(logs().value(1), QStringLiteral("40|18|Formulário: FIndBolsista -- Indicação de Bolsista - "
                                                 "Pesquisador Nº: 1 Projeto 40 Plano 41 Bolsista 13"));

        // the receipt of the plan, written and opened
        QCOMPARE(abertos_, QStringList{QDir(kebo_).filePath(QStringLiteral("comprovante-indicacao-41.pdf"))});
        const QString pdf = leitura::textoPdf(abertos_.first());
        for (const QString &t : {QStringLiteral("INDICAÇÃO DE BOLSISTA"), QStringLiteral("Código do Projeto:"),
                                 QStringLiteral("Projeto:"), kTituloProjeto, QStringLiteral("Edital:"),
                                 "002/" + ano + " - PIBIC-Af - Iniciação Científica - Ações Afirmativas",
                                 QStringLiteral("Orientador:"), QStringLiteral("João Carlos Pereira da Conceição"),
                                 QStringLiteral("Unidade da ZUV:"), QStringLiteral("ZUV - Câmpus Central"),
                                 QStringLiteral("Plano de Trabalho:"), kTituloPlanoLivre,
                                 QStringLiteral("Bolsista Indicado:"), QStringLiteral("Ana Letícia Sá Freire"),
                                 "Período de Atividades: " + inicio + " a " + fim
                                     + "- Carga Horária Semanal Dedicada ao Projeto: 40 h.",
                                 QStringLiteral("UNIVERSIDADE DO VALE ZUV")})
            QVERIFY2(pdf.contains(t), qPrintable(t + QStringLiteral("\n in: ") + pdf));
        QVERIFY2(pdf.contains(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"))),
                 qPrintable(pdf));
        QCOMPARE(leitura::info(abertos_.first(), QStringLiteral("Title")), QStringLiteral("Indicação de Bolsista"));

        // ready for the next nomination
        QCOMPARE(f_->cbProjeto->currentIndex(), -1);
        QCOMPARE(f_->cbPlano->count(), 0);
        QCOMPARE(f_->cbBolsista->count(), 0);
        QCOMPARE(f_->edCargaHoraria->text(), QString());
        QCOMPARE(f_->edEdital->text(), QString());
        QVERIFY(!f_->BtConfirmar->isVisible());
    }

    // Hours without a student.
    void semBolsista()
    {
        abrePlano(kTituloPlanoLivre);
        f_->edCargaHoraria->setText(QStringLiteral("10"));
        f_->BtConfirmar->click();
        QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("É necessário selecionar um Bolsista!")});
        QCOMPARE(nomeacoes(), QStringList{"40|11|12|S"});
        QCOMPARE(abertos_, QStringList{});
    }

    // The plan's current holder and hours are shown; another student
    // replaces her (one current nomination, hers kept as history), and her
    // nominations are then listed as previous ones when another plan is
    // chosen for her. Hours typed stay when the student chosen has none.
    void substituiIndicacao()
    {
        abrePlano(kTituloPlanoIndicado);
        QCOMPARE(f_->cbBolsista->currentText(), QStringLiteral("Beatriz Conceição Lima"));
        QCOMPARE(f_->edCargaHoraria->text(), QStringLiteral("12"));
        escolhe(f_->cbBolsista, QStringLiteral("Ana Letícia Sá Freire"));
        QCOMPARE(f_->edCargaHoraria->text(), QStringLiteral("0"));
        f_->edCargaHoraria->setText(QStringLiteral("20"));
        f_->BtConfirmar->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(nomeacoes(), (QStringList{"40|11|12|N", "40|13|20|S"}));

        escolhe(f_->cbProjeto, kTituloProjeto);
        escolhe(f_->cbPlano, kTituloPlanoIndicado);
        QCOMPARE(f_->cbBolsista->currentText(), QStringLiteral("Ana Letícia Sá Freire"));
        QCOMPARE(f_->edCargaHoraria->text(), QStringLiteral("20"));
        QCOMPARE(f_->DBGrid1->rowCount(), 0); // the chosen plan is left out

        escolhe(f_->cbPlano, kTituloPlanoLivre);
        f_->edCargaHoraria->clear();
        QTest::keyClicks(f_->edCargaHoraria, QStringLiteral("25"));
        escolhe(f_->cbBolsista, QStringLiteral("Beatriz Conceição Lima"));
        QCOMPARE(f_->edCargaHoraria->text(), QStringLiteral("25"));
        const QString previa = "002/" + QString::number(QDate::currentDate().year())
            + " - PIBIC-Af|Iniciação Científica - Ações Afirmativas|" + kTituloProjeto + "|" + kTituloPlanoIndicado
            + "|João Carlos Pereira da Conceição";
        QCOMPARE(linhas(f_->DBGrid1), QStringList{previa});
        QCOMPARE(f_->DBGrid1->horizontalHeaderItem(4)->text(), QStringLiteral("Orientador"));
        // the previous nomination reads whole, without scrolling sideways,
        // in the window as it opened and maximised
        QVERIFY2(testsupport::textosCortados(f_).isEmpty(), qPrintable(testsupport::textosCortados(f_).join(u'\n')));
        auto *moldura = f_->parentWidget();
        moldura->showMaximized();
        QCoreApplication::processEvents();
        QCOMPARE(testsupport::textosCortados(f_), QStringList{});
        moldura->showNormal();
        QCoreApplication::processEvents();
        escolhe(f_->cbBolsista, QStringLiteral("Ana Letícia Sá Freire"));
        QCOMPARE(linhas(f_->DBGrid1), QStringList{previa});
    }

    // Outside the period the project choice stays empty, and trying to
    // choose shows the message and logs it.
    void foraDoPrazo()
    {
        executa(centralName_, {fechaPeriodo()});
        f_->BitBtn1->click();
        QCOMPARE(f_->cbProjeto->count(), 0);
        QVERIFY(f_->cbProjeto->isEnabled());
        QCOMPARE(amb_.msg->texts().size(), 1); // the question
        QTest::mouseClick(f_->cbProjeto, Qt::LeftButton);
        QCOMPARE(amb_.msg->texts().mid(1), QStringList{kForaDoPrazo});
        QCOMPARE(amb_.msg->shown.last().icon, app::Icon::Warning);
        QCOMPARE(logs().value(1),
                 QStringLiteral("0|18|Formulário: FIndBolsista -- Início - Indicação de Bolsista fora do prazo "
                                "Pesquisador Nº: 1"));
        QVERIFY(f_->cbPlano->count() == 0 && !f_->BtConfirmar->isVisible());
    }

    // The university refuses the nomination (the grant was withdrawn after
    // the plan was chosen): the error report, the window closed, the main
    // window free again, nothing written.
    void recusadaPelaReitoria()
    {
        abrePlano(kTituloPlanoLivre);
        escolhe(f_->cbBolsista, QStringLiteral("Beatriz Conceição Lima"));
        f_->edCargaHoraria->setText(QStringLiteral("30"));
        executa(centralName_, {QStringLiteral("update PROJ_BOLSACONCEDIDA set ATIVO = 'N' where COD_PLANOTRABALHO = 41")});
        QVERIFY(!amb_.w->sideBar()->isEnabled());
        amb_.msg->clear();
        amb_.msg->answers << app::Answer::Ok << app::Answer::No;
        f_->BtConfirmar->click();
        QVERIFY(!amb_.msg->texts().isEmpty());
        QVERIFY2(amb_.msg->texts().first().startsWith(QStringLiteral("Ocorreu o Seguinte Erro")),
                 qPrintable(amb_.msg->texts().join(u'\n')));
        QVERIFY(amb_.msg->texts().first().contains(kForaDoPrazo));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f_.isNull());
        QVERIFY(amb_.w->sideBar()->isEnabled());
        QCOMPARE(nomeacoes(), QStringList{"40|11|12|S"});
        QCOMPARE(abertos_, QStringList{});
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    app::installErrorHandler();
    TstIndBolsista test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_indbolsista.moc"
