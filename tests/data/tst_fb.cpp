// The data layer against a real embedded database: every type round trip,
// named parameters, transactions and errors.

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "text/Win1252.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace fb;

// Runs every data-layer check against one fresh embedded database built in initTestCase. All rows
// go into T_VALORES, which is never emptied between tests.
class TstFb : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/fb-XXXXXX")};
    // Held by pointer so cleanupTestCase can release the attachment explicitly.
    std::unique_ptr<Database> db_;

    // Inserts one row whose ID comes from a counter and whose chosen column gets the value set by
    // bind. It commits retaining, reads that column back by ID and hands it to check. It returns
    // the ID, or -1 if the row is not found, so callers assert a positive result. A failing
    // QCOMPARE inside check leaves only the lambda, but QTest still records the failure.
    int insertAndReadBack(const std::function<void(Query &)> &bind, const QString &column,
                          const std::function<void(const Field &)> &check)
    {
        Query ins(*db_, QStringLiteral("INSERT INTO T_VALORES (ID, %1) VALUES (:ID, :V)").arg(column));
        // Static, so IDs keep rising across every call and every test (1, 2, 3…) and never repeat
        // a primary key already stored.
        static int id = 0;
        ++id;
        ins.setInt(QStringLiteral("ID"), id);
        // A bind that sets nothing leaves :V unset, which nulls relies on.
        bind(ins);
        ins.exec();
        // Retaining commit: the row is durable and the default transaction stays usable for the
        // select.
        db_->defaultTransaction().commitRetaining();
        Query sel(*db_, QStringLiteral("SELECT %1 FROM T_VALORES WHERE ID = :ID").arg(column));
        sel.setInt(QStringLiteral("ID"), id);
        sel.open();
        if (sel.eof())
            return -1;
        check(sel.field(column));
        return id;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString path = testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("fb.fdb"));
        db_ = std::make_unique<Database>(path, testsupport::sysdba());
        db_->connect();
        // One column per supported type: integer, big integer, NUMERIC at two scales, double,
        // date, time, timestamp, varchar, char, text blob and binary blob.
        Query ddl(*db_, QStringLiteral(
                            "CREATE TABLE T_VALORES (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, B BIGINT, "
                            "D2 NUMERIC(15,2), D4 NUMERIC(15,4), F DOUBLE PRECISION, DT DATE, HR TIME, "
                            "DH TIMESTAMP, TX VARCHAR(250), CH CHAR(3), TB BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE 0)"));
        ddl.exec();
        db_->defaultTransaction().commit();
    }

    void cleanupTestCase()
    {
        db_.reset();
    }

    // Edge instants: milliseconds at the end of a day, midnight, two leap days and a date before
    // 1900.
    void dates_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("last instant of a day") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
        QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        QTest::newRow("leap day 2024") << QDateTime(QDate(2024, 2, 29), QTime(12, 30, 15));
        QTest::newRow("leap day 2000") << QDateTime(QDate(2000, 2, 29), QTime(0, 0, 1));
        QTest::newRow("day before 1900") << QDateTime(QDate(1899, 12, 30), QTime(6, 0));
    }

    void dates()
    {
        QFETCH(QDateTime, value);
        const auto bind = [&](Query &q) { q.setDateTime(QStringLiteral("V"), value); };
        QVERIFY(insertAndReadBack(bind, QStringLiteral("DH"), [&](const Field &f) {
                    QCOMPARE(f.asDateTime(), value);
                    // The text form has no milliseconds, so it matches even the 23:59:59.999 row.
                    QCOMPARE(f.asString(), value.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
                }) > 0);
        QVERIFY(insertAndReadBack([&](Query &q) { q.setDate(QStringLiteral("V"), value.date()); },
                                  QStringLiteral("DT"), [&](const Field &f) {
                                      QCOMPARE(f.asDate(), value.date());
                                      // A DATE column reads back as a datetime at midnight.
                                      QCOMPARE(f.asDateTime().time(), QTime(0, 0));
                                  }) > 0);
        // The first row binds 23:59:59.999, so TIME must keep milliseconds.
        QVERIFY(insertAndReadBack([&](Query &q) { q.setTime(QStringLiteral("V"), value.time()); },
                                  QStringLiteral("HR"), [&](const Field &f) { QCOMPARE(f.asTime(), value.time()); }) > 0);
    }

    void decimals_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("2 places") << "D2" << "1234.56" << "1234.56";
        QTest::newRow("2 places, negative below one") << "D2" << "-0.05" << "-0.05";
        // A comma is accepted as the decimal separator, and 10,005 rounds to 10.01 in a two-place
        // column.
        QTest::newRow("2 places, comma, rounded") << "D2" << "10,005" << "10.01";
        QTest::newRow("4 places") << "D4" << "-98765.4321" << "-98765.4321";
        // asString prints the column's full scale: 7 comes back as 7.0000.
        QTest::newRow("4 places from an integer") << "D4" << "7" << "7.0000";
        // Fifteen digits, the full precision of NUMERIC(15,2).
        QTest::newRow("large") << "D2" << "9999999999999.99" << "9999999999999.99";
    }

    void decimals()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QVERIFY(insertAndReadBack([&](Query &q) { q.setDecimal(QStringLiteral("V"), Decimal::fromString(text)); },
                                  column, [&](const Field &f) {
                                      QCOMPARE(f.asString(), stored);
                                      QCOMPARE(f.asDecimal(), Decimal::fromString(stored));
                                  }) > 0);
    }

    void numbers()
    {
        QVERIFY(insertAndReadBack([](Query &q) { q.setInt(QStringLiteral("V"), -2147483647); }, QStringLiteral("I"),
                                  [](const Field &f) { QCOMPARE(f.asInt(), -2147483647); }) > 0);
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so any trip through double
        // would fail this comparison.
        QVERIFY(insertAndReadBack([](Query &q) { q.setInt(QStringLiteral("V"), 9007199254740993LL); },
                                  QStringLiteral("B"), [](const Field &f) { QCOMPARE(f.asInt64(), 9007199254740993LL); }) > 0);
        // 0.1 + 0.2 is not exactly 0.3, so the stored double must come back bit for bit.
        QVERIFY(insertAndReadBack([](Query &q) { q.setDouble(QStringLiteral("V"), 0.1 + 0.2); }, QStringLiteral("F"),
                                  [](const Field &f) { QCOMPARE(f.asDouble(), 0.1 + 0.2); }) > 0);
        // A decimal column read as an integer rounds, an integer column read as text prints.
        QVERIFY(insertAndReadBack([](Query &q) { q.setDouble(QStringLiteral("V"), 2.5); }, QStringLiteral("D2"),
                                  [](const Field &f) { QCOMPARE(f.asInt(), 3); }) > 0);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // Accented text plus the em dash, euro sign and curly quotes, all inside Windows-1252.
        const QString accented = QStringLiteral("Avaliação da produção científica em região semiárida: "
                                                "ações de extensão com água, ônibus e café — € “aspas” ");
        QString title;
        while (title.size() < 200)
            title += accented;
        // Exactly 200 characters, within the 250 of TX.
        title.truncate(200);
        QTest::newRow("200-character accented title") << "TX" << title;
        // :NAOPARAM here is data, not a parameter, because it is bound rather than written into
        // the SQL.
        QTest::newRow("quotes and colons") << "TX" << QStringLiteral("D'Ávila: 'teste' \"duplo\" :NAOPARAM ;");
        // An empty QString binds as an empty string; the check asserts that the field is not null.
        QTest::newRow("empty text is not null") << "TX" << QString();
        QTest::newRow("char column keeps its padding") << "CH" << QStringLiteral("S");
        QTest::newRow("text blob, small") << "TB" << accented;
        // 600 copies, far beyond the small blob row.
        QTest::newRow("text blob, above the inline limit") << "TB" << accented.repeated(600);
    }

    void texts()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QVERIFY(insertAndReadBack([&](Query &q) { q.setText(QStringLiteral("V"), value); }, column,
                                  [&](const Field &f) {
                                      QVERIFY(!f.isNull());
                                      // CHAR(3) pads with spaces, so 'S' reads back as 'S  '.
                                      if (column == u"CH")
                                          QCOMPARE(f.asString(), value.leftJustified(3));
                                      else
                                          QCOMPARE(f.asString(), value);
                                      // The raw bytes are the Windows-1252 encoding of the text,
                                      // with no other conversion.
                                      QCOMPARE(f.asBytes(), text::win1252::encode(f.asString()));
                                  }) > 0);
    }

    void blobs_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("exactly one segment") << 32768;
        QTest::newRow("5 MB") << 5 * 1024 * 1024;
    }

    void blobs()
    {
        QFETCH(int, size);
        // Content changes each run; only the sizes are fixed.
        QByteArray bytes(size, Qt::Uninitialized);
        for (int k = 0; k < size; ++k)
            bytes[k] = char(QRandomGenerator::global()->bounded(256));
        QVERIFY(insertAndReadBack([&](Query &q) { q.setBlob(QStringLiteral("V"), bytes); }, QStringLiteral("BB"),
                                  [&](const Field &f) { QCOMPARE(f.asBytes(), bytes); }) > 0);
    }

    void nulls()
    {
        // B and CH are not in this list.
        const QStringList columns{"I", "D2", "F", "DT", "HR", "DH", "TX", "TB", "BB"};
        for (const QString &column : columns) {
            QVERIFY(insertAndReadBack([](Query &q) { q.setNull(QStringLiteral("V")); }, column, [&](const Field &f) {
                        QVERIFY2(f.isNull(), qPrintable(column));
                        // A null reads as an empty string, zero and an invalid date.
                        QCOMPARE(f.asString(), QString());
                        QCOMPARE(f.asInt(), 0);
                        QVERIFY(!f.asDate().isValid());
                    }) > 0);
        }
        // Invalid dates bind as null; a parameter never set is null.
        QVERIFY(insertAndReadBack([](Query &q) { q.setDate(QStringLiteral("V"), QDate()); }, QStringLiteral("DT"),
                                  [](const Field &f) { QVERIFY(f.isNull()); }) > 0);
        QVERIFY(insertAndReadBack([](Query &) {}, QStringLiteral("TX"), [](const Field &f) { QVERIFY(f.isNull()); }) > 0);
    }

    void textOutsideWindows1252IsRefused()
    {
        // ID 900 is used only here; the final count proves that no row was written.
        Query ins(*db_, QStringLiteral("INSERT INTO T_VALORES (ID, TX) VALUES (900, :V)"));
        try {
            // setText throws at bind time, before exec.
            ins.setText(QStringLiteral("V"), QStringLiteral("Projeto 日本 ✓"));
            QFAIL("a character outside Windows-1252 was accepted");
        } catch (const Error &e) {
            // The message names the first character it cannot encode, as a U+ code point, and the
            // target encoding.
            QVERIFY2(e.message().contains(QStringLiteral("U+65E5")), qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("Windows-1252")));
        }
        // Statement text is checked as well: no silent '?'.
        QVERIFY_THROWS_EXCEPTION(Error, Query(*db_, QStringLiteral("SELECT '✓' FROM RDB$DATABASE")).open());
        Query count(*db_, QStringLiteral("SELECT COUNT(*) AS N FROM T_VALORES WHERE ID = 900"));
        count.open();
        // Neither failure left a row behind.
        QCOMPARE(count.field(QStringLiteral("N")).asInt(), 0);
    }

    void namedParameters()
    {
        // One statement mixing parameters with lookalikes: ':NAO' and ':X' inside string literals
        // (one with a doubled quote), ':Y' in a quoted identifier, ':COMENTARIO' in a line comment
        // and ':OUTRO' in a block comment.
        const QString sql = QStringLiteral(
            "SELECT CAST(:A AS INTEGER) + CAST(:A AS INTEGER) AS DOBRO, ':NAO' AS LITERAL, 'it''s :X' AS ASPAS, CAST(:B AS VARCHAR(20)) AS \"Nome:Y\" "
            "FROM RDB$DATABASE -- :COMENTARIO\n WHERE /* :OUTRO */ CAST(:A AS INTEGER) = :A");
        QStringList occurrences;
        // translateParams turns only real parameters into ?, and lists each occurrence in order
        // with repeats: A, A, B, A, A.
        QCOMPARE(Query::translateParams(sql, &occurrences),
                 QStringLiteral("SELECT CAST(? AS INTEGER) + CAST(? AS INTEGER) AS DOBRO, ':NAO' AS LITERAL, 'it''s :X' AS ASPAS, CAST(? AS VARCHAR(20)) AS \"Nome:Y\" "
                                "FROM RDB$DATABASE -- :COMENTARIO\n WHERE /* :OUTRO */ CAST(? AS INTEGER) = ?"));
        QCOMPARE(occurrences, QStringList({"A", "A", "B", "A", "A"}));

        Query q(*db_, sql);
        // paramNames gives each name once, in first-seen order.
        QCOMPARE(q.paramNames(), QStringList({"A", "B"}));
        q.setInt(QStringLiteral("a"), 21); // names are not case-sensitive
        // A leading colon on the name is accepted too.
        q.setText(QStringLiteral(":B"), QStringLiteral("ação"));
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.columnNames(), QStringList({"DOBRO", "LITERAL", "ASPAS", "Nome:Y"}));
        // Setting A once fills all four of its placeholders: 21 + 21 = 42, and the WHERE compares
        // 21 with 21.
        QCOMPARE(q.field(QStringLiteral("dobro")).asInt(), 42);
        QCOMPARE(q.field(QStringLiteral("LITERAL")).asString(), QStringLiteral(":NAO"));
        QCOMPARE(q.field(QStringLiteral("ASPAS")).asString(), QStringLiteral("it's :X"));
        QCOMPARE(q.field(QStringLiteral("Nome:Y")).asString(), QStringLiteral("ação"));
        // NAO exists only inside a literal, so it is not a parameter, and binding it throws.
        QVERIFY_THROWS_EXCEPTION(Error, q.setInt(QStringLiteral("NAO"), 1));
        QVERIFY_THROWS_EXCEPTION(Error, q.field(QStringLiteral("NAO_EXISTE")));
    }

    void preparedOnceExecutedMany()
    {
        // ID is bound once per row yet feeds both :ID and :ID * 2.
        Query ins(*db_, QStringLiteral("INSERT INTO T_VALORES (ID, I, TX) VALUES (:ID, :ID * 2, :TX)"));
        // Prepared once; the loop only rebinds and executes, and prepared() must stay true.
        ins.prepare();
        for (int k = 0; k < 50; ++k) {
            ins.setInt(QStringLiteral("ID"), 1000 + k);
            ins.setText(QStringLiteral("TX"), QStringLiteral("linha %1").arg(k));
            ins.exec();
            QCOMPARE(ins.rowsAffected(), 1);
            QVERIFY(ins.prepared());
        }
        Query upd(*db_, QStringLiteral("UPDATE T_VALORES SET TX = TX || '!' WHERE ID BETWEEN 1000 AND 1049"));
        upd.exec();
        // Rows 1000 to 1049 all get '!' appended.
        QCOMPARE(upd.rowsAffected(), 50);

        Query sel(*db_, QStringLiteral("SELECT ID, I, TX FROM T_VALORES WHERE ID >= :DE AND ID < 1050 ORDER BY ID"));
        // From 1040 to 1049: ten rows.
        sel.setInt(QStringLiteral("DE"), 1040);
        sel.open();
        int rows = 0;
        for (; !sel.eof(); sel.next(), ++rows) {
            QCOMPARE(sel.field(QStringLiteral("I")).asInt(), 2 * sel.field(QStringLiteral("ID")).asInt());
            // Column 2 is TX; read by index, it must be 'linha k!' with k = ID − 1000.
            QCOMPARE(sel.field(2).asString(), QStringLiteral("linha %1!").arg(sel.field(0).asInt() - 1000));
        }
        QCOMPARE(rows, 10);
        // Re-opened with another value, without preparing again.
        sel.setInt(QStringLiteral("DE"), 1048);
        // Rows 1048 and 1049 remain; the two next calls pass both and reach eof.
        sel.open();
        QCOMPARE(sel.field(QStringLiteral("ID")).asInt(), 1048);
        sel.next();
        sel.next();
        QVERIFY(sel.eof());
        // Reading a field at eof throws.
        QVERIFY_THROWS_EXCEPTION(Error, sel.field(QStringLiteral("ID")).asInt());
    }

    void commitRetainingVisibility()
    {
        // A second attachment to the same file, so the two transactions below are independent.
        Database other(db_->databaseName(), testsupport::sysdba());
        // The same file from a second attachment of this process.
        other.connect();
        Transaction writer(*db_);
        Transaction reader(other);
        Query ins(*db_, writer);
        ins.setSql(QStringLiteral("INSERT INTO T_VALORES (ID, TX) VALUES (5000, 'visível?')"));
        ins.exec();

        Query look(other, reader);
        look.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM T_VALORES WHERE ID = 5000"));
        look.open();
        // Before any commit the reader sees nothing.
        QCOMPARE(look.field(QStringLiteral("N")).asInt(), 0);

        // commitRetaining publishes the insert while the writer stays active. The reader, still in
        // its same transaction, sees the row on reopening, so it reads committed data.
        writer.commitRetaining();
        QVERIFY(writer.active());
        look.open();
        QCOMPARE(look.field(QStringLiteral("N")).asInt(), 1);

        // Rollback retaining discards only what came after.
        Query del(*db_, writer);
        del.setSql(QStringLiteral("DELETE FROM T_VALORES WHERE ID = 5000"));
        del.exec();
        QCOMPARE(del.rowsAffected(), 1);
        // Undoes only the delete, since it came after the last retaining commit.
        writer.rollbackRetaining();
        look.open();
        QCOMPARE(look.field(QStringLiteral("N")).asInt(), 1);

        // No wait: a conflicting update fails at once.
        Query upd1(*db_, writer);
        upd1.setSql(QStringLiteral("UPDATE T_VALORES SET TX = 'a' WHERE ID = 5000"));
        // The writer now holds an uncommitted update on row 5000.
        upd1.exec();
        Query upd2(other, reader);
        upd2.setSql(QStringLiteral("UPDATE T_VALORES SET TX = 'b' WHERE ID = 5000"));
        try {
            // The second attachment's update of the same row must fail at once rather than wait.
            upd2.exec();
            QFAIL("a locked row was updated");
        } catch (const Error &e) {
            QCOMPARE(e.sqlCode(), -913); // deadlock / update conflict
        }
        writer.commit();
        // The reader's transaction is rolled back after its failed update.
        reader.rollback();
        QVERIFY(!writer.active());
    }

    // A transaction keeps its work only when committed: an exception or an
    // early exit rolls it back; work committed before the failure stays.
    void scopedTransactionRollsBackUnlessCommitted()
    {
        // Counts through the default transaction.
        auto conta = [this](int id) {
            Query q(*db_, QStringLiteral("SELECT COUNT(*) FROM T_VALORES WHERE ID = :ID"));
            q.setInt(QStringLiteral("ID"), id);
            q.open();
            return q.field(0).asInt();
        };
        auto insere = [this](Transaction &tr, int id) {
            Query q(*db_, tr);
            q.setSql(QStringLiteral("INSERT INTO T_VALORES (ID) VALUES (:ID)"));
            q.setInt(QStringLiteral("ID"), id);
            q.exec();
        };
        // 6001 is kept by commitRetaining. The duplicate insert of 6001 then throws, and unwinding
        // destroys tr, which rolls back only 6002.
        try {
            ScopedTransaction tr(*db_);
            insere(tr, 6001);
            tr.commitRetaining();
            insere(tr, 6002);
            insere(tr, 6001); // duplicate key
            tr.commit();
        } catch (const Error &) {
        }
        {
            // The scope ends without a commit, so 6003 is rolled back.
            ScopedTransaction tr(*db_);
            insere(tr, 6003); // left without commit
        }
        {
            ScopedTransaction tr(*db_);
            insere(tr, 6004);
            tr.commit();
        }
        {
            // A plain Transaction also rolls back when destroyed uncommitted: 6005 reads 0.
            Transaction tr(*db_);
            insere(tr, 6005); // a plain one, left without commit
        }
        {
            Transaction tr(*db_);
            insere(tr, 6006);
            // With no pending exception this commits, keeping 6006, and ends the transaction.
            tr.commitOrRollback();
            QVERIFY(!tr.active());
        }
        db_->defaultTransaction().commitRetaining();
        QCOMPARE(conta(6001), 1);
        QCOMPARE(conta(6002), 0);
        QCOMPARE(conta(6003), 0);
        QCOMPARE(conta(6004), 1);
        QCOMPARE(conta(6005), 0);
        QCOMPARE(conta(6006), 1);

        // Inside a long-lived transaction: a unit that fails goes back to the
        // last commit and the transaction goes on; a committed unit stays.
        Transaction longa(*db_);
        insere(longa, 6010);
        longa.commitRetaining();
        try {
            // RetainingScope marks a unit inside longa. On the duplicate of 6010 it goes back to
            // the last retaining commit, dropping 6011, and longa stays active.
            RetainingScope unidade(longa);
            insere(longa, 6011);
            insere(longa, 6010); // duplicate key
            unidade.commit();
        } catch (const Error &) {
        }
        {
            RetainingScope unidade(longa);
            insere(longa, 6012);
            // Committing the unit keeps 6012.
            unidade.commit();
        }
        QVERIFY(longa.active());
        longa.commit();
        db_->defaultTransaction().commitRetaining();
        QCOMPARE(conta(6010), 1);
        QCOMPARE(conta(6011), 0);
        QCOMPARE(conta(6012), 1);
    }

    void errorsCarryServerText()
    {
        try {
            Query(*db_, QStringLiteral("SELEC 1 FROM RDB$DATABASE")).exec();
            QFAIL("bad SQL accepted");
        } catch (const Error &e) {
            // The server's SQL code and message text reach the error unchanged.
            QCOMPARE(e.sqlCode(), -104);
            QVERIFY2(e.message().contains(QStringLiteral("Token unknown")), qPrintable(e.message()));
        }
        Query ins(*db_, QStringLiteral("INSERT INTO T_VALORES (ID) VALUES (:ID)"));
        ins.setInt(QStringLiteral("ID"), 7000);
        ins.exec();
        try {
            // Re-executing with ID still bound to 7000 repeats the key.
            ins.exec();
            QFAIL("duplicate key accepted");
        } catch (const Error &e) {
            QCOMPARE(e.sqlCode(), -803);
            // Either word is accepted in the message.
            QVERIFY2(e.message().contains(QStringLiteral("PRIMARY")) || e.message().contains(QStringLiteral("unique")),
                     qPrintable(e.message()));
        }
        // Connecting to a file that does not exist throws and leaves the object disconnected.
        Database missing(dir_.filePath(QStringLiteral("nao-existe.fdb")), testsupport::sysdba());
        QVERIFY_THROWS_EXCEPTION(Error, missing.connect());
        QVERIFY(!missing.connected());
    }

    // A row copied field by field keeps every value with its type.
    void copyFieldsWithTheirTypes()
    {
        // Row 8000 fills every column with literal values and one bound blob.
        Query src(*db_, QStringLiteral("INSERT INTO T_VALORES (ID, I, B, D2, D4, F, DT, HR, DH, TX, CH, TB, BB) VALUES "
                                       "(8000, -7, 9007199254740993, -12.34, 0.0001, 2.5, '2024-02-29', '23:59:59', "
                                       "'2000-02-29 00:00:01', 'D''Ávila: ção', 'S', 'resumo ção', :BB)"));
        // The length is given explicitly, so the leading zero byte is part of the blob rather than
        // its end.
        src.setBlob(QStringLiteral("BB"), QByteArray("\x00\xff\x80binário", 11));
        src.exec();
        Query ddl(*db_, QStringLiteral("CREATE TABLE T_COPIA (ID INTEGER, I INTEGER, B BIGINT, D2 NUMERIC(15,2), "
                                       "D4 NUMERIC(15,4), F DOUBLE PRECISION, DT DATE, HR TIME, DH TIMESTAMP, "
                                       "TX VARCHAR(250), CH CHAR(3), TB BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE 0, NADA INTEGER)"));
        ddl.exec();
        db_->defaultTransaction().commitRetaining();
        // NADA is a typed null, so the copy also carries a null through setFrom.
        Query read(*db_, QStringLiteral("SELECT T.*, CAST(NULL AS INTEGER) AS NADA FROM T_VALORES T WHERE ID = 8000"));
        read.open();
        const QStringList cols = read.columnNames();
        QStringList params;
        // One :NAME parameter per column, built from the read's column names.
        for (const QString &c : cols)
            params << u':' + c;
        Query ins(*db_, QStringLiteral("INSERT INTO T_COPIA (%1) VALUES (%2)").arg(cols.join(u','), params.join(u',')));
        // setFrom copies the value, its nullness and its type from the read field.
        for (const QString &c : cols)
            ins.setFrom(c, read.field(c));
        ins.exec();
        Query back(*db_, QStringLiteral("SELECT * FROM T_COPIA"));
        back.open();
        for (const QString &c : cols) {
            QCOMPARE(back.field(c).isNull(), read.field(c).isNull());
            QCOMPARE(back.field(c).asString(), read.field(c).asString());
            QCOMPARE(back.field(c).asBytes(), read.field(c).asBytes());
        }
        QCOMPARE(back.field(QStringLiteral("TX")).asString(), QStringLiteral("D'Ávila: ção"));
        // The copy keeps field kinds: a timestamp stays a datetime, and text and binary blobs stay
        // apart.
        QCOMPARE(back.field(QStringLiteral("DH")).kind(), FieldKind::DateTime);
        QVERIFY(back.field(QStringLiteral("TB")).isText());
        QVERIFY(!back.field(QStringLiteral("BB")).isText());
    }

    void generatorsGiveOneValuePerCall()
    {
        // Each open runs GEN_ID again, so the second value is one more than the first, provided
        // nothing else uses the generator in between.
        Query gen(*db_, QStringLiteral("SELECT GEN_ID(PROJ_COD_PROJEDITAL_GEN, 1) AS CODIGO FROM RDB$DATABASE"));
        gen.open();
        const qint64 first = gen.field(QStringLiteral("CODIGO")).asInt64();
        gen.open();
        QCOMPARE(gen.field(QStringLiteral("CODIGO")).asInt64(), first + 1);
    }
};

// No GUI is needed, so QTEST_GUILESS_MAIN uses a core application.
QTEST_GUILESS_MAIN(TstFb)
#include "tst_fb.moc"
