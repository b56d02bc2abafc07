#pragma once

#include <QString>

namespace config {
class IniFile;
}

namespace testsupport {

// One database section of "kebocfg.ini": the file through the embedded
// engine ("LOCAL"), or through a server when ip is given ("REDE"), as
// SYSDBA/masterkey packed with the section's key.
void writeDatabaseSection(config::IniFile &ini, const QString &section, const QString &path,
                          const QString &ip = QString());

// "kebocfg.ini" in dir, with the local and the central database (through
// the server at centralIp when given).
void writeConfig(const QString &dir, const QString &localPath, const QString &centralPath,
                 const QString &centralIp = QString());

// A machine of the suite for a test that logs in: a fresh local database
// and a fresh demo central database in dir (named by `round`), both in
// "kebocfg.ini", the running program published as the central build, and
// TALVO_APP_DIR at dir.
struct Maquina {
    QString local;
    QString central;
};
Maquina preparaMaquina(const QString &dir, int round, bool comConfiguracao = true);

// A fresh demo central database in dir with the demo's projects, their
// plans and assessments (data/demo/demo-projetos.sql) loaded; returns its path.
QString centralWithDemoProjects(const QString &dir, const QString &fileName);

// Publishes the digest of the running program as the central database's
// current build, so the version check lets the tests through.
void publishDigest(const QString &centralName);

} // namespace testsupport
