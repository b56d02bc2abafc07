#include "SuporteOnline.h"

#include "AppIdentity.h"
#include "Application.h"
#include "CriaLog.h"
#include "IniciaBD.h"
#include "MessageService.h"
#include "Shell.h"

#include "config/IniFile.h"

#include "platform/CommandLine.h"
#include "platform/Folders.h"
#include "platform/Processes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>

#ifdef Q_OS_WIN
#include "platform/WindowsApi.h"
#endif

namespace app {

namespace {

const QString kSecaoSuporte = QStringLiteral("SUPORTE_ONLINE");

// The value of a key, or `anterior` when the key is not in the section (a
// key present with an empty value reads as empty, as the profile functions
// of Windows read it).
QString lerOuHerdar(const config::IniFile &ini, const QString &secao, const QString &chave, const QString &anterior)
{
    const QString valor = ini.value(secao, chave);
    return valor.isNull() ? anterior : valor;
}

// Ends the support connection that is running, if any.
void encerraSuporteEmExecucao()
{
#ifdef Q_OS_WIN
    // The support program's tray window ends the connection when asked to close.
    if (HWND tray = FindWindowW(nullptr, L"WinVNC SC Tray Icon")) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(tray, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    }
#else
    // No tray window to ask here: the processes of the support program are stopped.
    const QFileInfo programa(programaSuporte());
    const QString real = programa.canonicalFilePath();
    platform::terminateProcesses(real.isEmpty() ? programa.absoluteFilePath() : real);
#endif
}

// A support program that cannot be started is not the user's business: the
// reason goes to the error file of the application folder ("erro.txt"), a
// line at its end, for whoever looks after the machine.
void registraFalha(const QString &motivo)
{
    QFile erro(QDir(platform::applicationFolder()).filePath(QStringLiteral("erro.txt")));
    if (erro.open(QIODevice::WriteOnly | QIODevice::Append))
        erro.write((motivo + QStringLiteral("\r\n")).toUtf8());
}

} // namespace

QList<Atendente> lerSuporteIni(const QString &path)
{
    QList<Atendente> atendentes;
    config::IniFile ini;
    try {
        ini = config::IniFile::load(path);
    } catch (const config::Error &) {
        return atendentes; // not a file that can be read: no attendants
    }
    if (!ini.exists())
        return atendentes;
    bool inteiro = false;
    const int total = ini.value(kSecaoSuporte, QStringLiteral("ATENDENTES")).toInt(&inteiro);
    if (!inteiro)
        return atendentes;
    Atendente atual;
    for (int n = 1; n <= total; ++n) {
        const QString secao = QStringLiteral("ATENDENTE") + QString::number(n);
        atual.nome = lerOuHerdar(ini, secao, QStringLiteral("NOME"), atual.nome);
        atual.ip = lerOuHerdar(ini, secao, QStringLiteral("IP"), atual.ip);
        atual.porta = lerOuHerdar(ini, secao, QStringLiteral("PORTA"), atual.porta);
        atual.id = lerOuHerdar(ini, secao, QStringLiteral("ID"), atual.id);
        atendentes.append(atual);
    }
    return atendentes;
}

QString suporteIniPath()
{
    return QDir(platform::applicationFolder()).filePath(kSuporteIni);
}

QString programaSuporte()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\KEBO\\SUPORTE\\ReitoriaVNC.exe");
#else
    return platform::suiteFolder() + QStringLiteral("SUPORTE/ReitoriaVNC");
#endif
}

QString linhaDeComando(const Atendente &a)
{
    QString programa = programaSuporte();
    if (programa.contains(u' '))
        programa = u'"' + programa + u'"';
    return programa + QStringLiteral(" -id ") + a.id + QStringLiteral(" -connect ") + a.ip + u':' + a.porta
        + QStringLiteral(" -noregistry");
}

QString arquivoDeAjuda()
{
#ifdef Q_OS_WIN
    return kHelpFile;
#else
    return platform::suiteFolder() + QStringLiteral("help/Help.hlp");
#endif
}

void SUPORTEONLINE(Shell &shell, QMenu *popupMenu1)
{
    if (!popupMenu1)
        return;
    for (const Atendente &a : lerSuporteIni(suporteIniPath())) {
        QAction *entrada = popupMenu1->addAction(a.nome);
        const QString linha = linhaDeComando(a);
        entrada->setData(linha);
        connectAction(entrada, &QAction::triggered, popupMenu1, [&shell, linha] { CLICK(shell, linha); });
    }
}

void CLICK(Shell &shell, const QString &commandLine)
{
    // The activity log, in the local database configured anew.
    try {
        INICIABD(&shell, shell.DBLocal0(), QStringLiteral("BD_PESQUISADOR"));
        shell.ConectaLocal();
        CRIALOG(&shell, shell.DBLocal0(), 0, QStringLiteral("Suporte OnLine"), 10);
    } catch (...) {
        // The log is not worth stopping the support for.
    }

    encerraSuporteEmExecucao();

    if (!QFileInfo::exists(suporteIniPath())) {
        message(QStringLiteral("Arquivo suporte.ini não encontrado"), Icon::Warning);
        return;
    }

    const QStringList palavras = QProcess::splitCommand(commandLine);
    const QString programa = palavras.value(0);
    if (!QFileInfo(programa).isFile()) {
        registraFalha(QStringLiteral("Programa de suporte remoto não encontrado: ") + QDir::toNativeSeparators(programa));
        return;
    }
    if (!platform::startDetachedCommand(commandLine))
        registraFalha(QStringLiteral("Não foi possível iniciar o programa de suporte remoto: ")
                      + QDir::toNativeSeparators(programa));
}

} // namespace app
