// talvo-db: creates the local and central databases of the project module.
//
//   talvo-db create local PATH
//   talvo-db create central PATH [--demo]

#include "DatabaseFactory.h"

#include "fb/FbError.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    // Every "--demo" is removed before the count check, so the flag may stand anywhere among the
    // arguments, and more than one still counts as set.
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    // After that, exactly three words must remain: create, the kind and the path. Any other shape
    // prints the usage and exits with 1.
    if (args.size() != 3 || args[0] != u"create" || (args[1] != u"local" && args[1] != u"central")) {
        err << "uso: talvo-db create local ARQUIVO\n"
               "     talvo-db create central ARQUIVO [--demo]\n";
        return 1;
    }
    const auto kind = args[1] == u"local" ? schema::Kind::Local : schema::Kind::Central;
    if (demo && kind == schema::Kind::Local) {
        err << "talvo-db: --demo vale só para o banco central\n";
        return 1;
    }
    // Failures reported as fb::Error exit with 2, so a calling script can tell a database error
    // from a usage error (1) and from success (0).
    try {
        schema::createDatabase(kind, args[2], demo);
    } catch (const fb::Error &e) {
        err << "talvo-db: " << e.message() << "\n";
        return 2;
    }
    QTextStream(stdout) << "Banco de dados criado: " << args[2] << "\n";
    return 0;
}
