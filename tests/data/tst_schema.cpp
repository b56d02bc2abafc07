// The two databases as the creation scripts make them: every table and
// column the system names, the local-only and central-only parts, keys
// assigned by the database, generators and the local cascades.

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace fb;

namespace {

using Columns = QMap<QString, QSet<QString>>; // table -> columns

// Maps each user table to the set of its column names, read from the Firebird system catalog.
// System tables (nonzero flag) and views (those with view BLR) are left out, so a view never
// counts as a table of either database. TRIM strips the blank padding of the catalog's fixed-width
// name columns, so names compare equal to the plain words of the expected file.
Columns readColumns(Database &db)
{
    Columns out;
    Query q(db, QStringLiteral(
                    "SELECT TRIM(RF.RDB$RELATION_NAME) AS T, TRIM(RF.RDB$FIELD_NAME) AS C "
                    "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                    "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL"));
    // open() runs the query and stands on the first row; eof() turns true past the last one, so an
    // empty catalog yields an empty map.
    for (q.open(); !q.eof(); q.next())
        out[q.field(QStringLiteral("T")).asString()].insert(q.field(QStringLiteral("C")).asString());
    return out;
}

// Expected columns grouped by where the file says they belong. Each map goes from table to column
// set, like readColumns' result, so the checks are plain set differences and intersections.
struct Expected {
    Columns both, localOnly, centralOnly, clientOnly;
};

// Parses the file named by EXPECTED_COLUMNS, one line per table and kind: "<kind> <table>
// <column>...". For example, "local PROJ_X A_IMP B_IMP" adds A_IMP and B_IMP to
// localOnly["PROJ_X"]. A table may appear on several lines, and its columns accumulate.
Expected readExpected()
{
    Expected e;
    QFile f(QStringLiteral(EXPECTED_COLUMNS));
    // An unreadable file aborts the whole test program rather than letting every check pass on
    // empty sets.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", EXPECTED_COLUMNS);
    // trimmed() also drops the trailing carriage return, so a file with CRLF line ends reads the
    // same as one with plain newlines.
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        // Only "both", "local" and "client" are matched by name. Any other first word, "central"
        // included, files the line under centralOnly.
        Columns &target = w[0] == u"both"     ? e.both
                          : w[0] == u"local"  ? e.localOnly
                          : w[0] == u"client" ? e.clientOnly
                                              : e.centralOnly;
        // The second word is the table; every word from the third on is a column of it.
        for (const QString &c : w.mid(2))
            target[w[1]].insert(c);
    }
    return e;
}

// Sorts before joining with blanks, so failure messages list columns in the same order on every
// run, whatever the set's hash order.
QString join(const QSet<QString> &s)
{
    QStringList l(s.begin(), s.end());
    l.sort();
    return l.join(u' ');
}

} // namespace

// Builds a fresh local and a fresh central database once per run. It then compares their catalogs,
// generators, key assignment and cascades with what the system expects.
class TstSchema : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/schema-XXXXXX")};
    // Created in initTestCase and shared by every test slot. Slots that insert rows roll back
    // their default transaction, so later slots see the databases as created.
    std::unique_ptr<Database> local_, central_;
    // Catalog snapshots taken once at start. Later slots only insert rows and never change
    // columns, so the snapshots stay valid.
    Columns localCols_, centralCols_;
    Expected expected_;

    // Anything other than "local" selects the central database.
    Database &db(const QString &which) { return which == u"local" ? *local_ : *central_; }

    // Runs a query and returns the first column of its first row as a 64-bit integer. It serves
    // COUNT(*) results, generator values and catalog properties.
    qint64 scalar(Database &d, const QString &sql)
    {
        Query q(d, sql);
        q.open();
        return q.field(0).asInt64();
    }

private slots:
    // Both databases are made from scratch in the temporary folder by the creation scripts of
    // their kind, then connected as the administrator. Requiring a non-empty "both" section keeps
    // an empty or misread expected file from letting the column tests pass with nothing to
    // compare.
    void initTestCase()
    {
        local_ = std::make_unique<Database>(
            testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("local.fdb")), testsupport::sysdba());
        central_ = std::make_unique<Database>(
            testsupport::freshDatabase(schema::Kind::Central, dir_.path(), QStringLiteral("central.fdb")),
            testsupport::sysdba());
        local_->connect();
        central_->connect();
        localCols_ = readColumns(*local_);
        centralCols_ = readColumns(*central_);
        expected_ = readExpected();
        QVERIFY(!expected_.both.isEmpty());
    }

    // Every expected column must exist: shared ones in both databases, local-only and client-only
    // ones in the local database, and central-only ones in the central one. A missing table gives
    // an empty set from value(), so all of its expected columns are reported. Failures are
    // collected and shown together in one message.
    void everyNamedColumnExists()
    {
        QStringList missing;
        for (auto it = expected_.both.cbegin(); it != expected_.both.cend(); ++it) {
            // Checks each shared table against both snapshots; the pointer comparison below names
            // which database lacks the columns.
            for (const auto *cols : {&localCols_, &centralCols_}) {
                const QString where = cols == &localCols_ ? QStringLiteral("local") : QStringLiteral("central");
                const QSet<QString> lack = it.value() - cols->value(it.key());
                if (!lack.isEmpty())
                    missing << QStringLiteral("%1 %2: %3").arg(where, it.key(), join(lack));
            }
        }
        for (auto it = expected_.localOnly.cbegin(); it != expected_.localOnly.cend(); ++it) {
            const QSet<QString> lack = it.value() - localCols_.value(it.key());
            if (!lack.isEmpty())
                missing << QStringLiteral("local %1: %2").arg(it.key(), join(lack));
        }
        for (auto it = expected_.clientOnly.cbegin(); it != expected_.clientOnly.cend(); ++it) {
            const QSet<QString> lack = it.value() - localCols_.value(it.key());
            if (!lack.isEmpty())
                missing << QStringLiteral("client %1: %2").arg(it.key(), join(lack));
        }
        for (auto it = expected_.centralOnly.cbegin(); it != expected_.centralOnly.cend(); ++it) {
            const QSet<QString> lack = it.value() - centralCols_.value(it.key());
            if (!lack.isEmpty())
                missing << QStringLiteral("central %1: %2").arg(it.key(), join(lack));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }

    void localOnlyAndCentralOnlyStayApart()
    {
        QStringList wrong;
        for (auto it = expected_.localOnly.cbegin(); it != expected_.localOnly.cend(); ++it) {
            // Intersection: a local-only column that also shows up in the central table is a leak.
            const QSet<QString> leaked = it.value() & centralCols_.value(it.key());
            if (!leaked.isEmpty())
                wrong << QStringLiteral("central has local-only %1: %2").arg(it.key(), join(leaked));
        }
        // Central-only entries are checked by table, not by column: the whole table must be absent
        // from the local database.
        for (auto it = expected_.centralOnly.cbegin(); it != expected_.centralOnly.cend(); ++it)
            if (localCols_.contains(it.key()))
                wrong << QStringLiteral("local has central-only table %1").arg(it.key());
        // A table of both databases has the same columns in both, but for the local-only ones.
        for (auto it = localCols_.cbegin(); it != localCols_.cend(); ++it) {
            if (!centralCols_.contains(it.key()))
                continue;
            const QSet<QString> onlyLocal = it.value() - centralCols_[it.key()];
            const QSet<QString> onlyCentral = centralCols_[it.key()] - it.value();
            // A local table may carry extra columns only if their names end in _IMP, and
            // DATAHORA_IMP is excluded from that allowance. Example: with local {A, B_IMP} and
            // central {A}, B_IMP passes; an extra C or DATAHORA_IMP is reported.
            for (const QString &c : onlyLocal)
                if (!c.endsWith(QLatin1String("_IMP")) || c == u"DATAHORA_IMP")
                    wrong << QStringLiteral("%1.%2 only in the local database").arg(it.key(), c);
            // The central side of a shared table may have no column that the local side lacks.
            if (!onlyCentral.isEmpty())
                wrong << QStringLiteral("%1 only in the central database: %2").arg(it.key(), join(onlyCentral));
        }
        for (auto it = expected_.clientOnly.cbegin(); it != expected_.clientOnly.cend(); ++it)
            if (centralCols_.contains(it.key()))
                wrong << QStringLiteral("central has the client's own table %1").arg(it.key());
        // The converse of the client-only check: every table found only in the local database must
        // be one that the file calls client-only.
        for (auto it = localCols_.cbegin(); it != localCols_.cend(); ++it)
            if (!centralCols_.contains(it.key()) && !expected_.clientOnly.contains(it.key()))
                wrong << QStringLiteral("table %1 only in the local database").arg(it.key());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // Runs databaseAndColumnProperties once for each database.
    void databaseAndColumnProperties_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("local") << "local";
        QTest::newRow("central") << "central";
    }

    // Checks page size, default character set and column types in each database in turn. The title
    // query counts columns that neither have type 261 nor hold at least 200 characters. COALESCE
    // makes a column with no character length count as 0, so such a column fails unless it has
    // type 261.
    void databaseAndColumnProperties()
    {
        QFETCH(QString, which);
        Database &d = db(which);
        QCOMPARE(scalar(d, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")), 16384);
        Query cs(d, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"));
        cs.open();
        QCOMPARE(cs.field(0).asString(), QStringLiteral("WIN1252"));
        // Titles hold 200 characters; documents are blobs.
        QCOMPARE(scalar(d, QStringLiteral(
                               "SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "WHERE RF.RDB$FIELD_NAME IN ('TITULO', 'SUBTITULO', 'NOMECOMPLETO') "
                               "AND (F.RDB$FIELD_TYPE <> 261 AND COALESCE(F.RDB$CHARACTER_LENGTH, 0) < 200)")),
                 0);
        // Every document column must have the same type 261 that the title check exempts; any
        // other type counts as a failure.
        QCOMPARE(scalar(d, QStringLiteral(
                               "SELECT COUNT(*) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "WHERE RF.RDB$FIELD_NAME IN ('ARQUIVO_RTF', 'ARQUIVO', 'RESUMO', 'PARECER', 'COMPLEMENTO') "
                               "AND F.RDB$FIELD_TYPE <> 261")),
                 0);
    }

    // Each row names a generator and whether each database should have it. A generator may belong
    // to one database, the other, or both.
    void generatorsWhereTheyAreNamed_data()
    {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<bool>("inLocal");
        QTest::addColumn<bool>("inCentral");
        QTest::newRow("project") << "PROJ_COD_PROJETO_GEN" << false << true;
        QTest::newRow("plan") << "PROJ_COD_PLANOTRABALHO_GEN" << false << true;
        QTest::newRow("holder link") << "PROJ_COD_BOLSISTAXPROJETO_GEN" << false << true;
        QTest::newRow("extension") << "EXT_COD_PROJETOEXTENSAO_GEN" << true << true;
        QTest::newRow("project call") << "PROJ_COD_PROJEDITAL_GEN" << true << false;
        QTest::newRow("password request") << "COD_REQSENHA_GEN" << false << true;
    }

    // Counts the matching rows of RDB$GENERATORS in both databases. Where the central one has the
    // generator, the same statement is opened twice. GEN_ID(..., 1) advances the generator on each
    // run, so the second value must be exactly one more than the first, e.g. 41 then 42.
    void generatorsWhereTheyAreNamed()
    {
        QFETCH(QString, generator);
        QFETCH(bool, inLocal);
        QFETCH(bool, inCentral);
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '%1'").arg(generator);
        QCOMPARE(scalar(*local_, sql) == 1, inLocal);
        QCOMPARE(scalar(*central_, sql) == 1, inCentral);
        if (inCentral) {
            Query q(*central_, QStringLiteral("SELECT GEN_ID(%1, 1) AS CODIGO FROM RDB$DATABASE").arg(generator));
            q.open();
            const qint64 a = q.field(QStringLiteral("CODIGO")).asInt64();
            q.open();
            QCOMPARE(q.field(QStringLiteral("CODIGO")).asInt64(), a + 1);
        }
    }

    // Every table with a one-column integer key numbers rows whose insert
    // leaves the key out or passes null, and never reuses a value drawn
    // from the table's generator.
    void keysAssignedByTheDatabase_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("local") << "local";
        QTest::newRow("central") << "central";
    }

    // Finds every user table whose primary key has exactly one column; HAVING COUNT(*) = 1 keeps
    // only those, and MIN just picks that single segment's name. It then inserts into each table
    // twice, once leaving the key out and once passing NULL, and reads back both keys. A null key,
    // two equal keys, or an insert that throws Error is recorded for that table instead of
    // stopping the loop.
    void keysAssignedByTheDatabase()
    {
        QFETCH(QString, which);
        Database &d = db(which);
        Query keys(d, QStringLiteral(
                          "SELECT TRIM(RC.RDB$RELATION_NAME) AS T, TRIM(MIN(S.RDB$FIELD_NAME)) AS K "
                          "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                          "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
                          "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                          "GROUP BY RC.RDB$RELATION_NAME HAVING COUNT(*) = 1"));
        QList<QPair<QString, QString>> tables;
        for (keys.open(); !keys.eof(); keys.next())
            tables.append({keys.field(QStringLiteral("T")).asString(), keys.field(QStringLiteral("K")).asString()});
        // More than 40 such tables are required, so a catalog query that finds few or none cannot
        // pass the loop below vacuously.
        QVERIFY(tables.size() > 40);
        QStringList failures;
        for (const auto &[table, key] : tables) {
            try {
                Query omit(d, QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, key));
                omit.exec();
                Query null(d, QStringLiteral("INSERT INTO %1 (%2) VALUES (NULL) RETURNING %2").arg(table, key));
                null.exec();
                const qint64 a = omit.field(0).asInt64();
                const qint64 b = null.field(0).asInt64();
                // Equal values would mean the second insert was given the same key as the first.
                if (omit.field(0).isNull() || null.field(0).isNull() || a == b)
                    failures << QStringLiteral("%1.%2: %3, %4").arg(table, key).arg(a).arg(b);
            } catch (const Error &e) {
                failures << QStringLiteral("%1.%2: %3").arg(table, key, e.message());
            }
        }
        // Rolled back before the verdict, so the inserted rows are discarded whether or not the
        // check fails.
        d.defaultTransaction().rollback();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));

        // A key drawn by the client and one assigned by the database never meet.
        const QString table = which == u"local" ? QStringLiteral("PROJ_EDITAL") : QStringLiteral("PROJ_PROJETOS");
        const QString key = which == u"local" ? QStringLiteral("COD_PROJEDITAL") : QStringLiteral("COD_PROJETO");
        const QString gen = which == u"local" ? QStringLiteral("PROJ_COD_PROJEDITAL_GEN") : QStringLiteral("PROJ_COD_PROJETO_GEN");
        // The client draws a value from the generator first, and the key the database then assigns
        // must be larger. If 10 is drawn, the insert must get 11 or more. Local uses PROJ_EDITAL
        // and central uses PROJ_PROJETOS because, per generatorsWhereTheyAreNamed, each generator
        // exists only in that database.
        const qint64 drawn = scalar(d, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(gen));
        Query ins(d, QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, key));
        ins.exec();
        QVERIFY(ins.field(0).asInt64() > drawn);
        // Discards the inserted row, leaving the table as created.
        d.defaultTransaction().rollback();
    }

    // The local database is created with exactly one GER_MODULO row: module 2, version 6, revision
    // 1 and zero bytes. The central database has the table but no rows in it.
    void localModuleRow()
    {
        Query q(*local_, QStringLiteral("SELECT COD_MODULO, VERSAO, REVISAO, BYTES FROM GER_MODULO"));
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.field(QStringLiteral("COD_MODULO")).asInt(), 2);
        QCOMPARE(q.field(QStringLiteral("VERSAO")).asInt(), 6);
        QCOMPARE(q.field(QStringLiteral("REVISAO")).asInt(), 1);
        QCOMPARE(q.field(QStringLiteral("BYTES")).asInt(), 0);
        q.next();
        QVERIFY(q.eof());
        QCOMPARE(scalar(*central_, QStringLiteral("SELECT COUNT(*) FROM GER_MODULO")), 0);
    }

    // Deleting a local project or plan removes every row that hangs from it,
    // down to the events' dates and fees, and nothing of another project.
    void localCascade()
    {
        // Every statement below runs in the local database's default transaction, which is rolled
        // back at the end.
        Database &d = *local_;
        // Runs one statement and binds :V only when the statement declares it. It returns the
        // first returned column as an integer when the statement has a RETURNING clause, and 0
        // otherwise.
        auto exec = [&](const QString &sql, qint64 value = 0) {
            Query q(d, sql);
            if (q.paramNames().contains(QStringLiteral("V")))
                q.setInt(QStringLiteral("V"), value);
            q.exec();
            return q.columnCount() ? q.field(0).asInt64() : 0;
        };
        // Keys of one project tree: the project, its work plan, its extension project, one event
        // of that extension, one date of that event, and one report of the plan.
        struct Ids {
            qint64 project, plan, extension, event, date, report;
        };
        // Builds one project tree with a single row in each table that hangs from it. Parents are
        // inserted before children, so each child's key columns are filled from keys returned by
        // earlier inserts. Rows that need more than one key, or whose key is needed later, are
        // inserted on their own.
        auto build = [&](const QString &title) {
            Ids id{};
            Query p(d, QStringLiteral("INSERT INTO PROJ_PROJETOS (TITULO) VALUES (:T) RETURNING COD_PROJETO"));
            p.setText(QStringLiteral("T"), title);
            p.exec();
            id.project = p.field(0).asInt64();
            // Fourteen tables whose rows hang from the project key alone.
            const QStringList byProject{"PROJ_ARQUIVO", "PROJ_MODALIDADE", "PROJ_EDITAL", "PROJ_FINANCIAMENTO",
                                        "PROJ_ORIENTADORXPROJETO", "PROJ_AUXXPROJETO", "PROJ_PARTICIPANTES",
                                        "PROJ_PARCERIA", "PROJ_AREAVINCULADA", "PROJ_VINCULOS", "PROJ_CURSOS",
                                        "PROJ_RECURSOSFINANCEIROS", "PROJ_PROJETOXQUESTIONARIO",
                                        "PROJ_OUTROSDOCXPROJETO"};
            for (const QString &t : byProject)
                exec(QStringLiteral("INSERT INTO %1 (COD_PROJETO) VALUES (:V)").arg(t), id.project);
            id.plan = exec(QStringLiteral("INSERT INTO PROJ_PLANOTRABALHO (COD_PROJETO) VALUES (:V) RETURNING COD_PLANOTRABALHO"),
                           id.project);
            Query h(d, QStringLiteral("INSERT INTO PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO) VALUES (:P, :L)"));
            h.setInt(QStringLiteral("P"), id.project);
            h.setInt(QStringLiteral("L"), id.plan);
            h.exec();
            Query r(d, QStringLiteral("INSERT INTO PROJ_RELATORIO (COD_PROJETO, COD_PLANOTRABALHO) VALUES (:P, :L) RETURNING COD_RELATORIO"));
            r.setInt(QStringLiteral("P"), id.project);
            r.setInt(QStringLiteral("L"), id.plan);
            r.exec();
            id.report = r.field(0).asInt64();
            Query o(d, QStringLiteral("INSERT INTO PROJ_PARECERRELATORIO (COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO) VALUES (:P, :L, :R)"));
            o.setInt(QStringLiteral("P"), id.project);
            o.setInt(QStringLiteral("L"), id.plan);
            o.setInt(QStringLiteral("R"), id.report);
            o.exec();
            id.extension = exec(QStringLiteral("INSERT INTO EXT_PROJETOS (COD_PROJETO) VALUES (:V) RETURNING COD_PROJETOEXTENSAO"),
                                id.project);
            // Six extension tables keyed only by the extension project.
            for (const QString &t : {"EXT_PROJETOXAREACONHECIMENTO", "EXT_PROJETOXAREATEMATICA", "EXT_PROJETOXATIVIDADE",
                                     "EXT_PROJETOXINSTITUICAO", "EXT_PROJETOXPUBLICO", "EXT_PROJETOXDEPARTAMENTO"})
                exec(QStringLiteral("INSERT INTO %1 (COD_PROJETOEXTENSAO) VALUES (:V)").arg(t), id.extension);
            id.event = exec(QStringLiteral("INSERT INTO EXT_EVENTOS (COD_PROJETOEXTENSAO) VALUES (:V) RETURNING COD_EVENTO"),
                            id.extension);
            id.date = exec(QStringLiteral("INSERT INTO EXT_DATAEVENTOS (COD_EVENTO) VALUES (:V) RETURNING COD_DATAEVENTO"), id.event);
            // A fee hangs from both an event and one of that event's dates.
            Query fee(d, QStringLiteral("INSERT INTO EXT_TAXAEVENTOS (COD_EVENTO, COD_DATAEVENTO) VALUES (:E, :D)"));
            fee.setInt(QStringLiteral("E"), id.event);
            fee.setInt(QStringLiteral("D"), id.date);
            fee.exec();
            return id;
        };
        // Rows that hang from a project, counted by the keys they hang from.
        auto count = [&](const Ids &id) {
            // Placeholders follow the order of the chained arg calls: %1 project, %2 plan, %3
            // extension, %4 event, %5 date, %6 report. One full tree totals 28 rows: 14 project
            // tables; the plan, holder link, report and opinion (4); the extension project; 6
            // extension tables; and the event, date and fee (3).
            const QString sql = QStringLiteral(
                "SELECT "
                "(SELECT COUNT(*) FROM PROJ_ARQUIVO WHERE COD_PROJETO = %1) + (SELECT COUNT(*) FROM PROJ_MODALIDADE WHERE COD_PROJETO = %1) + "
                "(SELECT COUNT(*) FROM PROJ_EDITAL WHERE COD_PROJETO = %1) + (SELECT COUNT(*) FROM PROJ_FINANCIAMENTO WHERE COD_PROJETO = %1) + "
                "(SELECT COUNT(*) FROM PROJ_ORIENTADORXPROJETO WHERE COD_PROJETO = %1) + (SELECT COUNT(*) FROM PROJ_AUXXPROJETO WHERE COD_PROJETO = %1) + "
                "(SELECT COUNT(*) FROM PROJ_PARTICIPANTES WHERE COD_PROJETO = %1) + (SELECT COUNT(*) FROM PROJ_PARCERIA WHERE COD_PROJETO = %1) + "
                "(SELECT COUNT(*) FROM PROJ_AREAVINCULADA WHERE COD_PROJETO = %1) + (SELECT COUNT(*) FROM PROJ_VINCULOS WHERE COD_PROJETO = %1) + "
                "(SELECT COUNT(*) FROM PROJ_CURSOS WHERE COD_PROJETO = %1) + (SELECT COUNT(*) FROM PROJ_RECURSOSFINANCEIROS WHERE COD_PROJETO = %1) + "
                "(SELECT COUNT(*) FROM PROJ_PROJETOXQUESTIONARIO WHERE COD_PROJETO = %1) + (SELECT COUNT(*) FROM PROJ_OUTROSDOCXPROJETO WHERE COD_PROJETO = %1) + "
                "(SELECT COUNT(*) FROM PROJ_PLANOTRABALHO WHERE COD_PROJETO = %1) + (SELECT COUNT(*) FROM PROJ_BOLSISTAXPROJETO WHERE COD_PLANOTRABALHO = %2) + "
                "(SELECT COUNT(*) FROM PROJ_RELATORIO WHERE COD_PLANOTRABALHO = %2) + (SELECT COUNT(*) FROM PROJ_PARECERRELATORIO WHERE COD_RELATORIO = %6) + "
                "(SELECT COUNT(*) FROM EXT_PROJETOS WHERE COD_PROJETO = %1) + "
                "(SELECT COUNT(*) FROM EXT_PROJETOXAREACONHECIMENTO WHERE COD_PROJETOEXTENSAO = %3) + (SELECT COUNT(*) FROM EXT_PROJETOXAREATEMATICA WHERE COD_PROJETOEXTENSAO = %3) + "
                "(SELECT COUNT(*) FROM EXT_PROJETOXATIVIDADE WHERE COD_PROJETOEXTENSAO = %3) + (SELECT COUNT(*) FROM EXT_PROJETOXINSTITUICAO WHERE COD_PROJETOEXTENSAO = %3) + "
                "(SELECT COUNT(*) FROM EXT_PROJETOXPUBLICO WHERE COD_PROJETOEXTENSAO = %3) + (SELECT COUNT(*) FROM EXT_PROJETOXDEPARTAMENTO WHERE COD_PROJETOEXTENSAO = %3) + "
                "(SELECT COUNT(*) FROM EXT_EVENTOS WHERE COD_PROJETOEXTENSAO = %3) + (SELECT COUNT(*) FROM EXT_DATAEVENTOS WHERE COD_EVENTO = %4) + "
                "(SELECT COUNT(*) FROM EXT_TAXAEVENTOS WHERE COD_EVENTO = %4 AND COD_DATAEVENTO = %5) "
                "FROM RDB$DATABASE")
                                    .arg(id.project).arg(id.plan).arg(id.extension).arg(id.event).arg(id.date).arg(id.report);
            return scalar(d, sql);
        };
        // Two identical trees are built, so deleting one can be shown to leave the other
        // untouched.
        const Ids doomed = build(QStringLiteral("Projeto a excluir"));
        const Ids kept = build(QStringLiteral("Projeto que fica"));
        const qint64 full = count(doomed);
        QCOMPARE(full, 28);
        // Equal counts show that each tree's rows are counted by its own keys, not by the other
        // tree's.
        QCOMPARE(count(kept), full);

        // Only the project row is deleted. Every other row of its tree, down to the event's dates
        // and fees, must go with it through the local database's cascades.
        exec(QStringLiteral("DELETE FROM PROJ_PROJETOS WHERE COD_PROJETO = :V"), doomed.project);
        QCOMPARE(count(doomed), 0);
        QCOMPARE(count(kept), full);

        // A plan takes its holders, reports and opinions with it, nothing else.
        exec(QStringLiteral("DELETE FROM PROJ_PLANOTRABALHO WHERE COD_PLANOTRABALHO = :V"), kept.plan);
        // Deleting the plan removes the plan itself, its holder link, its report and that report's
        // opinion, so 28 - 4 = 24 rows remain.
        QCOMPARE(count(kept), full - 4);
        // Discards both trees, leaving the local database as it was created.
        d.defaultTransaction().rollback();
    }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
