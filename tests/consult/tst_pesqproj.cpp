// The project situation as the demo advisor sees it: the list of his
// assessed projects, the marks, the assessment listing (every assessor's
// block, grades shown or hidden) and the classification listing, chosen by
// the end of the call's classification period against the server's clock.
#include "Consulta.h"

#include "consult/UPesqProj.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

using consult::TFPesqProj;

using consulta::Impresso;

// Drives the project-situation window through its grid and buttons against a demo environment
// started anew for each test. Printed documents are captured instead of shown. abre() opens the
// window from the menu and replaces its imprime callback, so each document lands in impressos_ as
// text, page count and zoom. marca() toggles a project's mark through the grid as a user would.
// The tests list with BitBtn1, mark rows, press Visualizar and check the captured documents, the
// messages and the log rows. limiteDaClassificacao first edits call 2's classification period to
// decide which listing comes out.
class TstPesqProj : public QObject {
    Q_OBJECT

    consulta::Ambiente a_;
    // A QPointer becomes null if the window deletes itself, so cleanup's delete then does nothing.
    QPointer<TFPesqProj> f_;
    QList<Impresso> impressos_;

    void abre()
    {
        impressos_.clear();
        f_ = a_.abrePeloMenu<TFPesqProj>(QStringLiteral("SituaodeProjetos1"));
        QVERIFY(f_);
        // Nothing reaches a printer or preview; each document is kept so the tests can read its
        // text.
        f_->imprime = [this](const print::Documento &d, print::Zoom z) {
            impressos_ << consulta::impresso(d, z, a_.dir.path());
        };
    }

    // Marks the project of this code.
    void marca(int projeto)
    {
        // If no row has this code, nothing is toggled. Calling it twice for the same code leaves
        // the mark as it was.
        for (int i = 0; i < f_->projetos.size(); ++i)
            if (f_->projetos[i].codProjeto == projeto) {
                f_->DBGrid1->setCurrentCell(i, 0);
                QTest::keyClick(f_->DBGrid1, Qt::Key_Space);
            }
    }

private slots:
    void init()
    {
        a_.inicia(1);
        abre();
    }

    void cleanup()
    {
        // The window is deleted before the environment is shut down.
        delete f_.data();
        a_.encerra();
    }

    // The list, the marks and both listings, one for each call.
    void listaEListagens()
    {
        // Both buttons stay hidden until the list has rows.
        QVERIFY(f_->BtVisualizar->isHidden());
        QVERIFY(f_->BtRecurso->isHidden());
        f_->BitBtn1->click();
        QVERIFY2(a_.msg->texts().isEmpty(), qPrintable(a_.msg->texts().join(u'\n')));
        QCOMPARE(f_->DBGrid1->rowCount(), 2);
        QCOMPARE(f_->DBGrid1->item(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(f_->DBGrid1->item(1, 2)->text(), QStringLiteral("Grafos e otimização de redes de transporte público"));
        QCOMPARE(f_->lbModalidade->text(), QStringLiteral("Iniciação Científica - PIBIC"));
        QVERIFY(!f_->BtVisualizar->isHidden()); // rows listed
        QVERIFY(!f_->BtRecurso->isHidden());    // the appeal period of the last call is open
        // Listing writes exactly one log row for the advisor.
        QCOMPARE(a_.log(1), QStringList{"18|0|Verificação Situação de Projetos Pesquisador Nº: 1"});

        // Marks: Tab leaves the mark alone; a key or a click toggles it, and
        // "Visualizar" follows the current row's mark.
        f_->DBGrid1->setCurrentCell(0, 0);
        QTest::keyClick(f_->DBGrid1, Qt::Key_Tab);
        QVERIFY(!f_->projetos[0].recebe);
        QVERIFY(f_->BtVisualizar->isHidden());
        marca(1);
        QVERIFY(f_->projetos[0].recebe);
        QVERIFY(!f_->BtVisualizar->isHidden());
        // The second call undoes the first, leaving project 21 unmarked, and Visualizar hides
        // because the current row is unmarked.
        marca(21);
        marca(21); // twice: not reported
        QVERIFY(!f_->projetos[1].recebe);
        QVERIFY(f_->BtVisualizar->isHidden());
        QCOMPARE(f_->lbTitulo->text(), QStringLiteral("Grafos e otimização de redes de transporte público"));
        // Marked again, so both projects are printed below.
        marca(21);

        f_->BtVisualizar->click();
        QVERIFY2(a_.msg->texts().isEmpty(), qPrintable(a_.msg->texts().join(u'\n')));
        // One document per marked project, in list order: project 1's call first, then project
        // 21's.
        QCOMPARE(impressos_.size(), 2);

        // Call 005: its classification ended, every assessor's opinion.
        const Impresso &av = impressos_[0];
        QCOMPARE(av.zoom, print::Zoom::LarguraPagina);
        QCOMPARE(av.paginas, 1);
        for (const char *t : {"UNIVERSIDADE DO VALE ZUV", "Resultado da Avaliação de Projetos e Planos de Trabalho",
                              "Código do Projeto: 1", "Projeto: Qualidade da água das nascentes do Vale Verde",
                              "Edital: 001/", "PIBIC - Iniciação Científica - PIBIC",
                              "Orientador: João Carlos Pereira da Conceição", "Unidade da ZUV: ZUV - Câmpus Central",
                              "Plano de Trabalho: Coleta e análise das amostras", "Parecer do Avaliador Nº 01",
                              "Prioridade do Plano: 1", "Avaliação: Recomendado", "Nota da Avaliação: 7,75",
                              "Plano bem delimitado; o cronograma de coletas é viável.", "Parecer do Avaliador Nº 02",
                              "Metodologia adequada e boa inserção com as escolas.",
                              "Média Final do Plano de Trabalho: 8,50",
                              "O Plano de Trabalho atingiu a média mínima (6,00) exigida pelo Edital.",
                              "Estas informações são apenas para simples consulta não servindo, portanto, como "
                              "documento oficial ou embasamento legal.",
                              "Reitoria: Avenida das Acácias, 1000"})
            QVERIFY2(av.texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + QStringLiteral("\n in: ") + av.texto));
        // Of the two assessors' grades, only the first one's is printed.
        QVERIFY2(!av.texto.contains(QStringLiteral("9,25")), "a grade the assessor keeps hidden");
        QCOMPARE(av.texto.count(QStringLiteral("Nota da Avaliação:")), 1);

        // Call 002: in its classification period, one page per plan.
        const Impresso &cl = impressos_[1];
        // Project 21 has two plans, and each gets its own page.
        QCOMPARE(cl.paginas, 2);
        for (const char *t : {"Classificação dos Planos de Trabalho", "Código do Projeto: 21",
                              "Plano de Trabalho: Algoritmos de menor caminho em redes multimodais",
                              "Plano de Trabalho Classificado", "Média Final: 8,75", "Posição: 01º",
                              "Plano de Trabalho: Visualização interativa das linhas de ônibus",
                              "Plano de Trabalho não Classificado (média inferior a 6,00)",
                              "Unidade da ZUV: ZUV - Câmpus Jardim Botânico"})
            QVERIFY2(cl.texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + QStringLiteral("\n in: ") + cl.texto));
        QVERIFY2(!cl.texto.contains(QStringLiteral("5,50")), "APROVA 'N' hides the mean");
        QVERIFY(!cl.texto.contains(QStringLiteral("Parecer do Avaliador")));
        // mid(1) drops the listing's log row, leaving only the one written by printing.
        QCOMPARE(a_.log(1).mid(1), QStringList{"18|0|Verificação Situação de Projetos - Término  - 11"});
    }

    // The end of the classification period of the call, just past and just
    // ahead of the server's clock; and a call without that period.
    void limiteDaClassificacao_data()
    {
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("avaliacao");
        QTest::newRow("ended a minute ago") << "DATEADD(-1 MINUTE TO CURRENT_TIMESTAMP)" << true;
        QTest::newRow("ends in a minute") << "DATEADD(1 MINUTE TO CURRENT_TIMESTAMP)" << false;
        QTest::newRow("no classification period") << "" << true;
    }

    void limiteDaClassificacao()
    {
        QFETCH(QString, fim);
        QFETCH(bool, avaliacao);
        // An empty fim removes call 2's classification period altogether instead of moving its
        // end.
        if (fim.isEmpty())
            a_.executa(QStringLiteral("delete from GER_PERIODOXEDITAL where COD_EDITAL = 2 and COD_PERIODO = 31"));
        else
            a_.executa(QStringLiteral("update GER_PERIODOXEDITAL set DT_FIM = %1 where COD_EDITAL = 2 and COD_PERIODO = 31")
                           .arg(fim));
        f_->BitBtn1->click();
        marca(21);
        f_->BtVisualizar->click();
        QCOMPARE(impressos_.size(), 1);
        const QString &t = impressos_[0].texto;
        // Once the period has ended, or when the call has none, the assessment listing is printed.
        // While the period runs, the classification listing with positions is printed instead.
        QCOMPARE(t.contains(QStringLiteral("Parecer do Avaliador Nº 02")), avaliacao);
        QCOMPARE(t.contains(QStringLiteral("Média Final do Plano de Trabalho: 5,50")), avaliacao);
        QCOMPARE(t.contains(QStringLiteral("Posição: 01º")), !avaliacao);
        if (avaliacao) {
            QVERIFY(t.contains(QStringLiteral("Nota da Avaliação: 6,00")));
            // The hidden grade would show as "5,00"; its absence shows that EXIBE 0 suppresses it.
            QVERIFY2(!t.contains(QStringLiteral("5,00")), "EXIBE 0 hides the grade");
        }
    }

    // Both pages laid out at 1024 x 768, maximised and restored: no button cut short.
    void semCortes()
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(f_->parentWidget());
        QVERIFY(sub);
        // The layout passes when every visible button is at least as wide as its size hint and the
        // window fits the main window's client area.
        auto inteiros = [this] {
            for (auto *b : f_->findChildren<QPushButton *>())
                if (b->isVisibleTo(f_) && b->width() < b->sizeHint().width())
                    return false;
            return f_->width() <= a_.w->clientArea()->width() && f_->height() <= a_.w->clientArea()->height();
        };
        f_->BitBtn1->click();
        // Each page is checked in the normal, maximised and restored states, because a resize can
        // squeeze buttons that fit at first.
        for (int pagina : {0, 1}) {
            f_->PageControl1->setCurrentIndex(pagina);
            QVERIFY(inteiros());
            sub->showMaximized();
            QVERIFY(inteiros());
            sub->showNormal();
            QVERIFY(inteiros());
        }
    }
};

QTEST_MAIN(TstPesqProj)
#include "tst_pesqproj.moc"
