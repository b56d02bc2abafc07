// TALVO_Projetos: the project module of the academic suite.

#include "Janelas.h"
#include "UPrincipal.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/MessageService.h"

#include "platform/Folders.h"
#include "platform/SingleInstance.h"

#include "text/GuardaTexto.h"


int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);

    // One copy per desktop: a second start brings the first forward and ends.
    platform::SingleInstance instance(app::kAppTitle);
    if (instance.isAnotherRunning()) {
        app::message(QStringLiteral("Já há uma cópia em execução do Projetos de Pesquisa em execução!"),
                     app::Icon::Warning, app::Buttons::Ok, QStringLiteral("AVISO"));
        return 0;
    }

    QApplication::setApplicationName(app::kAppTitle);
    QApplication::setApplicationDisplayName(QString());
    // The desktop ties the windows to the menu entry of the package.
    QGuiApplication::setDesktopFileName(QStringLiteral("talvo-projetos"));
    text::instalaGuardaTexto();

    principal::TFormPrincipal principal;
    principal::registraJanelas(principal);
    // The university's time of the last connection, for a start offline.
    principal.relogioReitoria.guardaEm(platform::applicationFolder() + QStringLiteral("relogio-reitoria.txt"));
    // The login window exists from the start: it checks the configuration
    // and logs in when the user and password came on the command line.
    principal.criaLogin();
    if (principal.encerrado())
        return 0;
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, &principal, [&principal] {
        principal.setWindowState((principal.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        principal.show();
        principal.raise();
        principal.activateWindow();
    });
    principal.show();
    return application.exec();
}
