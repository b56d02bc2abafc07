#pragma once

namespace principal {

class TFormPrincipal;

// Registers on the main window the working windows its menu commands open,
// and the login window.
void registraJanelas(TFormPrincipal &principal);

} // namespace principal
