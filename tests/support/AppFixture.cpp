/*
 * Writes the application's configuration file and prepares the databases for tests that log in.
 * Database sections are written with credentials packed by each section's own key. preparaMaquina
 * makes a fresh local and central pair for a round, and publishDigest stamps the running program's
 * digest into the central database. centralWithDemoProjects loads the demo projects script into a
 * fresh central database. publishDigest must come after the central database exists, since it
 * updates a row in it.
 */
#include "AppFixture.h"

#include "TestDatabases.h"

#include "app/ConectaReitoria.h"
#include "config/Desempacota.h"
#include "config/IniFile.h"

#include "fb/Query.h"
#include "fb/Transaction.h"
#include "schema/SqlScript.h"

#include <QDir>
#include <QFile>

namespace testsupport {

void writeDatabaseSection(config::IniFile &ini, const QString &section, const QString &path, const QString &ip)
{
    const QString key = config::unpackKeyFor(section);
    ini.setValue(section, QStringLiteral("TIPOCON"), ip.isEmpty() ? QStringLiteral("LOCAL") : QStringLiteral("REDE"));
    ini.setValue(section, QStringLiteral("IP"), ip);
    ini.setValue(section, QStringLiteral("CAMINHO"), path);
    // Both values are packed with the key derived from this section's name, so each section
    // carries its own packing.
    ini.setValue(section, QStringLiteral("USER"), config::Empacota(QStringLiteral("SYSDBA"), key));
    ini.setValue(section, QStringLiteral("PASS"), config::Empacota(QStringLiteral("masterkey"), key));
    ini.setValue(section, QStringLiteral("CTYPE"), QStringLiteral("WIN1252"));
}

void writeConfig(const QString &dir, const QString &localPath, const QString &centralPath, const QString &centralIp)
{
    config::IniFile ini;
    // The local section is always written without an IP; only the central one can go through a
    // server.
    writeDatabaseSection(ini, QStringLiteral("BD_PESQUISADOR"), localPath);
    writeDatabaseSection(ini, QStringLiteral("BD_REITORIA"), centralPath, centralIp);
    ini.save(QDir(dir).filePath(QStringLiteral("kebocfg.ini")));
}

Maquina preparaMaquina(const QString &dir, int round, bool comConfiguracao)
{
    Maquina m;
    m.local = freshDatabase(schema::Kind::Local, dir, QStringLiteral("local%1.fdb").arg(round));
    m.central = freshDatabase(schema::Kind::Central, dir, QStringLiteral("central%1.fdb").arg(round), true);
    qputenv("TALVO_APP_DIR", dir.toLocal8Bit());
    if (comConfiguracao)
        writeConfig(dir, m.local, m.central);
    publishDigest(m.central);
    return m;
}

QString centralWithDemoProjects(const QString &dir, const QString &fileName)
{
    const QString path = freshDatabase(schema::Kind::Central, dir, fileName, true);
    QFile script(QStringLiteral(TALVO_SOURCE_DIR "/data/demo/demo-projetos.sql"));
    // A missing script ends the whole run at once instead of returning a central database without
    // the demo data.
    if (!script.open(QIODevice::ReadOnly))
        qFatal("demo-projetos.sql not found");
    fb::Database db(path, sysdba());
    db.connect();
    schema::runScript(db, QString::fromUtf8(script.readAll()), QStringLiteral("demo-projetos.sql"));
    db.disconnect();
    return path;
}

void publishDigest(const QString &centralName)
{
    fb::Database db(centralName, sysdba());
    db.connect();
    // When no row matches, the UPDATE changes nothing and raises no error.
    fb::Query q(db, QStringLiteral("UPDATE GER_MODULO SET MD5 = :M WHERE COD_MODULO = 2"));
    q.setText(QStringLiteral("M"), app::applicationDigest());
    q.exec();
    // The query ran in the database's default transaction, so that is the one committed.
    db.defaultTransaction().commit();
}

} // namespace testsupport
