#pragma once

// The RTF reader lives with the shell services, shared with the report and
// opinion editors.
#include "app/RtfTexto.h"

namespace projects {
using app::ehRtf;
using app::rtfParaTexto;
using app::textoWin1252;
} // namespace projects
