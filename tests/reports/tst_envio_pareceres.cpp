// Sending an advisor's opinions: each opinion on a report the university
// holds goes in the opinion period, once (a repeated sending updates it);
// in the periods of reports to be redone only reports with such an
// assessment take an opinion; the receipt lists what was sent and the
// reports still without opinion, and is produced even when nothing was sent.
#include "EnvioFixture.h"

using namespace envioteste;

// In init, rafael's report is sent in period 11 and the university key it got is kept. The logged
// person then becomes joao with profile PESQ, and each case sets its own periods before sending
// opinions.
class TstEnvioPareceres : public QObject {
    Q_OBJECT

    Fixture f_;
    // The local key that escreveRelatorio returned, used by escreveParecer.
    int relatorio_ = 0;  // rafael's report, sent
    // Kept as text, because it is spliced into SQL and into expected '|'-joined rows.
    QString central_;    // its central key

    // An active opinion by Joao on relatorio_ is inserted through the main window's transaction.
    // The largest key is read back as the new one, which holds only while keys grow and nothing
    // else inserts. commitRetaining makes the row visible to the sending while keeping the
    // transaction open.
    int escreveParecer(const QString &texto)
    {
        fb::Query q(f_.w->DBLocal0(), f_.w->IBTransact());
        q.setSql(QStringLiteral("insert into PROJ_PARECERRELATORIO (COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO, "
                                "COD_AVALIADOR, PARECER, ATIVO) values (:P, :L, :R, :A, :T, 'S')"));
        q.setInt(QStringLiteral("P"), f_.projeto);
        q.setInt(QStringLiteral("L"), f_.plano);
        q.setInt(QStringLiteral("R"), relatorio_);
        q.setInt(QStringLiteral("A"), Joao);
        q.setText(QStringLiteral("T"), texto);
        q.exec();
        fb::Query k(f_.w->DBLocal0(), f_.w->IBTransact());
        k.setSql(QStringLiteral("select max(COD_PARECERELATORIO) from PROJ_PARECERRELATORIO"));
        k.open();
        const int chave = k.field(0).asInt();
        k.close();
        f_.w->IBTransact().commitRetaining();
        return chave;
    }
    QStringList centralPareceres()
    {
        // Ordered by key, with PARECER cast to varchar(200) so it compares as plain text in the
        // joined rows.
        return f_.centralRows("select COD_PARECERELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO, COD_AVALIADOR, "
                              "cast(PARECER as varchar(200)), ATIVO from PROJ_PARECERRELATORIO order by 1");
    }
    QString item() const
    {
        // The receipt's line for an opinion that was sent; falta() gives the line for a report
        // still without opinion.
        return QStringLiteral("Enviado Parecer do Relatório do Plano de Trabalho - \"COLETA E ANÁLISE DAS AMOSTRAS\" - "
                              "Bolsista: Rafael Gonçalves Tavares");
    }
    QString falta() const
    {
        return QStringLiteral("NÃO EXISTE Parecer para Relatório do Projeto - Qualidade da água das nascentes do Vale "
                              "Verde - Bolsista: Rafael Gonçalves Tavares");
    }

private slots:
    void init()
    {
        QVERIFY2(f_.preparaEnvio(), qPrintable(f_.erro));
        // rafael's report at the university, then joao at the same machine
        f_.periodos({11});
        // The report goes to the university in period 11, the only period open here.
        relatorio_ = f_.escreveRelatorio(QByteArrayLiteral("{\\rtf1 Relat\\'f3rio.\\par}"));
        QVERIFY(f_.enviaRelatorio(*f_.modulo()));
        central_ = f_.localRows("select COD_RELATORIO_IMP from PROJ_RELATORIO").value(0);
        QVERIFY(central_.toInt() > 0);
        // Cleared so the cases count only opinion receipts.
        f_.abertos.clear();
        f_.w->CodPessoaLogada = Joao;
        f_.w->PerfilUsuario = QStringLiteral("PESQ");
    }
    void cleanup() { f_.encerra(); }

    // Sent in period 13, with its receipt; sent again, the same opinion.
    void enviaEReenvia()
    {
        // Period 13 is the one that lets opinions go.
        f_.periodos({13});
        const int parecer = escreveParecer(QStringLiteral("Bom desempenho da bolsista."));
        auto m = f_.modulo();
        QVERIFY(f_.enviaParecer(*m));
        QVERIFY2(f_.msg->texts().isEmpty(), qPrintable(f_.msg->texts().join(u'\n')));
        const QStringList primeiro = centralPareceres();
        QCOMPARE(primeiro.size(), 1);
        // The university key is not known beforehand, so the first field is read and used to build
        // the expected row: key, project 1, plan 1, rafael's university report, evaluator 1, the
        // text and 'S'.
        const QString chave = primeiro.first().section(u'|', 0, 0);
        QCOMPARE(primeiro.first(),
                 QStringLiteral("%1|1|1|%2|1|Bom desempenho da bolsista.|S").arg(chave, central_));
        // The local row must hold the same university key, and DATAHORA_IMP must be set, so iif
        // yields 1.
        QCOMPARE(f_.localRows(QStringLiteral("select COD_PARECER_IMP, iif(DATAHORA_IMP is null, 0, 1) from "
                                             "PROJ_PARECERRELATORIO where COD_PARECERELATORIO = %1")
                                  .arg(parecer)),
                 QStringList{chave + QStringLiteral("|1")});
        // Only one receipt of type 5. The fields after its number are project 1, person 1, period
        // 13 and call 5.
        const QStringList protocolo = f_.centralRows(
            "select NUM_PROTOCOLO, COD_PROJETO, COD_PESSOA, COD_PERIODO, COD_EDITAL from GER_PROTOCOLO where COD_TIPO = 5");
        QCOMPARE(protocolo.size(), 1);
        QCOMPARE(protocolo.first().section(u'|', 1), QStringLiteral("1|1|13|5"));
        QCOMPARE(f_.abertos.size(), 1);
        QVERIFY(f_.abertos.first().endsWith(QStringLiteral("comprovante-parecer1.pdf")));
        const QString pdf = textoPdf(f_.abertos.first());
        // The receipt text must carry its title, its protocol number, the advisor, the call
        // numbered with last year, the project and the sent line.
        for (const QString &t :
             {QStringLiteral("COMPROVANTE DE ENVIO - Parecer de Relatório do Bolsista"),
              protocolo.first().section(u'|', 0, 0), QStringLiteral("João Carlos Pereira da Conceição"),
              QStringLiteral("001/%1 - PIBIC").arg(QDate::currentDate().year() - 1),
              QStringLiteral("Qualidade da água das nascentes do Vale Verde"), item()})
            QVERIFY2(pdf.contains(t), qPrintable(t + QStringLiteral(" not in: ") + pdf));
        QVERIFY(!pdf.contains(QStringLiteral("NÃO EXISTE")));
        // The start and end of the sending are each logged once, with type 2.
        for (const QString &t : {QStringLiteral("Enviando PROJ_PARECERRELATORIO"),
                                 QStringLiteral("Finalizado Envio PROJ_PARECERRELATORIO")})
            QCOMPARE(f_.centralRows(QStringLiteral("select COD_TIPOLOG from GER_LOG where DESCRICAOLOG like '%%1'").arg(t)),
                     QStringList{"2"});

        // changed and sent again, then again with its key lost here
        f_.local(QStringLiteral("update PROJ_PARECERRELATORIO set PARECER = 'Revisto.'"));
        // A changed text sent again updates the same university row. With the local key then
        // cleared, the next sending still finds that row rather than adding one, and writes the
        // key back.
        QVERIFY(f_.enviaParecer(*f_.modulo()));
        f_.local(QStringLiteral("update PROJ_PARECERRELATORIO set COD_PARECER_IMP = null"));
        QVERIFY(f_.enviaParecer(*f_.modulo()));
        QCOMPARE(centralPareceres(), QStringList{QStringLiteral("%1|1|1|%2|1|Revisto.|S").arg(chave, central_)});
        QCOMPARE(f_.localRows("select COD_PARECER_IMP from PROJ_PARECERRELATORIO"), QStringList{chave});
    }

    // Outside the opinion periods nothing is sent and no receipt is made.
    void foraDoPeriodo()
    {
        // Only period 11 is open: one warning, no opinion at the university and no receipt.
        f_.periodos({11});
        escreveParecer(QStringLiteral("Parecer."));
        QVERIFY(f_.enviaParecer(*f_.modulo()));
        QCOMPARE(f_.avisos.size(), 1);
        QVERIFY(f_.avisos.first().endsWith(QStringLiteral("O período de Envio de Pareceres está fora de Prazo.")));
        QCOMPARE(f_.centralRows("select count(*) from PROJ_PARECERRELATORIO"), QStringList{"0"});
        QVERIFY(f_.abertos.isEmpty());
    }

    // Period 21: only a report with an active assessment 'R' of type '1'
    // of the call takes an opinion; the others are listed as missing.
    void periodoDeRefazer()
    {
        // Period 21 with no assessment: nothing is sent, the receipt lists the report as missing,
        // and the missing line is logged with type 1 and the project.
        f_.periodos({21});
        escreveParecer(QStringLiteral("Parecer."));
        QVERIFY(f_.enviaParecer(*f_.modulo()));
        QCOMPARE(f_.centralRows("select count(*) from PROJ_PARECERRELATORIO"), QStringList{"0"});
        QCOMPARE(f_.abertos.size(), 1);
        QString pdf = textoPdf(f_.abertos.first());
        QVERIFY2(pdf.contains(falta()), qPrintable(pdf));
        QVERIFY(!pdf.contains(QStringLiteral("Enviado Parecer")));
        QCOMPARE(f_.centralRows(QStringLiteral("select COD_TIPOLOG, COD_PROJETO from GER_LOG where DESCRICAOLOG like "
                                               "'%%1'")
                                    .arg(falta())),
                 QStringList{QStringLiteral("1|%1").arg(f_.projeto)});

        // An active 'R' assessment of type '1' for call 5 on rafael's university report lets the
        // same opinion go on the next sending.
        f_.central(QStringLiteral("insert into PROJ_AVALIACAO (COD_PROJETO, COD_RELATORIO, COD_EDITAL, COD_PESSOA, "
                                  "SITUACAO, TIPOAVALIACAO, ATIVO) values (1, %1, 5, 1, 'R', '1', 'S')")
                       .arg(central_));
        // Cleared so value(0) reads this sending's receipt.
        f_.abertos.clear();
        QVERIFY(f_.enviaParecer(*f_.modulo()));
        QCOMPARE(f_.centralRows("select count(*) from PROJ_PARECERRELATORIO"), QStringList{"1"});
        pdf = textoPdf(f_.abertos.value(0));
        QVERIFY2(pdf.contains(item()), qPrintable(pdf));
        QVERIFY(!pdf.contains(QStringLiteral("NÃO EXISTE")));
    }

    // The assessments that allow an opinion in periods 21 and 22, and the
    // other periods, which need none.
    void refazer_data()
    {
        QTest::addColumn<int>("periodo");
        // The text is spliced after the report key into the VALUES list, so its order must follow
        // the insert's column list.
        QTest::addColumn<QString>("avaliacao"); // SITUACAO, TIPOAVALIACAO, ATIVO, call; empty: none
        QTest::addColumn<bool>("permite");
        QTest::newRow("13, no assessment") << 13 << "" << true;
        QTest::newRow("21, no assessment") << 21 << "" << false;
        // Each refusing row differs from an allowing one in a single field: the situation, the
        // type, ATIVO or the call.
        QTest::newRow("22, to redo") << 22 << "'R', '1', 'S', 5" << true;
        QTest::newRow("21, approved") << 21 << "'S', '1', 'S', 5" << false;
        QTest::newRow("21, a project's assessment") << 21 << "'R', 'A', 'S', 5" << false;
        QTest::newRow("21, inactive") << 21 << "'R', '1', 'N', 5" << false;
        QTest::newRow("21, another call") << 21 << "'R', '1', 'S', 1" << false;
    }
    void refazer()
    {
        QFETCH(int, periodo);
        QFETCH(QString, avaliacao);
        QFETCH(bool, permite);
        f_.periodos({periodo});
        // An empty string inserts no assessment.
        if (!avaliacao.isEmpty())
            f_.central(QStringLiteral("insert into PROJ_AVALIACAO (COD_RELATORIO, SITUACAO, TIPOAVALIACAO, ATIVO, "
                                      "COD_EDITAL) values (%1, %2)")
                           .arg(central_, avaliacao));
        auto m = f_.modulo();
        bool r = false;
        // VERIFICADATAS runs first with the call, the central project and 2, and must succeed.
        // VERIFICAREFAZER's answer for the report is then compared with permite.
        QVERIFY(app::runHandler([&] {
            QVERIFY(m->VERIFICADATAS(Edital, ProjetoCentral, 2));
            r = m->VERIFICAREFAZER(central_.toInt());
        }));
        QCOMPARE(r, permite);
    }

    // No opinion written: the receipt still comes, listing the report.
    void nadaEnviado()
    {
        // Periods 14 and 13 are open, but the receipt is filed under period 13 only.
        f_.periodos({14, 13});
        QVERIFY(f_.enviaParecer(*f_.modulo()));
        QCOMPARE(f_.abertos.size(), 1);
        const QString pdf = textoPdf(f_.abertos.first());
        QVERIFY2(pdf.contains(falta()), qPrintable(pdf));
        QCOMPARE(f_.centralRows("select COD_PERIODO from GER_PROTOCOLO where COD_TIPO = 5"), QStringList{"13"});
    }
};

QTEST_MAIN(TstEnvioPareceres)
#include "tst_envio_pareceres.moc"
