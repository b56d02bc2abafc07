#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace fb {
class Database;
}

namespace app {

class Shell;

// What this machine remembers of each item's sendings, offline too: when
// it last reached the university and under which protocol, when the last
// attempt failed and why, and (for items without a sending mark of their
// own, the scientific production) when it was last changed here. Kept in
// the local table GER_ENVIO_LOCAL, one row per kind and local key.
namespace registro {

inline const QString kProjeto = QStringLiteral("Projeto");
inline const QString kRelatorio = QStringLiteral("Relatório");
inline const QString kParecer = QStringLiteral("Parecer");
inline const QString kProducao = QStringLiteral("Produção"); // keyed by the person

struct Registro {
    QDateTime enviadoEm;
    QString protocolo;
    QDateTime falhouEm;
    QString motivo;
    QDateTime alteradoEm;
};

// The moment to record: the university's time as the shell carries it,
// the machine's own only while that was never read.
QDateTime agora(Shell &shell);

// Each records in a local transaction of its own; a record that cannot be
// written never turns what happened into a failure (nothing is thrown).
void enviado(Shell &shell, const QString &tipo, int chave, const QDateTime &quando, const QString &protocolo);
void falhou(Shell &shell, const QString &tipo, int chave, const QString &motivo);
void alterado(Shell &shell, const QString &tipo, int chave);

// Every record, by kind and local key.
QHash<QString, QHash<int, Registro>> le(fb::Database &local);

} // namespace registro
} // namespace app
