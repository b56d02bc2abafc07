#pragma once

// The main window with the project editor open over a local database, as a
// logged-in user would have it; shared by the editor's tests.
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "projects/UDadosProjetos.h"

#include <QtGlobal>

#include <memory>

using principal::TFormPrincipal;
using projects::TFDadosProjetos;

namespace testsupport {

// Makes the main window over the local database for the person, registers
// the editor under "FDProjeto" and opens it.
inline TFDadosProjetos *abreEditor(std::unique_ptr<TFormPrincipal> &w, const QString &local, int pessoa = 2)
{
    w = std::make_unique<TFormPrincipal>();
    w->DBLocal0().setDatabaseName(local);
    w->DBLocal0().setParams(sysdba());
    w->CodPessoaLogada = pessoa;
    w->registerWindow(QStringLiteral("FDProjeto"),
                      {[](TFormPrincipal &p) -> QWidget * { return new TFDadosProjetos(&p); }, true});
    w->show();
    return qobject_cast<TFDadosProjetos *>(w->openWindow(QStringLiteral("FDProjeto")));
}

// A component of a window by its name; a warning names a missing one.
template <typename T>
T *componente(const QObject *janela, const QString &nome)
{
    T *c = janela->findChild<T *>(nome);
    if (!c)
        qWarning("sem o componente %s", qPrintable(nome));
    return c;
}

} // namespace testsupport
