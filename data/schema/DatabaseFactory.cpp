/*
 * Builds a new Firebird database from scripts embedded as Qt resources. It checks the target path,
 * creates the database as SYSDBA with WIN1252, and runs the scripts in order. On failure it
 * disconnects and removes a local file.
 */
#include "DatabaseFactory.h"

#include "SqlScript.h"

#include "fb/Database.h"
#include "fb/FbError.h"

#include <QFile>
#include <QFileInfo>

static void initSchemaResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it lives in this file-scope helper.
    Q_INIT_RESOURCE(schema_scripts);
}

namespace schema {

QString scriptText(const QString &name)
{
    initSchemaResources();
    QFile f(QStringLiteral(":/sql/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Script de criação não encontrado: %1").arg(name), 0, 0);
    return QString::fromUtf8(f.readAll());
}

void createDatabase(Kind kind, const QString &path, bool demo, const QString &password)
{
    // A name with a colon that is not an absolute path is taken as "host:path". For example,
    // "C:/db/x.fdb" on Windows counts as local, while "srv:/db/x.fdb" counts as remote. Remote
    // targets skip the file checks.
    const bool remote = path.contains(u':') && !QFileInfo(path).isAbsolute();
    if (!remote) {
        if (QFileInfo::exists(path))
            throw fb::Error(QStringLiteral("O arquivo %1 já existe; não será sobrescrito.").arg(path), 0, 0);
        const QFileInfo dir(QFileInfo(path).absolutePath());
        if (!dir.isDir())
            throw fb::Error(QStringLiteral("A pasta %1 não existe.").arg(dir.filePath()), 0, 0);
        if (!dir.isWritable())
            throw fb::Error(QStringLiteral("Sem permissão para criar arquivos na pasta %1.").arg(dir.filePath()), 0, 0);
    }
    if (demo && kind != Kind::Central)
        throw fb::Error(QStringLiteral("Os dados de demonstração são do banco central."), 0, 0);

    // Run order: common, the blob checksum script, the kind's own script, then demo data last.
    QStringList scripts{QStringLiteral("common.sql"), QStringLiteral("crc_blob.sql")};
    scripts << (kind == Kind::Local ? QStringLiteral("local.sql") : QStringLiteral("central.sql"));
    if (demo)
        scripts << QStringLiteral("demo.sql");

    fb::ConnectionParams params;
    params.userName = QStringLiteral("SYSDBA");
    params.password = password;
    params.lcCtype = QStringLiteral("WIN1252");
    fb::Database db(path, params);
    // Page size 16384 bytes with WIN1252 as the default character set.
    db.create(16384, QStringLiteral("WIN1252"));
    try {
        for (const QString &name : std::as_const(scripts))
            runScript(db, scriptText(name), name);
        db.disconnect();
    } catch (...) {
        try {
            // A second failure while disconnecting is ignored, so the original exception is the
            // one rethrown.
            db.disconnect();
        } catch (const fb::Error &) {
        }
        // Only a local file can be removed here. A failed remote creation leaves the server's file
        // in place.
        if (!remote)
            QFile::remove(path);
        throw;
    }
}

} // namespace schema
