#include "config/Haval.h"

#include <QtTest>

class TstHaval : public QObject {
    Q_OBJECT

private slots:
    void knownAnswers_data();
    void knownAnswers();
};

// Published HAVAL-256/5 values:
// - "", "a", "HAVAL", "0123456789", the alphabet and the 62 letters and
//   digits: the certification data shipped with the reference
//   implementation of Y. Zheng (haval-1.1, Calyptix), reproduced in the
//   Cryptix TestHAVAL suite;
// - "abc" and the 183-character text (two blocks; its alphabet lacks the
//   capital N): PHP's test of its hash
//   extension, ext/hash/tests/haval.phpt;
// - the pangram: the example of the HAVAL article of Wikipedia;
// - the 256 hexadecimal digits of the fraction of pi (two full blocks, the
//   padding alone in a third): the known-answer tests of the .NET library
//   Home.Andir.Cryptography.
void TstHaval::knownAnswers_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");

    const QByteArray part = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMOPQRSTUVWXYZ0123456789";

    QTest::newRow("empty") << QByteArray()
                           << QByteArray("be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330");
    QTest::newRow("a") << QByteArray("a")
                       << QByteArray("de8fd5ee72a5e4265af0a756f4e1a1f65c9b2b2f47cf17ecf0d1b88679a3e22f");
    QTest::newRow("abc") << QByteArray("abc")
                         << QByteArray("976cd6254c337969e5913b158392a2921af16fca51f5601d486e0a9de01156e7");
    QTest::newRow("HAVAL") << QByteArray("HAVAL")
                           << QByteArray("153d2c81cd3c24249ab7cd476934287af845af37f53f51f5c7e2be99ba28443f");
    QTest::newRow("digits") << QByteArray("0123456789")
                            << QByteArray("357e2032774abbf5f04d5f1dec665112ea03b23e6e00425d0df75ea155813126");
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                              << QByteArray("c9c7d8afa159fd9e965cb83ff5ee6f58aeda352c0eff005548153a61551c38ee");
    QTest::newRow("letters and digits")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        << QByteArray("b45cb6e62f2b1320e4f8f1b0b273d45add47c321fd23999dcf403ac37636d963");
    QTest::newRow("quick brown fox")
        << QByteArray("The quick brown fox jumps over the lazy dog")
        << QByteArray("b89c551cdfe2e06dbd4cea2be1bc7d557416c58ebb4d07cbc94e49f710c55be4");
    QTest::newRow("183 characters")
        << part + part + part
        << QByteArray("f93421623f852ac877584d1e4bba5d9345a95f81bfd277fe36dfeed1815f83d5");
    QTest::newRow("fraction of pi")
        << QByteArray("243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA98EC4E6C89452821E638D01377BE5466CF34E90C6C"
                      "C0AC29B7C97C50DD3F84D5B5B54709179216D5D98979FB1BD1310BA698DFB5AC2FFD72DBD01ADFB7B8E1AFED6A267E96"
                      "BA7C9045F12C7F9924A19947B3916CF70801F2E2858EFC16636920D871574E69A458FEA3F4933D7E0D95748F728EB658"
                      "718BCD5882154AEE7B54A41DC25A59B5")
        << QByteArray("24658c4ad929b90693014330089dbeedbf1c28141379b8efb83a8f74f9e91c1f");
}

void TstHaval::knownAnswers()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    QCOMPARE(config::haval256_5(message).toHex(), digest);
}

QTEST_APPLESS_MAIN(TstHaval)
#include "tst_haval.moc"
