#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace app {

class Shell;

// The confirmation dialog: a text of several lines and an explicit choice
// before "Prosseguir". Its notice form only asks the user to acknowledge
// the text. The answer is left in the Confirmado of the owner's main window: true when
// the confirm button was pressed, false otherwise. The dialog is destroyed
// when it closes, so every use starts from a new one.
class TFConfirma : public QDialog {
    Q_OBJECT
public:
    explicit TFConfirma(QWidget *owner = nullptr);
    ~TFConfirma() override;

    // The dialog that exists now, or nullptr.
    static TFConfirma *existente();
    // The dialog that exists now, created over owner when there is none.
    static TFConfirma *obter(QWidget *owner);

    // Confirmation mode: shows the lines modally and tells whether the user
    // chose "Sim" and pressed "Prosseguir". An empty caption keeps "Confirmação".
    static bool confirmar(const QStringList &lines, QWidget *owner, const QString &caption = {});
    // Notice mode: the choice hidden, "Ok" enabled at once, "Cancelar" kept.
    static void avisar(const QStringList &lines, const QString &caption, QWidget *owner);

    // Called (from the dialog's own event loop) each time a dialog has been shown.
    static inline std::function<void(TFConfirma *)> onShown;

    // The choice: 0 "Não quero prosseguir com a operação", 1 "Sim".
    int itemIndex() const;
    void setItemIndex(int index);

    QPlainTextEdit *Memo1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *BConfirma = nullptr;

    void BConfirmaClick();
    void SpeedButton1Click();
    void RadioGroup1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void preenche(const QStringList &lines);
    void mostraInicio();
    void centraNoDono();
    void setConfirmado(bool value);

    Shell *shell_;

    QButtonGroup *choices_ = nullptr;
};

} // namespace app
