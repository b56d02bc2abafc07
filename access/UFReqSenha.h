#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace app {
class Shell;
}

namespace fb {
class Database;
}

namespace acesso {

// The password request: a user who forgot the password, or a new user,
// files a request for one at the university. The request becomes a row of
// the central GER_REQSENHA under a protocol drawn from COD_REQSENHA_GEN.
//
// The window works through the login window's central connection (already
// connected) and its default transaction; after a request is filed that
// connection is closed and its parameters emptied, and "Enviar Requisição"
// stays disabled until the window is opened again. Closing the window
// destroys it.
//
// The row being filled is held in the boxes until it is stored: no
// statement or transaction of the connection lives in the window, so the
// window may outlive the connection's owner by the time it takes to go.
class TFReqSenha : public QDialog {
    Q_OBJECT
public:
    TFReqSenha(app::Shell &shell, fb::Database &central, QWidget *host);
    ~TFReqSenha() override;

    // The CPF check digits: eleven digits whose tenth and eleventh are the
    // two check digits (a check digit that computes to 10 or 11 is 0).
    // Empty text, anything but eleven digits, and eleven equal digits are invalid.
    static bool CPFValido(const QString &digits);

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QLabel *Label1 = nullptr; // CPF
    QLabel *Label2 = nullptr; // name
    QLabel *Label3 = nullptr; // R.G.
    QLabel *Label4 = nullptr; // e-mail
    QLineEdit *EdCPF = nullptr;
    QLineEdit *EdNome = nullptr;
    QLineEdit *EdRG = nullptr;
    QLineEdit *EdEmail = nullptr;
    QGroupBox *RadioGroup1 = nullptr; // items RadioGroup1Item0..2
    QPushButton *BtEnviar = nullptr;
    QPushButton *BtFechar = nullptr;

    void BtEnviarClick();
    void BtFecharClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void novoRegistro();
    // The eleven characters of the CPF box without the mask's dots and hyphen.
    QString digitosCPF() const;
    QString tipoUsuario() const;
    // The first required field left blank: beep, message, focus. False then.
    bool camposPreenchidos();
    void enviaRequisicao();

    app::Shell &shell_;
    fb::Database &central_;
    QPointer<QWidget> host_;
    QButtonGroup *tipos_ = nullptr;
};

} // namespace acesso
