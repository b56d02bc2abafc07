// Remote support: the attendants of "suporte.ini", the support menu of the
// main window, starting the support program (ending the one running first)
// with its activity-log row, and the help file on F1.
//
// The support program is played by this very test executable copied to
// <KEBO>/SUPORTE/ReitoriaVNC: started under that name, it appends
// "<pid> <copies of itself already running> <arguments>" to
// $TALVO_APP_DIR/suporte-args and waits to be stopped.

#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "app/AppIdentity.h"
#include "app/IniciaBD.h"
#include "app/SuporteOnline.h"

#include "config/Desempacota.h"
#include "config/IniFile.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/Folders.h"
#include "platform/Processes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using principal::TFormPrincipal;

using testsupport::ScriptedMessages;

namespace {

const char kFakeName[] = "ReitoriaVNC";

// Records how this copy was started and then stays alive. It finds its own executable path among
// the running processes, counts the other processes with that same path, and appends "<pid>
// <others> <arguments>" to the arguments file. The 120-second sleep keeps the process running
// until the test ends it.
int runAsSupportProgram(int argc, char **argv)
{
    // The own path must be known before the second pass can count the other copies with the same
    // path, so there are two passes.
    QString self;
    qint64 others = 0;
    for (const platform::ProcessInfo &p : platform::runningProcesses())
        if (p.pid == qint64(::getpid()))
            self = p.path;
    for (const platform::ProcessInfo &p : platform::runningProcesses())
        if (p.pid != qint64(::getpid()) && p.path == self)
            ++others;
    // started() reads this layout back: the pid is word 0, the count is word 1, and the arguments
    // are every later word joined with blanks.
    QByteArray line = QByteArray::number(qint64(::getpid())) + ' ' + QByteArray::number(others);
    for (int i = 1; i < argc; ++i)
        line += ' ' + QByteArray(argv[i]);
    line += '\n';
    // TALVO_APP_DIR comes from the test process, which sets it in initTestCase. A started copy
    // inherits it, so the line lands in the same file that argsFile() reads.
    const QByteArray path = qgetenv("TALVO_APP_DIR") + "/suporte-args";
    // No Qt application object exists on this path, so plain POSIX calls are used. O_APPEND lets
    // successive copies each add a line without overwriting earlier ones.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        // If the write fails, no line appears, and the test's QTRY_COMPARE on started() times out.
        [[maybe_unused]] const auto written = ::write(fd, line.constData(), size_t(line.size()));
        ::close(fd);
    }
    ::sleep(120);
    return 0;
}

// One line of the arguments file, as parsed by started().
struct Started {
    qint64 pid;
    // The number of copies of the same program that were already running when this one started.
    // The tests expect 0, which shows that the previous copy was ended first.
    int othersRunning;
    QString arguments;
};

} // namespace

// The test executable itself plays the support program, so each start can be observed through the
// arguments file and the process list.
class TstSuporte : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/suporte-XXXXXX")};
    // Path of the fresh local database. Each click test sets it before calling writeKebocfg, which
    // writes it into the configuration.
    QString localDb_;

    // This is the same path runAsSupportProgram writes to, because TALVO_APP_DIR is set to dir_.
    QString argsFile() const { return dir_.filePath(QStringLiteral("suporte-args")); }

    // Creates any missing parent folders first, then replaces the whole file contents.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The text is written as Latin-1. The "two complete" row expects "Suporte Técnico" back from
    // those bytes.
    static void writeSuporteIni(const QString &text)
    {
        writeFile(app::suporteIniPath(), text.toLatin1());
    }

    static QString oneAttendant()
    {
        return QStringLiteral("[SUPORTE_ONLINE]\nATENDENTES=1\n[ATENDENTE1]\nNOME=Central\nIP=10.1.2.3\nPORTA=5500\nID=77\n");
    }

    // Removes the target first because QFile::copy does not overwrite an existing file.
    void installFakeProgram()
    {
        const QString target = app::programaSuporte();
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), target));
    }

    // The local database of the configuration file, as a user's installation has it.
    void writeKebocfg()
    {
        // Only this section's key is used to pack the user and password, so these values must be
        // read back under BD_PESQUISADOR.
        const QString section = QStringLiteral("BD_PESQUISADOR");
        const QString key = config::unpackKeyFor(section);
        const fb::ConnectionParams p = testsupport::sysdba();
        config::IniFile ini;
        ini.setValue(section, QStringLiteral("TIPOCON"), QStringLiteral("LOCAL"));
        ini.setValue(section, QStringLiteral("CAMINHO"), localDb_);
        ini.setValue(section, QStringLiteral("USER"), config::Empacota(p.userName, key));
        ini.setValue(section, QStringLiteral("PASS"), config::Empacota(p.password, key));
        ini.setValue(section, QStringLiteral("CTYPE"), p.lcCtype);
        ini.save(app::configFilePath());
    }

    // Returns an empty list when the file is missing. Lines with fewer than two words are skipped,
    // which includes the empty piece after the final newline.
    QList<Started> started() const
    {
        QList<Started> all;
        QFile f(argsFile());
        if (!f.open(QIODevice::ReadOnly))
            return all;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() < 2)
                continue;
            all.append({words[0].toLongLong(), words[1].toInt(), QString::fromLatin1(words.mid(2).join(' '))});
        }
        return all;
    }

    static bool isRunning(qint64 pid)
    {
        for (const platform::ProcessInfo &p : platform::runningProcesses())
            if (p.pid == pid)
                return true;
        return false;
    }

    // Opens a separate connection as sysdba. It therefore sees only committed rows, which lets
    // clickStartsSupport tell whether the pending insert was committed.
    static QList<QVariantMap> logRows(const QString &path)
    {
        QList<QVariantMap> rows;
        fb::Database db(path, testsupport::sysdba());
        db.connect();
        fb::Query q(db, QStringLiteral("SELECT COD_PROJETO, COD_TIPOLOG, DESCRICAOLOG FROM GER_LOG ORDER BY COD_LOG"));
        q.open();
        for (; !q.eof(); q.next())
            rows.append({{"projeto", q.field(QStringLiteral("COD_PROJETO")).asInt()},
                         {"tipo", q.field(QStringLiteral("COD_TIPOLOG")).asInt()},
                         {"texto", q.field(QStringLiteral("DESCRICAOLOG")).asString()}});
        return rows;
    }

private slots:
    // The environment is set before any window exists. KEBO_DIR points at a folder inside dir_, so
    // the suite folder, the support program and the help file all resolve there.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("TALVO_APP_DIR", dir_.path().toLocal8Bit());
        qputenv("KEBO_DIR", dir_.filePath(QStringLiteral("KEBO")).toLocal8Bit());
    }

    // Ends any running copy and deletes the INI file, the configuration, the arguments file, the
    // program and the KEBO folder, so each test starts without them.
    void cleanup()
    {
        platform::terminateProcesses(QFileInfo(app::programaSuporte()).canonicalFilePath());
        for (const QString &f : {app::suporteIniPath(), app::configFilePath(), argsFile(), app::programaSuporte()})
            QFile::remove(f);
        QDir(dir_.filePath(QStringLiteral("KEBO"))).removeRecursively();
    }

    void lerSuporteIni_data()
    {
        QTest::addColumn<QString>("ini"); // a null text: no file
        QTest::addColumn<QStringList>("expected"); // "NOME|IP|PORTA|ID" per attendant
        QTest::newRow("two complete")
            << "[SUPORTE_ONLINE]\r\nATENDENTES=2\r\n[ATENDENTE1]\r\nNOME=Suporte Técnico\r\nIP=10.0.0.1\r\n"
               "PORTA=5500\r\nID=11\r\n[ATENDENTE2]\r\nNOME=Rede\r\nIP=10.0.0.2\r\nPORTA=5501\r\nID=12\r\n"
            << QStringList{"Suporte Técnico|10.0.0.1|5500|11", "Rede|10.0.0.2|5501|12"};
        // Missing keys take the previous attendant's value. Attendant 2 has only IP and ID, so it
        // gets Ana and 5500 from attendant 1. Attendant 3 then takes IP, PORTA and ID from
        // attendant 2.
        QTest::newRow("missing keys inherit, the first's are empty")
            << "[SUPORTE_ONLINE]\nATENDENTES=3\n[ATENDENTE1]\nNOME=Ana\nPORTA=5500\n[ATENDENTE2]\nIP=10.0.0.9\nID=5\n"
               "[ATENDENTE3]\nNOME=Rui\n"
            << QStringList{"Ana||5500|", "Ana|10.0.0.9|5500|5", "Rui|10.0.0.9|5500|5"};
        // "NOME=" gives an empty name instead of inheriting Ana. IP and PORTA stay empty because
        // attendant 1 has none to pass on.
        QTest::newRow("an empty value is a value") << "[SUPORTE_ONLINE]\nATENDENTES=2\n[ATENDENTE1]\nNOME=Ana\nID=1\n"
                                                      "[ATENDENTE2]\nNOME=\nID=2\n"
                                                   << QStringList{"Ana|||1", "|||2"};
        QTest::newRow("names in any letter case")
            << "[suporte_online]\natendentes = 1\n[Atendente1]\nnome = Ana\nip=h\nPorta=1\nid=2\n"
            << QStringList{"Ana|h|1|2"};
        // A count above the number of sections repeats the last attendant read.
        QTest::newRow("two with only the first section")
            << "[SUPORTE_ONLINE]\nATENDENTES=2\n[ATENDENTE1]\nNOME=Ana\nIP=h\nPORTA=1\nID=2\n"
            << QStringList{"Ana|h|1|2", "Ana|h|1|2"};
        // A count of zero, a count that is not a number, or no count at all gives no attendants,
        // even when ATENDENTE1 exists.
        QTest::newRow("zero attendants") << "[SUPORTE_ONLINE]\nATENDENTES=0\n[ATENDENTE1]\nNOME=Ana\n" << QStringList{};
        QTest::newRow("count not a whole number")
            << "[SUPORTE_ONLINE]\nATENDENTES=dois\n[ATENDENTE1]\nNOME=Ana\n" << QStringList{};
        QTest::newRow("no count") << "[ATENDENTE1]\nNOME=Ana\n" << QStringList{};
        QTest::newRow("no file") << QString() << QStringList{};
    }

    void lerSuporteIni()
    {
        QFETCH(QString, ini);
        QFETCH(QStringList, expected);
        // A null text skips writing. cleanup has already removed the file, so the "no file" row
        // really has none.
        if (!ini.isNull())
            writeSuporteIni(ini);
        QStringList got;
        for (const app::Atendente &a : app::lerSuporteIni(app::suporteIniPath()))
            got << QStringList{a.nome, a.ip, a.porta, a.id}.join(u'|');
        QCOMPARE(got, expected);
    }

    void commandLineAndHelpFile()
    {
        const QString suite = dir_.filePath(QStringLiteral("KEBO")) + u'/';
        QCOMPARE(platform::suiteFolder(), suite);
        const app::Atendente a{QStringLiteral("Ana"), QStringLiteral("10.1.2.3"), QStringLiteral("5500"),
                               QStringLiteral("77")};
        QCOMPARE(app::linhaDeComando(a),
                 suite + QStringLiteral("SUPORTE/ReitoriaVNC -id 77 -connect 10.1.2.3:5500 -noregistry"));
        QCOMPARE(app::arquivoDeAjuda(), suite + QStringLiteral("help/Help.hlp"));

        // A suite folder with a blank still gives the same words.
        const QByteArray old = qgetenv("KEBO_DIR");
        // With a blank in the folder, splitCommand must still give back the same six words, with
        // the path kept whole.
        qputenv("KEBO_DIR", "/tmp/meu KEBO");
        QCOMPARE(QProcess::splitCommand(app::linhaDeComando(a)),
                 QStringList({"/tmp/meu KEBO/SUPORTE/ReitoriaVNC", "-id", "77", "-connect", "10.1.2.3:5500",
                              "-noregistry"}));
        qputenv("KEBO_DIR", old);
    }

    void mainWindowMenu_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("two attendants")
            << "[SUPORTE_ONLINE]\nATENDENTES=2\n[ATENDENTE1]\nNOME=Ana\nIP=h1\nPORTA=1\nID=11\n"
               "[ATENDENTE2]\nNOME=Rui\nIP=h2\nPORTA=2\nID=22\n"
            << QStringList{"Ana", "Rui"};
        QTest::newRow("zero attendants") << "[SUPORTE_ONLINE]\nATENDENTES=0\n" << QStringList{};
        QTest::newRow("two with only the first section")
            << "[SUPORTE_ONLINE]\nATENDENTES=2\n[ATENDENTE1]\nNOME=Ana\nIP=h1\nPORTA=1\nID=11\n"
            << QStringList{"Ana", "Ana"};
        QTest::newRow("no file") << QString() << QStringList{};
    }

    // Each entry's text is the attendant's name, and its data is that attendant's command line.
    // QList::value returns an empty Atendente for an index past the end of the list.
    void mainWindowMenu()
    {
        QFETCH(QString, ini);
        QFETCH(QStringList, captions);
        if (!ini.isNull())
            writeSuporteIni(ini);
        ScriptedMessages messages;
        TFormPrincipal w;
        const QList<app::Atendente> atendentes = app::lerSuporteIni(app::suporteIniPath());
        const QList<QAction *> actions = w.PopupMenu1()->actions();
        QStringList got;
        for (qsizetype i = 0; i < actions.size(); ++i) {
            got << actions[i]->text();
            QCOMPARE(actions[i]->data().toString(), app::linhaDeComando(atendentes.value(i)));
        }
        QCOMPARE(got, captions);
        QVERIFY(messages.shown.isEmpty());
    }

    // Choosing an entry logs into the local database configured anew (which
    // commits the local work and closes the local queries), and starts the
    // support program with the attendant's arguments; choosing again ends the
    // first before the second starts.
    void clickStartsSupport()
    {
        // Each click test uses a fresh database. localDb_ must be set before writeKebocfg reads
        // it.
        localDb_ = testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("local.fdb"));
        writeKebocfg();
        writeSuporteIni(oneAttendant());
        installFakeProgram();
        ScriptedMessages messages;
        TFormPrincipal w;
        QCOMPARE(w.PopupMenu1()->actions().size(), 1);
        QAction *entry = w.PopupMenu1()->actions().first();

        // Local work in progress when the entry is chosen.
        w.DBLocal0().setDatabaseName(localDb_);
        w.DBLocal0().setParams(testsupport::sysdba());
        // Opens the main window's local connection, which then holds an uncommitted insert and an
        // open query when the entry is chosen.
        w.ConectaLocal();
        fb::Query pending(w.DBLocal0(), QStringLiteral("INSERT INTO GER_LOG (DESCRICAOLOG) VALUES ('pendente')"));
        pending.exec();
        fb::Query shown(w.DBLocal0(), QStringLiteral("SELECT * FROM GER_LOG"));
        shown.open();

        // Choosing the entry must close the open query and commit the insert. logRows can then see
        // "pendente" from its own connection.
        entry->trigger();
        QVERIFY(!shown.active());
        // QTRY_COMPARE is used because the started process writes its line asynchronously.
        QTRY_COMPARE(started().size(), 1);
        const Started first = started().first();
        QCOMPARE(first.arguments, QStringLiteral("-id 77 -connect 10.1.2.3:5500 -noregistry"));
        QCOMPARE(first.othersRunning, 0);
        QVERIFY(isRunning(first.pid));
        QList<QVariantMap> rows = logRows(localDb_);
        // The first row is the pending insert. The second is the support log row, with project 0,
        // type 10 and the " -- Suporte OnLine" ending.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["texto"].toString(), QStringLiteral("pendente"));
        QCOMPARE(rows[1]["projeto"].toInt(), 0);
        QCOMPARE(rows[1]["tipo"].toInt(), 10);
        QVERIFY(rows[1]["texto"].toString().endsWith(QStringLiteral(" -- Suporte OnLine")));

        entry->trigger();
        // This is checked without waiting: the first copy must already be gone when trigger
        // returns.
        QVERIFY(!isRunning(first.pid));
        QTRY_COMPARE(started().size(), 2);
        const Started second = started().last();
        QCOMPARE(second.othersRunning, 0);
        QCOMPARE(second.arguments, first.arguments);
        // Each choice adds one log row, so there are three.
        QCOMPARE(logRows(localDb_).size(), 3);
        QVERIFY(messages.shown.isEmpty());
    }

    // Without "suporte.ini" the running support is still ended, the message
    // is shown and nothing is started.
    void clickWithoutSuporteIni()
    {
        localDb_ = testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("local.fdb"));
        writeKebocfg();
        writeSuporteIni(oneAttendant());
        installFakeProgram();
        ScriptedMessages messages;
        TFormPrincipal w;
        const QString line = w.PopupMenu1()->actions().first()->data().toString();
        // CLICK is called directly with the command line stored in the menu entry's data.
        app::CLICK(w, line);
        QTRY_COMPARE(started().size(), 1);

        QFile::remove(app::suporteIniPath());
        app::CLICK(w, line);
        // The running copy is ended even though nothing is started in its place.
        QVERIFY(!isRunning(started().first().pid));
        QCOMPARE(messages.texts(), QStringList{"Arquivo suporte.ini não encontrado"});
        QCOMPARE(messages.shown[0].icon, app::Icon::Warning);
        QCOMPARE(messages.shown[0].title, app::kAppTitle);
        QCOMPARE(started().size(), 1);
        // The two rows are one from each click, so the second click logged before it found the
        // file missing.
        QCOMPARE(logRows(localDb_).size(), 2); // the log is written first
    }

    void clickWithoutProgram_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QString>("message");
        // In the first row no file is at the program path. In the second a text file is there,
        // which cannot be started as a program.
        QTest::newRow("missing") << false << "Programa de suporte remoto não encontrado: ";
        QTest::newRow("not a program") << true << "Não foi possível iniciar o programa de suporte remoto: ";
    }

    // A missing or failing support program shows nothing: the menu stays usable.
    void clickWithoutProgram()
    {
        QFETCH(bool, fileThere);
        QFETCH(QString, message);
        localDb_ = testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("local.fdb"));
        writeKebocfg();
        writeSuporteIni(oneAttendant());
        if (fileThere)
            writeFile(app::programaSuporte(), "não é um programa\n");
        // The error file lies in TALVO_APP_DIR. It is removed first so that only this run's line
        // is read.
        const QString erro = QDir(dir_.path()).filePath(QStringLiteral("erro.txt"));
        QFile::remove(erro);
        ScriptedMessages messages;
        TFormPrincipal w;
        w.PopupMenu1()->actions().first()->trigger();
        // Nothing is shown; the reason is written to the error file.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u'\n')));
        QFile reason(erro);
        QVERIFY(reason.open(QIODevice::ReadOnly));
        // Expects one line: the message followed by the program path, ending in CRLF.
        QCOMPARE(QString::fromUtf8(reason.readAll()), message + app::programaSuporte() + QStringLiteral("\r\n"));
        // The log row is written even though the start failed.
        QCOMPARE(logRows(localDb_).size(), 1);
        // The menu stays usable: with the program in place the next choice starts it.
        installFakeProgram();
        w.PopupMenu1()->actions().first()->trigger();
        // The single started line can only come from this second choice.
        QTRY_COMPARE(started().size(), 1);
        QVERIFY(messages.shown.isEmpty());
    }

    // F1 in the main window opens the suite's help file; a missing one is
    // reported by ExecFile.
    void f1OpensTheHelpFile_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<QString>("message");
        QTest::newRow("no help folder") << false << "Caminho especificado não encontrado";
        QTest::newRow("no help file") << true << "Arquivo especificado não encontrado.";
    }

    void f1OpensTheHelpFile()
    {
        QFETCH(bool, folderThere);
        QFETCH(QString, message);
        if (folderThere)
            QDir().mkpath(QFileInfo(app::arquivoDeAjuda()).absolutePath());
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        // Waits until the window is exposed so that the F1 key press reaches it.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        // Without the help folder the "path not found" message is shown; with the folder but no
        // file, "file not found" is shown.
        QCOMPARE(messages.texts(), QStringList{message});
    }
};

int main(int argc, char **argv)
{
    const std::size_t n = std::strlen(argv[0]);
    // The sizeof count includes the terminating null, hence the minus one: k is 11 for
    // "ReitoriaVNC". The n >= k check keeps the pointer argv[0] + n - k inside the string.
    const std::size_t k = sizeof kFakeName - 1;
    if (n >= k && std::strcmp(argv[0] + n - k, kFakeName) == 0)
        return runAsSupportProgram(argc, argv);
    QApplication app(argc, argv);
    TstSuporte test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_suporte.moc"
