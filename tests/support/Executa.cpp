/*
 * Runs SQL on a database through an attachment of its own as SYSDBA, committing every statement of
 * one call together in the default transaction.
 */
#include "Executa.h"

#include "TestDatabases.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

namespace testsupport {

void executa(const QString &banco, const QStringList &comandos)
{
    fb::Database db(banco, sysdba());
    db.connect();
    for (const QString &sql : comandos)
        fb::Query(db, sql).exec();
    db.defaultTransaction().commit();
}

void executa(const QString &banco, const QString &comando)
{
    executa(banco, QStringList{comando});
}

} // namespace testsupport
