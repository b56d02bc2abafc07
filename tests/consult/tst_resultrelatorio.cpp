// The results of the assessment of the holders' reports: the question,
// the listing (a page per plan, a block per assessor, grades shown or
// hidden), the log rows, and the user without results in an open period.
#include "Consulta.h"

#include "consult/UResultRelatorio.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTimer>

using consult::TFResultRelatorio;

using consulta::Impresso;

// Each test opens the listing form from the menu as a given person, presses its print button and
// checks the questions shown, the captured printouts and the rows written to the log.
class TstResultRelatorio : public QObject {
    Q_OBJECT

    consulta::Ambiente a_;
    // Guarded pointer that turns null once the form is destroyed. naoNaoConecta waits for that
    // after pressing Fechar, and cleanup can delete it whether or not the form is still alive.
    QPointer<TFResultRelatorio> f_;
    // Every printout the form hands to the hook set in abre, in print order; cleared at each abre
    // so a test sees only its own.
    QList<Impresso> impressos_;

    // Starts the environment as the given person and opens the form through its menu entry. It
    // then swaps the form's print hook so listings are captured as text and page counts instead of
    // being shown.
    void abre(int pessoa)
    {
        impressos_.clear();
        a_.inicia(pessoa);
        f_ = a_.abrePeloMenu<TFResultRelatorio>(QStringLiteral("SituaodeRelatrio1"));
        QVERIFY(f_);
        f_->imprime = [this](const print::Documento &d, print::Zoom z) {
            impressos_ << consulta::impresso(d, z, a_.dir.path());
        };
    }

    // The confirmation asked before every run. The comparisons are exact, so the carriage returns
    // and the spacing before the exclamation marks must stay as they are.
    const QString pergunta_ = QStringLiteral(
        "ATENÇÃO!!!\r\rVocê precisa estar conectado na Internet.\r\rEsta operação pode levar alguns minutos dependendo "
        "da velocidade da sua conexão\r\rDeseja Continuar !!");

private slots:
    // Deleting the data of a null QPointer does nothing, so this also works after the form has
    // closed itself.
    void cleanup()
    {
        delete f_.data();
        a_.encerra();
    }

    // No: nothing connected, nothing logged; "Fechar" frees the main window.
    void naoNaoConecta()
    {
        abre(10);
        // Log row count taken before the click, so the test can prove that answering No writes
        // nothing.
        const QStringList antes = a_.linhas(QStringLiteral("select count(*) from GER_LOG"));
        // Queues the reply the message stub gives to the next question.
        a_.msg->answers << app::Answer::No;
        f_->BitBtn1->click();
        QCOMPARE(a_.msg->texts(), QStringList{pergunta_});
        QCOMPARE(a_.msg->shown[0].buttons, app::Buttons::YesNo);
        QVERIFY(!f_->DBReitoria0.connected());
        QVERIFY(impressos_.isEmpty());
        QCOMPARE(a_.linhas(QStringLiteral("select count(*) from GER_LOG")), antes);
        // The environment stays busy while the form is open and is free only after the form goes
        // away.
        QVERIFY(!a_.livre());
        f_->BtFechar->click();
        // QTRY_VERIFY spins the event loop until the pointer clears, so the close need not happen
        // synchronously.
        QTRY_VERIFY(!f_);
        QVERIFY(a_.livre());
    }

    // rafael's report on plan 1, and a second plan of his on a page of its own.
    void resultadoDoBolsista()
    {
        abre(10);
        // Seeds a second plan of the same project, with its own report by person 10, one
        // assessment by person 6 and a shown grade of 4.5; the listing must print it as not
        // approved.
        a_.executa(QStringLiteral("insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, "
                                  "COD_PESSOA, COD_INSTITUICAO, ATIVO) values (30, 1, 5, 'Mapeamento das nascentes', 1, 2, 'S')"));
        a_.executa(QStringLiteral("insert into PROJ_RELATORIO (COD_RELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, "
                                  "TIPORELATORIO, ATIVO) values (30, 1, 30, 10, 'P', 'S')"));
        a_.executa(QStringLiteral("insert into PROJ_AVALIACAO (COD_AVALIACAO, COD_PROJETO, COD_RELATORIO, COD_EDITAL, "
                                  "COD_PESSOA, SITUACAO, TIPOAVALIACAO) values (30, 1, 30, 5, 6, 'R', '1')"));
        a_.executa(QStringLiteral("insert into PROJ_AVALIACAOPLANO (COD_AVALIACAO, COD_PLANOTRABALHO, NOTA, PARECER, "
                                  "EXIBE_NOTA) values (30, 30, 4.5, 'Faltam os dados de campo.', 'S')"));
        // No reply is queued here, yet the listing prints, so an empty reply queue lets the run go
        // on.
        f_->BitBtn1->click();
        QCOMPARE(a_.msg->texts(), QStringList{pergunta_});
        QCOMPARE(impressos_.size(), 1);
        const Impresso &r = impressos_[0];
        // Two pages: one for the seeded plan and one for the plan inserted above.
        QCOMPARE(r.paginas, 2);
        for (const char *t : {"UNIVERSIDADE DO VALE ZUV", "Resultados Avaliação Relatórios de Bolsistas",
                              "Código do Projeto: 1", "Projeto: Qualidade da água das nascentes do Vale Verde",
                              "PIBIC - Iniciação Científica - PIBIC", "Orientador: João Carlos Pereira da Conceição",
                              "Plano de Trabalho: Coleta e análise das amostras",
                              "Nome do Bolsista: Rafael Gonçalves Tavares", "Resultado Final: 8,50 Relatório Aprovado",
                              "Parecer do Avaliador Nº 01", "Nota da Avaliação: 8,00", "Avaliação: Aprovado",
                              "Relatório completo; resultados parciais consistentes.", "Parecer do Avaliador Nº 02",
                              "Boa redação; incluir as análises estatísticas no relatório final.",
                              "Plano de Trabalho: Mapeamento das nascentes", "Relatório não Aprovado",
                              "Nota da Avaliação: 4,50", "Faltam os dados de campo.",
                              "Estas informações são apenas para simples consulta não servindo, portanto, como "
                              "documento oficial ou embasamento legal.",
                              "Câmpus Jardim Botânico"})
            QVERIFY2(r.texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + QStringLiteral("\n in: ") + r.texto));
        QVERIFY2(!r.texto.contains(QStringLiteral("9,00")), "MOSTRAR_NOTAS 0 hides the grade");
        // Assessor numbering restarts on each plan, so 'Nº 01' appears once per page.
        QCOMPARE(r.texto.count(QStringLiteral("Parecer do Avaliador Nº 01")), 2);
        // One log row on entering and one on printing, in that order.
        QCOMPARE(a_.log(10), QStringList({"18|0|Verificação Situação de Relatórios - Entrada",
                                           "18|0|Verificação Situação de Relatórios - Impressão"}));
    }

    // Without a hook the listing opens in Qt's print preview, maximised and
    // as wide as the page, one page per plan.
    void preview()
    {
        abre(10);
        // With the hook cleared, the form falls back to its own preview dialog.
        f_->imprime = nullptr;
        a_.msg->mostraJanelas = true; // the preview really shows
        bool visto = false, maximizado = false;
        QString titulo;
        int paginas = 0;
        // Polls every 10 ms until the active modal widget is a print preview whose inner widget
        // has reached fit-to-width. It then records what the preview shows and rejects the dialog
        // so the click returns. It is held in a std::function so the lambda can reschedule itself
        // through its own reference.
        std::function<void()> olha = [&] {
            auto *d = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            auto *w = d ? d->findChild<QPrintPreviewWidget *>() : nullptr;
            if (!w || w->zoomMode() != QPrintPreviewWidget::FitToWidth) {
                QTimer::singleShot(10, olha);
                return;
            }
            visto = true;
            maximizado = d->windowState() & Qt::WindowMaximized;
            titulo = d->windowTitle();
            paginas = w->pageCount();
            d->reject();
        };
        // Scheduled before the click because the click blocks inside the dialog's modal loop, and
        // this timer fires there.
        QTimer::singleShot(0, olha);
        f_->BitBtn1->click();
        QVERIFY(visto);
        QVERIFY(maximizado);
        QCOMPARE(titulo, QStringLiteral("Resultados Avaliação Relatórios de Bolsistas"));
        // Only the seeded plan exists in this test, hence one page.
        QCOMPARE(paginas, 1);
        QCOMPARE(a_.log(10).size(), 2);
    }

    void foraDoPeriodo()
    {
        // Person 3 has no assessed reports in the open period, so after the confirmation the form
        // reports the period as invalid and prints nothing.
        abre(3);
        f_->BitBtn1->click();
        QCOMPARE(a_.msg->texts(), QStringList({pergunta_, "Período para visualização dos resultados fora de prazo! "
                                                          "\rSem Relatórios avaliados no período"}));
        QVERIFY(impressos_.isEmpty());
        QCOMPARE(a_.log(3), QStringList({"18|0|Verificação Situação de Relatórios - Entrada",
                                          "18|0|Verificação Situação de Relatórios - Período Inválido"}));
    }
};

// QTEST_MAIN builds a QApplication, which the form and the preview dialog need.
QTEST_MAIN(TstResultRelatorio)
#include "tst_resultrelatorio.moc"
