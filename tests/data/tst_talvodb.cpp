// The database creation tool: files it makes, files it refuses, and the
// demonstration university it loads.

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Query.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace fb;

// Runs the database creation tool as a separate process and inspects its exit codes, its error
// output and the files it leaves behind.
class TstTalvoDb : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/talvodb-XXXXXX")};

    struct Result {
        int code;
        QString err;
    };

    // Starts the tool with the given arguments and waits up to five minutes for it to finish. The
    // result carries the exit code and the standard error text decoded as UTF-8.
    Result run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(TALVO_DB_BIN), args);
        p.waitForFinished(300000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    qint64 scalar(Database &db, const QString &sql)
    {
        Query q(db, sql);
        q.open();
        return q.field(0).asInt64();
    }

private slots:
    // Exit code 0 means the file was created, and 2 means the target path was refused. Code 1
    // covers the other rejected invocations shown here.
    void createsAndRefuses()
    {
        const QString local = dir_.filePath(QStringLiteral("local.fdb"));
        QCOMPARE(run({"create", "local", local}).code, 0);
        {
            // The connection lives in its own block, so it is closed before the tool runs again on
            // the same file.
            Database db(local, testsupport::sysdba());
            db.connect();
            QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM GER_MODULO WHERE COD_MODULO = 2 AND VERSAO = 6 "
                                               "AND REVISAO = 1 AND BYTES = 0")),
                     1);
        }
        // The size is taken before the second run, to show that a refusal leaves an existing file
        // untouched.
        const QFileInfo before(local);
        const Result again = run({"create", "local", local});
        QCOMPARE(again.code, 2);
        QVERIFY2(again.err.contains(QStringLiteral("já existe")), qPrintable(again.err));
        QCOMPARE(QFileInfo(local).size(), before.size());

        // The target lies in a folder that does not exist, so it is refused with code 2 and a
        // message saying so.
        const Result noFolder = run({"create", "central", dir_.filePath(QStringLiteral("falta/central.fdb"))});
        QCOMPARE(noFolder.code, 2);
        QVERIFY2(noFolder.err.contains(QStringLiteral("não existe")), qPrintable(noFolder.err));

        // --demo with the local kind exits 1, as does the unknown command below, and, as checked
        // after them, no file is left.
        QCOMPARE(run({"create", "local", dir_.filePath(QStringLiteral("x.fdb")), "--demo"}).code, 1);
        QCOMPARE(run({"criar"}).code, 1);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("x.fdb"))));
    }

    void demoUniversity()
    {
        const QString central = dir_.filePath(QStringLiteral("central.fdb"));
        // The demo load must succeed; if it doesn't, the tool's error output is shown.
        const Result r = run({"create", "central", central, "--demo"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        Database db(central, testsupport::sysdba());
        db.connect();
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM GER_MODULO WHERE COD_MODULO = 2 AND VERSAO = 6 AND REVISAO = 1")), 1);
        // The demo holds three institutions with flag 'S' and one with 'N'.
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM GER_INSTITUICAO WHERE ZUV = 'S'")), 3);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM GER_INSTITUICAO WHERE ZUV = 'N'")), 1);

        // Every profile has a user who reaches permission rows the way the login joins them.
        for (const char *profile : {"PESQ", "EXT", "BOLS"}) {
            // Mirrors the login's join. It needs a user with EXCLUIDO 'N' and HABILITA 'S', a
            // login row for module 2 with the profile as description, and permission rows of the
            // same module and description.
            Query q(db, QStringLiteral(
                            "SELECT COUNT(*) FROM GER_USUARIO U JOIN GER_LOGIN L ON L.COD_USUARIO = U.COD_USUARIO "
                            "JOIN GER_PERMISSAO P ON P.COD_MODULO = L.COD_MODULO AND P.DESCRICAO = L.DESCRICAO "
                            "WHERE L.COD_MODULO = 2 AND L.DESCRICAO = :PERFIL AND U.EXCLUIDO = 'N' AND U.HABILITA = 'S'"));
            q.setText(QStringLiteral("PERFIL"), QString::fromLatin1(profile));
            q.open();
            QVERIFY2(q.field(0).asInt() > 0, profile);
        }
        // Names keep their accents and apostrophes.
        QVERIFY(scalar(db, QStringLiteral("SELECT COUNT(*) FROM GER_PESSOA WHERE NOMECOMPLETO LIKE '%''%'")) > 0);
        // The apostrophe check above doubles the quote inside the SQL literal. Accents are checked
        // in Qt after reading the names back, so they must come back from the database as the same
        // characters.
        Query accents(db, QStringLiteral("SELECT NOMECOMPLETO FROM GER_PESSOA"));
        bool sawAccent = false;
        for (accents.open(); !accents.eof(); accents.next())
            sawAccent |= accents.field(0).asString().contains(QRegularExpression(QStringLiteral("[ãçéíóúâêô]")));
        QVERIFY(sawAccent);
        // Calls are open now, whatever day the demo is loaded.
        QVERIFY(scalar(db, QStringLiteral("SELECT COUNT(DISTINCT COD_PERIODO) FROM GER_PERIODOXEDITAL "
                                          "WHERE CURRENT_TIMESTAMP BETWEEN DT_INICIO AND DT_FIM")) >= 5);
        // After a demo load, GER_ATUALIZA must have active rows and TABELAS must not be empty.
        QVERIFY(scalar(db, QStringLiteral("SELECT COUNT(*) FROM GER_ATUALIZA WHERE ATIVO = 'S'")) > 0);
        QVERIFY(scalar(db, QStringLiteral("SELECT COUNT(*) FROM TABELAS")) > 0);
    }
};

QTEST_GUILESS_MAIN(TstTalvoDb)
#include "tst_talvodb.moc"
