/*
 * Routes every message box and file chooser through one replaceable service. message and ask build
 * a ShownMessage, filling in the application title when none is given, and hand it to the
 * installed service, or else to a static dialog service. The dialog service logs each message,
 * turns "\r" breaks into line breaks, and maps Icon and Buttons to QMessageBox. It also gives the
 * buttons Portuguese captions, widens the box to fit its title, and maps the pressed button back
 * to an Answer.
 */
#include "MessageService.h"

#include "AppIdentity.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

namespace app {

Q_LOGGING_CATEGORY(lcWindows, "talvo.windows", QtWarningMsg)

MessageService::~MessageService() = default;

// The default implementation simply runs mostra; a subclass may record the window instead.
void MessageService::showWindow(QWidget *, const QString &, const std::function<void()> &mostra)
{
    mostra();
}

namespace {

// Not owned. While it is null, instance() returns the static dialog service.
MessageService *installed = nullptr;

} // namespace

MessageService &MessageService::instance()
{
    // Created on the first call and kept until the program exits.
    static DialogMessageService dialogs;
    return installed ? *installed : dialogs;
}

void MessageService::install(MessageService *service)
{
    installed = service;
}

Answer message(const QString &text, Icon icon, Buttons buttons, const QString &title, QWidget *parent)
{
    // An empty title is replaced by kAppTitle.
    return MessageService::instance().show(parent, {text, title.isEmpty() ? kAppTitle : title, icon, buttons});
}

bool ask(const QString &text, const QString &title, QWidget *parent, Icon icon)
{
    // Any answer but Yes counts as false, including No from a box closed without a choice.
    return message(text, icon, Buttons::YesNo, title, parent) == Answer::Yes;
}

int larguraParaTitulo(const QString &titulo, const QScreen *tela)
{
    // The desktop draws the title in its own (often bold) face, beside the
    // window's icon and its buttons.
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    // For example, a title 200 pixels wide needs 350. With a screen, the result is limited to the
    // screen's available width minus 40; without one it is not limited.
    fonte.setBold(true);
    const int largura = QFontMetrics(fonte).horizontalAdvance(titulo) + kMolduraTitulo;
    return tela ? qMin(largura, tela->availableGeometry().width() - 40) : largura;
}

Answer DialogMessageService::show(QWidget *parent, const ShownMessage &m)
{
    qCInfo(lcWindows).noquote() << "message:" << m.title << "|" << QString(m.text).replace(u'\r', u'\n');
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(m.title);
    QString text = m.text;
    // "\r\n" is replaced first, so each pair becomes one line break rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    box.setText(text);
    switch (m.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (m.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // A caption is set only for a button the chosen set actually contains.
    for (auto [button, text] : {std::pair{QMessageBox::Yes, "&Sim"}, std::pair{QMessageBox::No, "&Não"},
                                std::pair{QMessageBox::Cancel, "Cancelar"}})
        if (QAbstractButton *b = box.button(button))
            b->setText(QString::fromUtf8(text));
    // A short message still makes the box wide enough for its whole title.
    if (auto *grade = qobject_cast<QGridLayout *>(box.layout()))
        grade->addItem(new QSpacerItem(larguraParaTitulo(m.title, box.screen()), 0, QSizePolicy::Minimum),
                       grade->rowCount(), 0, 1, grade->columnCount());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Ok, and any result with no matching case, lands here. It maps to Ok, except that a
        // Yes/No box reports No.
        return m.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

QString DialogMessageService::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                           const QString &filter)
{
    // Qt returns an empty string when the user cancels; saveFileName below behaves the same way.
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString DialogMessageService::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                           const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

} // namespace app
