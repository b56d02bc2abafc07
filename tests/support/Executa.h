#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Runs statements, in order, on a database (a file or a server's name) of
// an attachment of their own as SYSDBA, and commits them together.
void executa(const QString &banco, const QStringList &comandos);
void executa(const QString &banco, const QString &comando);

} // namespace testsupport
