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

namespace app {

QString activeFormName()
{
    QWidget *w = QApplication::activeWindow();
    Shell *shell = Shell::instance();
    if (!w && shell)
        w = shell->mainWidget();
    if (!w)
        return {};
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
    static QHash<QString, QHash<QString, int>> known;
    const auto it = known.constFind(db.databaseName());
    if (it != known.constEnd())
        return *it;
    QHash<QString, int> lengths;
    for (const fb::ColumnInfo &c : fb::tableColumns(db, db.defaultTransaction(), QStringLiteral("GER_LOG")))
        if (c.charLength > 0)
            lengths.insert(c.name, c.charLength);
    if (!lengths.isEmpty())
        known.insert(db.databaseName(), lengths);
    return lengths;
}

} // namespace

void CRIALOG(fb::Database &db, int projeto, const QString &mensagem, int tipo)
{
    // The volume serial keeps its last good reading when the disk cannot be read.
    static QString lastSerial;
    const platform::SystemInfo system = platform::systemInfo();
    const platform::GenericInfo generic = platform::genericInfo();
    if (const auto serial = platform::volumeSerial())
        lastSerial = platform::formatVolumeSerial(*serial);
    else
        message(QStringLiteral("Attention disk unvailable or damaged!"), Icon::None);

    const QDateTime agora = DATAHORA(db);
    Shell *shell = Shell::instance();
    fb::Query q(db, db.defaultTransaction());
    q.setSql(QStringLiteral("Insert into GER_LOG (COD_PESSOA, COD_PROJETO, DESCRICAO, NM_PC, NM_USUARIONET,"
                            "NM_SO, NUM_SERIEHD, DATAHORALOG, COD_TIPOLOG, DESCRICAOLOG) values"
                            "(:CDPESSOA, :CDPROJETO, :TIPOPERMISSAO, :PC, :USUARIO, :SO, :HD, :DATA, :TIPOLOG, :DESCRICAO)"));
    q.setInt(QStringLiteral("CDPESSOA"), shell ? shell->CodPessoaLogada : 0);
    q.setInt(QStringLiteral("CDPROJETO"), projeto);
    // Every text keeps its start and no more than its column holds: a long
    // message never costs the log row.
    const QHash<QString, int> lengths = logColumnLengths(db);
    const auto texto = [&](const char *param, const char *column, const QString &value) {
        q.setText(QLatin1String(param), fb::cutToLength(value, lengths.value(QLatin1String(column))));
    };
    texto("TIPOPERMISSAO", "DESCRICAO", shell ? shell->PerfilUsuario : QString());
    texto("PC", "NM_PC", generic.computerName);
    texto("USUARIO", "NM_USUARIONET", generic.networkUserName);
    texto("SO", "NM_SO", system.platformText);
    texto("HD", "NUM_SERIEHD", lastSerial);
    q.setDateTime(QStringLiteral("DATA"), agora);
    q.setInt(QStringLiteral("TIPOLOG"), tipo);
    texto("DESCRICAO", "DESCRICAOLOG", QStringLiteral("Formulário: ") + activeFormName() + QStringLiteral(" -- ") + mensagem);
    q.exec();
    db.defaultTransaction().commitRetaining();
}

} // namespace app
