#pragma once

#include "app/ChildWindow.h"
#include "app/ConectaReitoria.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QString>

class QPushButton;

namespace transfer {

// "Download Editais": copies into the local database the calls of the
// scientific-initiation programme (IC_EDITAL) and of the extension programme
// (EXT_EDITAL) this machine does not have yet, each with its funding rows
// (IC_PICXEDITAL, EXT_EDITALXFINANCIAMENTO). Calls already present stay as
// they are. The inserted rows wait in the main local transaction until the
// window closes (COMITA).
class TFEdital : public app::ChildWindow {
    Q_OBJECT
public:
    explicit TFEdital(QWidget *parent = nullptr);
    ~TFEdital() override;

    // Central side: the connection and its transaction, the new calls and the
    // funding rows of one call.
    app::ConexaoReitoria Reitoria0{app::kPainelReitoria};
    fb::Transaction &TransactBD(); // the default transaction of Reitoria0
    fb::Query QReitoria;
    fb::Query QEAux;
    // Local side, on the main local transaction: the calls present and the inserts.
    fb::Query QLocal;
    fb::Query QueryAux;    // the call
    fb::Query QueryAuxFin; // its funding rows

    QPushButton *BtConecta = nullptr; // "Conectar e Obter Editais"
    QPushButton *BitBtn1 = nullptr;   // "Fechar"

    // The download of both programmes; errors go to the application's error handler.
    void BtConectaClick();
    // Closes: the central connection goes, the local transaction is
    // committed and the main window unlocked (as any other way of closing).
    void BitBtn1Click();

    // One programme's tables, statements and log texts.
    struct Programa {
        QString tabela;        // IC_EDITAL / EXT_EDITAL
        QString tabelaFinanc;  // IC_PICXEDITAL / EXT_EDITALXFINANCIAMENTO
        QString chaveFinanc;   // COD_PICXEDITAL / COD_EDITALXFIN
        QString logInicio;
        QString logNenhum;
        QString logConcluido;
    };
    static const Programa &IniciacaoCientifica();
    static const Programa &Extensao();

    // Above this many calls on the machine the "Not In" list no longer fits in
    // one statement (Firebird's limit for an IN list); the central calls are
    // then filtered here instead.
    static constexpr int MaxListaNotIn = 1500;

protected:
    void aoFechar() override;

private:
    void baixaPrograma(const Programa &p);
};

} // namespace transfer
