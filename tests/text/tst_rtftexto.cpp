// Plain text of RTF documents: hand-written documents in the manner of
// WordPad and of LibreOffice/Word, and the constructs one at a time.
#include "text/RtfTexto.h"
#include "text/Win1252.h"

#include <QFile>
#include <QTest>

using text::rtfParaTexto;

class TstRtfTexto : public QObject
{
    Q_OBJECT

private slots:
    void documentos_data();
    void documentos();
    void construcoes_data();
    void construcoes();
    void gruposDesequilibrados_data();
    void gruposDesequilibrados();
    void win1252();
};

static QByteArray leFixture(const QString &nome)
{
    // RTF_FIXTURES is a folder path set at build time. qFatal ends the whole test process when a
    // fixture is missing.
    QFile arquivo(QStringLiteral(RTF_FIXTURES "/") + nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(nome));
    return arquivo.readAll();
}

void TstRtfTexto::documentos_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QString>("esperado");

    const QString wordpad = QStringLiteral(
        "Avaliação do Projeto\n"
        "Coração, açúcar e pão \u2013 \u201Censaio\u201D de 5\u20AC.\n"
        "\n"
        "\u00B7\tItem À íÍ\n");
    const QString libreoffice = QStringLiteral(
        "Introdução:\tResumo\n"
        "Palavras-chave: ciência; \u20AC e \uF0B7\u03B2beta\u00A0fim\n"
        "próxima {linha} \\ barra\n"
        "Item ligação\n");
    QTest::newRow("wordpad") << "wordpad.rtf" << false << wordpad;
    QTest::newRow("wordpad crlf") << "wordpad.rtf" << true << wordpad;
    QTest::newRow("libreoffice") << "libreoffice.rtf" << false << libreoffice;
    QTest::newRow("libreoffice crlf") << "libreoffice.rtf" << true << libreoffice;
}

void TstRtfTexto::documentos()
{
    QFETCH(QString, fixture);
    QFETCH(bool, crlf);
    QFETCH(QString, esperado);
    QByteArray rtf = leFixture(fixture);
    // Every LF becomes CRLF. Raw line ends are ignored (see the row "raw line ends ignored"), so
    // the expected text is the same for both variants.
    if (crlf)
        rtf.replace("\n", "\r\n");
    bool ok = false;
    QCOMPARE(rtfParaTexto(rtf, &ok), esperado);
    QVERIFY(ok);
}

void TstRtfTexto::construcoes_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("empty group") << QByteArray("{\\rtf1}") << QString();
    // Only the first space after a control word is its delimiter, so both spaces between the words
    // are kept.
    QTest::newRow("word ends at its space")
        << QByteArray("{\\rtf1\\fs24 texto  duplo}") << QStringLiteral("texto  duplo");
    // "\b1" ends at "x" because a parameter stops at the first non-digit. That "x" is text, and so
    // is the "." after "\b0".
    QTest::newRow("word ends at a non-letter")
        << QByteArray("{\\rtf1\\b1x\\b0.}") << QStringLiteral("x.");
    QTest::newRow("negative parameter")
        << QByteArray("{\\rtf1\\fi-360 a}") << QStringLiteral("a");
    // "\parabc" is read as one unknown word, not as "\par" followed by "abc". Only the final
    // "\par" gives a line end.
    QTest::newRow("unknown word ignored")
        << QByteArray("{\\rtf1\\parabc a\\par}") << QStringLiteral("a\n");
    QTest::newRow("par line tab")
        << QByteArray("{\\rtf1 a\\par b\\line c\\tab d}") << QStringLiteral("a\nb\nc\td");
    QTest::newRow("escaped symbols")
        << QByteArray("{\\rtf1 \\\\ \\{ \\}}") << QStringLiteral("\\ { }");
    QTest::newRow("nbsp, optional hyphen, nb hyphen")
        << QByteArray("{\\rtf1 a\\~b pa\\-la\\_vra}") << QStringLiteral("a\u00A0b pala-vra");
    QTest::newRow("backslash before line end is par")
        << QByteArray("{\\rtf1 a\\\nb}") << QStringLiteral("a\nb");
    QTest::newRow("raw line ends ignored")
        << QByteArray("{\\rtf1 a\r\nb\nc}") << QStringLiteral("abc");
    QTest::newRow("hex upper and lower")
        << QByteArray("{\\rtf1 \\'C7\\'e3\\'80\\'96}") << QStringLiteral("Çã\u20AC\u2013");
    // Bytes with no meaning in Windows-1252 pass through as the code point of the same value.
    QTest::newRow("hex undefined in 1252")
        << QByteArray("{\\rtf1 \\'81\\'9d}") << QStringLiteral("\u0081\u009D");
    QTest::newRow("u with default fallback")
        << QByteArray("{\\rtf1 \\u233\\'e9t\\u233?}") << QStringLiteral("été");
    QTest::newRow("u negative")
        << QByteArray("{\\rtf1 \\u-4064?\\u-1 x}") << QStringLiteral("\uF020\uFFFF");
    QTest::newRow("u with uc0")
        << QByteArray("{\\rtf1\\uc0 \\u233 e}") << QStringLiteral("ée");
    QTest::newRow("uc2 kept in its group only")
        << QByteArray("{\\rtf1{\\uc2\\u946 xyz}\\u946 xyz}") << QStringLiteral("\u03B2z\u03B2yz");
    QTest::newRow("fallback ends at a group")
        << QByteArray("{\\rtf1\\uc3\\u233{b}c}") << QStringLiteral("ébc");
    // -10179 wraps to 0xD83D and -8704 to 0xDE00. The two halves form one surrogate pair, U+1F600.
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << QStringLiteral("\U0001F600");
    // A "\*" group is dropped whole, including its nested group, and reading goes on after it.
    QTest::newRow("starred destination")
        << QByteArray("{\\rtf1 a{\\*\\qualquer x{y}z}b}") << QStringLiteral("ab");
    QTest::newRow("named destinations")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1;}{\\stylesheet{Normal;}}"
                      "{\\info{\\title T}}{\\pict 0a0b}{\\header H}{\\footer F}"
                      "{\\listtable{\\list x}}{\\listoverridetable{\\listoverride y}}a}")
        << QStringLiteral("a");
    QTest::newRow("text after a destination group")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a{\\b b}c}") << QStringLiteral("abc");
    // "\bin4" skips the next four raw bytes "}{\}" as data, so those braces do not count as
    // grouping. The following "}" closes the group, and then "b" is read.
    QTest::newRow("bin data skipped")
        << QByteArray("{\\rtf1 a{\\bin4 }{\\}}b}") << QStringLiteral("ab");
    QTest::newRow("typographic words")
        << QByteArray("{\\rtf1\\ldblquote x\\rdblquote \\lquote y\\rquote\\emdash\\bullet}")
        << QStringLiteral("\u201Cx\u201D\u2018y\u2019\u2014\u2022");
    // Whatever follows the closing brace of the outermost group is dropped.
    QTest::newRow("text after the document ignored")
        << QByteArray("{\\rtf1 a}b") << QStringLiteral("a");
    // Input that does not begin with "{\rtf" is decoded as Windows-1252 as it stands, braces and
    // CRLF included.
    QTest::newRow("not rtf: 1252 unchanged")
        << QByteArray("Cora\xe7\xe3o {\\b x}\x80\r\n") << QStringLiteral("Coração {\\b x}\u20AC\r\n");
    // Even one leading blank makes the input non-RTF.
    QTest::newRow("not rtf: leading blank")
        << QByteArray(" {\\rtf1 a}") << QStringLiteral(" {\\rtf1 a}");
    QTest::newRow("not rtf: empty") << QByteArray() << QString();
}

void TstRtfTexto::construcoes()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, esperado);
    bool ok = false;
    QCOMPARE(rtfParaTexto(rtf, &ok), esperado);
    QVERIFY(ok);
    // Also calls without the ok pointer, showing it is optional and does not change the result.
    QCOMPARE(rtfParaTexto(rtf), esperado);
}

void TstRtfTexto::gruposDesequilibrados_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("lido");

    // Unbalanced or cut-off input returns the text read up to that point, with ok false.
    QTest::newRow("unclosed") << QByteArray("{\\rtf1 a{\\b b}") << QStringLiteral("ab");
    QTest::newRow("truncated inside a word") << QByteArray("{\\rtf1 a\\pa") << QStringLiteral("a");
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 a\\'e") << QStringLiteral("a");
    // "\bin99" asks for more bytes than remain, so reading stops and only "a" is kept.
    QTest::newRow("bin beyond the end") << QByteArray("{\\rtf1 a\\bin99 xy}") << QStringLiteral("a");
}

void TstRtfTexto::gruposDesequilibrados()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, lido);
    // ok starts true, so the check proves the call sets it to false.
    bool ok = true;
    QCOMPARE(rtfParaTexto(rtf, &ok), lido);
    QVERIFY(!ok);
}

void TstRtfTexto::win1252()
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = text::win1252::decode(todos);
    // Every byte decodes to exactly one UTF-16 unit.
    QCOMPARE(texto.size(), 256);
    for (int b = 0; b < 256; ++b) {
        // Outside 0x80–0x9F each byte maps to the code point of the same value. Those 32 bytes are
        // checked against the fixed table below.
        if (b < 0x80 || b >= 0xA0)
            QCOMPARE(texto[b].unicode(), char16_t(b));
    }
    QCOMPARE(texto.mid(0x80, 32),
             QStringLiteral("\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021"
                            "\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
                            "\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                            "\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178"));
}

QTEST_GUILESS_MAIN(TstRtfTexto)
#include "tst_rtftexto.moc"
