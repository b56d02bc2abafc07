#pragma once

#include <QString>

namespace fb {
class Database;
}

namespace app {

class Shell;

inline const QString kConfigFileName = QStringLiteral("kebocfg.ini");

// Full path of "kebocfg.ini" in the application folder.
QString configFilePath();

// Configures a connection from its section of "kebocfg.ini": closes it,
// sets its database name and its four parameters, and, for a network
// connection, checks that the server answers (starting the compressing
// tunnel first when asked; meanwhile the main window `shell`, when there is
// one, shows its wait panel). Does not connect. A missing file or an absent
// server shows its message and throws SilentAbort; a packed value that
// cannot be unpacked throws the unpacking error.
void INICIABD(Shell *shell, fb::Database &db, const QString &section);

// The start-up check of the configuration file: when it is missing, says so
// and closes the main window. Returns false in that case. An installed copy
// (platform::installedCopy) shows instead primeiraExecucao: which file is
// missing and which commands write it.
QString primeiraExecucao(const QString &arquivo);
bool VERIFICAFIREBIRD(Shell &shell);

// The port the server check uses for an IP value, and the host to reach:
// 3051 when the tunnel was started, else 3050, unless the IP names its
// own port as Firebird's "host/port" does.
struct ServerAddress {
    QString host;
    int port;
};
ServerAddress serverCheckAddress(const QString &ip, bool tunnel);

// Closes the connection kept open by the last server check.
void closeServerCheck();

} // namespace app
