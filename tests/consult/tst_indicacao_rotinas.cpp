// The central routines of the nomination: which plans may receive a
// nomination now (INDICA_BOLSISTA), a student's nominations
// (INDICACOES_ANTERIORES) and the nomination itself with its refusals
// (INS_UPD_INDICACAOBOLSISTA), on the demo's central database.
#include "Indicacao.h"
#include "TestDatabases.h"

#include "fb/FbError.h"

#include <QTemporaryDir>
#include <QTest>

using namespace indicacao;
using testsupport::rows;

// Checks the central database's nomination procedures against a fresh copy of the demo projects
// for every test function and data row, comparing rows rendered as pipe-joined strings. init
// builds a new database file each time, so a nomination written by one case never reaches another.
// indica() builds the call to the nominating procedure. nomeacoes() reads back project 40's
// nominations in insertion order, so a test can compare the table before and after a call. The
// refusal cases rely on that before-and-after comparison to prove that a refused call writes
// nothing.
class TstIndicacaoRotinas : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/indicacao-rotinas-XXXXXX")};
    // Path of the current test's database, replaced by each init.
    QString central_;
    // Numbers the database files, central-1.fdb, central-2.fdb and so on, so no test opens a file
    // an earlier one left in the shared temporary directory.
    int n_ = 0;

    // Start and end dates are given relative to the server's CURRENT_DATE, 30 and 395 days ahead,
    // so the call behaves the same on whatever day the test runs.
    static QString indica(int projeto, int plano, int aluno, int horas)
    {
        return QStringLiteral("execute procedure INS_UPD_INDICACAOBOLSISTA(%1, %2, %3, 4, CURRENT_DATE + 30, "
                              "CURRENT_DATE + 395, %4)")
            .arg(projeto)
            .arg(plano)
            .arg(aluno)
            .arg(horas);
    }
    // Ordered by the row key, so a new nomination always comes last and the comparison checks
    // order as well as content.
    QStringList nomeacoes()
    {
        return rows(central_, "select COD_PLANOTRABALHO, COD_PESSOA, CARGAHORARIA, ATIVO from PROJ_BOLSISTAXPROJETO "
                              "where COD_PROJETO = 40 order by COD_BOLSISTAXPROJETO");
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        // The counter is incremented before use, so the first file is central-1.fdb.
        central_ = testsupport::centralWithDemoProjects(dir_.path(), QStringLiteral("central-%1.fdb").arg(++n_));
    }

    // The advisor's granted plans in the period, with what the window
    // shows; nothing for another professor, for a withdrawn grant, or
    // once the period has ended.
    void planosQuePodemReceberIndicacao()
    {
        // The activity dates are selected as day offsets from CURRENT_DATE, which is why the
        // expected rows read 30 and 395 on any day.
        const QString sql = QStringLiteral(
            "select COD_PROJETO, TITULO_PROJETO, COD_PLANO, TITULO_PLANO, NUM_EDITAL, MODALIDADE, FINANCIAMENTO, "
            "COD_FINANCIAMENTO, DT_INI_ATIV - CURRENT_DATE, DT_FIM_ATIV - CURRENT_DATE, COD_CAMPUS, CAMPUS, "
            "PESQUISADOR from INDICA_BOLSISTA(%1)");
        // The call number carries the current year, so the expected text is built from the clock
        // rather than fixed.
        const QString ano = QString::number(QDate::currentDate().year());
        QCOMPARE(rows(central_, sql.arg(kJoao)),
                 (QStringList{"40|" + kTituloProjeto + "|40|" + kTituloPlanoIndicado + "|002/" + ano
                                  + " - PIBIC-Af|Iniciação Científica - Ações Afirmativas|CNPq - PIBIC Ações "
                                    "Afirmativas|2|30|395|1|ZUV - Câmpus Central|João Carlos Pereira da Conceição",
                              "40|" + kTituloProjeto + "|41|" + kTituloPlanoLivre + "|002/" + ano
                                  + " - PIBIC-Af|Iniciação Científica - Ações Afirmativas|ZUV - Bolsa Institucional "
                                    "de Iniciação Científica|4|30|395|1|ZUV - Câmpus Central|João Carlos Pereira da "
                                    "Conceição"}));
        // Professor 3 advises no granted plan in the period, so nothing is listed.
        QCOMPARE(rows(central_, sql.arg(3)), QStringList{});
        // With plan 40's grant withdrawn, only plan 41 remains for professor 1.
        executa(central_, {QStringLiteral("update PROJ_BOLSACONCEDIDA set ATIVO = 'N' where COD_PLANOTRABALHO = 40")});
        QCOMPARE(rows(central_, QStringLiteral("select COD_PLANO from INDICA_BOLSISTA(1)")), QStringList{"41"});
        executa(central_, {fechaPeriodo()});
        QCOMPARE(rows(central_, QStringLiteral("select COD_PLANO from INDICA_BOLSISTA(1)")), QStringList{});
    }

    // A new student replaces the plan's holder, who stays as history; the
    // same student again only changes the hours; the student's
    // nominations list both kinds.
    void indicaESubstitui()
    {
        executa(central_, {indica(kProjeto, kPlanoIndicado, kAnaLeticia, 20)});
        // The earlier holder, person 11 with 12 hours, is kept but set inactive, and the new
        // holder, person 13, is added active with 20 hours.
        QCOMPARE(nomeacoes(), (QStringList{"40|11|12|N", "40|13|20|S"}));
        executa(central_, {indica(kProjeto, kPlanoIndicado, kAnaLeticia, 40)});
        // The same student again updates the active row in place: still two rows, and the hours
        // change from 20 to 40.
        QCOMPARE(nomeacoes(), (QStringList{"40|11|12|N", "40|13|40|S"}));
        executa(central_, {indica(kProjeto, kPlanoLivre, kBeatriz, 1)});
        // Plan 41 had no holder, so the nomination only appends an active row.
        QCOMPARE(nomeacoes(), (QStringList{"40|11|12|N", "40|13|40|S", "41|11|1|S"}));
        QCOMPARE(rows(central_, "select COD_PLANO, TITULO_PLANO, ORIENTADOR, CARGAHORARIA, ATIVO from "
                                "INDICACOES_ANTERIORES(11)"),
                 (QStringList{"40|" + kTituloPlanoIndicado + "|João Carlos Pereira da Conceição|12|N",
                              "41|" + kTituloPlanoLivre + "|João Carlos Pereira da Conceição|1|S"}));
        // Person 0 has no nominations, so the count is 0 rather than an error.
        QCOMPARE(rows(central_, "select count(*) from INDICACOES_ANTERIORES(0)"), QStringList{"0"});
    }

    // Refusals name their reason and write nothing.
    void recusas_data()
    {
        QTest::addColumn<int>("plano");
        QTest::addColumn<int>("aluno");
        QTest::addColumn<int>("horas");
        QTest::addColumn<bool>("fechado");
        QTest::addColumn<QString>("motivo");
        // The same message covers 0 and 41 hours, so the accepted range is 1 to 40.
        const QString carga = QStringLiteral("A Carga Horária não pode ser Zero ou superior a 40 horas!");
        QTest::newRow("zero horas") << kPlanoLivre << kAnaLeticia << 0 << false << carga;
        QTest::newRow("41 horas") << kPlanoLivre << kAnaLeticia << 41 << false << carga;
        QTest::newRow("fora do prazo") << kPlanoLivre << kAnaLeticia << 20 << true
                                       << QStringLiteral("O Período para Indicação de Bolsistas está Fora do Prazo!");
        // Plan 1 has no grant, and the procedure refuses it with the same out-of-period message as
        // a closed period.
        QTest::newRow("plano sem bolsa") << 1 << kAnaLeticia << 20 << false
                                         << QStringLiteral("O Período para Indicação de Bolsistas está Fora do Prazo!");
        QTest::newRow("aluno de outra unidade")
            << kPlanoIndicado << kIris << 20 << false
            << QStringLiteral("O Bolsista indicado não é aluno da unidade do Plano de Trabalho.");
    }
    void recusas()
    {
        QFETCH(int, plano);
        QFETCH(int, aluno);
        QFETCH(int, horas);
        QFETCH(bool, fechado);
        QFETCH(QString, motivo);
        if (fechado)
            executa(central_, {fechaPeriodo()});
        // Taken before the call, so the final comparison shows the refusal wrote nothing.
        const QStringList antes = nomeacoes();
        QString erro;
        // If the call succeeds, erro stays empty and the check below fails, because every motivo
        // is non-empty.
        try {
            executa(central_, {indica(kProjeto, plano, aluno, horas)});
        } catch (const fb::Error &e) {
            erro = e.message();
        }
        QVERIFY2(erro.contains(motivo), qPrintable(erro));
        QCOMPARE(nomeacoes(), antes);
    }
};

QTEST_GUILESS_MAIN(TstIndicacaoRotinas)
#include "tst_indicacao_rotinas.moc"
