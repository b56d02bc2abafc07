/*
 * Opens the central database connection and checks three things: that this module is listed, that
 * the running file's MD5 matches the published one, and that version and revision match. When a
 * check fails, it offers to download the published file. The ConexaoReitoria methods and the free
 * conectaReitoria/desconectaReitoria functions all go through the same conecta/desconecta helpers.
 * These helpers configure the connection, write the status bar's third panel, and turn an inactive
 * module into a closed main window plus SilentAbort. A Panel keeps one wait panel up for the whole
 * check and takes it down on every exit, exceptions included. downloadUpdate checks the name and
 * the digest before writing anything, and ends the application in every branch.
 */
#include "ConectaReitoria.h"

#include "Application.h"
#include "IniciaBD.h"
#include "MessageService.h"
#include "Shell.h"
#include "WaitPanel.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/CommandLine.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

namespace app {

namespace {

// The wait panel of the connection, replaced during a download.
class Panel {
public:
    // The panel shows at once, so the whole connection runs under it.
    Panel(Shell &shell, const QString &text, QWidget *host)
        : shell_(shell)
        , host_(host)
    {
        show(text);
    }
    // Leaving scope, by return or by exception, takes the panel down; remove() may already have
    // run.
    ~Panel() { remove(); }
    void show(const QString &text)
    {
        // Removing first keeps at most one panel up when the text changes, as in the switch to the
        // download text.
        remove();
        // Without a host, the panel goes over the main window's widget.
        panel_ = shell_.AguardeProcessando(text, host_ ? host_ : shell_.mainWidget());
    }
    void remove()
    {
        if (panel_)
            shell_.DestroiAguardeProcessando(panel_);
        // Cleared so that a second remove(), such as the destructor's, does nothing.
        panel_ = nullptr;
    }

private:
    Shell &shell_;
    QWidget *host_;
    TFrame1 *panel_ = nullptr;
};

// Closes the main window and asks the event loop to stop; the caller still runs to its end before
// the loop exits.
void endApplication(Shell &shell)
{
    shell.closeMainWindow();
    QCoreApplication::quit();
}

// A file name the update may take: a plain name inside the application
// folder, with no folder of its own, no way up and no drive.
bool nomeDeArquivoSimples(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // Separators of either platform, a drive colon and control characters are refused: "../x",
    // "C:x" and "a\b" fail, "programa" passes.
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    return true;
}

// Writes the published application file next to this one and starts it.
// The name must be a plain file name and the bytes must match the published
// digest before anything is written: a damaged download or a name pointing
// elsewhere is never written nor started. The file is its owner's alone.
// Whatever happens, the application ends.
void downloadUpdate(Shell &shell, const QByteArray &file, const QString &publishedMd5, const QString &name, Panel &panel)
{
    // A copy installed by the package lives in a system folder, which only
    // the package manager writes: the user is told to update the package.
    if (platform::installedCopy()) {
        // The panel goes before the message so it does not cover it.
        panel.remove();
        message(atualizacaoPeloPacote(), Icon::Information);
        endApplication(shell);
        return;
    }
    // The text changes for the download; every branch below removes the panel before the
    // application ends.
    panel.show(QStringLiteral("Aguarde Baixando Atualizações ...\rServidor REITORIA-ZUV"));
    if (!nomeDeArquivoSimples(name)) {
        panel.remove();
        message(QStringLiteral("O nome do arquivo de atualização publicado pela Reitoria (\"%1\") não é um nome de "
                               "arquivo simples. A atualização não foi instalada.")
                    .arg(name),
                Icon::Error);
        endApplication(shell);
        return;
    }
    // md5Hex gives lower-case hex, and it is compared as is with the digest read alongside the
    // file.
    if (md5Hex(file) != publishedMd5) {
        panel.remove();
        message(QStringLiteral("O arquivo de atualização recebido da Reitoria não confere com o MD5 publicado. "
                               "A atualização não foi instalada; tente novamente mais tarde."),
                Icon::Error);
        endApplication(shell);
        return;
    }
    const QString target = QDir(platform::applicationFolder()).filePath(name);
    // Read, write and run for the owner only; group and others get nothing.
    const QFileDevice::Permissions soDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QSaveFile out(target);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failure
    // at any step leaves an earlier file at the target untouched.
    bool written = out.open(QIODevice::WriteOnly) && out.setPermissions(soDoDono) && out.write(file) == file.size()
        && out.commit();
    if (!written)
        message(QStringLiteral("Arquivo já está aberto!"));
    panel.remove();
    endApplication(shell);
    // The new file starts one second after the application was asked to end.
    QThread::msleep(1000);
#ifdef Q_OS_WIN
    shell.ExecFile(target);
#else
    // Here an application file is a program to run, not a document to open.
    platform::keepDescriptorsFromChildren();
    // The program runs detached with the application folder as its working folder; if it cannot
    // start, ExecFile is tried instead.
    if (!QProcess::startDetached(target, {}, platform::applicationFolder()))
        shell.ExecFile(target);
#endif
}

} // namespace

QString atualizacaoPeloPacote()
{
    return QStringLiteral("Este sistema foi instalado pelo pacote talvo-projetos e não se atualiza sozinho.\r\r"
                          "Baixe o pacote novo em %1 e instale-o pelo gerenciador de pacotes "
                          "(por exemplo: sudo apt install ./talvo-projetos_VERSÃO_amd64.deb); "
                          "depois inicie o sistema novamente.")
        .arg(kDownloadPage);
}

QString md5Hex(const QByteArray &bytes)
{
    // toHex yields lower-case digits, 32 of them for MD5.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString applicationDigest()
{
    // Computed on the first call and kept for the life of the process.
    static const QString digest = [] {
        QFile f(QCoreApplication::applicationFilePath());
        QCryptographicHash h(QCryptographicHash::Md5);
        if (f.open(QIODevice::ReadOnly))
            h.addData(&f);
        return QString::fromLatin1(h.result().toHex());
    }();
    return digest;
}

void AguardeConectandoReitoria(Shell &shell, fb::Database &db, QWidget *host)
{
    Panel panel(shell, QStringLiteral("Aguarde Conectando ...\rServidor REITORIA-ZUV"), host);
    // Connection errors reach the caller; Panel's destructor still removes the panel.
    db.connect();
    fb::Query q(db, QStringLiteral("Select * From GER_MODULO Where COD_MODULO=2"));
    q.open();
    // No row for module 2: the flag set here is what conecta() checks to abandon the operation,
    // since this function then returns normally.
    if (q.eof()) {
        shell.ModuloInativo = 1;
        panel.remove();
        message(QStringLiteral("Este módulo não esta ativo\re será finalizado"));
        shell.closeMainWindow();
        return;
    }
    const QString md5 = q.field(QStringLiteral("MD5")).asString();
    const int versao = q.field(QStringLiteral("VERSAO")).asInt();
    const int revisao = q.field(QStringLiteral("REVISAO")).asInt();
    const int versaoReitoria = shell.VersaoReitoria;
    const int revisaoReitoria = shell.RevisaoReitoria;

    // Every path through offerUpdate ends by throwing SilentAbort, so a call never returns. The
    // file columns are read from the still-open query only when the user agrees.
    const auto offerUpdate = [&](const QString &question) {
        if (ask(question)) {
            const QByteArray file = q.field(QStringLiteral("ARQUIVO")).asBytes();
            downloadUpdate(shell, file, md5, q.field(QStringLiteral("NOME_EXECUTAVEL")).asString().trimmed(), panel);
        } else {
            panel.remove();
            endApplication(shell);
        }
        throw SilentAbort();
    };

    // The digest check comes first: matching version numbers with a different digest still offer
    // the update.
    if (md5 != applicationDigest())
        offerUpdate(QStringLiteral("Versão de Sistema corrompida ou incorreta - Deseja Atualizar?"));
    // Only an exact match of both numbers lets the module go on; for example, published version 3
    // revision 2 against 3 revision 1 offers the update. On a match, the server time is registered
    // on this same connection.
    if (versao == versaoReitoria && revisao == revisaoReitoria) {
        // deadlines are judged by the university's clock from here on
        shell.relogioReitoria.registra(DATAHORA(db));
        return;
    }
    // The question shows the module's own numbers, read from the shell, next to the ones the
    // database published.
    const int versaoModulo = shell.VersaoModulo;
    const int revisaoModulo = shell.RevisaoModulo;
    offerUpdate(QStringLiteral("Versão do Banco de Dados Local é Incompatível com o Sistema.\r\r"
                               "Versão do Sistema Local: (%1)  -  Revisão (%2)\r"
                               "Atualizar para a Versão (%3)  -  Revisão (%4)\r\r"
                               "Faça o Download da Atualização do sistema em %5\r\r"
                               "Deseja efetuar o Download da Atualização agora?")
                    .arg(versaoModulo)
                    .arg(revisaoModulo)
                    .arg(versao)
                    .arg(revisao)
                    .arg(kDownloadPage));
}

QDateTime DATAHORA(fb::Database &db)
{
    // Runs on the connection's default transaction.
    fb::Query q(db, db.defaultTransaction());
    // rdb$database has a single row, so exactly one time stamp comes back.
    q.setSql(QStringLiteral("select current_timestamp as DATA from rdb$database"));
    q.open();
    return q.field(QStringLiteral("DATA")).asDateTime();
}

namespace {

void conecta(Shell &s, fb::Database &db, QWidget *host, const PainelReitoria &painel)
{
    // An open connection is used as it is: no configuration and no panel text.
    if (db.connected())
        return;
    // Configures the connection from the "BD_REITORIA" section before any attempt to connect.
    INICIABD(&s, db, QStringLiteral("BD_REITORIA"));
    if (painel.limpaPrimeiro)
        s.setPanelText(0, QString());
    if (!painel.on.isEmpty())
        s.setPanelText(2, painel.on);
    // Any failure, including the SilentAbort after a refused or downloaded update, sets the off
    // text and goes on to the caller.
    try {
        AguardeConectandoReitoria(s, db, host);
    } catch (...) {
        if (!painel.off.isEmpty())
            s.setPanelText(2, painel.off);
        throw;
    }
    // A module the university made inactive: the main window closes and the
    // operation is abandoned.
    if (s.ModuloInativo == 1) {
        // The main window was already asked to close inside AguardeConectandoReitoria; it is asked
        // again before the operation is abandoned.
        s.closeMainWindow();
        throw SilentAbort();
    }
}

void desconecta(Shell *s, fb::Database &db, const PainelReitoria &painel)
{
    // A connection that was never opened, or is already closed, leaves the status bar untouched.
    if (!db.connected())
        return;
    // s is null for a ConexaoReitoria never connected through conecta().
    if (s && !painel.off.isEmpty())
        s->setPanelText(2, painel.off);
    db.disconnect();
}

} // namespace

ConexaoReitoria::~ConexaoReitoria()
{
    // Dropping instead of disconnecting: what the default transaction holds is rolled back.
    descarta();
}

void ConexaoReitoria::conecta(Shell &shell, QWidget *host)
{
    if (connected())
        return;
    // Kept so that desconecta() later updates the same shell's status bar; it is set before
    // connecting, so a failed attempt still records it.
    shell_ = &shell;
    app::conecta(shell, *this, host, painel_);
}

void ConexaoReitoria::desconecta()
{
    app::desconecta(shell_, *this, painel_);
}

void ConexaoReitoria::descarta() noexcept
{
    // A connection that is not open has nothing to drop.
    if (!connected())
        return;
    try {
        // Each step swallows its own error, so disconnecting is still tried after a failed
        // rollback.
        defaultTransaction().rollback();
    } catch (...) {
    }
    try {
        disconnect();
    } catch (...) {
    }
}

void conectaReitoria(Shell &s, fb::Database &db, QWidget *host, bool limpaPrimeiroPainel)
{
    // A copy, so the shared default texts stay unchanged.
    PainelReitoria painel = kPainelReitoria;
    painel.limpaPrimeiro = limpaPrimeiroPainel;
    conecta(s, db, host, painel);
}

void desconectaReitoria(Shell &shell, fb::Database &db)
{
    // Uses the default texts and always has a shell, unlike ConexaoReitoria::desconecta.
    desconecta(&shell, db, kPainelReitoria);
}

} // namespace app
