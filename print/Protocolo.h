#pragma once

#include <QDateTime>
#include <QString>

namespace app {
class Shell;
}

namespace fb {
class Database;
class Error;
class Transaction;
} // namespace fb

namespace print {

// Kinds of protocol (GER_PROTOCOLO.COD_TIPO).
enum TipoProtocolo {
    kProtocoloCandidatura = 1, // candidature of a project; also a scholarship report
    kProtocoloEnvio = 2,       // sending of a project
    kProtocoloParecer = 5,     // opinions on reports
};

// The sending a receipt describes: the context the sending code keeps for
// the project being sent, and the logged-in user.
struct ContextoEnvio {
    qint32 codProjeto = 0; // remote (central) key of the project
    qint32 codEdital = 0;  // current call
    qint32 codPeriodo = 0; // current period
    QString numEdital;     // call number (NUM_EDITAL)
    int modalidade = 0;    // 1 and 2 research initiation, 3 extension, 4 other research
    qint32 codPessoa = 0;  // the user
    quint8 versaoModulo = 6;
    quint8 revisaoModulo = 1;
    app::Shell *shell = nullptr; // the main window the activity log names (none when not set)

    // The user and the module's version taken from the main window.
    static ContextoEnvio doUsuario(app::Shell &shell);
};

// Registers a protocol in the central GER_PROTOCOLO (COD_PROJETO, period
// and call from the context, ATIVO 'S', DATAHORA the server time read for
// it, COD_PESSOA the user) in a transaction of its own, committed at once.
// A number already given to the same kind of protocol is refused by the
// central database; the number of the next free second is then taken.
// Returns the number actually stored.
QString PROTOCOLO(fb::Database &central, const ContextoEnvio &ctx, const QString &numero, int tipo,
                  const QDateTime &datahora);
// The same inside the caller's transaction `tr`, which commits it with the
// rest of its work (a refused number undoes only its own insert).
QString PROTOCOLO(fb::Database &central, fb::Transaction &tr, const ContextoEnvio &ctx, const QString &numero,
                  int tipo, const QDateTime &datahora);

// True when the central database refused a statement because the number
// is already taken (or is being taken by another sending right now).
bool numeroOcupado(const fb::Error &e);

} // namespace print
