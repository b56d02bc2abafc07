/*
 * Builds and writes one GER_LOG row. linhaLog gathers the person, the profile, the machine facts
 * and the active window's name, cutting every text to its column length, which is read once per
 * database from the metadata. textoInsercaoLog and poeLinhaLog give the insert and bind a row to
 * it; CRIALOG chains them with the server time and commits retaining. The last good volume serial
 * and the column lengths are process-wide and guarded by mutexes, so several connections may log
 * at once.
 */
#include "CriaLog.h"

#include "ConectaReitoria.h"
#include "MessageService.h"
#include "Shell.h"

#include "fb/Database.h"
#include "fb/Metadata.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/MachineInfo.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutex>

namespace app {

QString activeFormName(Shell *shell)
{
    // The active top-level window; when none is active, the main window stands in.
    QWidget *w = QApplication::activeWindow();
    if (!w && shell)
        w = shell->mainWidget();
    if (!w)
        return {};
    // Inside the main window, the current MDI child names the form, but only while it is visible
    // and holds a widget; otherwise the main window's own name is returned.
    if (shell && w == shell->mainWidget()) {
        if (auto *area = w->findChild<QMdiArea *>()) {
            if (QMdiSubWindow *sub = area->currentSubWindow(); sub && sub->widget() && sub->isVisible())
                return sub->widget()->objectName();
        }
    }
    return w->objectName();
}

namespace {

// The lengths of GER_LOG's text columns in a database, read once per database.
QHash<QString, int> logColumnLengths(fb::Database &db)
{
    // Keyed by database name, so connections to the same database share one reading.
    static QHash<QString, QHash<QString, int>> known;
    static QMutex mutex; // sendings of several connections may log at once
    QMutexLocker lock(&mutex);
    const auto it = known.constFind(db.databaseName());
    if (it != known.constEnd())
        return *it;
    QHash<QString, int> lengths;
    for (const fb::ColumnInfo &c : fb::tableColumns(db, db.defaultTransaction(), QStringLiteral("GER_LOG")))
        if (c.charLength > 0)
            lengths.insert(c.name, c.charLength);
    // An empty reading is not cached, so the next call reads the metadata again.
    if (!lengths.isEmpty())
        known.insert(db.databaseName(), lengths);
    return lengths;
}

} // namespace

LinhaLog linhaLog(Shell *shell, fb::Database &db, int projeto, const QString &mensagem, int tipo)
{
    // The volume serial keeps its last good reading when the disk cannot be read.
    static QString lastSerial;
    static QMutex serialMutex;
    const platform::SystemInfo system = platform::systemInfo();
    const platform::GenericInfo generic = platform::genericInfo();
    QString serial;
    // A failed reading warns the user and falls back to the last good serial.
    if (const auto s = platform::volumeSerial()) {
        QMutexLocker lock(&serialMutex);
        lastSerial = platform::formatVolumeSerial(*s);
        serial = lastSerial;
    } else {
        message(QStringLiteral("Attention disk unvailable or damaged!"), Icon::None);
        QMutexLocker lock(&serialMutex);
        serial = lastSerial;
    }
    // Every text keeps its start and no more than its column holds: a long
    // message never costs the log row.
    const QHash<QString, int> lengths = logColumnLengths(db);
    // Looks each length up by its GER_LOG column name, so these names must match the table's
    // columns.
    const auto corta = [&](const char *column, const QString &value) {
        return fb::cutToLength(value, lengths.value(QLatin1String(column)));
    };
    LinhaLog l;
    // Without a shell, the person is 0 and the profile is empty.
    l.pessoa = shell ? shell->CodPessoaLogada : 0;
    l.projeto = projeto;
    l.tipo = tipo;
    l.perfil = corta("DESCRICAO", shell ? shell->PerfilUsuario : QString());
    l.pc = corta("NM_PC", generic.computerName);
    l.usuario = corta("NM_USUARIONET", generic.networkUserName);
    l.so = corta("NM_SO", system.platformText);
    l.hd = corta("NUM_SERIEHD", serial);
    // For example, form "FEnvioProjetos" and message "enviado" give "Formulário: FEnvioProjetos --
    // enviado" before cutting.
    l.descricao = corta("DESCRICAOLOG", QStringLiteral("Formulário: ") + activeFormName(shell) + QStringLiteral(" -- ") + mensagem);
    return l;
}

QString textoInsercaoLog()
{
    return QStringLiteral("Insert into GER_LOG (COD_PESSOA, COD_PROJETO, DESCRICAO, NM_PC, NM_USUARIONET,"
                          "NM_SO, NUM_SERIEHD, DATAHORALOG, COD_TIPOLOG, DESCRICAOLOG) values"
                          "(:CDPESSOA, :CDPROJETO, :TIPOPERMISSAO, :PC, :USUARIO, :SO, :HD, :DATA, :TIPOLOG, :DESCRICAO)");
}

void poeLinhaLog(fb::Query &q, const LinhaLog &l, const QDateTime &quando)
{
    // The names are the parameters of textoInsercaoLog(); the profile goes to :TIPOPERMISSAO,
    // which fills the DESCRICAO column.
    q.setInt(QStringLiteral("CDPESSOA"), l.pessoa);
    q.setInt(QStringLiteral("CDPROJETO"), l.projeto);
    q.setText(QStringLiteral("TIPOPERMISSAO"), l.perfil);
    q.setText(QStringLiteral("PC"), l.pc);
    q.setText(QStringLiteral("USUARIO"), l.usuario);
    q.setText(QStringLiteral("SO"), l.so);
    q.setText(QStringLiteral("HD"), l.hd);
    q.setDateTime(QStringLiteral("DATA"), quando);
    q.setInt(QStringLiteral("TIPOLOG"), l.tipo);
    q.setText(QStringLiteral("DESCRICAO"), l.descricao);
}

void CRIALOG(Shell *shell, fb::Database &db, int projeto, const QString &mensagem, int tipo)
{
    // Both the column lengths and the time below come from the same connection.
    const LinhaLog l = linhaLog(shell, db, projeto, mensagem, tipo);
    const QDateTime agora = DATAHORA(db);
    fb::Query q(db, db.defaultTransaction());
    q.setSql(textoInsercaoLog());
    poeLinhaLog(q, l, agora);
    q.exec();
    // commitRetaining makes the row permanent while keeping the default transaction open for the
    // caller.
    db.defaultTransaction().commitRetaining();
}

} // namespace app
