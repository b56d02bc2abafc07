/*
 * Writes the receipt's location to the status bar first, then hands the file to the system's
 * associated application. A result above 32 counts as opened; otherwise the three-argument
 * overload shows the receipt in the built-in preview at page width, and the other shows a message
 * with the file's path. The status text stays in both cases.
 */
#include "AbreComprovante.h"

#include "Preview.h"

#include "app/MessageService.h"
#include "app/Shell.h"
#include "platform/DesktopOpen.h"

#include <QDir>

namespace print {

namespace {

// Above this the system opened the file (the Windows shell's convention).
constexpr int kAberto = 32;

} // namespace

QString textoComprovanteGravado(const QString &arquivo)
{
    return QStringLiteral("Comprovante gravado em ") + QDir::toNativeSeparators(arquivo);
}

void avisaComprovanteGravado(app::Shell &shell, const QString &arquivo)
{
    shell.setPanelText(0, textoComprovanteGravado(arquivo));
}

void abreComprovante(app::Shell &shell, const QString &arquivo, const Documento &d)
{
    avisaComprovanteGravado(shell, arquivo);
    // A result of exactly 32 counts as a failure.
    if (platform::openWithAssociatedApplication(arquivo) > kAberto)
        return;
    mostraPreview(d, Zoom::LarguraPagina, shell.mainWidget());
}

void abreComprovante(app::Shell &shell, const QString &arquivo)
{
    avisaComprovanteGravado(shell, arquivo);
    if (platform::openWithAssociatedApplication(arquivo) > kAberto)
        return;
    app::message(QStringLiteral("Não há nesta máquina um programa que abra arquivos PDF. O comprovante está em:\n%1")
                     .arg(QDir::toNativeSeparators(arquivo)),
                 app::Icon::Information, app::Buttons::Ok, QString(), shell.mainWidget());
}

} // namespace print
