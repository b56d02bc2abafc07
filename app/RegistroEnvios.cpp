/*
 * Keeps, for each kind and local key, one row in a local table of when the item was last sent,
 * under which protocol, when it last failed and why, and when it was last changed. enviado, falhou
 * and alterado all go through grava, which creates the table if needed and runs an "update or
 * insert ... matching (TIPO, COD_LOCAL)" naming only its own columns, so the row's other columns
 * keep their values. le reads every row back, grouped by kind and then by key.
 */
#include "RegistroEnvios.h"

#include "Shell.h"
#include "TabelaLocal.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <functional>

namespace app::registro {

namespace {

// Only the table check uses this name; the SQL in grava and le spells GER_ENVIO_LOCAL out, so
// renaming it means changing all three.
constexpr auto kTabela = "GER_ENVIO_LOCAL";

// The table, made in a local database that predates it.
void garante(fb::Database &local)
{
    // %1 becomes the table name, so the key is named PK_GER_ENVIO_LOCAL; this (TIPO, COD_LOCAL)
    // key is what the matching clause in grava relies on to keep one row per item.
    garanteTabelaLocal(local, QLatin1String(kTabela),
                       QStringLiteral("TIPO VARCHAR(20) NOT NULL, COD_LOCAL INTEGER NOT NULL, DATAHORA_ENVIO TIMESTAMP, "
                                      "PROTOCOLO VARCHAR(20), DATAHORA_FALHA TIMESTAMP, MOTIVO_FALHA VARCHAR(1000), "
                                      "DATAHORA_ALTERACAO TIMESTAMP, CONSTRAINT PK_%1 PRIMARY KEY (TIPO, COD_LOCAL)"));
}

// Sets the columns given on the item's row, made when missing.
void grava(Shell &shell, const QString &tipo, int chave, const QString &colunas, const QString &valores,
           const std::function<void(fb::Query &)> &poe)
{
    try {
        fb::Database &local = shell.DBLocal0();
        garante(local);
        fb::ScopedTransaction tr(local);
        fb::Query q(local, tr);
        // Only column names and parameter markers are pasted into the text; the values are bound
        // by poe. For example, falhou passes "DATAHORA_FALHA, MOTIVO_FALHA" and ":FALHA, :MOTIVO",
        // so an existing row keeps its DATAHORA_ENVIO and PROTOCOLO.
        q.setSql(QStringLiteral("update or insert into GER_ENVIO_LOCAL (TIPO, COD_LOCAL, %1) values (:TIPO, :CHAVE, "
                                "%2) matching (TIPO, COD_LOCAL)")
                     .arg(colunas, valores));
        q.setText(QStringLiteral("TIPO"), tipo);
        q.setInt(QStringLiteral("CHAVE"), chave);
        // poe must bind every parameter named in valores besides TIPO and CHAVE.
        poe(q);
        q.exec();
        tr.commit();
    } catch (const std::exception &) {
        // the record is a help, never a reason for a failure
    }
}

} // namespace

QDateTime agora(Shell &shell)
{
    return shell.relogioReitoria.lido() ? shell.relogioReitoria.agora() : QDateTime::currentDateTime();
}

void enviado(Shell &shell, const QString &tipo, int chave, const QDateTime &quando, const QString &protocolo)
{
    // A success writes null into both failure columns, so an older failure's time and reason
    // disappear; DATAHORA_ALTERACAO is left as it was.
    grava(shell, tipo, chave, QStringLiteral("DATAHORA_ENVIO, PROTOCOLO, DATAHORA_FALHA, MOTIVO_FALHA"),
          QStringLiteral(":ENVIO, :PROTOCOLO, null, null"), [&](fb::Query &q) {
              // An invalid time from the caller falls back to the current moment.
              q.setDateTime(QStringLiteral("ENVIO"), quando.isValid() ? quando : agora(shell));
              q.setText(QStringLiteral("PROTOCOLO"), protocolo);
          });
}

void falhou(Shell &shell, const QString &tipo, int chave, const QString &motivo)
{
    grava(shell, tipo, chave, QStringLiteral("DATAHORA_FALHA, MOTIVO_FALHA"), QStringLiteral(":FALHA, :MOTIVO"),
          [&](fb::Query &q) {
              q.setDateTime(QStringLiteral("FALHA"), agora(shell));
              // Carriage returns become blanks, then simplified() collapses runs of whitespace and
              // trims the ends, and left(1000) fits the VARCHAR(1000) column. For example,
              // "Erro\r\n  rede " becomes "Erro \n  rede " and then "Erro rede".
              q.setText(QStringLiteral("MOTIVO"), QString(motivo).replace(u'\r', u' ').simplified().left(1000));
          });
}

void alterado(Shell &shell, const QString &tipo, int chave)
{
    grava(shell, tipo, chave, QStringLiteral("DATAHORA_ALTERACAO"), QStringLiteral(":ALTERACAO"),
          [&](fb::Query &q) { q.setDateTime(QStringLiteral("ALTERACAO"), agora(shell)); });
}

// Unlike grava, this function does not catch exceptions; a failure to create or read the table
// reaches the caller.
QHash<QString, QHash<int, Registro>> le(fb::Database &local)
{
    garante(local);
    QHash<QString, QHash<int, Registro>> r;
    fb::ScopedTransaction tr(local);
    fb::Query q(local, tr);
    q.setSql(QStringLiteral("select TIPO, COD_LOCAL, DATAHORA_ENVIO, PROTOCOLO, DATAHORA_FALHA, MOTIVO_FALHA, "
                            "DATAHORA_ALTERACAO from GER_ENVIO_LOCAL"));
    for (q.open(); !q.eof(); q.next()) {
        Registro g;
        g.enviadoEm = q.field(QStringLiteral("DATAHORA_ENVIO")).asDateTime();
        g.protocolo = q.field(QStringLiteral("PROTOCOLO")).asString();
        g.falhouEm = q.field(QStringLiteral("DATAHORA_FALHA")).asDateTime();
        g.motivo = q.field(QStringLiteral("MOTIVO_FALHA")).asString();
        g.alteradoEm = q.field(QStringLiteral("DATAHORA_ALTERACAO")).asDateTime();
        // The first row of a kind creates that kind's inner hash; insert would replace an existing
        // key, but the primary key never produces two rows for the same pair.
        r[q.field(QStringLiteral("TIPO")).asString()].insert(q.field(QStringLiteral("COD_LOCAL")).asInt(), g);
    }
    return r;
}

} // namespace app::registro
