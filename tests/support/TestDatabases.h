#pragma once

#include "fb/Database.h"
#include "fb/FbError.h"
#include "schema/DatabaseFactory.h"

#include <QString>

namespace testsupport {

// SYSDBA with the WIN1252 character set, as the tests connect.
fb::ConnectionParams sysdba();

// Copies a fresh database into dir under fileName and returns its path.
// The copy comes from a template created once per test run (and again only
// when the creation scripts change), so each test starts from clean files.
QString freshDatabase(schema::Kind kind, const QString &dir, const QString &fileName, bool demo = false);

// Folder for the temporary files of the tests.
QString testTmpRoot();

} // namespace testsupport
