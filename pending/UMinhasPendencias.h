#pragma once

#include "app/ChildWindow.h"
#include "pending/DadosPendencias.h"

#include <QList>

class QLabel;
class QPushButton;
class QShowEvent;
class QStandardItemModel;
class QTableView;

namespace app {
class ColunasNaLargura;
}

namespace pending {

// "Minhas Pendências": everything of the logged-in person on this machine
// that the university does not hold as it is here, each item with the
// period of its call that would take it now and the time left by the
// university's clock, or why none would. "Enviar" opens the window that
// sends the item of the current row.
class TFMinhasPendencias : public app::ChildWindow {
    Q_OBJECT

public:
    explicit TFMinhasPendencias(QWidget *parent = nullptr);
    ~TFMinhasPendencias() override;

    QLabel *lbRelogio = nullptr; // how old the university's time is, when it is not recent
    QLabel *lbVazio = nullptr;   // shown when nothing is pending
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtEnviar = nullptr;
    QPushButton *BtFechar = nullptr;

    // Reads the list again from the local database.
    void carrega();
    const QList<Pendencia> &pendencias() const { return pendencias_; }
    int linhaAtual() const;
    // Closes this window and opens the one that sends the current row's item.
    void enviaAtual();

    // The caption of each column, left to right.
    static QStringList colunas();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void atualizaBotoes();

    QStandardItemModel *modelo_ = nullptr;
    app::ColunasNaLargura *colunas_ = nullptr;
    QList<Pendencia> pendencias_;
    bool carregada_ = false;
};

} // namespace pending
