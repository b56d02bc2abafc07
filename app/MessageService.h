#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <functional>

class QScreen;
class QWidget;

namespace app {

// What the user was shown (message boxes, the main window's caption), one
// line each on standard error, off unless enabled (QT_LOGGING_RULES=
// "talvo.windows.info=true"): a started copy can be followed from outside.
Q_DECLARE_LOGGING_CATEGORY(lcWindows)

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// What one message box showed, as the user saw it. Texts keep the system's
// "\r" line breaks; the real dialog turns them into line breaks.
struct ShownMessage {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// The one way the application talks to the user in message boxes and file
// choosers. The application installs the dialog implementation; tests
// install a scripted one that records what was shown and answers from a queue.
class MessageService {
public:
    virtual ~MessageService();

    virtual Answer show(QWidget *parent, const ShownMessage &message) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;

    // A modal window of the application's own (a print preview), titled
    // `title`: `mostra` shows it until the user closes it. The dialog
    // service runs it; a scripted one may record it instead.
    virtual void showWindow(QWidget *parent, const QString &title, const std::function<void()> &mostra);

    // The installed service (the dialog one unless another was installed).
    static MessageService &instance();
    // Installs a service (not owned); nullptr restores the dialog one.
    static void install(MessageService *service);
};

// A message with the application title, warning icon and OK unless told otherwise.
Answer message(const QString &text, Icon icon = Icon::Warning, Buttons buttons = Buttons::Ok,
               const QString &title = QString(), QWidget *parent = nullptr);
// A Yes/No question with the warning icon; true for Yes.
bool ask(const QString &text, const QString &title = QString(), QWidget *parent = nullptr,
         Icon icon = Icon::Warning);

// The width a window needs to show this title whole in the desktop's title
// bar, with the window's icon and buttons beside it (at most the screen's).
inline constexpr int kMolduraTitulo = 150;
int larguraParaTitulo(const QString &titulo, const QScreen *tela = nullptr);

// Real dialogs.
class DialogMessageService : public MessageService {
public:
    Answer show(QWidget *parent, const ShownMessage &message) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
};

} // namespace app
