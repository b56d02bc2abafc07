// The word counter of the summary and the keywords, and the summary label.
#include "text/ContaPalavras.h"

#include <QTest>

using namespace text;

class TstContaPalavras : public QObject
{
    Q_OBJECT

private slots:
    void conta_data();
    void conta();
    void separadores();
    void textoLongo();
    void rotulo_data();
    void rotulo();
    void limiteDoResumo();
};

// The rows pin down the separators as exactly tab, LF, CR, space, apostrophe, full stop, comma,
// colon and semicolon. Hyphens, other punctuation, dashes and the no-break space join characters
// into a word.
void TstContaPalavras::conta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("palavras");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("one letter") << "a" << 1;
    QTest::newRow("one blank") << " " << 0;
    QTest::newRow("one separator") << "." << 0;
    QTest::newRow("comma and blank") << "um, dois" << 2;
    QTest::newRow("ends with full stop") << "fim de texto." << 3;
    QTest::newRow("hyphen joins") << "bem-vindo" << 1;
    QTest::newRow("two letters") << "ab" << 1;
    QTest::newRow("word then blank") << "ab " << 1;
    QTest::newRow("blank then word") << " ab" << 1;
    QTest::newRow("letter, blank, letter") << "a b" << 2;
    QTest::newRow("blanks around") << "  a  " << 1;
    QTest::newRow("only separators") << " \t;:,.'" << 0;
    QTest::newRow("apostrophe splits") << "d'água" << 2;
    QTest::newRow("colon and semicolon") << "a:b;c" << 3;
    QTest::newRow("tab, LF, CR") << "a\tb\nc\r\nd" << 4;
    QTest::newRow("digits are words") << "1999 2000" << 2;
    // "a!b?" is one word and "(c)" is another, so the count is 2.
    QTest::newRow("other punctuation joins") << "a!b? (c)" << 2;
    QTest::newRow("accented letters") << "ação é" << 2;
    // The dash is not a separator, so it counts as a word of its own, which gives 3.
    QTest::newRow("dash character") << "a \u2014 b" << 3;
    QTest::newRow("non-breaking space joins") << "a\u00A0b" << 1;
    QTest::newRow("keywords") << "ciência, saúde; educação." << 3;
}

void TstContaPalavras::conta()
{
    QFETCH(QString, texto);
    QFETCH(int, palavras);
    QCOMPARE(contaPalavras(texto), palavras);
}

void TstContaPalavras::separadores()
{
    const QString separadores = QStringLiteral("\t\n\r '.,:;");
    // Checks every code point below 0x300 against the nine-character set, so no other character in
    // that range can become a separator without failing here.
    for (char16_t c = 0; c < 0x300; ++c)
        QCOMPARE(ehSeparadorPalavras(QChar(c)), separadores.contains(QChar(c)));
}

void TstContaPalavras::textoLongo()
{
    // A long pasted text is counted in one pass.
    QString texto;
    // Hyphens join, so each copy of "palavra-chave, " counts as exactly one word, and 100000
    // copies give 100000.
    const QString palavra = QStringLiteral("palavra-chave, ");
    texto.reserve(100000 * palavra.size());
    for (int i = 0; i < 100000; ++i)
        texto += palavra;
    QCOMPARE(contaPalavras(texto), 100000);
    // Dropping the trailing ", " makes the text end inside a word. The count must not change
    // whether or not a separator ends the text.
    texto.chop(2);
    QCOMPARE(contaPalavras(texto), 100000);
}

void TstContaPalavras::rotulo_data()
{
    QTest::addColumn<int>("palavras");
    QTest::addColumn<QString>("rotulo");

    // Zero gives an empty label. Other counts are padded with zeros to three digits, and
    // four-digit counts are not cut.
    QTest::newRow("none") << 0 << "";
    QTest::newRow("one") << 1 << "001 palavras.";
    QTest::newRow("two digits") << 42 << "042 palavras.";
    QTest::newRow("limit") << 700 << "700 palavras.";
    QTest::newRow("four digits") << 1234 << "1234 palavras.";
}

void TstContaPalavras::rotulo()
{
    QFETCH(int, palavras);
    QFETCH(QString, rotulo);
    QCOMPARE(rotuloPalavras(palavras), rotulo);
}

void TstContaPalavras::limiteDoResumo()
{
    QCOMPARE(QString::fromUtf8(MensagemResumoExcedido), QStringLiteral("O Resumo excedeu 700 palavras"));
    // The limit is inclusive: 700 words are allowed and 701 exceed it.
    QVERIFY(!resumoExcedeLimite(0));
    QVERIFY(!resumoExcedeLimite(700));
    QVERIFY(resumoExcedeLimite(701));

    QString resumo;
    // 700 copies of "termo " count 700 words, since the trailing space adds none. Appending "mais"
    // makes 701.
    for (int i = 0; i < 700; ++i)
        resumo += QStringLiteral("termo ");
    QVERIFY(!resumoExcedeLimite(contaPalavras(resumo)));
    resumo += QStringLiteral("mais");
    QVERIFY(resumoExcedeLimite(contaPalavras(resumo)));
}

QTEST_GUILESS_MAIN(TstContaPalavras)
#include "tst_contapalavras.moc"
