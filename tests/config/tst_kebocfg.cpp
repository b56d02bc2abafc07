/*
 * Runs the kebocfg tool as a child process and checks its exit code, standard output, standard
 * error and the files it writes. Packed values are decoded with config::Desempacota and the
 * section's key from config::unpackKeyFor, so the tool and the library must agree on the packing.
 * Written INI files are read back through IniFile and also as raw bytes. Every test collects its
 * result through kebocfg() into a Run and writes into the one temporary folder dir_. Each failure
 * is expected to exit with 2, print nothing on standard output and print a message starting with
 * "kebocfg: ".
 */
#include "config/Desempacota.h"
#include "config/IniFile.h"

#include <QtTest>

namespace {

struct Run {
    // Stays -1 when the process crashed or could not be waited for, so a check against 0 or 2
    // fails in that case.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the binary whose path is compiled in as KEBOCFG_PATH and feeds it input on standard
// input. On an abnormal end it returns the untouched Run: exit code -1 and empty outputs.
Run kebocfg(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(KEBOCFG_PATH), args);
    p.write(input);
    // Closing the write channel gives the tool end of input; without it, a tool reading
    // "--password -" would wait forever.
    p.closeWriteChannel();
    Run r;
    // A timeout of -1 waits without limit, so a hung tool hangs the test rather than failing it.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString outputLine(const Run &r)
{
    // Removes at most one trailing newline: "abc\n" becomes "abc", while "abc\n\n" becomes
    // "abc\n".
    QByteArray out = r.out;
    if (out.endsWith('\n'))
        out.chop(1);
    return QString::fromUtf8(out);
}

} // namespace

class TstKebocfg : public QObject {
    Q_OBJECT

private slots:
    void packUnpack_data();
    void packUnpack();
    void packWithFixedSaltAndVector();
    void write_data();
    void write();
    void writeFileBytes();
    void writeOwnerOnlyPasswordFromInput();
    void writeRefusesEmptyInput_data();
    void writeRefusesEmptyInput();
    void failures_data();
    void failures();

private:
    // One folder shared by every test and data row, so file names are chosen per test or per data
    // tag.
    QTemporaryDir dir_;
};

void TstKebocfg::packUnpack_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("plain");

    // Three sections times three texts gives nine rows; the empty text checks that "" survives the
    // round trip.
    for (const char *section : {"BD_PESQUISADOR", "BD_REITORIA", "SUPORTE"}) {
        QTest::addRow("%s plain", section) << section << "SYSDBA";
        QTest::addRow("%s accents", section) << section << QString::fromUtf8("Senha çãé € ½");
        QTest::addRow("%s empty", section) << section << "";
    }
}

void TstKebocfg::packUnpack()
{
    QFETCH(QString, section);
    QFETCH(QString, plain);

    const Run packed = kebocfg({QStringLiteral("pack"), section, plain});
    QCOMPARE(packed.exitCode, 0);
    QCOMPARE(packed.err, QByteArray());
    const QString value = outputLine(packed);
    // The tool's output is decoded by the library here and then by the tool's own unpack below, so
    // both directions must agree.
    QCOMPARE(config::Desempacota(value, config::unpackKeyFor(section)), plain);

    const Run unpacked = kebocfg({QStringLiteral("unpack"), section, value});
    QCOMPARE(unpacked.exitCode, 0);
    // The unpack command prints the UTF-8 text followed by exactly one newline.
    QCOMPARE(unpacked.out, plain.toUtf8() + '\n');
}

void TstKebocfg::packWithFixedSaltAndVector()
{
    // With the salt and vector both fixed, packing is deterministic, so the exact Base64 output
    // can be compared.
    const Run r = kebocfg({QStringLiteral("pack"), QStringLiteral("BD_REITORIA"), QStringLiteral("abc"),
                           QStringLiteral("--salt"), QStringLiteral("0102030405060708"), QStringLiteral("--iv"),
                           QStringLiteral("A1B2C3D4E5F60718")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(outputLine(r), QStringLiteral("AQIDBAUGBwihssPU5fYHGGJiakc="));

    // A text that starts with "--" after the end of the options.
    const Run dashes = kebocfg({QStringLiteral("pack"), QStringLiteral("BD_REITORIA"), QStringLiteral("--"),
                                QStringLiteral("--senha")});
    QCOMPARE(dashes.exitCode, 0);
    // Decoding back to "--senha" shows the text after "--" was kept whole and not read as an
    // option.
    QCOMPARE(config::Desempacota(outputLine(dashes), config::unpackKeyFor(QStringLiteral("BD_REITORIA"))),
             QStringLiteral("--senha"));
}

void TstKebocfg::write_data()
{
    QTest::addColumn<QString>("central");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("ctype");

    QTest::newRow("server and path") << "servidor.univ.br:/srv/firebird/central.fdb" << QStringList() << "REDE"
                                     << "servidor.univ.br" << "/srv/firebird/central.fdb" << "WIN1252";
    QTest::newRow("server with port") << "127.0.0.1/3051:/srv/central.fdb" << QStringList() << "REDE"
                                      << "127.0.0.1/3051" << "/srv/central.fdb" << "WIN1252";
    QTest::newRow("server and Windows path") << "reitoria:D:\\Bancos\\CENTRAL.FDB" << QStringList() << "REDE"
                                             << "reitoria" << "D:\\Bancos\\CENTRAL.FDB" << "WIN1252";
    QTest::newRow("Windows drive") << "C:\\KEBO\\central.fdb" << QStringList() << "LOCAL" << ""
                                   << "C:\\KEBO\\central.fdb" << "WIN1252";
    // The extra "--ctype ISO8859_1" replaces the default WIN1252 in both sections.
    QTest::newRow("path without colon") << "/var/lib/talvo/central.fdb"
                                        << QStringList{QStringLiteral("--ctype"), QStringLiteral("ISO8859_1")}
                                        << "LOCAL" << "" << "/var/lib/talvo/central.fdb" << "ISO8859_1";
}

void TstKebocfg::write()
{
    QFETCH(QString, central);
    QFETCH(QStringList, extra);
    QFETCH(QString, tipo);
    QFETCH(QString, ip);
    QFETCH(QString, caminho);
    QFETCH(QString, ctype);
    QVERIFY(dir_.isValid());

    // The data tag in the name gives each row its own file in the shared folder.
    const QString path = dir_.filePath(QStringLiteral("kebocfg-%1.ini").arg(QTest::currentDataTag()));
    const QString user = QString::fromUtf8("joão");
    const QString password = QString::fromUtf8("s€nha forte");
    const QString local = QString::fromUtf8("C:\\KEBO\\Dados\\Pesquisa ção.fdb");
    const Run r = kebocfg(QStringList{QStringLiteral("write"), path, QStringLiteral("--local"), local,
                                      QStringLiteral("--central"), central, QStringLiteral("--user"), user,
                                      QStringLiteral("--password"), password}
                          + extra);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());

    const config::IniFile ini = config::IniFile::load(path);
    QVERIFY(ini.exists());
    const auto v = [&](const char *section, const char *key) {
        return ini.value(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    // BD_PESQUISADOR is LOCAL with the --local path whatever --central holds.
    QCOMPARE(v("BD_PESQUISADOR", "TIPOCON"), QStringLiteral("LOCAL"));
    QCOMPARE(v("BD_PESQUISADOR", "IP"), QString());
    QCOMPARE(v("BD_PESQUISADOR", "CAMINHO"), local);
    QCOMPARE(v("BD_REITORIA", "TIPOCON"), tipo);
    QCOMPARE(v("BD_REITORIA", "IP"), ip);
    QCOMPARE(v("BD_REITORIA", "CAMINHO"), caminho);
    for (const char *section : {"BD_PESQUISADOR", "BD_REITORIA"}) {
        const QString key = config::unpackKeyFor(QString::fromLatin1(section));
        // USER and PASS are stored packed, so they are compared only after decoding with that
        // section's key.
        QCOMPARE(config::Desempacota(v(section, "USER"), key), user);
        QCOMPARE(config::Desempacota(v(section, "PASS"), key), password);
        QCOMPARE(v(section, "CTYPE"), ctype);
        QCOMPARE(v(section, "SQLROLE"), QString());
        QCOMPARE(v(section, "COMPACTAR"), QStringLiteral("N"));
    }
    // Each section packs under its own key.
    QVERIFY(config::Desempacota(v("BD_REITORIA", "USER"), config::unpackKeyFor(QStringLiteral("BD_PESQUISADOR")))
            != user);
}

void TstKebocfg::writeFileBytes()
{
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("bytes.ini"));
    const Run r = kebocfg({QStringLiteral("write"), path, QStringLiteral("--local"),
                           QString::fromUtf8("C:\\Área\\local.fdb"), QStringLiteral("--central"),
                           QStringLiteral("srv:/c.fdb"), QStringLiteral("--user"), QStringLiteral("u"),
                           QStringLiteral("--password"), QStringLiteral("p")});
    QCOMPARE(r.exitCode, 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    // The file uses CRLF line endings and is encoded as Windows-1252, so the "Á" passed as UTF-8
    // is stored as the single byte 0xC1.
    QVERIFY(raw.startsWith("[BD_PESQUISADOR]\r\nTIPOCON=LOCAL\r\nIP=\r\nCAMINHO=C:\\\xC1rea\\local.fdb\r\nUSER="));
    // A blank line separates the sections, and "srv:/c.fdb" splits into IP=srv and CAMINHO=/c.fdb.
    QVERIFY(raw.contains("\r\n\r\n[BD_REITORIA]\r\nTIPOCON=REDE\r\nIP=srv\r\nCAMINHO=/c.fdb\r\nUSER="));
    QVERIFY(raw.endsWith("CTYPE=WIN1252\r\nSQLROLE=\r\nCOMPACTAR=N\r\n"));
    // Equal counts mean every line feed is preceded by a carriage return.
    QCOMPARE(raw.count('\n'), raw.count("\r\n"));
    // write produces only the two database sections, though pack accepts SUPORTE.
    QVERIFY(!raw.contains("SUPORTE"));
}

// The file is its owner's alone, also when it replaces a file others could
// read; "--password -" takes the password from standard input.
void TstKebocfg::writeOwnerOnlyPasswordFromInput()
{
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("dono.ini"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    // Making the old file readable by group and others checks that the tool does not inherit those
    // bits when it replaces it.
    QVERIFY(old.setPermissions(old.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const Run r = kebocfg({QStringLiteral("write"), path, QStringLiteral("--local"), QStringLiteral("/l.fdb"),
                           QStringLiteral("--central"), QStringLiteral("srv:/c.fdb"), QStringLiteral("--user"),
                           QStringLiteral("u"), QStringLiteral("--password"), QStringLiteral("-")},
                          QByteArray("s\xC3\xA9nha com espa\xC3\xA7o \n"));
    QCOMPARE(r.exitCode, 0);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // None of the group or other bits may remain set.
    QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
    const config::IniFile ini = config::IniFile::load(path);
    for (const char *section : {"BD_PESQUISADOR", "BD_REITORIA"})
        QCOMPARE(config::Desempacota(ini.value(QString::fromLatin1(section), QStringLiteral("PASS")),
                                     config::unpackKeyFor(QString::fromLatin1(section))),
                 QString::fromUtf8("sénha com espaço "));
}

// "--password -" with nothing on standard input is refused before anything
// is written: a file already there stays as it was.
void TstKebocfg::writeRefusesEmptyInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("no input") << QByteArray();
    QTest::newRow("empty line") << QByteArray("\n");
    // The first line is empty once its CRLF is dropped, so the input is refused even though the
    // second line has text.
    QTest::newRow("empty Windows line") << QByteArray("\r\nsenha na segunda linha\n");
}

void TstKebocfg::writeRefusesEmptyInput()
{
    QFETCH(QByteArray, input);
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("vazia.ini"));
    // The old contents are compared byte for byte afterwards to show nothing was written.
    const QByteArray before = "[BD_PESQUISADOR]\r\nTIPOCON=LOCAL\r\n";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(before);
    old.close();

    const Run r = kebocfg({QStringLiteral("write"), path, QStringLiteral("--local"), QStringLiteral("/l.fdb"),
                           QStringLiteral("--central"), QStringLiteral("srv:/c.fdb"), QStringLiteral("--user"),
                           QStringLiteral("u"), QStringLiteral("--password"), QStringLiteral("-")},
                          input);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    // The message must start with the tool's prefix, mention the password and fit on one line.
    QVERIFY2(r.err.startsWith("kebocfg: ") && r.err.contains("senha") && r.err.count('\n') == 1, r.err.constData());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
}

void TstKebocfg::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("usage");

    // A folder that does not exist makes the write fail.
    const QString bad = QStringLiteral("/nonexistent-folder/kebocfg.ini");
    const QStringList write = {QStringLiteral("--local"), QStringLiteral("C:\\l.fdb"), QStringLiteral("--central"),
                               QStringLiteral("srv:/c.fdb"), QStringLiteral("--user"), QStringLiteral("u")};
    // failures() swaps "%1" for the temporary folder's path.
    const QString out = QStringLiteral("%1/failure.ini");

    // usage is true only for rows expected to print the usage text ("Uso:"); the others expect a
    // single error line.
    QTest::newRow("no command") << QStringList() << true;
    QTest::newRow("unknown command") << QStringList{"encrypt", "BD_REITORIA", "x"} << true;
    QTest::newRow("unknown option") << QStringList{"pack", "BD_REITORIA", "x", "--key", "y"} << true;
    QTest::newRow("unpack not Base64") << QStringList{"unpack", "BD_REITORIA", "!!!!"} << false;
    QTest::newRow("unpack empty") << QStringList{"unpack", "BD_REITORIA", ""} << false;
    // The value is made of Base64 characters but is too short to unpack.
    QTest::newRow("unpack too short") << QStringList{"unpack", "BD_PESQUISADOR", "QUJD"} << false;
    QTest::newRow("unpack missing value") << QStringList{"unpack", "BD_REITORIA"} << false;
    QTest::newRow("pack missing text") << QStringList{"pack", "BD_REITORIA"} << false;
    QTest::newRow("pack extra argument") << QStringList{"pack", "BD_REITORIA", "a", "b"} << false;
    // The salt must be exactly sixteen hex digits: eight and eighteen are both refused, while
    // sixteen is accepted in packWithFixedSaltAndVector.
    QTest::newRow("salt too short") << QStringList{"pack", "BD_REITORIA", "x", "--salt", "01020304"} << false;
    QTest::newRow("salt too long")
        << QStringList{"pack", "BD_REITORIA", "x", "--salt", "0102030405060708FF"} << false;
    QTest::newRow("vector not hex") << QStringList{"pack", "BD_REITORIA", "x", "--iv", "0102030405060G08"} << false;
    QTest::newRow("option without value") << QStringList{"pack", "BD_REITORIA", "x", "--iv"} << false;
    // The arrow is outside Windows-1252, so the text cannot be packed.
    QTest::newRow("text outside Windows-1252")
        << QStringList{"pack", "BD_REITORIA", QString::fromUtf8("senha→")} << false;
    QTest::newRow("write missing password") << QStringList{"write", out} + write << false;
    QTest::newRow("write missing file")
        << QStringList{"write"} + write + QStringList{"--password", "p"} << false;
    // An empty host before the colon is refused rather than read as a local path.
    QTest::newRow("write empty central host")
        << QStringList{"write", out, "--local", "l", "--central", ":/c.fdb", "--user", "u", "--password", "p"}
        << false;
    QTest::newRow("write user outside Windows-1252")
        << QStringList{"write", out, "--local", "l", "--central", "/c.fdb", "--user", QString::fromUtf8("ʃ"),
                       "--password", "p"}
        << false;
    QTest::newRow("write path outside Windows-1252")
        << QStringList{"write", out, "--local", QString::fromUtf8("/dados/Ω.fdb"), "--central", "/c.fdb", "--user",
                       "u", "--password", "p"}
        << false;
    QTest::newRow("write unwritable file") << QStringList{"write", bad} + write + QStringList{"--password", "p"}
                                           << false;
}

void TstKebocfg::failures()
{
    QFETCH(QStringList, args);
    QFETCH(bool, usage);
    QVERIFY(dir_.isValid());
    // Rows without "%1" pass through unchanged.
    for (QString &a : args)
        a.replace(QStringLiteral("%1"), dir_.path());

    const Run r = kebocfg(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(r.err.startsWith("kebocfg: "));
    if (usage)
        QVERIFY2(r.err.contains("Uso:"), r.err.constData());
    else
        QVERIFY2(r.err.count('\n') == 1 && r.err.endsWith('\n'), r.err.constData());
    // No failing run may leave failure.ini behind, not even the rows whose arguments name it.
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("failure.ini"))));
}

// Builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TstKebocfg)
#include "tst_kebocfg.moc"
