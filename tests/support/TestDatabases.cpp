#include "TestDatabases.h"

#include "fb/Query.h"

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
    QString root = qEnvironmentVariable("TALVO_TEST_TMP");
    if (root.isEmpty())
        root = QStringLiteral(TALVO_BINARY_DIR "/test-tmp");
    QDir().mkpath(root);
    return root;
}

namespace {

QString templatePath(schema::Kind kind, bool demo)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char *name : {"common.sql", "crc_blob.sql", "local.sql", "central.sql", "demo.sql"})
        h.addData(schema::scriptText(QString::fromLatin1(name)).toUtf8());
    const QString dir = QStringLiteral(TALVO_BINARY_DIR "/test-templates");
    QDir().mkpath(dir);
    const QString kindName = kind == schema::Kind::Local ? QStringLiteral("local")
                                                         : (demo ? QStringLiteral("central-demo") : QStringLiteral("central"));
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
        lock.lock();
        if (!QFile::exists(tpl)) {
            const QString partial = tpl + QStringLiteral(".new");
            QFile::remove(partial);
            schema::createDatabase(kind, partial, demo);
            QFile::rename(partial, tpl);
        }
    }
    const QString target = QDir(dir).filePath(fileName);
    QFile::remove(target);
    if (!QFile::copy(tpl, target))
        throw fb::Error(QStringLiteral("Não foi possível copiar %1 para %2").arg(tpl, target), 0, 0);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return target;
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
    fb::Database db(path, sysdba());
    db.connect();
    return rows(db, sql);
}

} // namespace testsupport
