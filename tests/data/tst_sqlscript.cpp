// Splitting of the creation scripts into statements, as isql reads them.

#include "schema/SqlScript.h"

#include <QTest>

class TstSqlScript : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a script with the statements splitScript must return. Each statement is given
    // without its terminator, surrounding blanks or preceding comments, in script order.
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("plain statements")
            << "CREATE TABLE A (X INTEGER);\n\nINSERT INTO A VALUES (1);"
            << QStringList{"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"};
        QTest::newRow("terminators inside texts and comments")
            << "INSERT INTO A (T) VALUES ('a;b''c;');\n-- a; comment\n/* another;\n one */ SELECT 1 FROM D;"
            << QStringList{"INSERT INTO A (T) VALUES ('a;b''c;')", "SELECT 1 FROM D"};
        // After SET TERM ^, the semicolons inside the trigger body no longer end a statement. Both
        // SET TERM lines vanish from the output, and the restored semicolon ends COMMIT.
        QTest::newRow("changed terminator for routine bodies")
            << "SET TERM ^ ;\nCREATE TRIGGER T FOR A AS BEGIN NEW.X = 1; NEW.Y = 2; END^\nSET TERM ; ^\nCOMMIT;"
            << QStringList{"CREATE TRIGGER T FOR A AS BEGIN NEW.X = 1; NEW.Y = 2; END", "COMMIT"};
        // The isql client settings are dropped, but SET GENERATOR, an SQL statement, is kept.
        QTest::newRow("isql settings dropped, SQL SET kept")
            << "SET NAMES WIN1252;\nSET SQL DIALECT 3;\nSET GENERATOR G TO 10;\nSET AUTODDL ON;"
            << QStringList{"SET GENERATOR G TO 10"};
        QTest::newRow("last statement without terminator") << "SELECT 1 FROM D" << QStringList{"SELECT 1 FROM D"};
    }

    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QStringList got;
        for (const auto &st : schema::splitScript(script))
            got << st.text;
        QCOMPARE(got, statements);
    }

    void linesOfStatements()
    {
        const auto st = schema::splitScript(QStringLiteral("-- head\n\nCREATE TABLE A (\n X INTEGER\n);\n'x\ny';\nSELECT 2 FROM D;"));
        QCOMPARE(int(st.size()), 3);
        QCOMPARE(st[0].line, 3);
        QCOMPARE(st[1].line, 6);
        QCOMPARE(st[2].line, 8);
    }
};

QTEST_GUILESS_MAIN(TstSqlScript)
#include "tst_sqlscript.moc"
