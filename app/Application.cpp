/*
 * Sets up the application object and the error boundary every handler runs in. The constructor
 * switches the program to Brazilian Portuguese and sets the window icon. notify wraps each event
 * delivery in runHandler. runHandler swallows SilentAbort and gives any other exception to
 * onError, or logs it when there is no handler. runLater and runIgnoringErrors are the deferred
 * and error-ignoring variants.
 */
#include "Application.h"

#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace app {

TalvoApplication::TalvoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    falaPortugues(*this);
    // The university's emblem on the main window, the working windows and the dialogs.
    setWindowIcon(QIcon(QStringLiteral(":/icones/talvo.svg")));
}

bool falaPortugues(QCoreApplication &application)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    // The toolkit's own texts (file dialogs, standard buttons, context
    // menus): the distribution's translations, or those shipped beside the
    // program where the toolkit brings none.
    auto *traducao = new QTranslator(&application);
    // The system translation path is tried first, then the translations folder beside the
    // executable. The first file that loads, such as qtbase_pt_BR.qm, is installed.
    for (const QString &pasta : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))}) {
        if (traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
            QCoreApplication::installTranslator(traducao);
            return true;
        }
    }
    qWarning("traduções do Qt para pt_BR não encontradas");
    // Translator is parented to the application but deleted here, as nothing loaded.
    delete traducao;
    return false;
}

bool TalvoApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    // When the delivery throws, result stays false.
    runHandler([&] { result = QApplication::notify(receiver, event); });
    return result;
}

bool runHandler(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (...) {
        // The cast fails when the application is not a TalvoApplication. The exception is then
        // rethrown only to log its text.
        auto *talvo = dynamic_cast<TalvoApplication *>(QCoreApplication::instance());
        if (talvo && talvo->onError) {
            talvo->onError(std::current_exception());
        } else {
            try {
                throw;
            } catch (const std::exception &e) {
                qWarning("erro não tratado: %s", e.what());
            } catch (...) {
                qWarning("erro não tratado");
            }
        }
        return false;
    }
}

void runLater(QObject *context, const std::function<void()> &f)
{
    // Zero delay runs f after the current event. The timer is dropped if context is destroyed
    // first.
    QTimer::singleShot(0, context, [f] { runHandler(f); });
}

bool runIgnoringErrors(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace app
