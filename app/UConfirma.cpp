/*
 * A modal dialog that asks for confirmation or shows a notice, with at most one instance tracked
 * by fConfirma. obter reuses that instance or builds a new one, which registers itself. confirmar
 * and avisar fill its text, run it with exec and read the answer from the shell's Confirmado,
 * which the buttons set. Choosing "Sim" is what enables "Prosseguir". Because of WA_DeleteOnClose,
 * closing the dialog destroys it, which clears fConfirma, so the next call builds it again.
 */
#include "UConfirma.h"

#include "Application.h"
#include "Shell.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>

namespace app {

namespace {

// The one confirmation dialog; cleared when the dialog is destroyed.
QPointer<TFConfirma> fConfirma;

} // namespace

TFConfirma::TFConfirma(QWidget *owner)
    // Fixed border, a title and no border icons.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , shell_(Shell::of(owner))
{
    setObjectName(QStringLiteral("FConfirma"));
    setWindowTitle(QStringLiteral("Confirmação"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(489, 241);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setGeometry(0, 0, 488, 129);

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(0, 133, 489, 57);
    auto *columns = new QHBoxLayout(RadioGroup1);
    choices_ = new QButtonGroup(this);
    // The button ids are 0 and 1. itemIndex returns them, and only id 1 ("Sim") enables BConfirma.
    const QString captions[] = {QStringLiteral("Não quero prosseguir com a operação"), QStringLiteral("Sim")};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(captions[i], RadioGroup1);
        radio->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        choices_->addButton(radio, i);
        columns->addWidget(radio, 1);
    }
    // Only a change of choice runs the rule: checking the item already
    // checked changes nothing.
    app::connectAction(choices_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup1Click();
    });

    SpeedButton1 = new QPushButton(QStringLiteral("Cancelar"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(8, 198, 121, 35);
    // Neither button becomes a default that the Enter key would press.
    SpeedButton1->setAutoDefault(false);
    BConfirma = new QPushButton(QStringLiteral("Prosseguir"), this);
    BConfirma->setObjectName(QStringLiteral("BConfirma"));
    BConfirma->setGeometry(360, 198, 121, 35);
    BConfirma->setAutoDefault(false);
    app::connectAction(SpeedButton1, &QPushButton::clicked, this, &TFConfirma::SpeedButton1Click);
    app::connectAction(BConfirma, &QPushButton::clicked, this, &TFConfirma::BConfirmaClick);

    // The connection above already exists, so checking item 0 here runs RadioGroup1Click, and
    // "Prosseguir" starts disabled.
    setItemIndex(0);
    fConfirma = this;
}

TFConfirma::~TFConfirma() = default;

void TFConfirma::setConfirmado(bool value)
{
    // Without a shell the answer is not kept anywhere, and confirmar returns false.
    if (shell_)
        shell_->Confirmado = value;
}

TFConfirma *TFConfirma::existente()
{
    return fConfirma.data();
}

TFConfirma *TFConfirma::obter(QWidget *owner)
{
    // The constructor stores itself in fConfirma, so the pointer is set once this returns.
    if (!fConfirma)
        new TFConfirma(owner);
    return fConfirma.data();
}

int TFConfirma::itemIndex() const
{
    return choices_->checkedId();
}

void TFConfirma::setItemIndex(int index)
{
    // An index with no button, such as -1, is ignored.
    if (QAbstractButton *b = choices_->button(index))
        b->setChecked(true);
}

void TFConfirma::RadioGroup1Click()
{
    BConfirma->setEnabled(itemIndex() == 1);
}

void TFConfirma::BConfirmaClick()
{
    setConfirmado(true);
    close();
}

void TFConfirma::SpeedButton1Click()
{
    close();
    setConfirmado(false);
}

void TFConfirma::preenche(const QStringList &lines)
{
    Memo1->clear();
    for (const QString &line : lines)
        Memo1->appendPlainText(line);
    mostraInicio();
}

void TFConfirma::mostraInicio()
{
    // Appending leaves the text scrolled to its last line; the user reads
    // from the first.
    QTextCursor inicio = Memo1->textCursor();
    inicio.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(inicio);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->minimum());
    Memo1->horizontalScrollBar()->setValue(Memo1->horizontalScrollBar()->minimum());
}

bool TFConfirma::confirmar(const QStringList &lines, QWidget *owner, const QString &caption)
{
    QPointer<TFConfirma> d = obter(owner);
    // The shell is read before exec, because closing the dialog deletes it and d may be null
    // afterwards.
    Shell *shell = d->shell_;
    // Cleared first, so Escape or any close other than "Prosseguir" leaves the answer false.
    d->setConfirmado(false);
    if (!caption.isEmpty())
        d->setWindowTitle(caption);
    d->preenche(lines);
    d->exec();
    return shell && shell->Confirmado;
}

void TFConfirma::avisar(const QStringList &lines, const QString &caption, QWidget *owner)
{
    TFConfirma *d = obter(owner);
    // A notice has no choice to make: the radio group is hidden and the confirm button becomes an
    // enabled "Ok".
    d->RadioGroup1->setVisible(false);
    d->BConfirma->setEnabled(true);
    d->BConfirma->setText(QStringLiteral("Ok"));
    d->SpeedButton1->setVisible(true);
    d->setConfirmado(false);
    d->setWindowTitle(caption);
    d->preenche(lines);
    d->exec();
}

void TFConfirma::centraNoDono()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    // A top-level owner is centred by its frame; a child widget's centre is mapped to screen
    // coordinates. For example, a centre at (500,400) and a 500×270 frame move the dialog to
    // (250,265).
    const QPoint centre = owner->isWindow() ? owner->frameGeometry().center()
                                            : owner->mapToGlobal(owner->rect().center());
    const QRect frame = frameGeometry();
    move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
}

void TFConfirma::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The dialog has no minimise or maximise button; a desktop that offers
    // them anyway (or its keys) does not take it from the screen nor make
    // it bigger.
    if (event->type() == QEvent::WindowStateChange
        && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        QMetaObject::invokeMethod(this, [this] { setWindowState(Qt::WindowNoState); }, Qt::QueuedConnection);
}

void TFConfirma::showEvent(QShowEvent *event)
{
    // Each showing starts on "Não quero prosseguir"; when that changes the checked item,
    // "Prosseguir" is disabled until "Sim" is chosen.
    setItemIndex(0);
    centraNoDono();
    QDialog::showEvent(event);
    mostraInicio();
    if (onShown) {
        QPointer<TFConfirma> self(this);
        // Queued, so onShown runs once the dialog is on screen inside exec's loop. The QPointer
        // and the visibility check skip the call if the dialog was deleted or hidden in the
        // meantime, and onShown is checked again because it may have been cleared.
        QMetaObject::invokeMethod(
            this, [self] {
                if (self && self->isVisible() && onShown)
                    onShown(self);
            },
            Qt::QueuedConnection);
    }
}

} // namespace app
