#pragma once

#include <QString>

namespace principal {
class TFormPrincipal;
}
namespace acesso {
class TFrLogin;
}

namespace testsupport {

using acesso::TFrLogin;
using principal::TFormPrincipal;

// Fills the login window with the user and password, "Logar" chosen, and
// presses its OK inside the boundary of a user action (an error is
// reported, not thrown).
void preencheLogin(TFrLogin &login, const QString &usuario, const QString &senha);

// Logs in through a login window of the main window as the user does,
// "Logar" chosen; the login window's result.
int entra(TFormPrincipal &w, const QString &usuario, const QString &senha);

// The same, then waits for the windows the login opened (the first login's
// synchronisation) to close; true when the login was accepted and the main
// window holds no window any more.
bool entraEAguarda(TFormPrincipal &w, const QString &usuario, const QString &senha);

} // namespace testsupport
