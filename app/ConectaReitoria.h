#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace fb {
class Database;
}

namespace app {

class Shell;

// Opens a central connection configured by INICIABD and makes sure this
// module may work with it: the central database lists the module, the
// application file is the one it publishes (same MD5) and the version and
// revision match. Otherwise the user is told (and may download the update),
// and the operation is abandoned: SilentAbort, or ModuloInativo = 1 with the
// main window closed when the module is not listed.
void AguardeConectandoReitoria(Shell &shell, fb::Database &db, QWidget *host);

// Connects `db` as configured from section "BD_REITORIA" (INICIABD) and
// checks it as above; a module the university made inactive closes the
// main window and abandons the operation (SilentAbort).
void abreReitoria(Shell &shell, fb::Database &db, QWidget *host);

// A working window's central connection, connected when it is not:
// configured from section "BD_REITORIA" (INICIABD), the status bar's third
// panel " Reitoria On" (" Reitoria Off" again when connecting fails; the
// first panel emptied when `limpaPrimeiroPainel`), and checked as above; a
// module the university made inactive closes the main window and abandons
// the operation (SilentAbort).
void conectaReitoria(Shell &shell, fb::Database &db, QWidget *host, bool limpaPrimeiroPainel = false);

// Closes a window's central connection, if open: " Reitoria Off".
void desconectaReitoria(Shell &shell, fb::Database &db);

// The current time stamp of the server the connection reaches.
QDateTime DATAHORA(fb::Database &db);

// MD5 (32 lower-case hex digits) of the running application file; the
// digest of the empty input when it cannot be read.
QString applicationDigest();
QString md5Hex(const QByteArray &bytes);

// What an installed copy (platform::installedCopy) says instead of
// downloading the update: the package is updated, not the file.
QString atualizacaoPeloPacote();

// Address of the university's download page, shown when versions differ.
inline const QString kDownloadPage = QStringLiteral("http://www.zuv.edu.br/projetos/download");

} // namespace app
