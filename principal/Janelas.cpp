/*
 * Fills the main window's command registry with factories, keyed by the same command names that
 * the menu items and side-bar buttons pass to runCommand. Each factory makes a new working window
 * parented to the main window. openWindow calls a factory only when no window for that command is
 * open. A first true flag hides the side bar while the window is open, as for Receber Projetos; a
 * second also hides the top panel. The login window is registered apart, through
 * createLoginWindow, which criaLogin calls.
 */
#include "Janelas.h"

#include "UPrincipal.h"

#include "access/UFrLogin.h"
#include "consult/UIndBolsista.h"
#include "consult/UPesqProj.h"
#include "consult/UResultRelatorio.h"
#include "pending/DadosPendencias.h"
#include "pending/UMinhasPendencias.h"
#include "production/UProdCientifica.h"
#include "projects/UDadosProjetos.h"
#include "reports/UParecerBolsista.h"
#include "reports/URelatorioBolsista.h"
#include "transfer/UEnvioProjetos.h"
#include "transfer/UFEdital.h"
#include "transfer/URecebeProjetos.h"
#include "transfer/USincronizaBanco.h"

namespace principal {

void registraJanelas(TFormPrincipal &principal)
{
    // Called on demand by criaLogin. The connection made here acts only when the login is
    // accepted, not when it is cancelled.
    principal.createLoginWindow = [](TFormPrincipal &p) {
        auto *login = new acesso::TFrLogin(&p);
        // After the login, one line of what is not at the university yet.
        QObject::connect(login, &QDialog::accepted, &p, [&p] {
            try {
                // Reads the logged-in person's pending items from the local database, at the
                // current time of the reitoria clock, and puts their summary in status panel 0.
                p.setPanelText(0, pending::resumoPendencias(pending::lePendencias(
                                      p.DBLocal0(), p.IBTransact(), p.CodPessoaLogada, p.relogioReitoria.agora())));
            } catch (const std::exception &) {
                // a summary that cannot be read is not shown; the window lists them
            }
        });
        return login;
    };
    // Each factory builds a fresh window; once built, it is reused until it closes and deletes
    // itself.
    principal.registerWindow(QStringLiteral("DownloaddeEditais1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new transfer::TFEdital(&p); }});
    principal.registerWindow(QStringLiteral("AtualizarTabelasdoSistema1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new transfer::TFSincronizaBD(&p); }});
    principal.registerWindow(QStringLiteral("GerarRecibo1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new transfer::TFEnvioProjetos(&p); }});
    // Receber Projetos is also what guardReports opens when there is nothing to report on.
    principal.registerWindow(QStringLiteral("ReceberProjetos1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new transfer::TFRecebeProjetos(&p); }, true});
    principal.registerWindow(QStringLiteral("ProduoCientfica1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new producao::TFProdCientifica(&p); }});
    principal.registerWindow(QStringLiteral("FDProjeto"),
                             {[](TFormPrincipal &p) -> QWidget * { return new projects::TFDadosProjetos(&p); }, true});
    principal.registerWindow(QStringLiteral("IndicaodeBolsista1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new consult::TFIndBolsista(&p); }});
    principal.registerWindow(QStringLiteral("SituaodeProjetos1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new consult::TFPesqProj(&p); }});
    principal.registerWindow(QStringLiteral("SituaodeRelatrio1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new consult::TFResultRelatorio(&p); }});
    principal.registerWindow(QStringLiteral("MinhasPendncias1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new pending::TFMinhasPendencias(&p); }});
    // The report and opinion editors: the main window's guard opens them
    // only when the local routine lists a row; they hide the side bar and
    // the top panel while open.
    principal.registerWindow(QStringLiteral("RelatriodeBolsista1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new reports::TFRelatorioBolsista(&p); }, true, true});
    principal.registerWindow(QStringLiteral("ParecerRelatrioBolsista1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new reports::TFParecerBolsista(&p); }, true, true});
}

} // namespace principal
