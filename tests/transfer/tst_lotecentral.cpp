// Statements sent together in blocks: every statement runs, in the order
// added, with its values intact (nulls, quotes, accents, long texts, bytes,
// literals holding '?' and ':'), however many blocks the limits call for;
// a failing statement stops the rest and leaves the transaction to undo.
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "transfer/LoteCentral.h"

#include <QTemporaryDir>
#include <QTest>

using testsupport::rows;

// Every test starts on a fresh central database holding table T, which has one column of each kind
// of value the blocks must carry: integer, numeric, date, timestamp, varchar, text blob and binary
// blob.
class TstLoteCentral : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/lotecentral-XXXXXX")};
    std::unique_ptr<fb::Database> db_;
    // Numbers the database file, lote-1.fdb, lote-2.fdb and so on, so that no test reuses the rows
    // of another.
    int n_ = 0;

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        const QString path = testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                                        QStringLiteral("lote-%1.fdb").arg(++n_));
        db_ = std::make_unique<fb::Database>(path, testsupport::sysdba());
        db_->connect();
        fb::Query(*db_, QStringLiteral("create table T (K integer not null primary key, I bigint, N numeric(15,2), "
                                       "D date, TS timestamp, TX varchar(500), TB blob sub_type text, "
                                       "B blob sub_type 0)"))
            .exec();
        // The table is committed before the test starts its own transaction, so that the inserts
        // there can use it.
        db_->defaultTransaction().commit();
    }

    void cleanup() { db_.reset(); }

    void valoresIntactos()
    {
        const QString longo = QStringLiteral("ação ").repeated(4000); // 20,000 characters
        QByteArray bytes(100000, '\0');
        // Because 13 is odd, every run of 256 bytes holds every byte value once, including zero.
        // For example, i = 20 gives 260 % 256 = 4.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 13 % 256);
        struct Caso {
            const char *nome;
            transfer::LoteCentral::Valores valores;
            const char *esperado; // I|N|D|TS|TX
        };
        const QList<Caso> casos = {
            {"nulls", {{"I", QVariant()}, {"N", QVariant()}, {"D", QVariant()}, {"TS", QVariant()}, {"TX", QVariant()}},
             "<null>|<null>|<null>|<null>|<null>"},
            {"números e datas",
             {{"I", qint64(9000000000)}, {"N", QStringLiteral("1500.50")}, {"D", QDate(2027, 3, 1)},
              {"TS", QDateTime(QDate(2027, 1, 10), QTime(8, 30, 15))}, {"TX", QStringLiteral("x")}},
             "9000000000|1500.50|01/03/2027|10/01/2027 08:30:15|x"},
            {"aspas e acentos",
             {{"I", 1}, {"N", 0.25}, {"D", QVariant()}, {"TS", QVariant()},
              {"TX", QStringLiteral("Águas \"claras\" d'Oeste? :X -- /* não */")}},
             "1|0.25|<null>|<null>|Águas \"claras\" d'Oeste? :X -- /* não */"},
            {"texto vazio", {{"I", 0}, {"N", 0}, {"D", QVariant()}, {"TS", QVariant()}, {"TX", QString("")}},
             "0|0.00|<null>|<null>|"},
        };
        fb::Transaction tr(*db_);
        tr.start();
        transfer::LoteCentral lote(*db_, tr);
        int k = 0;
        for (const Caso &c : casos) {
            transfer::LoteCentral::Valores v = c.valores;
            // K is added after the named values and counts 1, 2, 3, 4, so casos[i] is later read
            // back at K = i + 1.
            v.append({QStringLiteral("K"), ++k});
            lote.adiciona(QStringLiteral("insert into T (K, I, N, D, TS, TX) values (:K, :I, :N, :D, :TS, :TX)"), v);
        }
        // A literal with '?' and ':' beside a parameter used twice.
        lote.adiciona(QStringLiteral("insert into T (K, I, TX) values (:K, :K + 1, 'a?b :c ''d''')"), {{"k", 100}});
        // A 20,000-character text and 100,000 bytes go together in one statement, both far beyond
        // the varchar column.
        lote.adiciona(QStringLiteral("insert into T (K, TB, B) values (:K, :TB, :B)"),
                      {{"K", 101}, {"TB", longo}, {"B", bytes}});
        QVERIFY(lote.vazio() == false);
        lote.envia();
        // envia drains every queued statement, so the batch reports empty again afterwards.
        QVERIFY(lote.vazio());
        tr.commit();
        for (int i = 0; i < casos.size(); ++i)
            QVERIFY2(rows(*db_, QStringLiteral("select I, N, D, TS, TX from T where K = %1").arg(i + 1)) ==
                         QStringList{QString::fromUtf8(casos[i].esperado)},
                     casos[i].nome);
        // The parameter :K is bound once but used twice, so I = 100 + 1 = 101. The doubled quote
        // inside the literal arrives as a single quote.
        QCOMPARE(rows(*db_, "select I, TX from T where K = 100"), QStringList{"101|a?b :c 'd'"});
        fb::Query q(*db_);
        q.setSql(QStringLiteral("select TB, B from T where K = 101"));
        q.open();
        QCOMPARE(q.field(0).asString(), longo);
        QCOMPARE(q.field(1).asBytes(), bytes);
    }

    // Texts of every length around what one parameter of a block holds, up
    // to summaries of tens of thousands of words, several in one block,
    // arrive byte for byte.
    void textosLongos()
    {
        const QString palavra = QStringLiteral("coração ");
        const QList<int> tamanhos = {7999, 8000, 8001, 32000, 32001, 32766, 65536, 80000, 250000};
        QList<QString> textos;
        for (int n : tamanhos)
            textos << palavra.repeated(n / int(palavra.size()) + 1).left(n - 1) + u'ç';
        fb::Transaction tr(*db_);
        tr.start();
        transfer::LoteCentral lote(*db_, tr);
        for (int i = 0; i < textos.size(); ++i)
            lote.adiciona(QStringLiteral("insert into T (K, TB) values (:K, :TB)"), {{"K", i + 1}, {"TB", textos.at(i)}});
        // and one beside a short text and bytes, in the same statement
        lote.adiciona(QStringLiteral("insert into T (K, TX, TB, B) values (:K, :TX, :TB, :B)"),
                      {{"K", 100}, {"TX", QStringLiteral("curto")}, {"TB", textos.last()}, {"B", QByteArray(70000, 'x')}});
        lote.envia();
        tr.commit();
        fb::Query q(*db_);
        q.setSql(QStringLiteral("select K, TB, OCTET_LENGTH(TB) from T order by K"));
        q.open();
        // The cursor advances together with i, so after the loop it stands on the K = 100 row read
        // below.
        for (int i = 0; i < textos.size(); ++i, q.next()) {
            QVERIFY(!q.eof());
            QCOMPARE(q.field(0).asInt(), i + 1);
            QCOMPARE(q.field(2).asInt(), tamanhos.at(i)); // one byte a character in the databases
            QVERIFY2(q.field(1).asString() == textos.at(i), qPrintable(QString::number(tamanhos.at(i))));
        }
        QCOMPARE(q.field(0).asInt(), 100);
        QVERIFY(q.field(1).asString() == textos.last());
        q.close();
        QCOMPARE(rows(*db_, "select TX, OCTET_LENGTH(B) from T where K = 100"), QStringList{"curto|70000"});
    }

    // Many statements go in few blocks, in the order added.
    void muitosComandosEmOrdem()
    {
        fb::Transaction tr(*db_);
        tr.start();
        transfer::LoteCentral lote(*db_, tr);
        const QString texto = QStringLiteral("Participante José Conceição ").repeated(8);
        for (int i = 1; i <= 1000; ++i) {
            lote.adiciona(QStringLiteral("insert into T (K, TX) values (:K, :TX)"), {{"K", i}, {"TX", texto}});
            // The delete is queued between inserts 500 and 501, so it removes only keys 1 to 100,
            // which were already added. That leaves 900 rows, keys 101 to 1000, which shows the
            // statements ran in the order added.
            if (i == 500)
                lote.adiciona(QStringLiteral("delete from T where K <= :K"), {{"K", 100}});
        }
        lote.adiciona(QStringLiteral("update T set I = K * 2 where K > :K"), {{"K", 990}});
        lote.envia();
        tr.commit();
        QCOMPARE(rows(*db_, "select count(*), min(K), max(K) from T"), QStringList{"900|101|1000"});
        // Only keys 991 to 1000 get I = 2K, so the sum is 2 × (991 + … + 1000) = 2 × 9955 = 19910.
        // This is the same value as 2 × 1991 × 10 / 2.
        QCOMPARE(rows(*db_, "select sum(I) from T"), QStringList{QString::number(2 * (991 + 1000) * 10 / 2)});
        QVERIFY(lote.blocos() > 1);
        // The 1002 statements must be split into more than one block but stay well under one block
        // per ten statements.
        QVERIFY(lote.blocos() < 100);
    }

    // A select sent last sees every statement before it, however many
    // blocks they take, and returns its rows.
    void consultaAoFim()
    {
        fb::Transaction tr(*db_);
        tr.start();
        transfer::LoteCentral lote(*db_, tr);
        const QString texto = QStringLiteral("Área de conservação ").repeated(20);
        for (int i = 1; i <= 600; ++i)
            lote.adiciona(QStringLiteral("insert into T (K, TX) values (:K, :TX)"), {{"K", i}, {"TX", texto}});
        // The select goes last, after the queued inserts, and returns its rows as strings. The
        // column list declares each output column's name and type, and the parameter picks out
        // keys 598 to 600.
        const QList<QStringList> linhas =
            lote.envia(QStringLiteral("select K, TX from T where K > :K order by K"), {{"K", 597}},
                       {QStringLiteral("K INTEGER"), QStringLiteral("TX VARCHAR(500)")});
        QVERIFY(lote.blocos() > 1);
        QCOMPARE(linhas, (QList<QStringList>{{"598", texto}, {"599", texto}, {"600", texto}}));
        // With nothing left queued, a select matching no rows returns an empty list rather than
        // failing.
        QVERIFY(lote.envia(QStringLiteral("select K from T where K < :K"), {{"K", 0}}, {QStringLiteral("K INTEGER")})
                    .isEmpty());
        tr.commit();
    }

    void falhaParaORestante()
    {
        fb::Transaction tr(*db_);
        tr.start();
        transfer::LoteCentral lote(*db_, tr);
        lote.adiciona(QStringLiteral("insert into T (K) values (:K)"), {{"K", 1}});
        // The duplicate key makes this statement fail. The insert of key 2 after it must not run,
        // and the first insert is left for the rollback to undo.
        lote.adiciona(QStringLiteral("insert into T (K) values (:K)"), {{"K", 1}});
        lote.adiciona(QStringLiteral("insert into T (K) values (:K)"), {{"K", 2}});
        QVERIFY_THROWS_EXCEPTION(fb::Error, lote.envia());
        tr.rollback();
        // A count of zero shows that nothing was committed on its own: the first insert lived only
        // in the transaction that was rolled back.
        QCOMPARE(rows(*db_, "select count(*) from T"), QStringList{"0"});
        // A statement naming a parameter it was given no value for is refused at once.
        QVERIFY_THROWS_EXCEPTION(fb::Error, lote.adiciona(QStringLiteral("delete from T where K = :K"), {}));
    }
};

QTEST_MAIN(TstLoteCentral)
#include "tst_lotecentral.moc"
