// The scientific-production routines, the same in both databases: an entry
// written twice stays one; every kind is listed once with the quantities of
// the last three years (0 where none); every entry of a person is read back
// for the exchange with the other database; the degree follows the entries.
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

using testsupport::rows;

class TstProducaoRoutines : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/producao-XXXXXX")};
    int n_ = 0;

    static void exec(fb::Database &db, const QString &sql)
    {
        fb::Query q(db, db.defaultTransaction());
        q.setSql(sql);
        q.exec();
        db.defaultTransaction().commitRetaining();
    }

private slots:
    void rotinas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("local") << int(schema::Kind::Local);
        QTest::newRow("central") << int(schema::Kind::Central);
    }
    void rotinas()
    {
        QFETCH(int, tipo);
        QVERIFY(dir_.isValid());
        fb::Database db(testsupport::freshDatabase(schema::Kind(tipo), dir_.path(),
                                                   QStringLiteral("p-%1.fdb").arg(++n_)),
                        testsupport::sysdba());
        db.connect();
        exec(db, "delete from LAT_TIPOPRODUCAO");
        exec(db, "insert into LAT_TIPOPRODUCAO (COD_TIPOPRODUCAO, DESCRICAO, PONTOS) values (5, 'Trabalho em anais', 3)");
        exec(db, "insert into LAT_TIPOPRODUCAO (COD_TIPOPRODUCAO, DESCRICAO, PONTOS) values (1, 'Artigo', 10)");
        const int ano = QDate::currentDate().year();
        const QString ins = QStringLiteral("execute procedure LAT_PRODUCAO_INS(7, %1, %2, %3, %4)");
        exec(db, ins.arg(5).arg(9).arg(ano).arg(2));
        exec(db, ins.arg(5).arg(12).arg(ano).arg(2)); // replaces the 9
        exec(db, ins.arg(5).arg(4).arg(ano - 2).arg(2));
        exec(db, ins.arg(1).arg(1).arg(ano - 5).arg(2)); // too old to be listed
        exec(db, ins.arg(5).arg(3).arg(ano).arg(2).replace(QStringLiteral("(7,"), QStringLiteral("(8,")));

        QCOMPARE(rows(db, "select COD_TIPOPRODUCAO, ANO, PONTOS, PONTOS_ANO1, PONTOS_ANO2, PONTOS_ANO3 "
                          "from LAT_SELECIONA_PRODUCAO(7)"),
                 (QStringList{QStringLiteral("1|%1|10.0000|0|0|0").arg(ano),
                              QStringLiteral("5|%1|3.0000|4|0|12").arg(ano)}));
        QCOMPARE(rows(db, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO, COD_TIPOTITULACAO from LAT_ENVIA_PRODUCAO(7)"),
                 (QStringList{QStringLiteral("1|1|%1|2").arg(ano - 5), QStringLiteral("5|4|%1|2").arg(ano - 2),
                              QStringLiteral("5|12|%1|2").arg(ano)}));
        QCOMPARE(rows(db, "select COD_TIPOTITULACAO from LAT_TITULACAO where COD_PESSOA = 7"), QStringList{"2"});
        QCOMPARE(rows(db, "select count(*) from LAT_PRODUCAO where COD_PESSOA = 7"), QStringList{"3"});
    }
};

QTEST_MAIN(TstProducaoRoutines)
#include "tst_producao_routines.moc"
