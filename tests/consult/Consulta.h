#pragma once

// The fixture of the consultation windows: the demonstration university
// with its assessments on the private server, the main window logged in as
// a given person, the windows opened from its menu, and what they print
// read back from the rendered PDF.

#include "AppFixture.h"
#include "PrivateServer.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "app/OutlookBar.h"

#include "config/IniFile.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "print/Preview.h"
#include "schema/SqlScript.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using principal::TFormPrincipal;

namespace consulta {

// A document as the user would see it printed.
struct Impresso {
    QString titulo;
    print::Zoom zoom;
    QString texto; // the rendered text, blanks and line breaks as one blank
    int paginas = 0;
};

inline Impresso impresso(const print::Documento &d, print::Zoom zoom, const QString &pasta)
{
    static int n = 0;
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("impresso-%1.pdf").arg(++n));
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(d.pdf());
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished();
    const QString bruto = QString::fromUtf8(p.readAllStandardOutput());
    Impresso i{d.titulo, zoom, bruto.simplified(), int(bruto.count(u'\f'))};
    return i;
}

class Ambiente {
public:
    QTemporaryDir dir{testsupport::testTmpRoot() + QStringLiteral("/consulta-XXXXXX")};
    std::unique_ptr<testsupport::PrivateServer> servidor;
    QString central; // the file
    std::unique_ptr<TFormPrincipal> w;
    std::unique_ptr<testsupport::ScriptedMessages> msg;
    int n = 0;

    // A fresh central database with the assessments, on the server, and the
    // main window of the person.
    void inicia(int pessoa, const QString &perfil = QStringLiteral("PESQ"))
    {
        QVERIFY(dir.isValid());
        if (!servidor) {
            servidor = std::make_unique<testsupport::PrivateServer>();
            QVERIFY2(servidor->running(), qPrintable(servidor->error()));
        }
        ++n;
        central = testsupport::freshDatabase(schema::Kind::Central, dir.path(), QStringLiteral("central-%1.fdb").arg(n),
                                             true);
        {
            fb::Database db(central, testsupport::sysdba());
            db.connect();
            QFile script(QStringLiteral(TALVO_SOURCE_DIR "/data/demo/demo-projetos.sql"));
            QVERIFY(script.open(QIODevice::ReadOnly));
            schema::runScript(db, QString::fromUtf8(script.readAll()), QStringLiteral("demo-projetos.sql"));
        }
        const QString local = testsupport::freshDatabase(schema::Kind::Local, dir.path(), QStringLiteral("local-%1.fdb").arg(n));
        qputenv("TALVO_APP_DIR", dir.path().toLocal8Bit());
        config::IniFile ini;
        testsupport::writeDatabaseSection(ini, QStringLiteral("BD_PESQUISADOR"), local);
        testsupport::writeDatabaseSection(ini, QStringLiteral("BD_REITORIA"), central,
                                          QStringLiteral("127.0.0.1/%1").arg(servidor->port()));
        ini.save(dir.filePath(QStringLiteral("kebocfg.ini")));
        testsupport::publishDigest(rede());
        msg = std::make_unique<testsupport::ScriptedMessages>();
        w = std::make_unique<TFormPrincipal>();
        w->DBLocal0().setDatabaseName(local);
        w->DBLocal0().setParams(testsupport::sysdba());
        w->CodPessoaLogada = pessoa;
        w->PerfilUsuario = perfil;
        w->resize(1024, 768);
        w->show();
    }

    void termina()
    {
        w.reset();
        msg.reset();
    }

    // The central database through the server.
    QString rede() const { return servidor->databaseName(central); }
    QStringList linhas(const QString &sql) const { return testsupport::rows(rede(), sql); }
    void executa(const QString &sql) const
    {
        fb::Database db(rede(), testsupport::sysdba());
        db.connect();
        fb::Query(db, sql).exec();
        db.defaultTransaction().commit();
    }

    // Opens a window from the main menu, as the user does.
    template <typename Janela>
    Janela *abre(const QString &comando)
    {
        w->registerWindow(comando, {[](TFormPrincipal &p) -> QWidget * { return new Janela(&p); }});
        QAction *a = w->findChild<QAction *>(comando);
        a->setVisible(true);
        a->trigger();
        return qobject_cast<Janela *>(w->openedWindow(comando));
    }

    // The activity log of the person: "type|project|message" per row.
    QStringList log(int pessoa) const
    {
        QStringList r;
        for (const QString &l : linhas(QStringLiteral("select COD_TIPOLOG, COD_PROJETO, DESCRICAOLOG from GER_LOG "
                                                      "where COD_PESSOA = %1 order by COD_LOG").arg(pessoa))) {
            QString s = l;
            s.remove(QRegularExpression(QStringLiteral("Formulário: \\w* -- ")));
            r << s;
        }
        return r;
    }

    // True when the main window is unlocked (its side bar and buttons enabled).
    bool livre() const
    {
        return w->sideBar()->isEnabled() && w->findChild<QWidget *>(QStringLiteral("BtEncerrar"))->isEnabled();
    }
};

} // namespace consulta
