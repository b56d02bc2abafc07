#pragma once

// The word count lives with the shell services, shared with the report and
// opinion editors.
#include "app/ContaPalavras.h"

namespace projects {
using app::contaPalavras;
using app::ehSeparadorPalavras;
using app::LimitePalavrasResumo;
using app::MensagemResumoExcedido;
using app::resumoExcedeLimite;
using app::rotuloPalavras;
} // namespace projects
