/*
 * Builds database files for tests and reads them back as text. freshDatabase copies each file from
 * a per-schema template. The template is built once under a file lock shared by the parallel test
 * processes and is renamed into place only when complete. localWithReferenceData chains the
 * helpers: it makes two fresh files (a local one and a demo central one), runs copyTable from the
 * central into the local for each reference table, then commits. rows turns any select into one
 * string per row, so a test can compare whole result sets with a single QCOMPARE.
 */
#include "TestDatabases.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>

namespace testsupport {

fb::ConnectionParams sysdba()
{
    fb::ConnectionParams p;
    p.userName = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    p.lcCtype = QStringLiteral("WIN1252");
    return p;
}

QString testTmpRoot()
{
    // The environment variable, when set, overrides the folder inside the build tree. mkpath
    // creates it if needed and does nothing when it already exists.
    QString root = qEnvironmentVariable("TALVO_TEST_TMP");
    if (root.isEmpty())
        root = QStringLiteral(TALVO_BINARY_DIR "/test-tmp");
    QDir().mkpath(root);
    return root;
}

namespace {

QString templatePath(schema::Kind kind, bool demo)
{
    // Hashes the text of all five creation scripts. Any change in them gives a new file name, so a
    // new template is built and older ones are not reused.
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char *name : {"common.sql", "crc_blob.sql", "local.sql", "central.sql", "demo.sql"})
        h.addData(schema::scriptText(QString::fromLatin1(name)).toUtf8());
    const QString dir = QStringLiteral(TALVO_BINARY_DIR "/test-templates");
    QDir().mkpath(dir);
    const QString kindName = kind == schema::Kind::Local ? QStringLiteral("local")
                                                         : (demo ? QStringLiteral("central-demo") : QStringLiteral("central"));
    // Keeps the first 12 hex digits of the SHA-1, which gives names such as "central-demo-<12
    // hex>.fdb".
    return dir + u'/' + kindName + u'-' + QString::fromLatin1(h.result().toHex().left(12)) + QStringLiteral(".fdb");
}

} // namespace

QString freshDatabase(schema::Kind kind, const QString &dir, const QString &fileName, bool demo)
{
    const QString tpl = templatePath(kind, demo);
    {
        // Tests run in parallel processes: one of them creates the template.
        QLockFile lock(tpl + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        // Blocks until this process holds the lock. The exists check and the build happen under
        // it, so only one process creates the template.
        lock.lock();
        if (!QFile::exists(tpl)) {
            // The database is built under a ".new" name and renamed only when finished, so a
            // half-built file never has the template's name. Any leftover from an earlier run is
            // removed first.
            const QString partial = tpl + QStringLiteral(".new");
            QFile::remove(partial);
            schema::createDatabase(kind, partial, demo);
            QFile::rename(partial, tpl);
        }
    }
    const QString target = QDir(dir).filePath(fileName);
    // QFile::copy does not overwrite an existing file, so an old copy from an earlier test is
    // deleted first.
    QFile::remove(target);
    if (!QFile::copy(tpl, target))
        throw fb::Error(QStringLiteral("Não foi possível copiar %1 para %2").arg(tpl, target), 0, 0);
    // Leaves the copy readable and writable by owner and group, with nothing for others.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return target;
}

void copyTable(fb::Database &from, fb::Database &to, const QString &table)
{
    fb::Query source(from, QStringLiteral("select * from ") + table);
    source.open();
    const QStringList columns = source.columnNames();
    QStringList params;
    for (const QString &c : columns)
        params << u':' + c;
    fb::Query target(to);
    // For columns A and B of T this builds "insert into T (A,B) values (:A,:B)". Each parameter is
    // named after its column, so setFrom(c, …) finds it.
    target.setSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), params.join(u',')));
    // Each source row sets every parameter and then runs the insert once. An empty table inserts
    // nothing.
    for (; !source.eof(); source.next()) {
        for (const QString &c : columns)
            target.setFrom(c, source.field(c));
        target.exec();
    }
}

QString localWithReferenceData(const QString &dir, const QString &fileName)
{
    static const QStringList tables = {
        QStringLiteral("GER_INSTITUICAO"), QStringLiteral("GER_PESSOA"), QStringLiteral("PROF_PROFESSOR"),
        QStringLiteral("GER_MODALIDADE"), QStringLiteral("GER_EDITAL"), QStringLiteral("GER_PERIODOXEDITAL"),
        QStringLiteral("GER_FINANCIAMENTO"), QStringLiteral("GER_EDITALXFINANCIAMENTO"),
        QStringLiteral("GER_AREACONHECIMENTO"), QStringLiteral("PESQ_TIPOGRUPOPESQUISA"),
        QStringLiteral("PESQ_GRUPOPESQUISA"), QStringLiteral("PESQ_LINHAPESQUISA"), QStringLiteral("IC_ORIENTADOR"),
        QStringLiteral("GER_QUESTIONARIO"), QStringLiteral("GER_AUXILIAR"), QStringLiteral("GER_TIPOPARTICIPANTE"),
        QStringLiteral("GER_RECURSOS"), QStringLiteral("GER_AREAVINCULADA"), QStringLiteral("CUR_CURSOS"),
        QStringLiteral("EXT_ATIVIDADE"), QStringLiteral("EXT_PROGRAMA"), QStringLiteral("EXT_LINHAPROGRAMATICA"),
        QStringLiteral("GER_AREATEMATICA"), QStringLiteral("GER_DEPARTAMENTO"), QStringLiteral("GER_PUBLICO"),
        QStringLiteral("PROJ_OUTROSDOCUMENTOS"), QStringLiteral("GER_TIPODATAS"), QStringLiteral("GER_TIPOTAXA")};
    const QString localPath = freshDatabase(schema::Kind::Local, dir, fileName);
    const QString centralPath = freshDatabase(schema::Kind::Central, dir, QStringLiteral("referencias-") + fileName, true);
    fb::Database local(localPath, sysdba());
    local.connect();
    {
        // The central connection is scoped so it is closed before the local transaction commits.
        fb::Database central(centralPath, sysdba());
        central.connect();
        for (const QString &t : tables)
            copyTable(central, local, t);
    }
    // Commits the local default transaction before disconnecting.
    local.defaultTransaction().commit();
    local.disconnect();
    return localPath;
}

QStringList rows(fb::Database &db, const QString &sql)
{
    fb::Query q(db, sql);
    QStringList out;
    for (q.open(); !q.eof(); q.next()) {
        QStringList cols;
        for (int i = 0; i < q.columnCount(); ++i)
            cols << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
        out << cols.join(u'|');
    }
    return out;
}

QStringList rows(const QString &path, const QString &sql)
{
    // The connection lives only for this call and closes when db goes out of scope at return.
    fb::Database db(path, sysdba());
    db.connect();
    return rows(db, sql);
}

} // namespace testsupport
