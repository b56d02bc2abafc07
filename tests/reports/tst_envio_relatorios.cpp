// Sending a holder's report to the university: the period of the call
// decides (report periods only, with the out-of-period notice); a report
// sent arrives with its document's checksum, takes its central key here and
// gets its receipt; sent again it updates the same central report, also
// when its key was lost here; a document the university stores differently
// is refused and leaves nothing of that sending there.
#include "EnvioFixture.h"

#include "app/WaitPanel.h"

using namespace envioteste;

class TstEnvioRelatorios : public QObject {
    Q_OBJECT

    Fixture f_;
    const QByteArray doc1_ = QByteArrayLiteral("{\\rtf1\\ansi Relat\\'f3rio parcial: coletas de mar\\'e7o a junho.\\par}");
    const QByteArray doc2_ = QByteArrayLiteral("{\\rtf1\\ansi Relat\\'f3rio parcial, revisto.\\par}");

    QStringList centralRelatorios()
    {
        return f_.centralRows(QStringLiteral("select COD_RELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, "
                                             "TIPORELATORIO, ATIVO, CRC_MD5 from PROJ_RELATORIO order by 1"));
    }

private slots:
    void init()
    {
        QVERIFY2(f_.preparaEnvio(), qPrintable(f_.erro));
    }
    void cleanup() { f_.encerra(); }

    // Which periods let a report or an opinion through, and the notice of
    // the others.
    void periodo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QList<int>>("abertos");
        QTest::addColumn<int>("periodo"); // 0: refused
        QTest::addColumn<QString>("tipoRelatorio");
        QTest::newRow("report, partial") << 1 << QList<int>{11} << 11 << "P";
        QTest::newRow("report, period 17 as 11") << 1 << QList<int>{17} << 17 << "P";
        QTest::newRow("report, final") << 1 << QList<int>{18} << 18 << "F";
        QTest::newRow("report in an opinion period") << 1 << QList<int>{13} << 0 << "";
        QTest::newRow("report, nothing open") << 1 << QList<int>{} << 0 << "";
        QTest::newRow("opinion, period 13") << 2 << QList<int>{13} << 13 << "P";
        QTest::newRow("opinion, period 22") << 2 << QList<int>{22} << 22 << "F";
        QTest::newRow("opinion in a report period") << 2 << QList<int>{11} << 0 << "";
        QTest::newRow("both open, each its own") << 2 << QList<int>{12, 14} << 14 << "F";
    }
    void periodo()
    {
        QFETCH(int, tipo);
        QFETCH(QList<int>, abertos);
        QFETCH(int, periodo);
        QFETCH(QString, tipoRelatorio);
        f_.periodos(abertos);
        auto m = f_.modulo();
        bool permitido = false;
        QVERIFY(app::runHandler([&] { permitido = m->VERIFICADATAS(Edital, ProjetoCentral, tipo); }));
        QCOMPARE(permitido, periodo != 0);
        QCOMPARE(m->permitido, permitido);
        const QString numero = QStringLiteral("001/%1 - PIBIC").arg(QDate::currentDate().year() - 1);
        const QString log = QStringLiteral("Para o Edital \"%1\" o período para envio está Fora do Prazo!").arg(numero);
        const QStringList logs = f_.centralRows(QStringLiteral("select COD_TIPOLOG, COD_PROJETO from GER_LOG where "
                                                               "DESCRICAOLOG like '%%1'")
                                                    .arg(log));
        if (permitido) {
            QCOMPARE(m->periodoAtual, periodo);
            QCOMPARE(m->editalAtual, Edital);
            QCOMPARE(m->tipoRelatorio, tipoRelatorio);
            QCOMPARE(m->numEdital, numero);
            QCOMPARE(m->modalidade, 1);
            QVERIFY(f_.avisos.isEmpty());
            QVERIFY(logs.isEmpty());
            return;
        }
        QCOMPARE(m->periodoAtual, 0);
        QCOMPARE(f_.avisos,
                 QStringList{QStringLiteral("Fora do Prazo !: Atenção!\n\nPara o EDITAL %1\n\nIniciação Científica - PIBIC\n\n%2")
                                 .arg(numero, tipo == 1 ? QStringLiteral("O período de Envio de Relatórios está fora "
                                                                         "de Prazo.")
                                                        : QStringLiteral("O período de Envio de Pareceres está fora "
                                                                         "de Prazo."))});
        QCOMPARE(logs, QStringList{"1|0"});
    }

    // Sent for the first time, then again after a change, then again after
    // its key was lost here: always the one central report.
    void enviaEReenvia()
    {
        f_.periodos({11});
        const int relatorio = f_.escreveRelatorio(doc1_);
        QString painel;
        {
            auto m = f_.modulo();
            m->aoPasso = [&](const QString &) {
                if (auto *p = f_.editor->findChild<app::TFrame1 *>())
                    painel = p->message();
            };
            QVERIFY(f_.enviaRelatorio(*m));
            QCOMPARE(m->comprovantes.size(), 1);
        }
        QVERIFY2(f_.msg->texts().isEmpty(), qPrintable(f_.msg->texts().join(u'\n')));
        QCOMPARE(painel, QStringLiteral("Aguarde Enviando Projetos"));
        QVERIFY(!f_.editor->findChild<app::TFrame1 *>());
        const QStringList primeiro = centralRelatorios();
        QCOMPARE(primeiro.size(), 1);
        const QString chave = primeiro.first().section(u'|', 0, 0);
        QCOMPARE(primeiro.first(), QStringLiteral("%1|1|1|10|P|S|%2").arg(chave, md5(doc1_)));
        QCOMPARE(f_.localRows(QStringLiteral("select COD_RELATORIO_IMP, TIPORELATORIO, iif(DATAHORA_IMP is null, 'sem "
                                             "hora', 'com hora') from PROJ_RELATORIO where COD_RELATORIO = %1")
                                  .arg(relatorio)),
                 QStringList{chave + QStringLiteral("|P|com hora")});

        // the receipt: its protocol, its rows, its file
        const QStringList protocolos = f_.centralRows(
            "select NUM_PROTOCOLO, COD_PROJETO, COD_PESSOA, COD_PERIODO, COD_EDITAL from GER_PROTOCOLO where COD_TIPO = 1");
        QCOMPARE(protocolos.size(), 1);
        const QString numero = protocolos.first().section(u'|', 0, 0);
        QCOMPARE(protocolos.first().section(u'|', 1), QStringLiteral("1|10|11|5"));
        QCOMPARE(f_.abertos.size(), 1);
        QVERIFY(f_.abertos.first().endsWith(QStringLiteral("comprovante-relatorio-1.pdf")));
        const QString pdf = textoPdf(f_.abertos.first());
        for (const QString &t :
             {QStringLiteral("COMPROVANTE DE ENVIO - RELATÓRIO DE BOLSISTA"),
              numero + QStringLiteral(" - Edital: 001/%1 - PIBIC - Iniciação Científica")
                           .arg(QDate::currentDate().year() - 1),
              QStringLiteral("Rafael Gonçalves Tavares"), QStringLiteral("Coleta e análise das amostras"),
              QStringLiteral("Qualidade da água das nascentes do Vale Verde"), md5(doc1_),
              QStringLiteral("TALVO Versão(6.1)"), QStringLiteral("de inteira responsabilidade do Bolsista")})
            QVERIFY2(pdf.contains(t), qPrintable(t + QStringLiteral(" not in: ") + pdf));
        QVERIFY(!pdf.contains(u'$'));
        for (const QString &t : {QStringLiteral("PROJ_RELATORIO - Finalizado envio Relatório"),
                                 QStringLiteral("COMPROVANTE DE ENVIO - RELATÓRIO DE BOLSISTA ") + numero})
            QCOMPARE(f_.centralRows(QStringLiteral("select count(*) from GER_LOG where DESCRICAOLOG like '%%1%'").arg(t)),
                     QStringList{"1"});

        // changed and sent again: the same central report, the new document
        f_.trocaDocumento(relatorio, doc2_);
        QVERIFY(f_.enviaRelatorio(*f_.modulo()));
        QCOMPARE(centralRelatorios(), QStringList{QStringLiteral("%1|1|1|10|P|S|%2").arg(chave, md5(doc2_))});
        QCOMPARE(f_.centralRows("select count(*) from GER_PROTOCOLO where COD_TIPO = 1"), QStringList{"2"});

        // the key lost here (a fault after the university's commit): found
        // there by plan, holder and type, and recorded here again
        f_.local(QStringLiteral("update PROJ_RELATORIO set COD_RELATORIO_IMP = null, DATAHORA_IMP = null"));
        f_.trocaDocumento(relatorio, doc1_);
        QVERIFY(f_.enviaRelatorio(*f_.modulo()));
        QCOMPARE(centralRelatorios(), QStringList{QStringLiteral("%1|1|1|10|P|S|%2").arg(chave, md5(doc1_))});
        QCOMPARE(f_.localRows(QStringLiteral("select COD_RELATORIO_IMP from PROJ_RELATORIO")), QStringList{chave});
        QCOMPARE(f_.abertos.size(), 3);
    }

    // Only the user's reports of the period's type on plans of the call.
    void soOsRelatoriosDoPeriodo()
    {
        f_.periodos({12});
        f_.escreveRelatorio(doc1_, QStringLiteral("P"));
        const int final = f_.escreveRelatorio(doc2_, QStringLiteral("F"));
        QVERIFY(f_.enviaRelatorio(*f_.modulo()));
        QCOMPARE(f_.centralRows("select TIPORELATORIO, CRC_MD5 from PROJ_RELATORIO"),
                 QStringList{QStringLiteral("F|") + md5(doc2_)});
        QCOMPARE(f_.localRows("select COD_RELATORIO, TIPORELATORIO from PROJ_RELATORIO where COD_RELATORIO_IMP > 0"),
                 QStringList{QStringLiteral("%1|F").arg(final)});
    }

    // The university stores a document other than the one sent: the
    // warning, and nothing of that sending there; the version sent before
    // stays whole, and the report keeps its key here.
    void documentoAlteradoNaReitoria()
    {
        f_.periodos({11});
        const int relatorio = f_.escreveRelatorio(doc1_);
        QVERIFY(f_.enviaRelatorio(*f_.modulo()));
        const QStringList antes = centralRelatorios();
        const QStringList chaveLocal = f_.localRows("select COD_RELATORIO_IMP, DATAHORA_IMP from PROJ_RELATORIO");
        f_.abertos.clear();

        f_.central(QStringLiteral("create trigger PROJ_RELATORIO_ESTRAGA for PROJ_RELATORIO active before insert or "
                                  "update position 5 as begin NEW.ARQUIVO_RTF = NEW.ARQUIVO_RTF || 'x'; end"));
        f_.trocaDocumento(relatorio, doc2_);
        auto m = f_.modulo();
        QVERIFY(!f_.enviaRelatorio(*m));
        QCOMPARE(f_.msg->texts(),
                 QStringList{QStringLiteral("Erro de consistência do arquivo! Cancelando Envio, tente novamente.")});
        QCOMPARE(f_.msg->shown.first().title, QStringLiteral("Projetos de Pesquisa - ZUV - Projetos"));
        QVERIFY(!f_.editor->findChild<app::TFrame1 *>());
        QCOMPARE(centralRelatorios(), antes);
        QCOMPARE(f_.centralRows("select count(*) from GER_PROTOCOLO where COD_TIPO = 1"), QStringList{"1"});
        QCOMPARE(f_.localRows("select COD_RELATORIO_IMP, DATAHORA_IMP from PROJ_RELATORIO"), chaveLocal);
        QVERIFY(f_.abertos.isEmpty());
        QCOMPARE(f_.centralRows(QStringLiteral("select COD_TIPOLOG, COD_PROJETO from GER_LOG where DESCRICAOLOG like "
                                               "'%ERRO!!! Término Envio Relatório Projeto: 1 CRC: %1'")
                                    .arg(md5(doc2_))),
                 QStringList{"1|1"});

        // a first sending refused the same way leaves no report at all
        f_.central(QStringLiteral("delete from PROJ_RELATORIO"));
        f_.local(QStringLiteral("update PROJ_RELATORIO set COD_RELATORIO_IMP = null"));
        QVERIFY(!f_.enviaRelatorio(*f_.modulo()));
        QCOMPARE(f_.centralRows("select count(*) from PROJ_RELATORIO"), QStringList{"0"});
        QCOMPARE(f_.localRows("select COD_RELATORIO_IMP from PROJ_RELATORIO"), QStringList{"<null>"});
    }
};

QTEST_MAIN(TstEnvioRelatorios)
#include "tst_envio_relatorios.moc"
