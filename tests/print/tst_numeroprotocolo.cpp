// Protocol numbers: the 11-digit number of a server time, the candidature
// number one day later, the production number from milliseconds.

#include "print/NumeroProtocolo.h"

#include <QTest>

class TstNumeroProtocolo : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a server time with its protocol number and its candidature number. In every
    // row the candidature number is the protocol number plus 86400, one day of seconds.
    void numeros_data()
    {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("candidatura");

        // Builds the moment from day, month and year in that order, plus a time of day.
        // Milliseconds are 0 unless given.
        auto dt = [](int d, int m, int a, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(a, m, d), QTime(h, mi, s, ms));
        };
        QTest::newRow("example") << dt(15, 3, 2010, 14, 30, 5) << "63404346605" << "63404433005";
        // This is the same second as the row above with 999 ms added. The number counts whole
        // seconds, so the milliseconds never round it up.
        QTest::newRow("milliseconds cut") << dt(15, 3, 2010, 14, 30, 5, 999) << "63404346605" << "63404433005";
        // 30/12/1899 is day 693 594.
        QTest::newRow("day 693594 midnight") << dt(30, 12, 1899, 0, 0, 0) << "59926521600" << "59926608000";
        // 23:59:59 here and the midnight in the next row differ by exactly 1. The day count and
        // the seconds of the day therefore join with no gap.
        QTest::newRow("last second of a day") << dt(15, 3, 2010, 23, 59, 59) << "63404380799" << "63404467199";
        QTest::newRow("midnight after it") << dt(16, 3, 2010, 0, 0, 0) << "63404380800" << "63404467200";
        QTest::newRow("last second of the year") << dt(31, 12, 2010, 23, 59, 59) << "63429523199" << "63429609599";
        QTest::newRow("new year") << dt(1, 1, 2011, 0, 0, 0) << "63429523200" << "63429609600";
        QTest::newRow("candidature crosses the year") << dt(31, 12, 2010, 12, 0, 0) << "63429480000" << "63429566400";
        QTest::newRow("leap day") << dt(29, 2, 2012, 10, 0, 0) << "63466192800" << "63466279200";
        // The candidature number of 28/02/2012 equals the protocol number of 29/02/2012, so the
        // added day lands on the leap day.
        QTest::newRow("day before leap day: candidature on 29/02") << dt(28, 2, 2012, 10, 0, 0) << "63466106400"
                                                                     << "63466192800";
        QTest::newRow("no leap day in 2011") << dt(28, 2, 2011, 10, 0, 0) << "63434570400" << "63434656800";
        // 1/1/1 at midnight gives 86400. Days are counted from 1 and multiplied by 86400, and the
        // seconds of the day are then added.
        QTest::newRow("first day of the era") << dt(1, 1, 1, 0, 0, 0) << "86400" << "172800";
    }

    void numeros()
    {
        QFETCH(QDateTime, momento);
        QFETCH(QString, numero);
        QFETCH(QString, candidatura);
        QCOMPARE(print::numeroProtocolo(momento), numero);
        QCOMPARE(print::numeroProtocoloCandidatura(momento), candidatura);
    }

    void producao_data()
    {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QString>("protocolo");
        // 10:20:30 is 37230 seconds. 63341259630 minus 37230 is a whole multiple of 86400, the
        // same scale as numeros_data.
        QTest::newRow("example") << QDateTime(QDate(2008, 3, 15), QTime(10, 20, 30, 0)) << "63341259630";
        QTest::newRow("milliseconds are cut") << QDateTime(QDate(2008, 3, 15), QTime(10, 20, 30, 999))
                                              << "63341259630";
        // Midnight of the next day is the example's day plus 86400, with no seconds added.
        QTest::newRow("midnight") << QDateTime(QDate(2008, 3, 16), QTime(0, 0)) << "63341308800";
    }

    void producao()
    {
        QFETCH(QDateTime, momento);
        QFETCH(QString, protocolo);
        QCOMPARE(print::protocoloProducao(momento), protocolo);
    }

    void proximoSegundo()
    {
        QCOMPARE(print::proximoSegundo(QStringLiteral("63404346605")), QStringLiteral("63404346606"));
        const QDateTime ultimo(QDate(2010, 12, 31), QTime(23, 59, 59));
        // Adding one to the last second of 2010 must carry through the digits and match the number
        // of the new year's first second.
        QCOMPARE(print::proximoSegundo(print::numeroProtocolo(ultimo)), print::numeroProtocolo(ultimo.addSecs(1)));
    }
};

// No widgets are involved, so a core application is enough to run these checks.
QTEST_GUILESS_MAIN(TstNumeroProtocolo)
#include "tst_numeroprotocolo.moc"
