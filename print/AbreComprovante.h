#pragma once

#include <QString>

namespace app {
class Shell;
}

namespace print {

struct Documento;

// "Comprovante gravado em <file>" in the status bar's first panel.
QString textoComprovanteGravado(const QString &arquivo);
void avisaComprovanteGravado(app::Shell &shell, const QString &arquivo);

// A receipt just written to `arquivo`: the status bar says where it is, and
// it opens with the system's application for PDFs; when the system cannot
// open it, the receipt `d` shows in the application's own print preview,
// from which the user prints or saves it.
void abreComprovante(app::Shell &shell, const QString &arquivo, const Documento &d);
// The same for a receipt kept as a PDF only: when the system cannot open
// it, a message says where the file is.
void abreComprovante(app::Shell &shell, const QString &arquivo);

} // namespace print
