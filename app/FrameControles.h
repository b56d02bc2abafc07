#pragma once

#include <QFrame>

class QGroupBox;
class QPushButton;

namespace app {

// The bar of editing buttons a working window embeds: "Novo", "Alterar",
// "Excluir", "Cancelar" and "Salvar" in one group, "Procurar" and "Fechar"
// in the other below it. It has no behaviour of its own: the window attaches
// its actions to the buttons and enables or disables them.
class TFrameCtrl : public QFrame {
    Q_OBJECT
public:
    explicit TFrameCtrl(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QPushButton *BtNovo = nullptr;
    QPushButton *BtAlterar = nullptr;
    QPushButton *BtExcluir = nullptr;
    QPushButton *BtCancelar = nullptr;
    QPushButton *BtSalvar = nullptr;

    QGroupBox *GroupBox2 = nullptr;
    QPushButton *BtPesquisar = nullptr;
    QPushButton *BtFechar = nullptr;
};

} // namespace app
