#include "Janelas.h"

#include "UPrincipal.h"

#include "access/UFrLogin.h"
#include "projects/UDadosProjetos.h"
#include "transfer/UFEdital.h"
#include "transfer/USincronizaBanco.h"

void registraJanelas(TFormPrincipal &principal)
{
    principal.createLoginWindow = [](TFormPrincipal &p) { return new TFrLogin(&p); };
    principal.registerWindow(QStringLiteral("DownloaddeEditais1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFEdital(&p); }});
    principal.registerWindow(QStringLiteral("AtualizarTabelasdoSistema1"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFSincronizaBD(&p); }});
    principal.registerWindow(QStringLiteral("FDProjeto"),
                             {[](TFormPrincipal &p) -> QWidget * { return new TFDadosProjetos(&p); }, true});
}
