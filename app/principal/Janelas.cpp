/*
 * Fills the main window's registry of windows: the login window through its own member, every
 * other window under a string key through registerWindow. Each entry holds a lambda that receives
 * the main window and constructs a new window with it as the constructor argument, so nothing is
 * built here and a window is created only when its factory runs. The main window needs this call
 * before it can open any of these windows by key.
 */
#include "Janelas.h"

#include "UPrincipal.h"

#include "access/UFrLogin.h"
#include "consult/UIndBolsista.h"
#include "consult/UPesqProj.h"
#include "consult/UResultRelatorio.h"
#include "production/UProdCientifica.h"
#include "projects/UDadosProjetos.h"
#include "reports/UParecerBolsista.h"
#include "reports/URelatorioBolsista.h"
#include "transfer/UEnvioProjetos.h"
#include "transfer/UFEdital.h"
#include "transfer/URecebeProjetos.h"
#include "transfer/USincronizaBanco.h"

void registraJanelas(TFormPrincipal &principal)
{
    // The login factory is a separate member, not a keyed entry like the rest.
    principal.createLoginWindow = [](TFormPrincipal &p) { return new TFrLogin(&p); };
    // Keys are matched as they stand; a key spelt differently from the one requested leaves its
    // window unreachable.
    principal.registerWindow(QStringLiteral("DownloaddeEditais1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFEdital(&p); }});
    principal.registerWindow(QStringLiteral("AtualizarTabelasdoSistema1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFSincronizaBD(&p); }});
    principal.registerWindow(QStringLiteral("GerarRecibo1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFEnvioProjetos(&p); }});
    // After the factory come optional flags: this entry and FDProjeto set a second field to true,
    // and the two editors below set a third as well.
    principal.registerWindow(QStringLiteral("ReceberProjetos1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFRecebeProjetos(&p); }, true});
    principal.registerWindow(QStringLiteral("ProduoCientfica1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFProdCientifica(&p); }});
    principal.registerWindow(QStringLiteral("FDProjeto"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFDadosProjetos(&p); }, true});
    principal.registerWindow(QStringLiteral("IndicaodeBolsista1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFIndBolsista(&p); }});
    principal.registerWindow(QStringLiteral("SituaodeProjetos1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFPesqProj(&p); }});
    principal.registerWindow(QStringLiteral("SituaodeRelatrio1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFResultRelatorio(&p); }});
    // The report and opinion editors: the main window's guard opens them
    // only when the local routine lists a row; they hide the side bar and
    // the top panel while open.
    principal.registerWindow(QStringLiteral("RelatriodeBolsista1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFRelatorioBolsista(&p); }, true, true});
    principal.registerWindow(QStringLiteral("ParecerRelatrioBolsista1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFParecerBolsista(&p); }, true, true});
}
