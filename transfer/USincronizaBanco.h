#pragma once

#include "app/ChildWindow.h"
#include "app/ConectaReitoria.h"

#include "fb/Transaction.h"

#include <QDateTime>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace transfer {

// "Sincroniza Banco de Dados": brings the local copies of the reference
// tables up to date from the central database, repeats the deletions
// decided centrally, adds the user's missing profiles, refreshes TABELAS and
// marks the local database as synchronised (GER_MODULO.BYTES = 1).
//
// The copied rows are written through IBTransaction2 and committed in
// batches (LoteLinhas rows or LoteMs milliseconds); between batches the
// window repaints and the gauges move. A run cut short anywhere (error,
// lost server, the window closed, the process killed) keeps every batch
// committed and leaves BYTES as it was; the next run copies the rest.
class TFSincronizaBD : public app::ChildWindow {
    Q_OBJECT
public:
    explicit TFSincronizaBD(QWidget *parent = nullptr);
    ~TFSincronizaBD() override;

    app::ConexaoReitoria DBReitoria0;
    fb::Transaction &IBTransaction1(); // the default transaction of DBReitoria0
    fb::Transaction IBTransaction2;    // local: the copied rows

    QLabel *Label1 = nullptr; // "Histórico das Operações"
    QPlainTextEdit *Memo1 = nullptr;
    QProgressBar *Gauge1 = nullptr; // tables done
    QProgressBar *Gauge2 = nullptr; // rows done in the current table
    QLabel *Label2 = nullptr;       // the current table
    QPushButton *BitBtn1 = nullptr; // "Atualizar Tabelas do Sistema"
    QPushButton *BitBtn2 = nullptr; // "Fechar"

    // The synchronisation.
    void BitBtn1Click();
    // Closes the window. During a run it asks the run to stop at the next
    // row; the window closes when it has.
    void BitBtn2Click();
    // The menu permissions refreshed from the local database.
    void MENUS();

    bool executando() const { return executando_; }

    int LoteLinhas = 500;
    int LoteMs = 1000;
    // Called at every progress point of a table copy (every few rows and
    // after every commit) with the table and the rows done.
    std::function<void(const QString &tabela, int linha)> AoProgresso;

protected:
    // Closing, whichever way: menus refreshed, transactions committed,
    // central connection closed (then the base: COMITA, main window unlocked).
    void aoFechar() override;
    bool podeFechar() override;

private:
    struct Atualiza {
        QString tabela, campo, chave;
        QDateTime data;
    };

    void sincroniza();
    void conecta();
    void exclusoesCentrais();
    void periodos();
    void perfis();
    void camposVerificacao();
    bool tabelasListadas(const QList<Atualiza> &lista);
    void marcaSincronizado();
    void fechaReitoria();
    void adicionaTotal(int total);
    void mostraTabela(const QString &texto);
    void atualizaTela();

    bool executando_ = false;
    bool cancelar_ = false;
    bool fecharAoParar_ = false;
};

} // namespace transfer
