#include "CriaLog.h"

#include "ConectaReitoria.h"
#include "MessageService.h"
#include "Shell.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/MachineInfo.h"

#include <QApplication>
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
    q.setText(QStringLiteral("TIPOPERMISSAO"), shell ? shell->PerfilUsuario : QString());
    q.setText(QStringLiteral("PC"), generic.computerName);
    q.setText(QStringLiteral("USUARIO"), generic.networkUserName);
    q.setText(QStringLiteral("SO"), system.platformText);
    q.setText(QStringLiteral("HD"), lastSerial);
    q.setDateTime(QStringLiteral("DATA"), agora);
    q.setInt(QStringLiteral("TIPOLOG"), tipo);
    q.setText(QStringLiteral("DESCRICAO"), QStringLiteral("Formulário: ") + activeFormName() + QStringLiteral(" -- ") + mensagem);
    q.exec();
    db.defaultTransaction().commitRetaining();
}

} // namespace app
