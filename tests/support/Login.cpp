/*
 * Drives the login dialog for tests. A private helper fills in the user, the password and the
 * "Logar" choice. preencheLogin then runs the OK handler through app::runHandler, while entra and
 * entraEAguarda log in through a dialog parented to the main window and report its result.
 */
#include "Login.h"

#include "UPrincipal.h"

#include "access/UFrLogin.h"
#include "app/Application.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace testsupport {

namespace {

void preenche(TFrLogin &login, const QString &usuario, const QString &senha)
{
    login.EUser->setText(usuario);
    login.EPass->setText(senha);
    login.RadioLogar->setChecked(true);
}

} // namespace

void preencheLogin(TFrLogin &login, const QString &usuario, const QString &senha)
{
    preenche(login, usuario, senha);
    app::runHandler([&] { login.BLoginClick(); });
}

int entra(TFormPrincipal &w, const QString &usuario, const QString &senha)
{
    TFrLogin l(&w);
    preenche(l, usuario, senha);
    // click() runs the button's handlers synchronously, so result() afterwards holds the dialog's
    // outcome.
    l.BLogin->click();
    return l.result();
}

bool entraEAguarda(TFormPrincipal &w, const QString &usuario, const QString &senha)
{
    // The wait runs only after an accepted login; qWaitFor gives up after its default timeout of
    // five seconds and returns false.
    return entra(w, usuario, senha) == QDialog::Accepted
        && QTest::qWaitFor([&] { return w.clientArea()->subWindowList().isEmpty(); });
}

} // namespace testsupport
