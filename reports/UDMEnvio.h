#pragma once

#include "app/ConectaReitoria.h"

#include "print/ComprovantesEnvio.h"

#include "fb/Database.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace app {
class Shell;
}

namespace print {
struct ContextoEnvio;
}

namespace reports {

// The sending of reports and opinions to the central database, made afresh
// for each click on "Enviar Relatório" or "Enviar Parecer" and owned by the
// editor that clicked. It checks the call's period with the central
// database, sends every matching report or opinion, writes the central keys
// back locally and produces the receipts.
//
// Each report travels in one central transaction: the central routine that
// stores it, the comparison of the stored document's checksum with the
// local one, and the report's protocol. A checksum that differs rolls the
// whole report back, so nothing of it stays centrally. The local rows take
// the central key only after the central commit; a sending repeated after a
// fault in between finds the report it stored (the central routine looks it
// up by plan, holder and type when the key is not known here), so there is
// never a second copy. Opinions likewise, one central transaction each,
// looked up by report and advisor.
class TDMEnvio : public QObject {
    Q_OBJECT

public:
    // `shell`: the services of the editor's main window; `editor`: the window
    // the wait panel covers, and the owner.
    TDMEnvio(app::Shell &shell, QWidget *editor);
    ~TDMEnvio() override;

    // Whether a period of `tipo` (1 reports, 2 opinions) is open for the
    // user and the remote project `codProjetoImp` in the call `codEdital`;
    // fills the sending context, and tells the user when it is not.
    bool VERIFICADATAS(int codEdital, int codProjetoImp, int tipo);
    void ENVIARELATORIO(int codEdital, int codPessoa, int codProjetoImp, int codProjeto);
    void ENVIAPARECER(int codEdital, int codPessoa, int codProjetoImp, int codProjeto);
    // Whether an opinion may be sent now on the central report `codRelatorioImp`.
    bool VERIFICAREFAZER(int codRelatorioImp);
    // Closes the central connection the last sending opened, if open.
    void desconecta();

    // The sending context.
    int editalAtual = 0;
    QString tipoRelatorio;
    QString numEdital;
    int periodoAtual = 0;
    int modalidade = 0;
    bool permitido = false;
    int codRelatorioImp = 0;
    int codProjetoImp = 0;

    app::ConexaoReitoria DBReitoria{app::kPainelReitoria};
    // Where the receipts are written (the suite folder unless set) and how
    // each one opens (through the system unless set).
    print::SaidaComprovante saida;
    // The receipts written by the last sending, in order.
    QStringList comprovantes;
    // Told of each step of a report's sending: "relatorio" (stored, not yet
    // committed), "protocolo" (protocol registered, not yet committed),
    // "confirmado" (committed centrally, not yet written back here).
    std::function<void(const QString &)> aoPasso;

private:
    struct Relatorio;
    void enviaRelatorio(const Relatorio &r);
    void passo(const QString &nome);
    print::ContextoEnvio contexto() const;
    void conecta();

    app::Shell &shell_;
    QWidget *editor_ = nullptr;
};

} // namespace reports
