// The routines of the local database behind the report and opinion editors:
// the lists with their status and edit permission decided on the calls'
// periods held locally, and the saves with the document's checksum.

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

using namespace fb;

namespace {

constexpr int Orientador = 1;
constexpr int Bolsista = 10;
constexpr int OutroBolsista = 11;

QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

class TstRelatorioRoutines : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/relatorios-XXXXXX")};
    std::unique_ptr<Database> db_;
    int n_ = 0;

    void exec(const QString &sql) { Query(*db_, sql).exec(); }
    QStringList rows(const QString &sql) { return testsupport::rows(*db_, sql); }

    // A period of a call running from `de` to `ate` hours from now.
    void periodo(int edital, int codPeriodo, int de, int ate)
    {
        exec(QStringLiteral("insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, DT_FIM) "
                            "values (%1, 1, %2, dateadd(%3 hour to current_timestamp), "
                            "dateadd(%4 hour to current_timestamp))")
                 .arg(edital)
                 .arg(codPeriodo)
                 .arg(de)
                 .arg(ate));
    }
    void salvaRelatorio(int chave, int plano, int pessoa, const QString &tipo, const QString &resumo,
                        const QByteArray *arquivo)
    {
        Query q(*db_);
        q.setSql(QStringLiteral("execute procedure PROJ_RELATORIO_INS(:COD_RELATORIO, :COD_PROJETO, :COD_PLANO, "
                                ":COD_PESSOA, :PALAVRAS_CHAVE, :RESUMO, :ARQUIVO, :TIPORELATORIO)"));
        q.setInt(QStringLiteral("COD_RELATORIO"), chave);
        q.setInt(QStringLiteral("COD_PROJETO"), 1);
        q.setInt(QStringLiteral("COD_PLANO"), plano);
        q.setInt(QStringLiteral("COD_PESSOA"), pessoa);
        q.setText(QStringLiteral("PALAVRAS_CHAVE"), QStringLiteral("água; solo"));
        q.setText(QStringLiteral("RESUMO"), resumo);
        if (arquivo)
            q.setBlob(QStringLiteral("ARQUIVO"), *arquivo);
        else
            q.setNull(QStringLiteral("ARQUIVO"));
        q.setText(QStringLiteral("TIPORELATORIO"), tipo);
        q.exec();
    }
    void salvaParecer(int chave, int relatorio, const QString &texto)
    {
        Query q(*db_);
        q.setSql(QStringLiteral("execute procedure PROJ_PARECER_INS(:COD_PARECER, :COD_PROJETO, :COD_PLANO, "
                                ":COD_RELATORIO, :COD_ORIENTADOR, :PARECER)"));
        q.setInt(QStringLiteral("COD_PARECER"), chave);
        q.setInt(QStringLiteral("COD_PROJETO"), 1);
        q.setInt(QStringLiteral("COD_PLANO"), 1);
        q.setInt(QStringLiteral("COD_RELATORIO"), relatorio);
        q.setInt(QStringLiteral("COD_ORIENTADOR"), Orientador);
        q.setText(QStringLiteral("PARECER"), texto);
        q.exec();
    }
    QStringList relatorios(int pessoa = Bolsista)
    {
        return rows(QStringLiteral("select COD_PLANO, TIPORELATORIO, COD_RELATORIO, COD_STATUS, EDICAO, STATUS "
                                   "from RELATORIO_BOLSISTA(%1) order by COD_PLANO, TIPORELATORIO")
                        .arg(pessoa));
    }
    QStringList pareceres()
    {
        return rows(QStringLiteral("select COD_PLANO, COD_RELATORIO, COD_BOLSISTA, COD_PARECER, COD_STATUS, EDICAO, "
                                   "STATUS_PARECER from PARECER_RELATORIO(%1) order by COD_PLANO, COD_BOLSISTA, "
                                   "COD_RELATORIO")
                        .arg(Orientador));
    }

private slots:
    // Person 1 presents plan 1 (call 5: partial report and partial opinion
    // periods running, the final ones over) and plan 2 (call 6: nothing
    // running) of his project 1; person 10 holds both plans, person 11 holds
    // plan 1 too.
    void init()
    {
        QVERIFY(dir_.isValid());
        db_ = std::make_unique<Database>(
            testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("local-%1.fdb").arg(++n_)),
            testsupport::sysdba());
        db_->connect();
        for (const auto &[pessoa, nome] : {std::pair{Orientador, "João Orientador"}, std::pair{Bolsista, "Rafael Bolsista"},
                                          std::pair{OutroBolsista, "Beatriz Bolsista"}})
            exec(QStringLiteral("insert into GER_PESSOA (COD_PESSOA, NOMECOMPLETO) values (%1, '%2')")
                     .arg(pessoa)
                     .arg(QString::fromUtf8(nome)));
        exec(QStringLiteral("insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) values (5, '005', 1, 'S')"));
        exec(QStringLiteral("insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) values (6, '006', 1, 'S')"));
        periodo(5, 11, -24, 24);
        periodo(5, 13, -24, 24);
        periodo(5, 12, -72, -48);
        periodo(5, 14, -72, -48);
        periodo(6, 2, -24, 24);
        exec(QStringLiteral("insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO, COD_PROJETO_IMP) "
                            "values (1, 'Nascentes', 1, 'S', 700)"));
        exec(QStringLiteral("insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, "
                            "COD_PESSOA, COD_PLANOTRABALHO_IMP) values (1, 1, 5, 'Plano um', 1, 801)"));
        exec(QStringLiteral("insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, "
                            "COD_PESSOA, COD_PLANOTRABALHO_IMP) values (2, 1, 6, 'Plano dois', 1, 802)"));
        for (const auto &[plano, pessoa] : {std::pair{1, Bolsista}, std::pair{2, Bolsista}, std::pair{1, OutroBolsista}})
            exec(QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, ATIVO) "
                                "values (1, %1, %2, 'S')")
                     .arg(plano)
                     .arg(pessoa));
        db_->defaultTransaction().commitRetaining();
    }

    void cleanup()
    {
        if (db_) {
            db_->defaultTransaction().rollback();
            db_->disconnect();
        }
        db_.reset();
    }

    // Before anything is written: the plan whose call has its partial
    // report period running offers a partial report to write; the other plan
    // shows read-only; the advisor has nothing to give an opinion on; a
    // stranger has no row at all.
    void listasSemRelatorio()
    {
        QCOMPARE(relatorios(), (QStringList{"1|P|0|0|1|Relatório não lançado", "2|P|0|0|0|Relatório não lançado"}));
        QCOMPARE(rows("select TITULO_PROJETO, TITULO_PLANO, NUM_EDITAL, ORIENTADOR, NOME_BOLSISTA, COD_PROJETO_IMP, "
                      "TIPO_RELATORIO, CAMINHO_ARQUIVO from RELATORIO_BOLSISTA(10) where COD_PLANO = 1"),
                 QStringList{"Nascentes|Plano um|005|João Orientador|Rafael Bolsista|700|Relatório Parcial|"});
        QCOMPARE(pareceres(), (QStringList{"1|0|10|0|0|0|Parecer não lançado", "1|0|11|0|0|0|Parecer não lançado",
                                           "2|0|10|0|0|0|Parecer não lançado"}));
        QVERIFY(relatorios(99).isEmpty());
        // with the final period running too, a sending takes the partial one
        // (11 comes first): only the partial report is offered
        periodo(5, 12, -24, 24);
        QCOMPARE(relatorios().first(), QStringLiteral("1|P|0|0|1|Relatório não lançado"));
        QCOMPARE(relatorios().size(), 2);
        QVERIFY(rows("select * from PARECER_RELATORIO(99)").isEmpty());
    }

    // A report saved, saved again from a list read before (no second
    // report), kept without a new document, sent (status 2), changed again
    // (status 1); its checksum always that of the document kept.
    void relatorioGravadoEnviadoEAlterado()
    {
        const QByteArray doc("{\\rtf1 Relat\xf3rio parcial}");
        salvaRelatorio(0, 1, Bolsista, QStringLiteral("P"), QStringLiteral("Resumo um"), &doc);
        const QString chave = rows("select COD_RELATORIO from PROJ_RELATORIO").value(0);
        QCOMPARE(rows("select COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, ATIVO, PALAVRAS_CHAVE, "
                      "CRC_MD5, ALTENV_IMP from PROJ_RELATORIO"),
                 QStringList{QStringLiteral("1|1|10|P|S|água; solo|%1|S").arg(md5Hex(doc))});
        QCOMPARE(relatorios().first(), QStringLiteral("1|P|%1|1|1|Gravado - não enviado à Reitoria").arg(chave));

        // the same plan and type from a stale list, without a document: one report, the document kept
        salvaRelatorio(0, 1, Bolsista, QStringLiteral("P"), QStringLiteral("Resumo dois"), nullptr);
        QCOMPARE(rows("select COD_RELATORIO, RESUMO, CRC_MD5 from PROJ_RELATORIO"),
                 QStringList{QStringLiteral("%1|Resumo dois|%2").arg(chave, md5Hex(doc))});
        QCOMPARE(rows("select ARQUIVO from RELATORIO_BOLSISTA(10) where COD_PLANO = 1").value(0).toLatin1(),
                 QString::fromLatin1(doc).toLatin1());

        // the sending writes its keys and time: settled
        exec(QStringLiteral("update PROJ_RELATORIO set COD_RELATORIO_IMP = 900 where COD_RELATORIO = %1").arg(chave));
        QCOMPARE(relatorios().first().section(u'|', 3, 3), QStringLiteral("1"));
        exec(QStringLiteral("update PROJ_RELATORIO set DATAHORA_IMP = current_timestamp where COD_RELATORIO = %1").arg(chave));
        QCOMPARE(relatorios().first(), QStringLiteral("1|P|%1|2|1|Enviado à Reitoria").arg(chave));
        QCOMPARE(rows("select COD_RELATORIO_IMP from RELATORIO_BOLSISTA(10) where COD_PLANO = 1 and DATA_ENVIO is not null"),
                 QStringList{"900"});

        // changed after the sending: saved again, not sent, with the new document's checksum
        const QByteArray novo("{\\rtf1 Vers\xe3o nova}");
        salvaRelatorio(chave.toInt(), 1, Bolsista, QStringLiteral("P"), QStringLiteral("Resumo tres"), &novo);
        QCOMPARE(relatorios().first(), QStringLiteral("1|P|%1|1|1|Gravado - não enviado à Reitoria").arg(chave));
        QCOMPARE(rows("select CRC_MD5, COD_RELATORIO_IMP from PROJ_RELATORIO"),
                 QStringList{md5Hex(novo) + QStringLiteral("|900")});
        QCOMPARE(rows("select count(*) from PROJ_RELATORIO"), QStringList{"1"});
    }

    // Whether a report may be changed follows the first report period
    // running now in its plan's call (the one a sending takes): partial 11
    // and 17, final 12 and 18.
    void edicaoPeloPeriodo_data()
    {
        QTest::addColumn<int>("codPeriodo");
        QTest::addColumn<int>("de");
        QTest::addColumn<int>("ate");
        QTest::addColumn<int>("outro"); // another period running, or 0
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("edicao");
        QTest::newRow("final 12 running") << 12 << -1 << 1 << 0 << "F" << 1;
        QTest::newRow("final 18 running") << 18 << -1 << 1 << 0 << "F" << 1;
        QTest::newRow("final 18 and opinions 13") << 18 << -1 << 1 << 13 << "F" << 1;
        QTest::newRow("partial 17 for a final report") << 17 << -1 << 1 << 0 << "F" << 0;
        QTest::newRow("final 12 after partial 11") << 12 << -1 << 1 << 11 << "F" << 0;
        QTest::newRow("partial 11 before final 12") << 11 << -1 << 1 << 12 << "P" << 1;
        QTest::newRow("final 18 not yet begun") << 18 << 1 << 2 << 0 << "F" << 0;
        QTest::newRow("opinion period 14") << 14 << -1 << 1 << 0 << "F" << 0;
        QTest::newRow("final 12 on an inactive call") << -12 << -1 << 1 << 0 << "F" << 0;
    }
    void edicaoPeloPeriodo()
    {
        QFETCH(int, codPeriodo);
        QFETCH(int, de);
        QFETCH(int, ate);
        QFETCH(int, outro);
        QFETCH(QString, tipo);
        QFETCH(int, edicao);
        if (codPeriodo < 0)
            exec(QStringLiteral("update GER_EDITAL set ATIVO = 'N' where COD_EDITAL = 6"));
        periodo(6, qAbs(codPeriodo), de, ate);
        if (outro)
            periodo(6, outro, -1, 1);
        const QByteArray doc("doc");
        salvaRelatorio(0, 2, Bolsista, tipo, QStringLiteral("Resumo"), &doc);
        QCOMPARE(rows(QStringLiteral("select EDICAO from RELATORIO_BOLSISTA(10) where COD_PLANO = 2 and "
                                     "TIPORELATORIO = '%1'")
                          .arg(tipo)),
                 QStringList{QString::number(edicao)});
    }

    // The advisor's side: a report not sent is shown read-only; once sent
    // the opinion may be written (partial opinion period running); saved
    // twice it stays one opinion; sent, it is settled and the holder sees it.
    void parecerSobreRelatorioEnviado()
    {
        const QByteArray doc("{\\rtf1 parcial}");
        salvaRelatorio(0, 1, Bolsista, QStringLiteral("P"), QStringLiteral("Resumo"), &doc);
        const QString rel = rows("select COD_RELATORIO from PROJ_RELATORIO").value(0);
        QCOMPARE(pareceres().first(), QStringLiteral("1|%1|10|0|0|0|Parecer não lançado").arg(rel));
        QCOMPARE(rows("select STATUS_REL, RESUMO, TIPORELATORIO from PARECER_RELATORIO(1) where COD_RELATORIO > 0"),
                 QStringList{"Gravado - não enviado à Reitoria|Resumo|P"});
        // plan 1's other holder has no report yet: his row stays
        QVERIFY(pareceres().contains(QStringLiteral("1|0|11|0|0|0|Parecer não lançado")));

        exec(QStringLiteral("update PROJ_RELATORIO set COD_RELATORIO_IMP = 900, DATAHORA_IMP = current_timestamp"));
        QCOMPARE(pareceres().first(), QStringLiteral("1|%1|10|0|0|1|Parecer não lançado").arg(rel));
        QCOMPARE(rows("select STATUS_REL from PARECER_RELATORIO(1) where COD_RELATORIO > 0"),
                 QStringList{"Enviado à Reitoria"});

        salvaParecer(0, rel.toInt(), QStringLiteral("Bom trabalho."));
        salvaParecer(0, rel.toInt(), QStringLiteral("Ótimo trabalho."));
        const QString par = rows("select COD_PARECERELATORIO from PROJ_PARECERRELATORIO").value(0);
        QCOMPARE(rows("select COD_RELATORIO, COD_AVALIADOR, PARECER, ATIVO, ALTENV_IMP from PROJ_PARECERRELATORIO"),
                 QStringList{rel + QStringLiteral("|1|Ótimo trabalho.|S|S")});
        QCOMPARE(pareceres().first(), QStringLiteral("1|%1|10|%2|1|1|Gravado - não enviado à Reitoria").arg(rel, par));
        // not sent yet: the holder does not see it
        QCOMPARE(rows("select PARECER, STATUS_PARECER from RELATORIO_BOLSISTA(10) where COD_PLANO = 1"),
                 QStringList{"<null>|Aguardando parecer"});

        exec(QStringLiteral("update PROJ_PARECERRELATORIO set COD_PARECER_IMP = 77, DATAHORA_IMP = current_timestamp"));
        QCOMPARE(pareceres().first(), QStringLiteral("1|%1|10|%2|2|1|Enviado à Reitoria").arg(rel, par));
        QCOMPARE(rows("select PARECER, STATUS_PARECER from RELATORIO_BOLSISTA(10) where COD_PLANO = 1"),
                 QStringList{"Ótimo trabalho.|Parecer emitido"});
        salvaParecer(par.toInt(), rel.toInt(), QStringLiteral("Revisto."));
        QCOMPARE(pareceres().first(), QStringLiteral("1|%1|10|%2|1|1|Gravado - não enviado à Reitoria").arg(rel, par));

        // the final opinion period is over: a final report's opinion is read-only
        salvaRelatorio(0, 1, Bolsista, QStringLiteral("F"), QStringLiteral("Final"), &doc);
        exec(QStringLiteral("update PROJ_RELATORIO set COD_RELATORIO_IMP = 901, DATAHORA_IMP = current_timestamp "
                            "where TIPORELATORIO = 'F'"));
        QCOMPARE(rows("select EDICAO from PARECER_RELATORIO(1) where TIPORELATORIO = 'F'"), QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(TstRelatorioRoutines)
#include "tst_relatorio_routines.moc"
