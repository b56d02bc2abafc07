// Configured connections: INICIABD over every kind of section, the
// configuration check, the central version check with its update, the
// server clock and the activity log.

#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/IniciaBD.h"
#include "app/WaitPanel.h"

#include "config/Desempacota.h"
#include "config/IniFile.h"

#include "fb/Query.h"

#include "platform/Processes.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using principal::TFormPrincipal;

using testsupport::ScriptedMessages;

namespace {

// Checks how the application sets up its database connections from the configuration file, using a
// temporary directory shared by every test and the TALVO_APP_DIR variable that points there.
// writeConfig writes one section with USER and PASS packed under that section's key, central makes
// a fresh central database in the same directory, and setModuleRow puts in the module row that the
// version check reads. Each test records message boxes through ScriptedMessages instead of showing
// them. After each test, cleanup deletes the configuration file and closes the server check, so
// every test starts with no configuration. The tunnel test puts fake_zebedee on PATH under the
// tunnel's name; it writes its arguments to tunnel-args in that directory.
struct Section {
    // Defaults are a full valid login, WIN1252 and no compression; tipo, ip, caminho and role
    // start empty, and a test fills only the fields it is about.
    QString tipo, ip, caminho, user = QStringLiteral("SYSDBA"), pass = QStringLiteral("masterkey"),
                                   ctype = QStringLiteral("WIN1252"), role, compactar = QStringLiteral("N");
};

} // namespace

// dir_ lives as long as the test object, so every database, configuration and file a test leaves
// behind stays under one temporary root until the run ends.
class TstConexoes : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/conexoes-XXXXXX")};

    // The file is loaded before writing, so sections written earlier in the same test are kept;
    // only the named section is overwritten, one key at a time.
    void writeConfig(const QString &section, const Section &s)
    {
        config::IniFile ini = config::IniFile::load(app::configFilePath());
        // The packing key depends on the section name, so a value packed here only unpacks when it
        // is read back under that same section.
        const QString key = config::unpackKeyFor(section);
        ini.setValue(section, QStringLiteral("TIPOCON"), s.tipo);
        ini.setValue(section, QStringLiteral("IP"), s.ip);
        ini.setValue(section, QStringLiteral("CAMINHO"), s.caminho);
        // A null user is written as an empty value rather than packed; QStringLiteral("") is not
        // null and would still be packed, which is how iniciabdFailures gets an empty packed USER.
        ini.setValue(section, QStringLiteral("USER"), s.user.isNull() ? QString() : config::Empacota(s.user, key));
        ini.setValue(section, QStringLiteral("PASS"), config::Empacota(s.pass, key));
        ini.setValue(section, QStringLiteral("CTYPE"), s.ctype);
        ini.setValue(section, QStringLiteral("SQLROLE"), s.role);
        ini.setValue(section, QStringLiteral("COMPACTAR"), s.compactar);
        ini.save(app::configFilePath());
    }

    // A central database of our own whose module row the test shapes.
    QString central(const QString &name)
    {
        // Each call needs a name not used before in the run, which is why data-driven tests build
        // it from the data tag.
        return testsupport::freshDatabase(schema::Kind::Central, dir_.path(), name);
    }

    // Module code 2 is the row that AguardeConectandoReitoria checks; the blob and executable name
    // default to empty for tests that never reach the update.
    void setModuleRow(const QString &path, int versao, int revisao, const QString &md5,
                      const QByteArray &arquivo = {}, const QString &nome = {})
    {
        fb::Database db(path, testsupport::sysdba());
        db.connect();
        fb::Query q(db, QStringLiteral("INSERT INTO GER_MODULO (COD_MODULO, VERSAO, REVISAO, MD5, ARQUIVO, NOME_EXECUTAVEL) "
                                       "VALUES (2, :V, :R, :M, :A, :N)"));
        q.setInt(QStringLiteral("V"), versao);
        q.setInt(QStringLiteral("R"), revisao);
        q.setText(QStringLiteral("M"), md5);
        q.setBlob(QStringLiteral("A"), arquivo);
        q.setText(QStringLiteral("N"), nome);
        q.exec();
        // Committed here because the application opens its own connection and would not see an
        // uncommitted insert.
        db.defaultTransaction().commit();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Set before any test runs, so the update file, its marker and tunnel-args are all written
        // under dir_.
        qputenv("TALVO_APP_DIR", dir_.path().toLocal8Bit());
        qputenv("KEBO_DIR", dir_.filePath(QStringLiteral("KEBO")).toLocal8Bit());
    }

    void cleanup()
    {
        // Also removes the FIFO left by iniciabdNamedPipe, which would otherwise block or refuse
        // every later configuration read.
        QFile::remove(app::configFilePath());
        app::closeServerCheck();
    }

    void serverCheckAddress_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("tunnel");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Default port 3050 when the IP has no "/port" part.
        QTest::newRow("plain host") << "reitoria.zuv.br" << false << "reitoria.zuv.br" << 3050;
        // With the tunnel the check goes to local port 3051, which the tunnel forwards.
        QTest::newRow("through the tunnel") << "reitoria.zuv.br" << true << "reitoria.zuv.br" << 3051;
        QTest::newRow("host with its own port") << "127.0.0.1/3055" << false << "127.0.0.1" << 3055;
        QTest::newRow("own port, tunnel started") << "127.0.0.1/3055" << true << "127.0.0.1" << 3051;
    }

    void serverCheckAddress()
    {
        QFETCH(QString, ip);
        QFETCH(bool, tunnel);
        QFETCH(QString, host);
        QFETCH(int, port);
        const app::ServerAddress a = app::serverCheckAddress(ip, tunnel);
        QCOMPARE(a.host, host);
        QCOMPARE(a.port, port);
    }

    void iniciabdLocalAndOthers_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("LOCAL") << "LOCAL" << "/dados/local.fdb";
        // The type is compared case-sensitively: "rede" is neither LOCAL nor REDE, so neither the
        // name nor the check happens.
        QTest::newRow("lower-case rede: no check, name kept") << "rede" << "antigo.fdb";
        QTest::newRow("empty: name kept") << "" << "antigo.fdb";
    }

    void iniciabdLocalAndOthers()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, expectedName);
        ScriptedMessages messages;
        Section s;
        s.tipo = tipo;
        // Port 1 has no listener, so an empty message list proves that no server check was made
        // for these types.
        s.ip = QStringLiteral("127.0.0.1/1");
        s.caminho = QStringLiteral("/dados/local.fdb");
        s.user = QStringLiteral("joão");
        s.pass = QStringLiteral("s3nh@");
        writeConfig(QStringLiteral("BD_PESQUISADOR"), s);
        // The starting name shows whether INICIABD replaced it: LOCAL puts caminho in, any other
        // type here leaves "antigo.fdb".
        fb::Database db(QStringLiteral("antigo.fdb"));
        app::INICIABD(nullptr, db, QStringLiteral("BD_PESQUISADOR"));
        QCOMPARE(db.databaseName(), expectedName);
        // The unpacked user and password come back exactly as written, including non-ASCII
        // characters, and an empty role still gives a sql_role_name line.
        QCOMPARE(db.params().toLines(), QStringList({"user_name=joão", "password=s3nh@", "lc_ctype=WIN1252",
                                                     "sql_role_name="}));
        QVERIFY(messages.shown.isEmpty());
    }

    void iniciabdNetwork()
    {
        ScriptedMessages messages;
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        Section s;
        s.tipo = QStringLiteral("REDE");
        // Gives a port that accepts connections, so the server check succeeds without a real
        // database server.
        s.ip = QStringLiteral("127.0.0.1/%1").arg(listening.serverPort());
        s.caminho = QStringLiteral("/srv/central.fdb");
        s.role = QStringLiteral("PESQUISA");
        // Only an upper-case "S" starts the tunnel.
        s.compactar = QStringLiteral("s"); // lower case: no tunnel
        writeConfig(QStringLiteral("BD_REITORIA"), s);
        fb::Database db;
        app::INICIABD(nullptr, db, QStringLiteral("BD_REITORIA"));
        QCOMPARE(db.databaseName(), s.ip + QStringLiteral(":/srv/central.fdb"));
        QCOMPARE(db.params().sqlRoleName, QStringLiteral("PESQUISA"));
        QCOMPARE(db.params().userName, QStringLiteral("SYSDBA"));
        QVERIFY(messages.shown.isEmpty());

        // Nobody listening: the message, and the operation ends silently.
        const quint16 closed = listening.serverPort();
        // Once the port is closed nothing accepts on it, so the same configuration now fails the
        // check.
        listening.close();
        writeConfig(QStringLiteral("BD_REITORIA"), s);
        QVERIFY_THROWS_EXCEPTION(app::SilentAbort, app::INICIABD(nullptr, db, QStringLiteral("BD_REITORIA")));
        QCOMPARE(messages.texts(),
                 QStringList{"Erro - Conexão não encontrada. Entre em contato com o Administrador da Rede"});
        // A failed connection shows an Error box titled ERRO, while a missing configuration file
        // shows a Warning.
        QCOMPARE(messages.shown[0].title, QStringLiteral("ERRO"));
        QCOMPARE(messages.shown[0].icon, app::Icon::Error);
        Q_UNUSED(closed);
    }

    // With COMPACTAR "S" the tunnel program is started and the check goes to
    // port 3051, while the database name still names the server itself;
    // closing the main window stops the tunnel.
    void iniciabdThroughTunnel()
    {
        ScriptedMessages messages;
        // INICIABD gets this window as its parent, and the tunnel it starts is stopped through the
        // same window.
        TFormPrincipal w;
        const QString bin = dir_.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is
        // removed first.
        QFile::remove(bin + QStringLiteral("/ZeBedee"));
        QVERIFY(QFile::copy(QStringLiteral(FAKE_ZEBEDEE), bin + QStringLiteral("/ZeBedee")));
        const QByteArray oldPath = qgetenv("PATH");
        // Putting bin first on PATH makes the application find the fake program under the tunnel's
        // name.
        qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
        QTcpServer tunnelPort;
        // Listening on 3051 stands in for the tunnel's end, so the check can succeed; if another
        // process holds the port, the test expects the silent abort instead and checks the name
        // and arguments the same way.
        const bool own3051 = tunnelPort.listen(QHostAddress::LocalHost, 3051);
        Section s;
        s.tipo = QStringLiteral("REDE");
        s.ip = QStringLiteral("127.0.0.1");
        s.caminho = QStringLiteral("/srv/central.fdb");
        s.compactar = QStringLiteral("S");
        writeConfig(QStringLiteral("BD_REITORIA"), s);
        fb::Database db;
        if (own3051) {
            app::INICIABD(&w, db, QStringLiteral("BD_REITORIA"));
            QVERIFY(messages.shown.isEmpty());
        } else {
            QVERIFY_THROWS_EXCEPTION(app::SilentAbort, app::INICIABD(&w, db, QStringLiteral("BD_REITORIA")));
        }
        // PATH is put back before the assertions, so a failing check does not leave the fake
        // program first on PATH.
        qputenv("PATH", oldPath);
        QCOMPARE(db.databaseName(), QStringLiteral("127.0.0.1:/srv/central.fdb"));
        // The fake program runs on its own and writes its file a little later, so the test polls
        // for it; the rename it does means the file, once seen, is complete.
        QTRY_VERIFY(QFile::exists(dir_.filePath(QStringLiteral("tunnel-args"))));
        QFile args(dir_.filePath(QStringLiteral("tunnel-args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        // Local port 3051 goes to port 3050 on the configured host, even though the IP had no port
        // part.
        QCOMPARE(args.readAll().trimmed(), QByteArray("3051:127.0.0.1:3050"));
        // Closing the main window stops the tunnel. (Another test closing its
        // main window meanwhile may have stopped it already.)
        w.TerminateProcesso(QStringLiteral("zebedee.exe"));
        const QString tunnel = QFileInfo(bin + QStringLiteral("/ZeBedee")).canonicalFilePath();
        for (const platform::ProcessInfo &p : platform::runningProcesses())
            QVERIFY2(QFileInfo(p.path).canonicalFilePath() != tunnel, "the tunnel survived");
    }

    void iniciabdFailures()
    {
        ScriptedMessages messages;
        fb::Database db;
        // No configuration file.
        QVERIFY_THROWS_EXCEPTION(app::SilentAbort, app::INICIABD(nullptr, db, QStringLiteral("BD_PESQUISADOR")));
        QCOMPARE(messages.texts(),
                 QStringList{"Erro - Arquivo de inicialização não encontrado - Verifique sua instalação"});
        QCOMPARE(messages.shown[0].icon, app::Icon::Warning);
        // An empty packed user cannot be unpacked: the error goes on, parameters stay empty.
        Section s;
        s.tipo = QStringLiteral("LOCAL");
        s.caminho = QStringLiteral("/x.fdb");
        // A null user gives an empty USER value, see writeConfig.
        s.user = QString();
        writeConfig(QStringLiteral("BD_PESQUISADOR"), s);
        // The unpack error propagates as it is, not as SilentAbort, and leaves the user name in
        // the parameters empty.
        QVERIFY_THROWS_EXCEPTION(config::UnpackError, app::INICIABD(nullptr, db, QStringLiteral("BD_PESQUISADOR")));
        QVERIFY(db.params().userName.isEmpty());
    }

    void iniciabdNamesWhatIsMissing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("named");
        // USER is packed under BD_REITORIA's own key, so in the rows that have it, it is valid and
        // the error must name the other missing piece.
        const QString user = config::Empacota(QStringLiteral("SYSDBA"), config::unpackKeyFor(QStringLiteral("BD_REITORIA")));
        QTest::newRow("no section") << QByteArray("[BD_PESQUISADOR]\r\nTIPOCON=LOCAL\r\n") << "[BD_REITORIA]";
        QTest::newRow("no USER") << QByteArray("[BD_REITORIA]\r\nTIPOCON=LOCAL\r\nPASS=x\r\n") << "USER";
        QTest::newRow("no PASS") << ("[BD_REITORIA]\r\nTIPOCON=LOCAL\r\nUSER=" + user.toLatin1() + "\r\n") << "PASS";
        QTest::newRow("PASS not packed") << ("[BD_REITORIA]\rUSER=" + user.toLatin1() + "\rPASS=???\r") << "PASS";
    }

    // A configuration without a section or a key the connection needs says which.
    void iniciabdNamesWhatIsMissing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, named);
        QFile f(app::configFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        ScriptedMessages messages;
        fb::Database db;
        try {
            app::INICIABD(nullptr, db, QStringLiteral("BD_REITORIA"));
            QFAIL("configured");
        } catch (const config::UnpackError &e) {
            // The message names both the missing item and its section.
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("[BD_REITORIA]")), qPrintable(e.message()));
        }
        QVERIFY(messages.shown.isEmpty());
    }

    // A named pipe under the configuration's name is refused, not read (the
    // login would wait on it for ever).
    void iniciabdNamedPipe()
    {
        // mkfifo makes a named pipe at the configuration path, which a plain open for reading
        // would block on.
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {app::configFilePath()}), 0);
        fb::Database db;
        QVERIFY_THROWS_EXCEPTION(config::Error, app::INICIABD(nullptr, db, QStringLiteral("BD_PESQUISADOR")));
    }

    void verificaFirebird()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        // With no configuration file the check returns false, shows the message and hides the main
        // window.
        QVERIFY(!app::VERIFICAFIREBIRD(w));
        QCOMPARE(messages.texts(), QStringList{"Erro - Arquivo \"kebocfg.ini\" não encontrado - Reinstale o Sistema!"});
        QVERIFY(!w.isVisible());
        messages.clear();
        // A section with only default values is enough for the check to pass.
        writeConfig(QStringLiteral("BD_PESQUISADOR"), Section{});
        w.show();
        QVERIFY(app::VERIFICAFIREBIRD(w));
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(w.isVisible());
    }

    void versionCheck_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<int>("revisao");
        QTest::addColumn<bool>("upperCaseMd5");
        QTest::addColumn<QString>("question");
        QTest::newRow("the right row") << true << 1 << false << QString();
        QTest::newRow("no module row") << false << 1 << false << QString();
        // The digest is compared case-sensitively, so the same digest in upper case counts as a
        // wrong version.
        QTest::newRow("digest in upper case") << true << 1 << true
                                              << "Versão de Sistema corrompida ou incorreta - Deseja Atualizar?";
        // The application's own version is 6 revision 1, so a row with revision 2 asks for the
        // download.
        QTest::newRow("another revision")
            << true << 2 << false
            << QString("Versão do Banco de Dados Local é Incompatível com o Sistema.\r\r"
                       "Versão do Sistema Local: (6)  -  Revisão (1)\r"
                       "Atualizar para a Versão (6)  -  Revisão (2)\r\r"
                       "Faça o Download da Atualização do sistema em " + app::kDownloadPage + "\r\r"
                       "Deseja efetuar o Download da Atualização agora?");
    }

    void versionCheck()
    {
        QFETCH(bool, row);
        QFETCH(int, revisao);
        QFETCH(bool, upperCaseMd5);
        QFETCH(QString, question);
        ScriptedMessages messages;
        // One queued "No" answers whichever question is asked; the application ends either way.
        messages.answers.enqueue(app::Answer::No);
        TFormPrincipal w;
        w.show();
        // Spaces in the data tag are replaced, so each row gets its own database file.
        const QString path = central(QStringLiteral("versao-%1.fdb").arg(QTest::currentDataTag()).replace(u' ', u'-'));
        if (row)
            setModuleRow(path, 6, revisao, upperCaseMd5 ? app::applicationDigest().toUpper() : app::applicationDigest());
        fb::Database db(path, testsupport::sysdba());
        bool aborted = false;
        try {
            app::AguardeConectandoReitoria(w, db, &w);
        } catch (const app::SilentAbort &) {
            aborted = true;
        }
        // The wait panel is removed on every path, the abort included.
        QVERIFY(w.findChildren<app::TFrame1 *>().isEmpty()); // the wait panel is gone
        if (!row) {
            QCOMPARE(messages.texts(), QStringList{"Este módulo não esta ativo\re será finalizado"});
            // A missing module row marks the window inactive and hides it; whether the call aborts
            // is not checked here.
            QCOMPARE(w.ModuloInativo, 1);
            QVERIFY(!w.isVisible());
        } else if (question.isEmpty()) {
            QVERIFY(!aborted);
            QVERIFY(messages.shown.isEmpty());
            QVERIFY(db.connected());
            QVERIFY(w.isVisible());
        } else {
            QVERIFY(aborted);
            QCOMPARE(messages.texts(), QStringList{question});
            QCOMPARE(messages.shown[0].buttons, app::Buttons::YesNo);
            QVERIFY(!w.isVisible()); // the application ends whatever the answer
        }
    }

    // A window's central connection: the status bar as it opens and closes;
    // closed by the window, its work is kept; going out of scope unclosed,
    // its work is dropped with it.
    void conexaoReitoria()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        const QString path = central(QStringLiteral("conexao.fdb"));
        setModuleRow(path, 6, 1, app::applicationDigest(), {}, QStringLiteral("antes"));
        Section s;
        s.tipo = QStringLiteral("LOCAL");
        s.caminho = path;
        writeConfig(QStringLiteral("BD_REITORIA"), s);
        // "On" and "Off" are the texts put in status panel 2 as the connection opens and closes.
        const app::PainelReitoria painel{QStringLiteral("On"), QStringLiteral("Off"), true};
        // Reads through a separate connection, so it sees only committed work.
        const auto nome = [&] {
            fb::Database db(path, testsupport::sysdba());
            db.connect();
            fb::Query q(db, QStringLiteral("select NOME_EXECUTAVEL from GER_MODULO where COD_MODULO = 2"));
            q.open();
            return q.field(0).asString();
        };
        const auto altera = [](fb::Database &db, const QString &valor) {
            fb::Query q(db, QStringLiteral("update GER_MODULO set NOME_EXECUTAVEL = :N where COD_MODULO = 2"));
            q.setText(QStringLiteral("N"), valor);
            q.exec();
        };
        // First run: the scope ends without desconecta and "largada" is lost, leaving "antes";
        // second run: desconecta commits "fechada". The order matters, since "antes" must still be
        // there in the first run.
        for (const bool fecha : {false, true}) {
            // Panel 0 is set beforehand to show that conecta clears it.
            w.setPanelText(0, QStringLiteral("antigo"));
            w.setPanelText(2, QString());
            {
                app::ConexaoReitoria c(painel);
                c.conecta(w, &w);
                QVERIFY(c.connected());
                QCOMPARE(w.panelText(0), QString());
                QCOMPARE(w.panelText(2), QStringLiteral("On"));
                c.conecta(w, &w); // already open: nothing again
                // The connection object is passed where an fb::Database& is expected, so the
                // update runs in its transaction.
                altera(c, fecha ? QStringLiteral("fechada") : QStringLiteral("largada"));
                if (fecha) {
                    c.desconecta();
                    QVERIFY(!c.connected());
                    QCOMPARE(w.panelText(2), QStringLiteral("Off"));
                }
            }
            QCOMPARE(nome(), fecha ? QStringLiteral("fechada") : QStringLiteral("antes"));
        }
        QVERIFY(messages.shown.isEmpty());
    }

    // Accepting the update writes the published file next to the
    // application, for its owner only, and starts it, but only when its
    // digest is the published one; either way the application ends.
    void updateDownload()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        // A shell script that only touches a marker file, so that running it can be seen from the
        // test.
        const QByteArray program = "#!/bin/sh\ntouch \"$TALVO_APP_DIR/atualizado\"\n";
        const QString good = central(QStringLiteral("update-good.fdb"));
        // The stored digest is the program's and not the application's, so the version check finds
        // a mismatch and asks about the update.
        setModuleRow(good, 6, 1, app::md5Hex(program), program, QStringLiteral("TALVO_Projetos_novo"));
        fb::Database db(good, testsupport::sysdba());
        QVERIFY_THROWS_EXCEPTION(app::SilentAbort, app::AguardeConectandoReitoria(w, db, &w));
        QCOMPARE(messages.texts(), QStringList{"Versão de Sistema corrompida ou incorreta - Deseja Atualizar?"});
        QVERIFY(!w.isVisible());
        QFile written(dir_.filePath(QStringLiteral("TALVO_Projetos_novo")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), program);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Group and others get no permission bits at all, while the owner can run the file.
        QCOMPARE(written.permissions() & others, QFileDevice::Permissions());
        QVERIFY(written.permissions() & QFileDevice::ExeOwner);
        // The program is started and not waited for, so the test polls for its marker.
        QTRY_VERIFY(QFile::exists(dir_.filePath(QStringLiteral("atualizado"))));

        // A file whose bytes do not match the published digest is refused,
        // and the application ends all the same.
        messages.clear();
        w.show();
        const QString bad = central(QStringLiteral("update-bad.fdb"));
        // The digest is for other bytes than the blob, so the download is refused before anything
        // is written.
        setModuleRow(bad, 6, 1, app::md5Hex("outro conteúdo"), program, QStringLiteral("TALVO_Projetos_ruim"));
        fb::Database db2(bad, testsupport::sysdba());
        QVERIFY_THROWS_EXCEPTION(app::SilentAbort, app::AguardeConectandoReitoria(w, db2, &w));
        // Two boxes: the update question, then the refusal.
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(messages.shown[1].text.contains(QStringLiteral("não confere com o MD5")));
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("TALVO_Projetos_ruim"))));
        QVERIFY(!w.isVisible());
    }

    void updateFileName_data()
    {
        QTest::addColumn<QString>("name");
        // Each name has something other than a plain file name: a parent step, an absolute path, a
        // separator of either kind, a drive prefix, "..", or nothing.
        QTest::newRow("up and elsewhere") << "../fora/x.sh";
        QTest::newRow("absolute") << "/tmp/talvo-atualizacao-x.sh";
        QTest::newRow("a folder") << "sub/x.sh";
        QTest::newRow("a Windows folder") << "sub\\x.exe";
        QTest::newRow("a drive") << "C:x.exe";
        QTest::newRow("up") << "..";
        QTest::newRow("empty") << "";
    }

    // The update's file name comes from the central database: anything but
    // a plain file name is refused, nothing is written or run, and the
    // application ends.
    void updateFileName()
    {
        QFETCH(QString, name);
        QFile::remove(dir_.filePath(QStringLiteral("atualizado")));
        const QByteArray program = "#!/bin/sh\ntouch \"$TALVO_APP_DIR/atualizado\"\n";
        const QString path = central(QStringLiteral("update-name-%1.fdb").arg(QTest::currentDataTag()).replace(u' ', u'-'));
        setModuleRow(path, 6, 1, app::md5Hex(program), program, name);
        // "sub" exists so a name inside a folder would have somewhere to go; the listing is taken
        // after it is made.
        QDir(dir_.path()).mkdir(QStringLiteral("sub"));
        const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        fb::Database db(path, testsupport::sysdba());
        QVERIFY_THROWS_EXCEPTION(app::SilentAbort, app::AguardeConectandoReitoria(w, db, &w));
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY2(messages.shown[1].text.contains(QStringLiteral("não é um nome de arquivo simples")),
                 qPrintable(messages.shown[1].text));
        QVERIFY(!w.isVisible());
        // Nothing new appeared beside the application, inside "sub" or at the outside paths the
        // names point to.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(QDir(dir_.filePath(QStringLiteral("sub"))).isEmpty());
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("../fora/x.sh"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/talvo-atualizacao-x.sh")));
    }

    void serverClockAndLog()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        const QString path = central(QStringLiteral("log.fdb"));
        fb::Database db(path, testsupport::sysdba());
        db.connect();
        // The database server runs on this machine, so its clock must be within two minutes of the
        // local one.
        const QDateTime server = app::DATAHORA(db);
        QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 120);

        // Logged before any login: person 0, project 0, type 2; the active form is the main
        // window, named "FormPrincipal".
        app::CRIALOG(&w, db, 0, QStringLiteral("Antes do login"), 2);
        w.CodPessoaLogada = 15;
        w.PerfilUsuario = QStringLiteral("PESQ");
        auto *child = new QWidget;
        child->setObjectName(QStringLiteral("FEnvioProjetos"));
        // A sub window is made active so that the second log names it instead of the main window.
        w.clientArea()->addSubWindow(child)->show();
        w.clientArea()->setActiveSubWindow(w.clientArea()->subWindowList().first());
        app::CRIALOG(&w, db, 321, QStringLiteral("PROJ_PROJETOS - Enviando"), 1);

        // The rows are committed: another connection sees them.
        fb::Database other(path, testsupport::sysdba());
        other.connect();
        // Ordering by project puts the first log (0) before the second (321).
        fb::Query q(other, QStringLiteral("SELECT * FROM GER_LOG ORDER BY COD_PROJETO"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("COD_PESSOA")).asInt(), 0);
        QCOMPARE(q.field(QStringLiteral("DESCRICAO")).asString(), QString());
        QCOMPARE(q.field(QStringLiteral("COD_TIPOLOG")).asInt(), 2);
        // The description is "Formulário: " plus the active form's name, " -- " and the given
        // text.
        QCOMPARE(q.field(QStringLiteral("DESCRICAOLOG")).asString(), QStringLiteral("Formulário: FormPrincipal -- Antes do login"));
        QCOMPARE(q.field(QStringLiteral("NM_SO")).asString(), QStringLiteral("Unknow"));
        // The disk serial is stored as two groups of four upper-case hex digits joined by "-".
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{4}-[0-9A-F]{4}$"))
                    .match(q.field(QStringLiteral("NUM_SERIEHD")).asString())
                    .hasMatch());
        QVERIFY(!q.field(QStringLiteral("NM_PC")).asString().isEmpty());
        // The log's time comes from the server, so it is compared with the server clock read
        // above.
        QVERIFY(qAbs(q.field(QStringLiteral("DATAHORALOG")).asDateTime().secsTo(server)) < 120);
        q.next();
        QCOMPARE(q.field(QStringLiteral("COD_PESSOA")).asInt(), 15);
        QCOMPARE(q.field(QStringLiteral("COD_PROJETO")).asInt(), 321);
        QCOMPARE(q.field(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("PESQ"));
        QCOMPARE(q.field(QStringLiteral("DESCRICAOLOG")).asString(),
                 QStringLiteral("Formulário: FEnvioProjetos -- PROJ_PROJETOS - Enviando"));
        q.next();
        QVERIFY(q.eof());
        QVERIFY(messages.shown.isEmpty());
    }
};

// QTest runs the slots in the order they are declared, calling cleanup after each one.
QTEST_MAIN(TstConexoes)
#include "tst_conexoes.moc"
