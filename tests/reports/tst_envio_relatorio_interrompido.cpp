// The university's server goes away in the middle of a report's sending
// (the private server stopped for real at a chosen step): the university
// holds either nothing of that sending or the whole report with its
// protocol, and the next sending, to a server on the same files, completes
// with one copy of the report.
#include "EnvioFixture.h"

using namespace envioteste;

class TstEnvioRelatorioInterrompido : public QObject {
    Q_OBJECT

    Fixture f_;
    const QByteArray doc1_ = QByteArrayLiteral("{\\rtf1\\ansi Primeira vers\\'e3o.\\par}");
    const QByteArray doc2_ = QByteArrayLiteral("{\\rtf1\\ansi Segunda vers\\'e3o, com as an\\'e1lises.\\par}");

    QStringList naReitoria()
    {
        return f_.centralRows("select R.COD_RELATORIO, R.CRC_MD5, (select count(*) from GER_PROTOCOLO P where "
                              "P.COD_TIPO = 1) from PROJ_RELATORIO R order by 1");
    }

private slots:
    void init()
    {
        QVERIFY2(f_.preparaEnvio(), qPrintable(f_.erro));
        f_.periodos({11});
    }
    void cleanup() { f_.encerra(); }

    void interrompido_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<bool>("jaEnviado"); // a version sent before
        QTest::addColumn<bool>("inteiro");   // the interrupted version whole at the university
        QTest::newRow("first sending, report stored") << "relatorio" << false << false;
        QTest::newRow("first sending, protocol registered") << "protocolo" << false << false;
        QTest::newRow("first sending, committed") << "confirmado" << false << true;
        QTest::newRow("update, report stored") << "relatorio" << true << false;
        QTest::newRow("update, protocol registered") << "protocolo" << true << false;
        QTest::newRow("update, committed") << "confirmado" << true << true;
    }
    void interrompido()
    {
        QFETCH(QString, passo);
        QFETCH(bool, jaEnviado);
        QFETCH(bool, inteiro);
        const int relatorio = f_.escreveRelatorio(jaEnviado ? doc1_ : doc2_);
        if (jaEnviado) {
            QVERIFY(f_.enviaRelatorio(*f_.modulo()));
            f_.trocaDocumento(relatorio, doc2_);
        }
        const QStringList antes = naReitoria();

        bool parou = false;
        {
            auto m = f_.modulo();
            m->aoPasso = [&](const QString &p) {
                if (!parou && p == passo) {
                    parou = true;
                    f_.servidor->stop();
                }
            };
            QVERIFY_THROWS_EXCEPTION(fb::Error, m->ENVIARELATORIO(Edital, Rafael, ProjetoCentral, f_.projeto));
        }
        QVERIFY(parou);

        // the server back on the same files
        QVERIFY(f_.sobeServidor());
        const QStringList depois = naReitoria();
        if (inteiro) {
            QCOMPARE(depois.size(), 1);
            QCOMPARE(depois.first().section(u'|', 1), QStringLiteral("%1|%2").arg(md5(doc2_)).arg(jaEnviado ? 2 : 1));
        } else {
            QCOMPARE(depois, antes);
        }

        // sent again: one report, the local document, its key here
        f_.abertos.clear();
        QVERIFY(f_.enviaRelatorio(*f_.modulo()));
        const QStringList fim = naReitoria();
        QCOMPARE(fim.size(), 1);
        QCOMPARE(fim.first().section(u'|', 1, 1), md5(doc2_));
        QCOMPARE(f_.localRows("select COD_RELATORIO_IMP from PROJ_RELATORIO"), QStringList{fim.first().section(u'|', 0, 0)});
        QCOMPARE(f_.abertos.size(), 1);
    }
};

QTEST_MAIN(TstEnvioRelatorioInterrompido)
#include "tst_envio_relatorio_interrompido.moc"
