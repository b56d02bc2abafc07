/*
 * Sets up and tears down the setting of a window test. Each call to prepara starts a numbered
 * round in the fixture's own temporary folder: a local database, optionally a central one with its
 * configuration and an optional private server, and a new scripted message service. abrePrincipal
 * then puts a main window over the round's local file, and abre registers and opens working
 * windows in it. encerra drops them in order, with the message service last.
 */
#include "AmbienteJanela.h"

#include "AppFixture.h"
#include "TestDatabases.h"

#include "app/UConfirma.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace testsupport {

std::unique_ptr<TFormPrincipal> janelaPrincipal(const QString &local, int pessoa, const QString &perfil)
{
    // The window is given the local file and SYSDBA parameters before it is shown, so it opens
    // already pointing at the round's database; the caller owns the result.
    auto w = std::make_unique<TFormPrincipal>();
    w->DBLocal0().setDatabaseName(local);
    w->DBLocal0().setParams(sysdba());
    w->CodPessoaLogada = pessoa;
    w->PerfilUsuario = perfil;
    w->show();
    return w;
}

void executaLocal(TFormPrincipal &w, const QString &sql)
{
    fb::Query q(w.DBLocal0(), w.IBTransact());
    q.setSql(sql);
    q.exec();
    // Commit retaining makes the statement permanent while leaving the window's transaction open
    // for its own later queries.
    w.IBTransact().commitRetaining();
}

AmbienteJanela::AmbienteJanela(const QString &nome)
    : dir(testTmpRoot() + u'/' + nome + QStringLiteral("-XXXXXX"))
{
}

AmbienteJanela::~AmbienteJanela()
{
    encerra();
}

bool AmbienteJanela::prepara(const Preparo &preparo)
{
    if (!dir.isValid()) {
        erro = dir.errorString();
        return false;
    }
    // The round number names the files, e.g. the second prepara makes "local-2.fdb" and
    // "central-2.fdb", so each round starts on new files.
    ++n;
    const QString nomeLocal = QStringLiteral("local-%1.fdb").arg(n);
    local = preparo.referencias ? localWithReferenceData(dir.path(), nomeLocal)
                                : freshDatabase(schema::Kind::Local, dir.path(), nomeLocal);
    if (preparo.central) {
        const QString nomeCentral = QStringLiteral("central-%1.fdb").arg(n);
        central = preparo.projetos ? centralWithDemoProjects(dir.path(), nomeCentral)
                                   : freshDatabase(schema::Kind::Central, dir.path(), nomeCentral, true);
        qputenv("TALVO_APP_DIR", dir.path().toLocal8Bit());
        if (preparo.servidor) {
            if (!sobeServidor())
                return false;
        } else {
            // Without a server, any server from an earlier round is dropped (its destructor stops
            // it), and the configuration gets no IP for the central database.
            servidor.reset();
            writeConfig(dir.path(), local, central);
        }
        // centralNome is used so that, with a server, the digest is written through it rather than
        // to the bare file.
        publishDigest(centralNome());
    }
    msg = std::make_unique<ScriptedMessages>();
    return true;
}

QString AmbienteJanela::centralNome() const
{
    return servidor ? servidor->databaseName(central) : central;
}

bool AmbienteJanela::sobeServidor()
{
    // A running server is reused; a missing or stopped one is replaced by a newly started one.
    if (!servidor || !servidor->running())
        servidor = std::make_unique<PrivateServer>();
    if (!servidor->running()) {
        erro = servidor->error();
        return false;
    }
    writeConfig(dir.path(), local, central, QStringLiteral("127.0.0.1/%1").arg(servidor->port()));
    return true;
}

TFormPrincipal &AmbienteJanela::abrePrincipal(int pessoa, const QString &perfil)
{
    w = janelaPrincipal(local, pessoa, perfil);
    return *w;
}

void AmbienteJanela::encerra(QWidget *janela)
{
    // The working window is deleted before the main window, and msg is reset last so the scripted
    // service stays installed while the windows are destroyed.
    app::TFConfirma::onShown = nullptr;
    delete janela;
    w.reset();
    msg.reset();
}

} // namespace testsupport
