#pragma once

#include "fb/Database.h"
#include "fb/FbError.h"
#include "schema/DatabaseFactory.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// SYSDBA with the WIN1252 character set, as the tests connect.
fb::ConnectionParams sysdba();

// Copies a fresh database into dir under fileName and returns its path.
// The copy comes from a template created once per test run (and again only
// when the creation scripts change), so each test starts from clean files.
QString freshDatabase(schema::Kind kind, const QString &dir, const QString &fileName, bool demo = false);

// Folder for the temporary files of the tests.
QString testTmpRoot();

// Copies every row of a table from one database into the same table of
// another, column by column with the values' own types.
void copyTable(fb::Database &from, fb::Database &to, const QString &table);

// A fresh local database in dir holding the demonstration university's
// reference tables that the project editor reads (copied from a fresh demo
// central database); returns its path.
QString localWithReferenceData(const QString &dir, const QString &fileName);

// Every row of a select as one text ("a|b|<null>"), in the order returned.
QStringList rows(fb::Database &db, const QString &sql);
// The same on a database file, opened for the occasion as SYSDBA.
QStringList rows(const QString &path, const QString &sql);

} // namespace testsupport
