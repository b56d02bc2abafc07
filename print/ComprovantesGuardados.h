#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace app {
class Shell;
}

namespace fb {
class Database;
}

namespace print {

// Every receipt issued on this machine is kept in the local database, the
// PDF as written, so that it is found again offline even after the file of
// the same name was written over by a later sending (one project's receipts
// share one file name) or deleted.
struct ComprovanteGuardado {
    QString tipo;      // "Projeto", "Relatório", "Parecer", "Produção", "Indicação", "Recurso"
    QString protocolo; // the number printed on it (empty for a nomination)
    QString titulo;    // what it is about: the project's, plan's or production's title
    QDateTime momento; // the server time the receipt shows
    QString arquivo;   // the file name it was written under (no folder)
    qint32 pessoa = 0; // who issued it
    QByteArray pdf;    // only when read with leComprovanteGuardado()
};

// Keeps the receipt just written to `caminho` for the user logged in at the
// shell. A receipt that cannot be kept does not undo what it proves: the
// status bar says so and the file stays where it was written.
void guardaComprovante(app::Shell &shell, const QString &tipo, const QString &protocolo, const QString &titulo,
                       const QDateTime &momento, const QString &caminho);

// The receipts of the person kept on this machine, newest first (without
// their PDFs).
QList<ComprovanteGuardado> comprovantesGuardados(fb::Database &local, qint32 pessoa);

// The kept receipt of that kind and number, with its PDF; `pdf` empty when
// none is kept. For several of the same number (a nomination) the newest.
ComprovanteGuardado leComprovanteGuardado(fb::Database &local, qint32 pessoa, const QString &tipo,
                                          const QString &protocolo);

} // namespace print
