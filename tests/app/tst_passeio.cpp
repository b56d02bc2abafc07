// A walk through every window the demo profiles open, as a newcomer does it
// on a 1024 x 768 screen: each window opened from its command, then
// maximised and restored, and the main window maximised and restored under
// it. At every step the window lies inside the work area, no control of it
// is cut or squeezed and no text of its fields and grids is cut. With
// TALVO_CAPTURAS naming a folder every step is also kept as a picture of the
// main window.

#include "AppFixture.h"
#include "Componentes.h"
#include "Geometria.h"
#include "Janelas.h"
#include "Login.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "app/Application.h"
#include "app/OutlookBar.h"
#include "app/RelogioReitoria.h"
#include "transfer/URecebeProjetos.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using principal::TFormPrincipal;
using testsupport::ScriptedMessages;

class TstPasseio : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/passeio-XXXXXX")};
    int round_ = 0;

    // What is wrong with the window now: outside the work area, or a part
    // of it that does not show whole.
    static QStringList confere(TFormPrincipal &w, QMdiSubWindow *moldura, const QString &quando)
    {
        testsupport::assenta();
        testsupport::guardaCaptura(&w, quando);
        QStringList r;
        const QRect area(QPoint(0, 0), w.clientArea()->viewport()->size());
        if (!area.contains(moldura->geometry()))
            r << QStringLiteral("outside the work area (%1,%2 %3x%4 in %5x%6)")
                     .arg(moldura->x()).arg(moldura->y()).arg(moldura->width()).arg(moldura->height())
                     .arg(area.width()).arg(area.height());
        r += testsupport::cortes(moldura->widget()) + testsupport::textosCortados(moldura->widget());
        for (QString &s : r)
            s.prepend(quando + QStringLiteral(": "));
        return r;
    }

private slots:
    void todasAsJanelas_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("semConexao"); // the university's time last read more than a day ago
        QTest::newRow("joao") << "joao" << "joao123" << false;
        QTest::newRow("maria") << "maria" << "maria123" << false;
        QTest::newRow("rafael") << "rafael" << "rafa123" << false;
        QTest::newRow("joao offline") << "joao" << "joao123" << true;
        QTest::newRow("rafael offline") << "rafael" << "rafa123" << true;
    }
    void todasAsJanelas()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(bool, semConexao);
        const testsupport::Maquina m = testsupport::preparaMaquina(dir_.path(), ++round_, false);
        const QString central =
            testsupport::centralWithDemoProjects(dir_.path(), QStringLiteral("central%1-projetos.fdb").arg(round_));
        testsupport::writeConfig(dir_.path(), m.local, central);
        testsupport::publishDigest(central);

        ScriptedMessages mensagens;
        TFormPrincipal w;
        registraJanelas(w);
        w.show();
        w.resize(1024, 768);
        QVERIFY(testsupport::entraEAguarda(w, usuario, senha));
        // the person's projects (where the demo has any) received first, so
        // that the editors open on them
        {
            w.findChild<QAction *>(QStringLiteral("ReceberProjetos1"))->trigger();
            QPointer<transfer::TFRecebeProjetos> recebe =
                qobject_cast<transfer::TFRecebeProjetos *>(w.clientArea()->subWindowList().value(0)->widget());
            QVERIFY(recebe);
            recebe->BitBtn1->click();
            for (int i = 0; i < recebe->CDSProjetos.size(); ++i)
                recebe->alternaRecebe(i);
            recebe->BitBtn1->click();
            recebe->parentWidget()->close();
            QTRY_VERIFY(!recebe);
        }
        qint64 monotonico = 0;
        if (semConexao) {
            // the windows that go by the university's clock say how old it is
            w.relogioReitoria = app::RelogioReitoria([&monotonico] { return monotonico; });
            w.relogioReitoria.registra(QDateTime::currentDateTime());
            monotonico += 2 * app::RelogioReitoria::kUmDiaMs;
            usuario += QStringLiteral("-sem-conexao");
        }

        QStringList falhas;
        for (QObject *comando : testsupport::comandosAlcancaveis(w)) {
            const QString nome = usuario + u'-' + comando->objectName();
            mensagens.clear();
            w.showNormal();
            w.resize(1024, 768);
            testsupport::assenta();
            if (auto *a = qobject_cast<QAction *>(comando))
                a->trigger();
            else
                static_cast<QToolButton *>(comando)->click();
            QMdiSubWindow *moldura = w.clientArea()->subWindowList().value(0);
            if (!moldura)
                continue;
            QPointer<QWidget> janela = moldura->widget();
            falhas += confere(w, moldura, nome + QStringLiteral("-aberta"));
            // a window that lists what the university holds, connected
            for (QPushButton *b : janela->findChildren<QPushButton *>())
                if (!semConexao && b->isVisible() && b->isEnabled() && b->text().startsWith(QStringLiteral("Conectar"))) {
                    b->click();
                    falhas += confere(w, moldura, nome + QStringLiteral("-conectada"));
                    break;
                }
            moldura->showMaximized();
            falhas += confere(w, moldura, nome + QStringLiteral("-maximizada"));
            moldura->showNormal();
            falhas += confere(w, moldura, nome + QStringLiteral("-restaurada"));
            w.showMaximized();
            falhas += confere(w, moldura, nome + QStringLiteral("-principal-maximizada"));
            w.showNormal();
            w.resize(1024, 768);
            falhas += confere(w, moldura, nome + QStringLiteral("-principal-restaurada"));
            moldura->close();
            QTRY_VERIFY2(!janela && w.clientArea()->subWindowList().isEmpty(), qPrintable(nome));
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        w.DBLocal0().disconnect();
    }
};

int main(int argc, char **argv)
{
    // a screen of 1024 x 768 (offscreen; on a display, the display's own)
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TELA_OFFSCREEN);
    app::TalvoApplication application(argc, argv);
    TstPasseio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_passeio.moc"
