// The demo's path through the editors, over a private server: rafael
// writes, saves and sends his report from the report editor; joao, on the
// same machine, writes, saves and sends his opinion on it from the opinion
// editor. Each row shows as settled afterwards, with the university's
// copies and the receipts.
#include "EnvioFixture.h"
#include "JanelaRelatorios.h"

#include "reports/UParecerBolsista.h"
#include "reports/URelatorioBolsista.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

using principal::TFormPrincipal;
using reports::TFParecerBolsista;
using reports::TFRelatorioBolsista;

using envioteste::Edital;
using envioteste::Joao;
using envioteste::Rafael;
using testsupport::palavras;

class TstEditoresEnvio : public QObject {
    Q_OBJECT

    envioteste::Fixture f_;

    // The editor of a command, opened in the fixture's main window for the person.
    template <typename Janela>
    Janela *abre(const QString &comando, int pessoa)
    {
        // The logged person is set before the editor opens, so the same fixture window serves
        // rafael's report and then joao's opinion.
        f_.w->CodPessoaLogada = pessoa;
        auto *j = f_.abre<Janela>(comando, {.hideSideBar = true, .hideTopPanel = true});
        // A null editor is returned as is and fails the caller's QVERIFY.
        if (j) {
            // Each editor writes into its own folder, named from the fixture's f_.n, and its
            // opener only records the path in f_.abertos, so the receipts it would show on screen
            // are counted by the test instead.
            j->saida.pasta = f_.dir.filePath(QStringLiteral("kebo-%1").arg(f_.n));
            QDir().mkpath(j->saida.pasta);
            j->saida.abre = [this](const QString &a) { f_.abertos << a; };
        }
        return j;
    }

private slots:
    void init()
    {
        // A failed preparation fails the case with the fixture's reason.
        QVERIFY2(f_.preparaEnvio(), qPrintable(f_.erro));
        // the partial report and opinion periods of the call, here and at the university
        f_.periodos({11, 13});
        // Update or insert keeps a single call row whether or not the preparation already made
        // one.
        f_.local(QStringLiteral("update or insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) "
                                "values (%1, '001 - PIBIC', 1, 'S') matching (COD_EDITAL)")
                     .arg(Edital));
        // The call's period rows are removed before 11 and 13 are inserted, so no duplicate period
        // is left. Each runs from 30 days ago to 60 days ahead, using Firebird's whole-day
        // timestamp arithmetic.
        f_.local(QStringLiteral("delete from GER_PERIODOXEDITAL where COD_EDITAL = %1").arg(Edital));
        for (int periodo : {11, 13})
            f_.local(QStringLiteral("insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, "
                                    "DT_INICIO, DT_FIM) values (%1, 1, %2, current_timestamp - 30, "
                                    "current_timestamp + 60)")
                         .arg(Edital)
                         .arg(periodo));
    }
    void cleanup()
    {
        // A question left open when the editor closes is answered No, so its pending edits are
        // dropped.
        f_.msg->answers.enqueue(app::Answer::No);
        f_.encerra();
    }

    void relatorioEParecer()
    {
        // rafael's report
        QPointer<TFRelatorioBolsista> r = abre<TFRelatorioBolsista>(QStringLiteral("RelatriodeBolsista1"), Rafael);
        QVERIFY(r);
        QCOMPARE(r->tabela()->linhas(), 1);
        QVERIFY(r->BtGravar->isEnabled());
        // The exact bytes of this minimal RTF are written to disk and attached. Their MD5 is later
        // compared with CRC_MD5 at the university, so the attachment must arrive unchanged.
        const QByteArray doc("{\\rtf1\\ansi Relat\\'f3rio parcial de coletas}");
        const QString caminho = f_.dir.filePath(QStringLiteral("relatorio.rtf"));
        {
            QFile a(caminho);
            QVERIFY(a.open(QIODevice::WriteOnly));
            a.write(doc);
        }
        // 320 words of summary; the opinion editor must later show the same text.
        r->mmResumo->setPlainText(palavras(320));
        r->edPalavrasChave->setText(QStringLiteral("água; nascentes"));
        // The queued name answers the file dialog that BtAnexar opens.
        f_.msg->fileNames.enqueue(caminho);
        r->BtAnexar->click();
        r->BtGravar->click();
        QVERIFY2(f_.msg->texts().isEmpty(), qPrintable(f_.msg->texts().join(u'\n')));
        QVERIFY(!r->BtEnviar->isHidden());
        r->BtEnviar->click();
        QVERIFY2(f_.avisos.isEmpty(), qPrintable(f_.avisos.join(u'\n')));
        QVERIFY2(f_.msg->texts().isEmpty(), qPrintable(f_.msg->texts().join(u'\n')));
        // COD_RELATORIO_IMP is the university key the local report got on sending. With no row,
        // value(0) is empty and toInt() gives 0, which fails the check.
        const QString central = f_.localRows("select COD_RELATORIO_IMP from PROJ_RELATORIO").value(0);
        QVERIFY(central.toInt() > 0);
        // centralRows joins a row's columns with '|', so one row is expected: the attachment's
        // MD5, then type 'P'.
        QCOMPARE(f_.centralRows(QStringLiteral("select CRC_MD5, TIPORELATORIO from PROJ_RELATORIO where "
                                               "COD_RELATORIO = %1")
                                    .arg(central)),
                 QStringList{envioteste::md5(doc) + QStringLiteral("|P")});
        QCOMPARE(f_.abertos.size(), 1);
        // the row reloaded: settled, with its sending time
        const int l = r->linhaAtual();
        QCOMPARE(r->tabela()->inteiro(l, QStringLiteral("COD_STATUS")), 2);
        QCOMPARE(r->DBGrid1->model()->data(r->DBGrid1->model()->index(l, 0)).toString(),
                 QStringLiteral("Enviado à Reitoria"));
        QVERIFY(!r->DBGrid1->model()->data(r->DBGrid1->model()->index(l, 1)).toString().isEmpty());
        r->BtFechar->click();
        // The QPointer becomes null only once the editor is deleted, which may happen later, so
        // QTRY_VERIFY waits for it.
        QTRY_VERIFY(!r);
        QVERIFY(!f_.msg->texts().contains(
            QStringLiteral("Atenção! O relatório/alterações não foi enviado à base de dados da Reitoria!")));

        // joao's opinion on it
        QPointer<TFParecerBolsista> p = abre<TFParecerBolsista>(QStringLiteral("ParecerRelatrioBolsista1"), Joao);
        QVERIFY(p);
        // Joao's current row is the report rafael just sent, at EDICAO 1, with its summary carried
        // over.
        QCOMPARE(p->tabela()->inteiro(p->linhaAtual(), QStringLiteral("EDICAO")), 1);
        QCOMPARE(p->mmResumo->toPlainText(), palavras(320));
        p->mmParecer->setPlainText(QStringLiteral("Relatório consistente; o bolsista cumpriu o plano."));
        p->BtGravar->click();
        QVERIFY(!p->BtEnviar->isHidden());
        // The count before sending lets the check require exactly one more opened file, the
        // opinion's receipt.
        const int antes = int(f_.abertos.size());
        p->BtEnviar->click();
        QVERIFY2(f_.avisos.isEmpty(), qPrintable(f_.avisos.join(u'\n')));
        // The university's opinion is found through the university key of rafael's report.
        QCOMPARE(f_.centralRows(QStringLiteral("select PARECER from PROJ_PARECERRELATORIO where COD_RELATORIO = %1")
                                    .arg(central)),
                 QStringList{"Relatório consistente; o bolsista cumpriu o plano."});
        QVERIFY(f_.localRows("select COD_PARECER_IMP from PROJ_PARECERRELATORIO").value(0).toInt() > 0);
        QCOMPARE(f_.abertos.size(), antes + 1);
        QCOMPARE(p->tabela()->inteiro(p->linhaAtual(), QStringLiteral("COD_STATUS")), 2);
        QCOMPARE(p->tabela()->texto(p->linhaAtual(), QStringLiteral("STATUS_PARECER")),
                 QStringLiteral("Enviado à Reitoria"));
    }
};

QTEST_MAIN(TstEditoresEnvio)
#include "tst_editores_envio.moc"
