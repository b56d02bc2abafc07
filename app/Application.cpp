#include "Application.h"

#include <QDebug>

namespace app {

TalvoApplication::TalvoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TalvoApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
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

} // namespace app
