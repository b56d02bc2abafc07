#pragma once

#include "app/ConectaReitoria.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace app {
class Shell;
}

namespace acesso {

// The login window: identifies the user against the local database,
// activates users the machine does not know yet, leads to the password
// request, and applies the user's permissions to the main window.
class TFrLogin : public QDialog {
    Q_OBJECT
public:
    // Made by the main window `principal`, whose services it uses.
    explicit TFrLogin(QWidget *principal);
    ~TFrLogin() override;

    QLineEdit *EUser = nullptr;
    QLineEdit *EPass = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *RadioLogar = nullptr;
    QRadioButton *RadioEsqueci = nullptr;
    QPushButton *BLogin = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // The window's own central connection (activation, password request).
    app::ConexaoReitoria DBReitoria0;

    int tentativasFalhas() const { return falhas_; }
    bool SincronizaAposLogin = false;

    void BLoginClick();
    void BitBtn1Click();

    // The addresses named by the messages.
    static const QString kSiteOnLine;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    app::Shell &shell() const;
    void tentativa();
    void verificaLimite();
    bool linhaDoModulo();
    void sincronizar();

    int falhas_ = 0;
    bool limiteMostrado_ = false;
    bool fechado_ = false;
    bool ativou_ = false; // an activation ran during this press of "OK"
    bool linhaDeComando_ = false;
    QPointer<QDialog> reqSenha_;
    app::Shell *shell_;
};

} // namespace acesso
