/*
 * Reports errors and screen captures. Both write erro.txt and erro.jpg in the application folder,
 * then mail their lines to support. OnError is installed as the application's handler and counts
 * the reports under way in a file-level counter that reportingError exposes, so a window closed by
 * the handler can skip reporting its own closing errors. runReport stops a report at its first
 * failing step with only a warning, after which OnError still closes the active window and frees
 * the main window. CaptureScreenRect grabs the primary screen, and draws the visible top-level
 * windows instead where grabbing fails.
 */
#include "ErrorReport.h"

#include "Application.h"
#include "CriaLog.h"
#include "Errors.h"
#include "MessageService.h"
#include "Shell.h"

#include "text/Win1252.h"
#include "mail/Mailer.h"
#include "platform/Folders.h"
#include "platform/MachineInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>

namespace app {

namespace {

// A count rather than a flag, so a nested OnError leaves reportingError() true until the outer
// report ends.
int reporting = 0; // OnError calls under way

QString reportPath(const char *name)
{
    return QDir(platform::applicationFolder()).filePath(QString::fromLatin1(name));
}

QString mainCaptionNow()
{
    Shell *s = Shell::instance();
    // Empty without a shell; the reports use this title as their version line.
    return s ? s->mainWidget()->windowTitle() : QString();
}

// "Código do Usuário", "Nome", "Caminho do Sistema", "Controle", "Formulário".
QStringList userAndWindowLines()
{
    Shell *s = Shell::instance();
    const QWidget *focus = QApplication::focusWidget();
    // The user's name is taken from the status bar's fifth panel.
    return {QStringLiteral("Código do Usuário: ") + QString::number(s ? s->CodPessoaLogada : 0),
            QStringLiteral("Nome: ") + (s ? s->panelText(4) : QString()),
            QStringLiteral("Caminho do Sistema: ") + platform::applicationFolder(),
            QStringLiteral("Controle: ") + (focus ? focus->objectName() : QString()),
            QStringLiteral("Formulário: ") + activeFormName(s)};
}

// A report file that cannot be removed stops the report.
void removeReportFiles()
{
    for (const char *name : {"erro.txt", "erro.jpg"}) {
        const QString path = reportPath(name);
        // Old files go first, so no file from an earlier report remains next to a new one.
        if (QFile::exists(path) && !QFile::remove(path))
            throw std::runtime_error("não foi possível apagar " + path.toStdString());
    }
}

// Lines ended by CR LF, in the single-byte code page of the system.
void writeReportText(const QStringList &lines)
{
    QByteArray bytes;
    // Each character that Windows-1252 cannot hold becomes '?': "ação" is kept, while "→" is
    // written as "?".
    for (const QString &line : lines) {
        for (QChar c : line)
            bytes += text::win1252::canEncode(QString(c)) ? text::win1252::encode(QString(c)) : QByteArray("?");
        bytes += "\r\n";
    }
    QFile f(reportPath("erro.txt"));
    // A short write counts as a failure and stops the report.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("não foi possível gravar " + f.fileName().toStdString());
}

void writeScreenshot()
{
    const QImage shot = CaptureScreenRect(QPoint(0, 0));
    // JPEG at quality 85.
    if (!shot.save(reportPath("erro.jpg"), "JPG", 85))
        throw std::runtime_error("não foi possível gravar " + reportPath("erro.jpg").toStdString());
}

void mailReport(const QString &subject, const QStringList &lines)
{
    const mail::MailOutcome outcome = mail::sendSupportMail(subject, lines);
    // The user is told of the outcome either way.
    if (outcome.sent)
        message(QStringLiteral("Mensagem Enviada com Sucesso!!!"));
    else
        message(QStringLiteral("Não foi possível enviar a mensagem para a Reitoria.\r") + outcome.error, Icon::Error);
}

// The window in use now: a modal dialog, else the current child of the main
// window, else the active top-level window.
QWidget *activeWindowNow()
{
    // A modal dialog wins, since it is the window the user faces.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    Shell *s = Shell::instance();
    QWidget *w = QApplication::activeWindow();
    if (!w && s)
        w = s->mainWidget();
    if (s && w == s->mainWidget()) {
        if (auto *area = w->findChild<QMdiArea *>()) {
            // Returns the MDI frame itself rather than its widget, so that the frame is what gets
            // closed.
            if (QMdiSubWindow *sub = area->currentSubWindow(); sub && sub->isVisible())
                return sub;
        }
    }
    return w;
}

void runReport(const std::function<void()> &steps)
{
    try {
        // An exception from any step skips the steps after it.
        steps();
    } catch (const std::exception &e) {
        // The report itself failed (a file that cannot be written): it stops here.
        qWarning("relatório de erro interrompido: %s", e.what());
    } catch (...) {
        qWarning("relatório de erro interrompido");
    }
}

} // namespace

QImage CaptureScreenRect(QPoint corner)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, an 800×600 black image with the windows drawn on it is returned.
    const QSize size = screen ? screen->size() : QSize(800, 600);
    QPixmap grabbed = screen ? screen->grabWindow(0, corner.x(), corner.y(), size.width(), size.height()) : QPixmap();
    // A grab of the wrong size counts as a failure, like an empty one.
    if (!grabbed.isNull() && grabbed.size() == size)
        return grabbed.toImage();
    // Where the platform cannot read the screen back, draw the visible
    // windows where they stand.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Each window is shifted by the corner, so the drawing starts at the same point the grab
        // would have.
        if (w->isVisible() && !w->isMinimized())
            painter.drawPixmap(w->geometry().topLeft() - corner, w->grab());
    }
    return image;
}

QStringList machineReportLines(bool withVersionLine)
{
    QStringList lines = platform::machineInfoLines(platform::genericInfo(), platform::systemInfo());
    if (withVersionLine) {
        // The version line goes after the "Usuário: " line; when there is none, indexOf gives -1
        // and the line goes first.
        const qsizetype owner = lines.indexOf(QRegularExpression(QStringLiteral("^Usuário: ")));
        lines.insert(owner + 1, QStringLiteral("Versão e Revisão Sistema: ") + mainCaptionNow());
    }
    return lines;
}

bool reportingError()
{
    return reporting > 0;
}

void OnError(QObject *, std::exception_ptr error)
{
    // Raised before anything else and lowered by the guard on every exit, the early return below
    // included.
    ++reporting;
    const auto done = qScopeGuard([] { --reporting; });
    const ErrorDescription d = describe(error);
    // Invalid-date errors only get a warning: no report is made and the window stays open.
    if (d.shortClassName() == u"EDBEditError" || d.shortClassName() == u"EConvertError") {
        message(QStringLiteral("Erro - Data inválida, pressione \"ESC\" para cancelar"), Icon::Warning, Buttons::Ok,
                QStringLiteral("ERRO"));
        return;
    }
    runReport([&] {
        removeReportFiles();
        QStringList lines = userAndWindowLines();
        lines << QStringLiteral("Erro : ") + d.className << QStringLiteral("Descrição do Erro: ") + d.message;
        writeReportText(lines);
        writeScreenshot();
        // The user sees the lines before the machine facts are added; those facts are only mailed.
        message(QStringLiteral("Ocorreu o Seguinte Erro: \r") + lines.join(u'\r'), Icon::Error, Buttons::Ok,
                QStringLiteral("Erro!"));
        lines << QStringLiteral("Informações do Sistema Operacional") << machineReportLines(true);
        // Mailing is the user's choice here, unlike in CapturaTela.
        if (ask(QStringLiteral("Deseja enviar descrição deste erro para a Reitoria?")))
            mailReport(QStringLiteral("Erro de Sistema - Módulo de Pesquisa/Bolsista"), lines);
    });
    // Whatever happened above, the window in error closes and the main window is free again.
    if (QWidget *w = activeWindowNow())
        w->close();
    // The active window was closed just above while the counter was still raised, so
    // ChildWindow::closeEvent saw reportingError() and did not report its own closing errors. The
    // main window is then unlocked and its side bar shown, whatever the closed window did.
    if (Shell *s = Shell::instance()) {
        s->TravaForm(true);
        s->setSideBarVisible(true);
    }
}

void CapturaTela()
{
    runReport([] {
        removeReportFiles();
        // The version line comes first here, whereas OnError puts it among the machine facts.
        QStringList lines{QStringLiteral("Versão e Revisão: ") + mainCaptionNow()};
        lines << userAndWindowLines();
        writeReportText(lines);
        writeScreenshot();
        lines << QStringLiteral("Informações do Sistema Operacional") << machineReportLines(false);
        // The user is told, not asked, before the mail goes.
        message(QStringLiteral("Você irá enviar informações do Sistema para a Reitoria"));
        mailReport(QStringLiteral("Captura Tela do Sistema"), lines);
    });
}

void installErrorHandler()
{
    // Only a TalvoApplication has the hook; each call replaces the previous handler.
    if (auto *application = dynamic_cast<TalvoApplication *>(QCoreApplication::instance()))
        application->onError = [](std::exception_ptr error) { OnError(nullptr, error); };
}

} // namespace app
