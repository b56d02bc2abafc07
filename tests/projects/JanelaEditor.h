#pragma once

// The main window with the project editor open over a local database, as a
// logged-in user would have it; shared by the editor's tests.
#include "AmbienteJanela.h"
#include "Componentes.h"

#include "projects/UDadosProjetos.h"

#include <memory>

using principal::TFormPrincipal;
using projects::TFDadosProjetos;

namespace testsupport {

// Makes the main window over the local database for the person and opens
// the editor from its "FDProjeto" command.
inline TFDadosProjetos *abreEditor(std::unique_ptr<TFormPrincipal> &w, const QString &local, int pessoa = 2)
{
    w = janelaPrincipal(local, pessoa);
    return abreJanela<TFDadosProjetos>(*w, QStringLiteral("FDProjeto"), {.hideSideBar = true});
}

// The same in the round of a window test.
inline TFDadosProjetos *abreEditor(AmbienteJanela &ambiente, int pessoa = 2)
{
    return abreEditor(ambiente.w, ambiente.local, pessoa);
}

} // namespace testsupport
