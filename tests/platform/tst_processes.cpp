// Stopping processes by name (TerminateProcesso): the tunnel's "zebedee.exe"
// stops every copy of the tunnel program, a full path only that very file.

#include "platform/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The tunnel's name made this run's own, so that this test stops no other
// test's tunnel and no other test stops these: "ZEBEDEE.EXE" becomes
// "ZEBEDEE-<pid>.EXE".
QString ours(QString name)
{
    // The pattern is static, so it is built once. The capture keeps the case it matched:
    // "a/ZEBEDEE.EXE" becomes "a/ZEBEDEE-<pid>.EXE" and "@/A/zebedee.exe" becomes
    // "@/A/zebedee-<pid>.exe", while a name without "zebedee" comes back as given.
    static const QRegularExpression tunnel(QStringLiteral("(zebedee)"), QRegularExpression::CaseInsensitiveOption);
    return name.replace(tunnel, QStringLiteral("\\1-") + QString::number(QCoreApplication::applicationPid()));
}

// Applies the same renaming to each name; the list is taken by value, changed in place and
// returned.
QStringList ours(QStringList names)
{
    for (QString &name : names)
        name = ours(name);
    return names;
}

// Stand-ins for programs: copies of sleep under the names to be matched.
struct Fixture {
    // Declared before processes, so it is destroyed after them: the destructor body kills and
    // waits for every copy first, and only then is the folder with the copied programs removed.
    QTemporaryDir root;
    QStringList programs;                                // relative to root
    // Entry i is the copy started from programs[i]. start appends to both lists only once a copy
    // has started, which keeps them aligned.
    std::vector<std::unique_ptr<QProcess>> processes;    // same order

    ~Fixture()
    {
        for (const auto &process : processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    QString path(const QString &program) const { return root.filePath(program); }

    // Copies /bin/sleep to each name under root, making its folders, and runs it with 300 so it
    // stays alive for the test. Returns false at the first folder, copy or start failure; copies
    // already started stay in processes for the destructor to kill.
    bool start(const QStringList &names)
    {
        for (const QString &name : names) {
            const QString target = path(name);
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(QStringLiteral("/bin/sleep"), target))
                return false;
            auto process = std::make_unique<QProcess>();
            process->start(target, {QStringLiteral("300")});
            if (!process->waitForStarted())
                return false;
            programs << name;
            processes.push_back(std::move(process));
        }
        return true;
    }

    // Gives the names of the copies whose pids the system list still shows, sorted. kPrograms is
    // already in that order, so a full list compares equal to it.
    QStringList running() const
    {
        QStringList names;
        for (const auto &info : platform::runningProcesses()) {
            for (size_t i = 0; i < processes.size(); ++i)
                if (info.pid == processes[i]->processId())
                    names << programs[int(i)];
        }
        names.sort();
        return names;
    }
};

// Three tunnel copies that differ in case and in the .exe suffix, plus one bystander that no row
// may stop. The folders a to d give each copy its own path and fix the sorted order.
const QStringList kPrograms = {
    QStringLiteral("a/ZEBEDEE.EXE"),
    QStringLiteral("b/zebedee.exe"),
    QStringLiteral("c/zebedee"),
    QStringLiteral("d/talvo-bystander"),
};

} // namespace

class TstProcesses : public QObject {
    Q_OBJECT

private slots:
    // The path the system list gives for a started copy must be the full path of the copied file
    // in the temporary folder.
    void runningProcessesGivesFullPaths()
    {
        Fixture fixture;
        QVERIFY(fixture.start({QStringLiteral("e/talvo-listed")}));
        const qint64 pid = fixture.processes.front()->processId();
        QString seen;
        for (const auto &info : platform::runningProcesses())
            if (info.pid == pid)
                seen = info.path;
        QCOMPARE(seen, fixture.path(QStringLiteral("e/talvo-listed")));
    }

    void terminateByName_data()
    {
        QTest::addColumn<QString>("name");   // "@" stands for the fixture's folder
        QTest::addColumn<QStringList>("survivors");
        QTest::addColumn<bool>("result");

        QTest::newRow("bare .exe name stops every copy, in any folder and case")
            << "zebedee.exe" << QStringList{"d/talvo-bystander"} << true;
        QTest::newRow("bare name in mixed case")
            << "ZeBedee.Exe" << QStringList{"d/talvo-bystander"} << true;
        // Without .exe only c/zebedee is stopped. The result is true here, as in every row that
        // stops something, and false in every row that stops nothing.
        QTest::newRow("bare name without .exe does not match .exe files")
            << "zebedee" << QStringList{"a/ZEBEDEE.EXE", "b/zebedee.exe", "d/talvo-bystander"} << true;
        // Folder "A" is given against the file in "a": the full path stops a/ZEBEDEE.EXE only.
        QTest::newRow("full path stops only that file, whatever the case")
            << "@/A/zebedee.exe" << QStringList{"b/zebedee.exe", "c/zebedee", "d/talvo-bystander"} << true;
        QTest::newRow("full path of the Unix program")
            << "@/c/zebedee" << QStringList{"a/ZEBEDEE.EXE", "b/zebedee.exe", "d/talvo-bystander"} << true;
        QTest::newRow("full path gets no .exe leeway")
            << "@/c/zebedee.exe" << kPrograms << false;
        QTest::newRow("full path in another folder")
            << "@/x/zebedee.exe" << kPrograms << false;
        QTest::newRow("name matching nothing") << "talvo-nothing.exe" << kPrograms << false;
        QTest::newRow("part of a name is no match") << "bystander" << kPrograms << false;
    }

    void terminateByName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, survivors);
        QFETCH(bool, result);

        Fixture fixture;
        const QStringList programs = ours(kPrograms);
        survivors = ours(survivors);
        // The name is renamed before "@" is replaced, so the temporary folder's own path is never
        // rewritten.
        name = ours(name).replace(u'@', fixture.root.path());

        QVERIFY(fixture.start(programs));
        QCOMPARE(fixture.running(), programs);
        QCOMPARE(platform::terminateProcesses(name), result);
        QCOMPARE(fixture.running(), survivors);
        // Survivors must still be running. Every other copy must have ended with CrashExit, as a
        // process ended by a signal does.
        for (size_t i = 0; i < fixture.processes.size(); ++i) {
            QProcess &process = *fixture.processes[i];
            if (survivors.contains(fixture.programs[int(i)]))
                QCOMPARE(process.state(), QProcess::Running);
            else
                QVERIFY(process.waitForFinished() && process.exitStatus() == QProcess::CrashExit);
        }
    }

    void callerIsNeverStopped()
    {
        // Neither the test program's full path nor its bare file name may report a stop.
        QVERIFY(!platform::terminateProcesses(QCoreApplication::applicationFilePath()));
        QVERIFY(!platform::terminateProcesses(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }
};

QTEST_GUILESS_MAIN(TstProcesses)
#include "tst_processes.moc"
