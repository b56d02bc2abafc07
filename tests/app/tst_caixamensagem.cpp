// Message boxes as the application shows them (the dialog service, not the
// scripted one): a short message still shows its whole title beside the
// buttons of the window's frame, and the box fits on the screen.

#include "app/AppIdentity.h"
#include "app/MessageService.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// What the shown box looked like; the box is answered with its default button.
struct Caixa {
    bool vista = false;
    QString titulo;
    QString texto;
    QSize tamanho;
};

Caixa mostra(const QString &texto, const QString &titulo = QString())
{
    Caixa c;
    QTimer::singleShot(0, [&c] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        c.vista = true;
        c.titulo = box->windowTitle();
        c.texto = box->text();
        c.tamanho = box->size();
        box->accept();
    });
    app::message(texto, app::Icon::Warning, app::Buttons::Ok, titulo);
    return c;
}

// Room the frame's title bar takes besides the text: the window's icon and
// three buttons, at the least.
constexpr int kIconeEBotoes = 4 * 24;

int larguraDoTitulo(const QString &titulo)
{
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    fonte.setBold(true);
    return QFontMetrics(fonte).horizontalAdvance(titulo);
}

} // namespace

class TstCaixaMensagem : public QObject {
    Q_OBJECT

private slots:
    void tituloInteiro_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("application title") << QStringLiteral("Arquivo já está aberto!") << QString();
        QTest::newRow("one word") << QStringLiteral("Ok") << QString();
        QTest::newRow("own title") << QStringLiteral("Não há arquivo anexado")
                                   << QStringLiteral("Projetos de Pesquisa - ZUV - Envio de Dados à Reitoria");
    }

    void tituloInteiro()
    {
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        const Caixa c = mostra(texto, titulo);
        QVERIFY(c.vista);
        const QString esperado = titulo.isEmpty() ? QString(app::kAppTitle) : titulo;
        QCOMPARE(c.titulo, esperado);
        QCOMPARE(c.texto, texto);
        QVERIFY2(c.tamanho.width() >= larguraDoTitulo(esperado) + kIconeEBotoes,
                 qPrintable(QStringLiteral("%1 < %2").arg(c.tamanho.width()).arg(larguraDoTitulo(esperado))));
        QVERIFY(c.tamanho.width() <= QApplication::primaryScreen()->availableGeometry().width());
    }
};

QTEST_MAIN(TstCaixaMensagem)
#include "tst_caixamensagem.moc"
