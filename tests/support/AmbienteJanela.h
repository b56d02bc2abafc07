#pragma once

#include "PrivateServer.h"
#include "ScriptedMessages.h"
#include "UPrincipal.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

using principal::TFormPrincipal;

// The main window over a local database, as the person with the profile
// has it once logged in, shown.
std::unique_ptr<TFormPrincipal> janelaPrincipal(const QString &local, int pessoa = 0, const QString &perfil = QString());

// How a working window shows in the main window.
struct Modo {
    bool hideSideBar = false;
    bool hideTopPanel = false;
};

// Runs a statement in the main window's local transaction and keeps it
// (commit retaining), as the working windows keep their own work.
void executaLocal(TFormPrincipal &w, const QString &sql);

// Registers the window of a menu command as the application registers it
// (shown the way `modo` says) and opens it from the main window.
template <typename Janela>
Janela *abreJanela(TFormPrincipal &w, const QString &comando, Modo modo = {})
{
    w.registerWindow(comando, {[](TFormPrincipal &p) -> QWidget * { return new Janela(&p); }, modo.hideSideBar,
                               modo.hideTopPanel});
    return qobject_cast<Janela *>(w.openWindow(comando));
}

// What a round of a window test starts from.
struct Preparo {
    bool referencias = false; // the local database holds the reference tables the editors read
    bool central = true;      // a demo central database, in the configuration with the local one
    bool projetos = false;    // the demo's projects in the central database
    bool servidor = false;    // the central database served by a private server
};

// Where a window test works: a folder of its own, the databases of the
// current round, the scripted message boxes and the main window that is
// the shell of the working windows.
class AmbienteJanela {
public:
    // The folder is made under the tests' temporary root, named after nome.
    explicit AmbienteJanela(const QString &nome);
    ~AmbienteJanela();
    AmbienteJanela(const AmbienteJanela &) = delete;
    AmbienteJanela &operator=(const AmbienteJanela &) = delete;

    // A new round: fresh databases in the folder, the application folder
    // there with the configuration, the running program published as the
    // central build, and the scripted messages installed. False, with the
    // reason in `erro`, when something could not be made.
    bool prepara(const Preparo &preparo = {});

    // The central database as the program reaches it (through the server
    // when there is one).
    QString centralNome() const;
    // A server (again) on the central file, and the configuration pointed at it.
    bool sobeServidor();

    // The main window over the round's local database (see janelaPrincipal()).
    TFormPrincipal &abrePrincipal(int pessoa = 0, const QString &perfil = QString());
    template <typename Janela>
    Janela *abre(const QString &comando, Modo modo = {})
    {
        return abreJanela<Janela>(*w, comando, modo);
    }

    // Ends the round: the working window (when given), the main window,
    // then the message boxes; no confirmation left scripted.
    void encerra(QWidget *janela = nullptr);

    QTemporaryDir dir;
    int n = 0; // the round
    QString local, central; // the files
    QString erro;
    std::unique_ptr<PrivateServer> servidor;
    std::unique_ptr<ScriptedMessages> msg;
    std::unique_ptr<TFormPrincipal> w;
};

} // namespace testsupport
