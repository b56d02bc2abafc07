/*
 * Tests the packing of configuration values by Empacota and Desempacota under each section's key.
 * The packed text is Base64 of an 8-byte salt, an 8-byte vector, and an inner Base64 text holding
 * the ciphertext. The helpers rebuild that layout with Qt's Base64, OpenSSL's Triple DES and a
 * hand-written CFB-8 loop. Fixed salt and vector make the output deterministic, which the layout
 * and known-answer tests rely on. Other tests cover broken input, refused input, line breaks and
 * random salts.
 */
#include "config/Desempacota.h"
#include "config/Haval.h"

#include <QtTest>

#include <openssl/evp.h>

using config::Desempacota;
using config::Empacota;

namespace {

const QString kPesquisador = QStringLiteral("BD_PESQUISADOR");
const QString kReitoria = QStringLiteral("BD_REITORIA");

// Each is 8 bytes, the length Empacota requires for both salt and vector.
QByteArray salt() { return QByteArray::fromHex("0102030405060708"); }
QByteArray vector() { return QByteArray::fromHex("a1b2c3d4e5f60718"); }

// The packed layout assembled with Qt's own Base64 encoder.
QString assemble(const QByteArray &salt, const QByteArray &iv, const QByteArray &inner)
{
    return QString::fromLatin1((salt + iv + inner).toBase64());
}

// One Triple DES EDE block with OpenSSL's ECB mode.
QByteArray encipherBlock(const QByteArray &key, const QByteArray &block)
{
    // The key is 24 bytes from keyFor, and one 8-byte block is enciphered with padding off. Any
    // failing step gives an empty result. EVP_CIPHER_CTX_free accepts a null context.
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    unsigned char out[16];
    int n = 0;
    const bool ok = ctx
        && EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()), nullptr) == 1
        && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1
        && EVP_EncryptUpdate(ctx, out, &n, reinterpret_cast<const unsigned char *>(block.constData()), 8) == 1
        && n == 8;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? QByteArray(reinterpret_cast<const char *>(out), 8) : QByteArray();
}

// CFB-8 written out step by step: encipher the register, XOR its first byte
// with the input byte, shift the ciphertext byte into the register.
QByteArray cfb8ByHand(const QByteArray &input, const QByteArray &key, const QByteArray &iv, bool encrypt)
{
    // The register starts as the vector. The byte shifted in is always the ciphertext byte: the
    // output when encrypting, the input when decrypting. mid(1) plus one byte keeps the register
    // at 8 bytes.
    QByteArray reg = iv;
    QByteArray out;
    for (char in : input) {
        const QByteArray enciphered = encipherBlock(key, reg);
        // An empty result stands for a failed block, so callers can see the failure through a size
        // mismatch.
        if (enciphered.size() != 8)
            return QByteArray();
        const char o = char(in ^ enciphered[0]);
        out.append(o);
        reg = reg.mid(1) + (encrypt ? o : in);
    }
    return out;
}

QByteArray keyFor(const QByteArray &salt, const QString &keyText)
{
    // The haval256_5 digest of the salt followed by the Latin-1 key text. Its first 24 bytes are
    // the Triple DES key.
    return config::haval256_5(salt + keyText.toLatin1()).left(24);
}

} // namespace

class TstDesempacota : public QObject {
    Q_OBJECT

private slots:
    void sectionKeys_data();
    void sectionKeys();
    void roundTrip_data();
    void roundTrip();
    void sixteenBytesUnpackToEmpty_data();
    void sixteenBytesUnpackToEmpty();
    void abcLayout();
    void sameValueDiffersUnderEachKey();
    void cipherMatchesCfb8ByHand_data();
    void cipherMatchesCfb8ByHand();
    void knownAnswer_data();
    void knownAnswer();
    void lineBreaksSkipped();
    void incompleteInnerGroupIgnored();
    void unpackErrors_data();
    void unpackErrors();
    void packRefusals_data();
    void packRefusals();
    void randomSaltAndVector();
};

// Only the two exact section names have keys. Letter case and a trailing blank make a different
// name, and such names, like any other, get an empty key.
void TstDesempacota::sectionKeys_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("local") << kPesquisador << "Q7XW2KPL9ZBV4TRM8YC";
    QTest::newRow("central") << kReitoria << "VQ8JH2LWZ6XKC3N";
    QTest::newRow("support") << "SUPORTE" << "";
    QTest::newRow("lower case is another section") << "bd_pesquisador" << "";
    QTest::newRow("blank is another section") << "BD_REITORIA " << "";
    QTest::newRow("empty") << "" << "";
}

void TstDesempacota::sectionKeys()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QCOMPARE(config::unpackKeyFor(section), key);
    // The mail key is the same text as the BD_PESQUISADOR key.
    QCOMPARE(config::mailKey(), QStringLiteral("Q7XW2KPL9ZBV4TRM8YC"));
}

void TstDesempacota::roundTrip_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("plain");

    const QString accents = QString::fromUtf8("Ação, pé, € e „aspas“ ÿ");
    QString all;
    // Covers code points 1–255. U+0080–U+009F are replaced with 'x' because most of them have no
    // Windows-1252 byte.
    for (int b = 1; b < 256; ++b)
        all += QChar(b >= 0x80 && b < 0xA0 ? u'x' : char16_t(b));
    for (const QString &section : {kPesquisador, kReitoria, QStringLiteral("SUPORTE")}) {
        QTest::addRow("%s empty", qPrintable(section)) << section << QString();
        QTest::addRow("%s abc", qPrintable(section)) << section << "abc";
        QTest::addRow("%s blanks kept", qPrintable(section)) << section << "  senha  ";
        QTest::addRow("%s accents", qPrintable(section)) << section << accents;
        QTest::addRow("%s long", qPrintable(section)) << section << all;
    }
}

void TstDesempacota::roundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, plain);
    const QString key = config::unpackKeyFor(section);
    QCOMPARE(Desempacota(Empacota(plain, key), key), plain);
    // The round trip holds both with a random salt and vector and with the fixed ones.
    QCOMPARE(Desempacota(Empacota(plain, key, salt(), vector()), key), plain);
}

void TstDesempacota::sixteenBytesUnpackToEmpty_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("local") << config::unpackKeyFor(kPesquisador);
    QTest::newRow("central") << config::unpackKeyFor(kReitoria);
    QTest::newRow("empty key") << QString();
}

void TstDesempacota::sixteenBytesUnpackToEmpty()
{
    QFETCH(QString, key);
    const QString packed = assemble(salt(), vector(), QByteArray());
    // The 16 bytes of salt and vector take 24 Base64 characters (16 bytes are 6 groups of 3,
    // rounded up). No inner text follows, and that unpacks to an empty string.
    QCOMPARE(packed.size(), 24);
    const QString plain = Desempacota(packed, key);
    QVERIFY(plain.isEmpty());
    QCOMPARE(Empacota(QString(), key, salt(), vector()), packed);
}

void TstDesempacota::abcLayout()
{
    for (const QString &section : {kPesquisador, kReitoria, QStringLiteral("OUTRA")}) {
        const QString key = config::unpackKeyFor(section);
        const QString packed = Empacota(QStringLiteral("abc"), key, salt(), vector());
        const QByteArray d = QByteArray::fromBase64(packed.toLatin1());
        // Traced: 3 plaintext bytes give 3 ciphertext bytes under CFB-8, which are 4 inner Base64
        // characters with no '='. That makes 8 + 8 + 4 = 20 bytes.
        QCOMPARE(d.size(), 20);
        QCOMPARE(d.left(8), salt());
        QCOMPARE(d.mid(8, 8), vector());
        const QByteArray inner = d.mid(16);
        QVERIFY2(!inner.contains('='), inner.constData());
        const auto decoded = QByteArray::fromBase64Encoding(inner, QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(decoded);
        QCOMPARE(decoded.decoded.size(), 3);
        QCOMPARE(Desempacota(packed, key), QStringLiteral("abc"));
    }
}

void TstDesempacota::sameValueDiffersUnderEachKey()
{
    const QString plain = QStringLiteral("sysdba-pesquisa");
    const QString local = config::unpackKeyFor(kPesquisador);
    const QString central = config::unpackKeyFor(kReitoria);
    const QString packed = Empacota(plain, local, salt(), vector());

    const QString underLocal = Desempacota(packed, local);
    const QString underCentral = Desempacota(packed, central);
    const QString underEmpty = Desempacota(packed, QString());
    QCOMPARE(underLocal, plain);
    // CFB-8 works byte by byte, so a wrong key still gives a text of the same length, only with
    // different contents.
    QCOMPARE(underCentral.size(), plain.size());
    QCOMPARE(underEmpty.size(), plain.size());
    QVERIFY(underCentral != plain);
    QVERIFY(underEmpty != plain);
    QVERIFY(underCentral != underEmpty);
}

void TstDesempacota::cipherMatchesCfb8ByHand_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("local") << config::unpackKeyFor(kPesquisador);
    QTest::newRow("central") << config::unpackKeyFor(kReitoria);
    QTest::newRow("empty key") << QString();
}

void TstDesempacota::cipherMatchesCfb8ByHand()
{
    QFETCH(QString, key);
    const QString text = QString::fromUtf8("Senhaç€ de teste, 8+ bytes");
    // Packing works on these Windows-1252 bytes, so the hand-written cipher is fed bytes rather
    // than the QString.
    const QByteArray plain = "Senha\xE7\x80 de teste, 8+ bytes"; // the same text in Windows-1252
    const QByteArray k = keyFor(salt(), key);
    QCOMPARE(k.size(), 24);

    // The first byte by hand: the register is the vector.
    const QByteArray first = encipherBlock(k, vector());
    QCOMPARE(first.size(), 8);
    const QByteArray byHand = cfb8ByHand(plain, k, vector(), true);
    QCOMPARE(byHand.size(), plain.size());
    QCOMPARE(char(byHand[0]), char(plain[0] ^ first[0]));

    // Packing produces the same ciphertext...
    const QByteArray d = QByteArray::fromBase64(Empacota(text, key, salt(), vector()).toLatin1());
    // d.mid(16) is the inner Base64 text, and decoding it gives the raw ciphertext.
    QCOMPARE(QByteArray::fromBase64(d.mid(16)), byHand);

    // ...and unpacking reads a value assembled by hand.
    QCOMPARE(cfb8ByHand(byHand, k, vector(), false), plain);
    QCOMPARE(Desempacota(assemble(salt(), vector(), byHand.toBase64()), key), text);
}

void TstDesempacota::knownAnswer_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("packed");

    // These fix the exact output for the fixed salt and vector, one row per key.
    QTest::newRow("local") << kPesquisador << QString::fromUtf8("pesquisador-ção€") << "AQIDBAUGBwihssPU5fYHGEdRSTZ3bU4xekZoQTMrMGVYSWpLVmc9PQ==";
    QTest::newRow("central") << kReitoria << "abc" << "AQIDBAUGBwihssPU5fYHGGJiakc=";
    QTest::newRow("empty key") << "SUPORTE" << "suporte@exemplo.br" << "AQIDBAUGBwihssPU5fYHGG1sNTMxVU4rVXpsc0R6WVlEdi9acjFyeA==";
}

// Fixed salt and vector: any change of the algorithm changes these texts.
void TstDesempacota::knownAnswer()
{
    QFETCH(QString, section);
    QFETCH(QString, plain);
    QFETCH(QString, packed);
    const QString key = config::unpackKeyFor(section);
    QCOMPARE(Empacota(plain, key, salt(), vector()), packed);
    QCOMPARE(Desempacota(packed, key), plain);
}

void TstDesempacota::lineBreaksSkipped()
{
    const QString key = config::unpackKeyFor(kReitoria);
    const QString packed = Empacota(QStringLiteral("usuario.central"), key, salt(), vector());
    QString broken;
    // Cuts the text into 5-character pieces, alternating the line breaks. i = 0 gets "\n", i = 5
    // (odd) gets "\r\n", i = 10 gets "\n", and so on.
    for (qsizetype i = 0; i < packed.size(); i += 5)
        broken += packed.mid(i, 5) + (i % 2 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    QCOMPARE(Desempacota(broken, key), QStringLiteral("usuario.central"));
}

void TstDesempacota::incompleteInnerGroupIgnored()
{
    const QString key = config::unpackKeyFor(kPesquisador);
    const QByteArray d = QByteArray::fromBase64(Empacota(QStringLiteral("abcdef"), key, salt(), vector()).toLatin1());
    // The 6 ciphertext bytes are 8 inner Base64 characters, so d is 16 + 8 bytes.
    QCOMPARE(d.size(), 16 + 8);
    // A trailing inner group of 1 to 3 characters is dropped, and the complete groups before it
    // still unpack to "abcdef".
    for (const QByteArray &tail : {QByteArray("Q"), QByteArray("QU"), QByteArray("QUJ")})
        QCOMPARE(Desempacota(QString::fromLatin1((d + tail).toBase64()), key), QStringLiteral("abcdef"));
    // With only part of a group the ciphertext is empty.
    QCOMPARE(Desempacota(assemble(salt(), vector(), "QUJ"), key), QString());
}

void TstDesempacota::unpackErrors_data()
{
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QString>("fragment");

    const QString notBase64 = QStringLiteral("Base64");
    const QString tooShort = QStringLiteral("16 bytes");
    QTest::newRow("empty") << "" << tooShort;
    QTest::newRow("only a line break") << "\r\n" << tooShort;
    QTest::newRow("three bytes") << "QUJD" << tooShort;
    // 15 bytes is one short of salt plus vector, so this counts as too short even though the
    // Base64 is valid.
    QTest::newRow("fifteen bytes") << QString::fromLatin1(QByteArray(15, 'x').toBase64()) << tooShort;
    QTest::newRow("invalid characters") << "!!!!QUJD" << notBase64;
    QTest::newRow("blank inside") << "QUJD QUJD" << notBase64;
    // 18 bytes give 24 characters. Dropping one leaves 23, which is not a whole number of groups.
    QTest::newRow("incomplete group") << QString::fromLatin1(QByteArray(18, 'x').toBase64()).chopped(1) << notBase64;
    QTest::newRow("fill character in the middle") << "QQ==QUJDQUJDQUJDQUJDQUJD" << notBase64;
    QTest::newRow("fill character alone") << "QUJD====" << notBase64;
    QTest::newRow("non-ASCII character") << QString::fromUtf8("QUJDÇUJDQUJDQUJDQUJDQUJD") << notBase64;
}

void TstDesempacota::unpackErrors()
{
    QFETCH(QString, packed);
    QFETCH(QString, fragment);
    // The same error is expected under each of the three keys.
    for (const QString &key : {config::unpackKeyFor(kPesquisador), config::unpackKeyFor(kReitoria), QString()}) {
        try {
            Desempacota(packed, key);
            QFAIL("the value was unpacked");
        } catch (const config::UnpackError &e) {
            QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
            // what() must carry the message encoded as UTF-8.
            QCOMPARE(QString::fromUtf8(e.what()), e.message());
        }
    }
}

void TstDesempacota::packRefusals_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QString>("fragment");

    // Characters outside Windows-1252, in either the text or the key, are named by their code
    // point. Salt and vector must each be exactly 8 bytes.
    QTest::newRow("arrow in text") << QString::fromUtf8("a→b") << "K" << salt() << vector() << "U+2192";
    QTest::newRow("emoji in text") << QString::fromUtf8("x😀") << "K" << salt() << vector() << "U+1F600";
    QTest::newRow("Greek in key") << "abc" << QString::fromUtf8("chaveΩ") << salt() << vector() << "U+03A9";
    QTest::newRow("short salt") << "abc" << "K" << salt().left(7) << vector() << "8 bytes";
    QTest::newRow("long vector") << "abc" << "K" << salt() << vector() + 'x' << "8 bytes";
}

void TstDesempacota::packRefusals()
{
    QFETCH(QString, plain);
    QFETCH(QString, key);
    QFETCH(QByteArray, salt);
    QFETCH(QByteArray, iv);
    QFETCH(QString, fragment);
    try {
        Empacota(plain, key, salt, iv);
        QFAIL("the value was packed");
    } catch (const config::UnpackError &) {
        QFAIL("packing refused with an unpacking error");
    } catch (const config::Error &e) {
        QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
    }
}

void TstDesempacota::randomSaltAndVector()
{
    const QByteArray a = config::randomBytes(32);
    const QByteArray b = config::randomBytes(32);
    QCOMPARE(a.size(), 32);
    QVERIFY(a != b);
    // Asking for zero bytes gives an empty array.
    QCOMPARE(config::randomBytes(0), QByteArray());

    const QString key = config::unpackKeyFor(kPesquisador);
    // Without a salt and vector, Empacota draws random ones. Two packings of the same text
    // therefore differ, yet both unpack to the same value.
    const QString p1 = Empacota(QStringLiteral("mesma senha"), key);
    const QString p2 = Empacota(QStringLiteral("mesma senha"), key);
    QVERIFY(p1 != p2);
    QCOMPARE(Desempacota(p1, key), Desempacota(p2, key));
}

QTEST_APPLESS_MAIN(TstDesempacota)
#include "tst_desempacota.moc"
