#pragma once

// What the sending window runs for one listed project: the eligibility
// decision, apart from the window. The facts come from the central database
// in one round trip (leFatosEnvio); the decision itself (decideEnvio,
// decidePeriodo) only looks at them and returns what to run, under which
// call, period and kind, or why nothing is sent. The window loops over the
// ticked projects, shows the notices, writes the logs and runs the steps.

#include <QDateTime>
#include <QString>

#include <optional>

namespace fb {
class Database;
} // namespace fb

namespace transfer {

// A project as the sending list shows it.
struct ProjetoListado {
    int codProjeto = 0;
    int codProjetoImp = 0; // 0: never stored centrally
    int cdSituacao = 1;    // 0: implemented centrally
    QString tipoProjeto;   // "Orientador Principal", "Projeto \"Guarda-Chuva\"", "Bolsista"
};

// The first row VERIFICA_PERMISSAO_EDITAL returns for the project's call.
struct Permissao {
    int codEdital = 0;
    QString numEdital;
    int codPeriodo = 0;
    QString periodo; // PERIODO: the period's name, or what ended
    QString funcao;  // the operation that serves it
    QString tipo;    // report type ('P', 'F' or empty)
};

// The report or opinion period of the project (ENV_PARECER_RELATORIO).
struct PeriodoRelatorio {
    int codEdital = 0; // 0: none open
    QString numEdital;
    int codModalidade = 0;
    QString tipoRelatorio;
};

// What the central database says of the project at its own clock.
struct FatosEnvio {
    int editalLocal = 0; // the project's call on this machine (0: none found)
    std::optional<Permissao> permissao;
    QDateTime agora;             // the server's time
    QString numEditalLocal;      // NUM_EDITAL of the project's call
    bool inscricao = false;      // the call's inscription period holds the server's day
    bool preQualificacao = false; // its pre-qualification period does
    std::optional<PeriodoRelatorio> relatorio;
    QString pendencia;           // the person's name when an open pending issue bars them, else empty
    bool preQualificado = false; // a candidature protocol of the project counts for pre-qualification
};

// The facts of a listed project, read in one round trip on the central
// connection (its default transaction).
FatosEnvio leFatosEnvio(fb::Database &central, const ProjetoListado &projeto, int editalLocal, int pessoa);

// What to run.
enum class Passo {
    Nada,
    Completo,      // project record, plans, auxiliaries, others (and the extension data for kind 3), receipt
    SomentePlanos, // the plans, receipt
    PorNome,       // the operation the central database named (Decisao::funcao)
};

// Why nothing is sent (Nenhuma when something is).
enum class Recusa {
    Nenhuma,
    SemPermissao,       // no permission row: nothing is run
    SemEdital,          // no call found on this machine
    ForaDoPrazo,        // no period of the call holds the server's time
    Pendencia,          // an open pending issue
    ProjetoNovoPreQual, // a new project in the pre-qualification period
    NaoPreQualificado,  // the central database says no period is open (MENSAGEM)
    PeriodoRelatorios,  // report and opinion periods: served by their own windows
};

struct Decisao {
    Passo passo = Passo::Nada;
    Recusa recusa = Recusa::Nenhuma;
    QString funcao;       // for Passo::PorNome
    int tipo = 0;         // 1 research, 3 extension
    int periodo = 0;      // the period check's result: 0 none, 1 inscription, 2 pre-qualification, 3 reports
    // The sending context the steps and the receipt use.
    int codEdital = 0;
    int codPeriodo = 0;
    QString numEdital;
    QString tipoRelatorio;
    int modalidade = 0;   // 0: keep the project's own
    QString periodoPermissao; // PERIODO of the permission row ("" when none)
};

// The decision from the permission row: the operation it names, or for the
// eligibility operations (ENVIAIC, ENVIAEXTENSAO) decidePeriodo.
Decisao decideEnvio(const ProjetoListado &projeto, const FatosEnvio &fatos);
// The eligibility decision of kind 1 (research) or 3 (extension): the
// period check against the server's time, then the table of situations.
Decisao decidePeriodo(const ProjetoListado &projeto, const FatosEnvio &fatos, int tipo);

} // namespace transfer
