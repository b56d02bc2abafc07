/*
 * Tests config::IniFile through its three ways in: parse() on raw bytes, load() on a path, and
 * setValue() on an empty object before save(). The rows of value_data() run through value(), which
 * checks how sections, keys, blanks, line ends, comments and the two encodings are read. The file
 * tests check that an absent file reads as empty and that anything but a regular file of sane size
 * throws config::Error. They also check that save() writes Windows-1252 with CR LF and keeps the
 * case already in the file. Bad names and values throw from setValue(), and characters outside
 * Windows-1252 throw from save().
 */
#include "config/IniFile.h"

#include <QtTest>

using config::IniFile;

class TstIniFile : public QObject {
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void absentFile();
    void loadReadsOnlyRegularFiles_data();
    void loadReadsOnlyRegularFiles();
    void loadReadsFile();
    void saveWritesWindows1252WithCrlf();
    void saveLoadRoundTrip();
    void setValueReplacesWithoutRegardToCase();
    void refusals_data();
    void refusals();
    void saveRefusesCharacterOutsideWindows1252();
};

void TstIniFile::value_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Built with CR LF ends; the rows that use it ask for names in other cases, so both section
    // and key lookups must ignore case.
    const QByteArray basic = "[BD_REITORIA]\r\nTIPOCON=REDE\r\nIP=10.0.0.1\r\n";
    QTest::newRow("exact names") << basic << "BD_REITORIA" << "TIPOCON" << "REDE";
    QTest::newRow("section in lower case") << basic << "bd_reitoria" << "IP" << "10.0.0.1";
    QTest::newRow("key in mixed case") << basic << "BD_REITORIA" << "TipoCon" << "REDE";
    QTest::newRow("names in file in lower case")
        << QByteArray("[bd_pesquisador]\ncaminho=C:\\dados\\local.fdb\n") << "BD_PESQUISADOR" << "CAMINHO"
        << "C:\\dados\\local.fdb";
    // An absent key, an absent section and an empty file all give an empty string rather than an
    // error, so value() alone cannot tell them from an empty value such as SQLROLE= below.
    QTest::newRow("missing key") << basic << "BD_REITORIA" << "CTYPE" << "";
    QTest::newRow("missing section") << basic << "BD_PESQUISADOR" << "TIPOCON" << "";
    QTest::newRow("empty file") << QByteArray() << "BD_REITORIA" << "TIPOCON" << "";
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ BD_REITORIA ]  \r\n \tIP \t=  servidor/3051 \t\r\n") << "BD_REITORIA" << "IP"
        << "servidor/3051";
    QTest::newRow("empty value") << QByteArray("[S]\nSQLROLE=\nCTYPE=WIN1252\n") << "S" << "SQLROLE" << "";
    // Only the first '=' splits the line, and blanks are trimmed only at the two ends of the
    // value: " a b==c " gives "a b==c".
    QTest::newRow("value keeps inner blanks and '='")
        << QByteArray("[S]\nUSER= a b==c \n") << "S" << "USER" << "a b==c";
    QTest::newRow("value keeps quotation marks") << QByteArray("[S]\nK=\"x\"\n") << "S" << "K" << "\"x\"";
    QTest::newRow("LF line ends") << QByteArray("[A]\nK=1\n[B]\nK=2") << "B" << "K" << "2";
    QTest::newRow("CR line ends") << QByteArray("[A]\rK=1\r[B]\rK=2\r") << "B" << "K" << "2";
    QTest::newRow("CR line ends, first section") << QByteArray("[A]\rK=1\r[B]\rK=2\r") << "A" << "K" << "1";
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF[BD_REITORIA]\r\nTIPOCON=REDE\r\n") << "BD_REITORIA" << "TIPOCON" << "REDE";
    // With the UTF-8 mark the rest is read as UTF-8; without it the same accents come as single
    // Windows-1252 bytes (0xC1 for Á, 0x80 for €), as the row after the CR LF one shows.
    QTest::newRow("UTF-8 byte-order mark, UTF-8 accents")
        << QByteArray("\xEF\xBB\xBF[S]\nCAMINHO=C:\\\xC3\x81rea \xE2\x82\xAC.fdb\n") << "S" << "CAMINHO"
        << QString::fromUtf8("C:\\Área €.fdb");
    QTest::newRow("CRLF line ends, no CR left in value")
        << QByteArray("[A]\r\nK=1\r\n[B]\r\nK=2\r\n") << "A" << "K" << "1";
    QTest::newRow("Windows-1252 accents")
        << QByteArray("[BD_PESQUISADOR]\r\nCAMINHO=C:\\Pesquisa\\\xC1rea \x80 \xE7\xE3o.fdb\r\n") << "BD_PESQUISADOR"
        << "CAMINHO" << QString::fromUtf8("C:\\Pesquisa\\Área € ção.fdb");
    QTest::newRow("accented key name in other case")
        << QByteArray("[S]\r\nDESCRI\xC7\xC3O=x\r\n") << "S" << QString::fromUtf8("Descrição") << "x";
    // With duplicates the first one found is used. For sections this means keys under a later [s]
    // are never seen, so B reads as empty even though the file holds it.
    QTest::newRow("first duplicate key wins")
        << QByteArray("[S]\nUSER=primeiro\nuser=segundo\n") << "S" << "USER" << "primeiro";
    QTest::newRow("first duplicate section is the one read")
        << QByteArray("[S]\nA=1\n[s]\nA=2\nB=3\n") << "S" << "B" << "";
    // A ';' opens a comment even after leading blanks, so the commented K never counts.
    QTest::newRow("comment line") << QByteArray("[S]\n;K=comentado\nK=valor\n") << "S" << "K" << "valor";
    QTest::newRow("indented comment") << QByteArray("[S]\n  ;K=comentado\n") << "S" << "K" << "";
    // A key before any section header and a line with no '=' are both dropped without an error.
    QTest::newRow("key before any section ignored") << QByteArray("K=solto\n[S]\n") << "S" << "K" << "";
    QTest::newRow("line without '=' ignored") << QByteArray("[S]\nlixo\nK=v\n") << "S" << "K" << "v";
}

void TstIniFile::value()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniFile::parse(file).value(section, key), expected);
}

void TstIniFile::absentFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is fresh, so the file is absent. load() does not throw here but reports exists()
    // as false.
    const IniFile ini = IniFile::load(dir.filePath(QStringLiteral("kebocfg.ini")));
    QVERIFY(!ini.exists());
    QCOMPARE(ini.value(QStringLiteral("BD_REITORIA"), QStringLiteral("TIPOCON")), QString());
}

void TstIniFile::loadReadsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("folder") << "dir";
    QTest::newRow("larger than a configuration file") << "big";
    QTest::newRow("link to a named pipe") << "link";
}

// A name that is no regular file of a sane size is refused without being
// read (a named pipe would block the reading for ever).
void TstIniFile::loadReadsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kebocfg.ini"));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // In the link case the pipe is made under another name, and the config path becomes a link to
    // it, so load() must judge what the link points to. Both cases need the mkfifo command to exit
    // with 0.
    if (kind == u"fifo" || kind == u"link")
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {kind == u"fifo" ? path : fifo}), 0);
    if (kind == u"link")
        QVERIFY(QFile::link(fifo, path));
    if (kind == u"dir")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kebocfg.ini")));
    if (kind == u"big") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte past kMaxFileSize; the refusal must come from the size alone, since the
        // contents are never read.
        QVERIFY(f.resize(IniFile::kMaxFileSize + 1));
    }
    // Each of the four kinds must throw config::Error; a pipe that got read would hang the test
    // instead.
    QVERIFY_THROWS_EXCEPTION(config::Error, IniFile::load(path));
}

void TstIniFile::loadReadsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kebocfg.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The trailing blank of the value is trimmed, but the '=' inside it stays.
    f.write("[SUPORTE]\r\nMAIL = abc= \r\n");
    f.close();
    const IniFile ini = IniFile::load(path);
    QVERIFY(ini.exists());
    QCOMPARE(ini.value(QStringLiteral("suporte"), QStringLiteral("mail")), QStringLiteral("abc="));
}

void TstIniFile::saveWritesWindows1252WithCrlf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kebocfg.ini"));
    IniFile ini;
    ini.setValue(QStringLiteral("BD_PESQUISADOR"), QStringLiteral("CAMINHO"), QString::fromUtf8("C:\\Área€.fdb"));
    // An empty value is still written, as "SQLROLE=" with nothing after it.
    ini.setValue(QStringLiteral("BD_PESQUISADOR"), QStringLiteral("SQLROLE"), QString());
    ini.setValue(QStringLiteral("BD_REITORIA"), QStringLiteral("TIPOCON"), QStringLiteral("REDE"));
    ini.save(path);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Sections come out in the order first set, with one blank CR LF line between them and none at
    // the end. Á and € become the bytes 0xC1 and 0x80.
    QCOMPARE(f.readAll(), QByteArray("[BD_PESQUISADOR]\r\nCAMINHO=C:\\\xC1rea\x80.fdb\r\nSQLROLE=\r\n"
                                     "\r\n[BD_REITORIA]\r\nTIPOCON=REDE\r\n"));
}

void TstIniFile::saveLoadRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kebocfg.ini"));
    const QStringList sections = {QStringLiteral("BD_PESQUISADOR"), QStringLiteral("BD_REITORIA"),
                                  QStringLiteral("SUPORTE")};
    const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("TIPOCON"), QStringLiteral("REDE")},
        {QStringLiteral("IP"), QStringLiteral("127.0.0.1/3051")},
        {QStringLiteral("CAMINHO"), QString::fromUtf8("/srv/pesquisa/dados ção.fdb")},
        {QStringLiteral("USER"), QStringLiteral("QUJDREVGR0g=")},
        {QStringLiteral("SQLROLE"), QString()},
    };
    IniFile ini;
    for (const QString &s : sections)
        for (const auto &[k, v] : pairs)
            ini.setValue(s, k, v + s);
    ini.save(path);

    const IniFile back = IniFile::load(path);
    QVERIFY(back.exists());
    for (const QString &s : sections)
        for (const auto &[k, v] : pairs)
            QCOMPARE(back.value(s, k), v + s);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    // save() keeps the order in which sections were first set.
    QVERIFY(raw.indexOf("[BD_PESQUISADOR]") < raw.indexOf("[BD_REITORIA]"));
    QVERIFY(raw.indexOf("[BD_REITORIA]") < raw.indexOf("[SUPORTE]"));
    // Every LF must be part of a CR LF pair.
    QCOMPARE(raw.count('\n'), raw.count("\r\n"));
}

void TstIniFile::setValueReplacesWithoutRegardToCase()
{
    // setValue on a parsed file finds "Mail" under "[Suporte]" though it is asked in upper case.
    // The saved bytes keep the case and order already in the file instead of the case of the call.
    IniFile ini = IniFile::parse("[Suporte]\r\nMail=velho\r\nOutra=1\r\n");
    ini.setValue(QStringLiteral("SUPORTE"), QStringLiteral("MAIL"), QStringLiteral("novo"));
    QCOMPARE(ini.value(QStringLiteral("suporte"), QStringLiteral("mail")), QStringLiteral("novo"));
    QCOMPARE(ini.value(QStringLiteral("SUPORTE"), QStringLiteral("OUTRA")), QStringLiteral("1"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    ini.save(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Suporte]\r\nMail=novo\r\nOutra=1\r\n"));
}

void TstIniFile::refusals_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("empty section") << "" << "K" << "v";
    QTest::newRow("']' in section") << "A]B" << "K" << "v";
    // A key of only a blank is refused just like an empty one.
    QTest::newRow("empty key") << "S" << " " << "v";
    QTest::newRow("'=' in key") << "S" << "A=B" << "v";
    // A key starting with ';' would be read back as a comment line.
    QTest::newRow("key that reads as a comment") << "S" << ";K" << "v";
    // A line break in the value would split it into a new line of the file on save.
    QTest::newRow("line break in value") << "S" << "K" << "a\r\nb";
}

void TstIniFile::refusals()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    IniFile ini;
    QVERIFY_THROWS_EXCEPTION(config::Error, ini.setValue(section, key, value));
}

void TstIniFile::saveRefusesCharacterOutsideWindows1252()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kebocfg.ini"));
    IniFile ini;
    // setValue accepts the arrow; the refusal comes only from save(), whose message must name the
    // character as U+2192.
    ini.setValue(QStringLiteral("S"), QStringLiteral("K"), QString::fromUtf8("seta →"));
    try {
        ini.save(path);
        QFAIL("save accepted a character outside Windows-1252");
    } catch (const config::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("U+2192")), qPrintable(e.message()));
    }
    // The failed save must leave no file behind at the path.
    QVERIFY(!QFile::exists(path));
}

QTEST_APPLESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
