#pragma once

#include "fb/Database.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace app {

class Shell;

// Opens a central connection configured by INICIABD and makes sure this
// module may work with it: the central database lists the module, the
// application file is the one it publishes (same MD5) and the version and
// revision match. Otherwise the user is told (and may download the update),
// and the operation is abandoned: SilentAbort, or ModuloInativo = 1 with the
// main window closed when the module is not listed.
void AguardeConectandoReitoria(Shell &shell, fb::Database &db, QWidget *host);

// What the status bar's third panel says of a central connection: `on` just
// before it connects (the first panel emptied too when `limpaPrimeiro`),
// `off` when connecting fails and just before it disconnects. Empty texts
// leave the status bar alone.
struct PainelReitoria {
    QString on;
    QString off;
    bool limpaPrimeiro = false;
};
inline const PainelReitoria kPainelReitoria{QStringLiteral(" Reitoria On"), QStringLiteral(" Reitoria Off")};

// A window's connection to the central database, and the one way to open
// it: conecta() configures it from section "BD_REITORIA" (INICIABD), tells
// the status bar, opens and checks it (AguardeConectandoReitoria); a module
// the university made inactive closes the main window and abandons the
// operation (SilentAbort). Going out of scope it is dropped (descarta()).
class ConexaoReitoria : public fb::Database {
public:
    explicit ConexaoReitoria(PainelReitoria painel = {})
        : painel_(std::move(painel))
    {
    }
    ~ConexaoReitoria();

    // Connects when not connected.
    void conecta(Shell &shell, QWidget *host);
    // Disconnects when connected (what its transactions hold is committed),
    // telling the status bar of the shell that connected it.
    void desconecta();
    // After a failure that may have lost the server: what the default
    // transaction holds is rolled back and the connection closed, errors
    // ignored, so that the next conecta() connects anew.
    void descarta() noexcept;

private:
    PainelReitoria painel_;
    Shell *shell_ = nullptr;
};

// The same steps for a window that keeps its central connection as a plain
// fb::Database, with the texts of kPainelReitoria (the first panel emptied
// when `limpaPrimeiroPainel`).
void conectaReitoria(Shell &shell, fb::Database &db, QWidget *host, bool limpaPrimeiroPainel = false);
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
