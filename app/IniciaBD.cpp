/*
 * Reads one connection's section of the configuration file in the application folder and points an
 * fb::Database at the local or network database it names. For a network database it first checks
 * that the server answers, then unpacks the stored user and password into the connection
 * parameters. INICIABD works in a fixed order: close and clear the connection, require the file,
 * read the keys, set the name, probe, unpack. Failures stop it either with SilentAbort after a
 * message, or with a config::UnpackError naming the section and key. The server probe is one
 * static object that INICIABD and closeServerCheck share.
 */
#include "IniciaBD.h"

#include "Application.h"
#include "MessageService.h"
#include "Shell.h"
#include "WaitPanel.h"

#include "config/Desempacota.h"
#include "config/IniFile.h"

#include "fb/Database.h"

#include "platform/CommandLine.h"
#include "platform/Folders.h"
#include "platform/ServerProbe.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

// A single probe for the whole process, created on first use, so closeServerCheck can reach the
// connection left open by the last check.
platform::ServerProbe &probe()
{
    static platform::ServerProbe p;
    return p;
}

// Shows the wait panel of the main window `shell` (none without one) for as
// long as the object lives.
class PanelGuard {
public:
    // Without a host widget, the panel goes on the main widget. Without a shell, nothing is shown
    // and the destructor does nothing.
    PanelGuard(Shell *shell, const QString &text, QWidget *host)
        : shell_(shell)
    {
        if (shell_)
            panel_ = shell_->AguardeProcessando(text, host ? host : shell_->mainWidget());
    }
    // This runs whenever the guard leaves scope, including when an exception is thrown, so the
    // panel is removed in every case.
    ~PanelGuard()
    {
        if (panel_)
            shell_->DestroiAguardeProcessando(panel_);
    }

private:
    Shell *shell_;
    TFrame1 *panel_ = nullptr;
};

} // namespace

QString configFilePath()
{
    return QDir(platform::applicationFolder()).filePath(kConfigFileName);
}

ServerAddress serverCheckAddress(const QString &ip, bool tunnel)
{
    const qsizetype slash = ip.indexOf(u'/');
    if (slash >= 0) {
        bool ok = false;
        const int port = ip.mid(slash + 1).toInt(&ok);
        if (ok && !tunnel)
            return {ip.left(slash), port};
        return {ip.left(slash), tunnel ? 3051 : 3050};
    }
    return {ip, tunnel ? 3051 : 3050};
}

void closeServerCheck()
{
    probe().close();
}

void INICIABD(Shell *shell, fb::Database &db, const QString &section)
{
    // The unpacking key is derived from the section name before anything else is read.
    const QString key = config::unpackKeyFor(section);
    // Closing and emptying the parameters first means a later failure leaves no credentials from
    // an earlier section on this connection.
    db.disconnect();
    db.setParams({});
    if (!QFileInfo::exists(configFilePath())) {
        message(QStringLiteral("Erro - Arquivo de inicialização não encontrado - Verifique sua instalação"));
        throw SilentAbort();
    }
    const config::IniFile ini = config::IniFile::load(configFilePath());
    const QString ip = ini.value(section, QStringLiteral("IP"));
    const QString tipo = ini.value(section, QStringLiteral("TIPOCON"));
    const QString caminho = ini.value(section, QStringLiteral("CAMINHO"));
    const QString user = ini.value(section, QStringLiteral("USER"));
    const QString pass = ini.value(section, QStringLiteral("PASS"));
    const QString ctype = ini.value(section, QStringLiteral("CTYPE"));
    const QString role = ini.value(section, QStringLiteral("SQLROLE"));
    const QString compactar = ini.value(section, QStringLiteral("COMPACTAR"));

    // A TIPOCON other than LOCAL or REDE leaves the database name as it was, and only REDE is
    // probed below.
    if (tipo == u"LOCAL")
        db.setDatabaseName(caminho);
    else if (tipo == u"REDE")
        db.setDatabaseName(ip + u':' + caminho);

    if (tipo == u"REDE") {
        bool reached = false;
        {
            PanelGuard panel(shell, QStringLiteral("Conectando na Reitoria"), QApplication::activeWindow());
            bool tunnel = false;
            // With COMPACTAR=S, the tunnel command is started detached. tunnel is true only if
            // startDetachedCommand reports success, and only then is the probe sent to port 3051.
            if (compactar == u"S")
                tunnel = platform::startDetachedCommand(QStringLiteral("ZeBedee 3051:") + ip + QStringLiteral(":3050"));
            const ServerAddress address = serverCheckAddress(ip, tunnel);
            reached = probe().check(address.host, address.port);
        }
        if (!reached) {
            message(QStringLiteral("Erro - Conexão não encontrada. Entre em contato com o Administrador da Rede"),
                    Icon::Error, Buttons::Ok, QStringLiteral("ERRO"));
            throw SilentAbort();
        }
    }

    // The credentials cannot do without their section and keys: a missing
    // one is named, and so is a value that cannot be unpacked.
    if (!ini.hasSection(section))
        throw config::UnpackError(
            QStringLiteral("A seção [%1] não existe no arquivo de configuração %2.").arg(section, kConfigFileName));
    // A key absent from the section throws an error naming that key. An UnpackError from
    // Desempacota is rethrown with the key, the section and the file name put before its message.
    const auto desempacota = [&](const QString &chave, const QString &valor) {
        if (!ini.hasKey(section, chave))
            throw config::UnpackError(QStringLiteral("A chave %1 da seção [%2] não existe no arquivo de configuração %3.")
                                          .arg(chave, section, kConfigFileName));
        try {
            return config::Desempacota(valor, key);
        } catch (const config::UnpackError &e) {
            throw config::UnpackError(QStringLiteral("Chave %1 da seção [%2] do arquivo de configuração %3: %4")
                                          .arg(chave, section, kConfigFileName, e.message()));
        }
    };
    fb::ConnectionParams params;
    params.userName = desempacota(QStringLiteral("USER"), user);
    params.password = desempacota(QStringLiteral("PASS"), pass);
    // CTYPE and SQLROLE are used as read; only USER and PASS go through unpacking.
    params.lcCtype = ctype;
    params.sqlRoleName = role;
    db.setParams(params);
}

// The lines are separated by "\r", which the message dialog turns into line breaks. pasta is the
// file's folder, written with native separators.
QString primeiraExecucao(const QString &arquivo)
{
    const QString pasta = QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath());
    return QStringLiteral(
               "Bem-vindo ao Sistema de Projetos ZUV!\r\r"
               "Falta o arquivo de configuração \"%1\", que diz onde estão o banco de dados local e o "
               "da Reitoria. Ele fica na sua pasta do sistema:\r%2\r\r"
               "Para criá-lo, execute num terminal:\r"
               "kebocfg write \"%3\" --local CAMINHO_DO_BANCO_LOCAL --central SERVIDOR:CAMINHO_DO_BANCO_DA_REITORIA "
               "--user USUÁRIO --password -\r"
               "(depois digite a senha do banco e tecle Enter).\r\r"
               "Se ainda não houver banco local, crie-o antes com:\r"
               "talvo-db create local CAMINHO_DO_BANCO_LOCAL\r\r"
               "Depois inicie o sistema novamente.")
        .arg(kConfigFileName, pasta, QDir::toNativeSeparators(arquivo));
}

// Returns true at once when the file exists. Otherwise it shows the message, closes the main
// window and returns false.
bool VERIFICAFIREBIRD(Shell &shell)
{
    if (QFileInfo::exists(configFilePath()))
        return true;
    // An installed copy starts the first time without its configuration:
    // it says how to write one instead of asking for a reinstallation.
    if (platform::installedCopy())
        message(primeiraExecucao(configFilePath()), Icon::Information);
    else
        message(QStringLiteral("Erro - Arquivo \"%1\" não encontrado - Reinstale o Sistema!").arg(kConfigFileName));
    shell.closeMainWindow();
    return false;
}

} // namespace app
