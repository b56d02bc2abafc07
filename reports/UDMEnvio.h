#pragma once

#include "fb/Database.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The sending of reports and opinions to the central database, made afresh
// for each click on "Enviar Relatório" or "Enviar Parecer" and owned by the
// editor that clicked. It checks the call's period with the central
// database, sends every matching report or opinion, writes the central keys
// back locally and produces the receipts.
class TDMEnvio : public QObject {
    Q_OBJECT

public:
    // `editor`: the window the wait panel covers, and the owner.
    explicit TDMEnvio(QWidget *editor);
    ~TDMEnvio() override;

    // Whether a period of `tipo` (1 reports, 2 opinions) is open for the
    // user and the remote project `codProjetoImp` in the call `codEdital`;
    // fills the sending context, and tells the user when it is not.
    bool VERIFICADATAS(int codEdital, int codProjetoImp, int tipo);
    void ENVIARELATORIO(int codEdital, int codPessoa, int codProjetoImp, int codProjeto);
    void ENVIAPARECER(int codEdital, int codPessoa, int codProjetoImp, int codProjeto);
    // Whether an opinion may be sent now on the central report `codRelatorioImp`.
    bool VERIFICAREFAZER(int codRelatorioImp);

    // The sending context.
    int editalAtual = 0;
    QString tipoRelatorio;
    QString numEdital;
    int periodoAtual = 0;
    int modalidade = 0;
    bool permitido = false;
    int codRelatorioImp = 0;

    fb::Database DBReitoria;
    // Where receipts are written (the suite folder unless set) and what
    // opens each one (the associated application unless set).
    QString pastaComprovantes;
    std::function<void(const QString &)> abreComprovante;

private:
    QWidget *editor_ = nullptr;
};
