#pragma once

#include <QString>

namespace schema {

enum class Kind { Local, Central };

// Creates a new database file with the embedded engine (or on a server,
// for a "host:path" name) from the creation scripts: page size 16 KiB,
// default character set WIN1252, connected as SYSDBA. With demo, a central
// database is filled with the demonstration university.
// Refuses an existing file; a failure leaves no partial file behind.
// Throws fb::Error.
void createDatabase(Kind kind, const QString &path, bool demo = false,
                    const QString &password = QStringLiteral("masterkey"));

// The text of one of the built-in scripts ("common.sql", "local.sql", "demo.sql", ...).
QString scriptText(const QString &name);

} // namespace schema
