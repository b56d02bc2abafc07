// The university's clock: the server's time read at a connection, carried
// forward by a monotonic clock whatever this machine's clock says, and
// reported as old once a day has passed without a connection.
#include "app/RelogioReitoria.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using app::RelogioReitoria;

class TstRelogioReitoria : public QObject {
    Q_OBJECT

    qint64 monotonico_ = 0;
    RelogioReitoria relogio() { return RelogioReitoria([this] { return monotonico_; }); }

private slots:
    void init() { monotonico_ = 1000000; }

    void nuncaLido()
    {
        RelogioReitoria r = relogio();
        QVERIFY(!r.lido());
        QVERIFY(!r.agora().isValid());
        QVERIFY(r.desatualizado());
        QCOMPARE(r.aviso(), QStringLiteral("Sem conexão com a Reitoria nesta sessão: os prazos seguem a hora deste "
                                           "computador até a próxima conexão."));
    }

    // The reading goes forward with the monotonic clock only; a day later
    // it is old, and the notice says since when.
    void levadoAdiante()
    {
        RelogioReitoria r = relogio();
        const QDateTime servidor(QDate(2031, 3, 10), QTime(23, 59, 0));
        r.registra(servidor);
        QCOMPARE(r.agora(), servidor);
        monotonico_ += 90 * 1000;
        QCOMPARE(r.agora(), QDateTime(QDate(2031, 3, 11), QTime(0, 0, 30)));
        QVERIFY(!r.desatualizado());
        QVERIFY(r.aviso().isEmpty());
        monotonico_ += RelogioReitoria::kUmDiaMs;
        QVERIFY(r.desatualizado());
        QCOMPARE(r.agora(), QDateTime(QDate(2031, 3, 12), QTime(0, 0, 30)));
        QCOMPARE(r.aviso(), QStringLiteral("Sem conexão com a Reitoria desde 10/03/2031 23:59: os prazos seguem a "
                                           "hora da Reitoria lida naquela conexão."));
        // a new connection makes it current again
        r.registra(QDateTime(QDate(2031, 3, 20), QTime(8, 0)));
        QVERIFY(!r.desatualizado());
        QCOMPARE(r.agora(), QDateTime(QDate(2031, 3, 20), QTime(8, 0)));
        // an invalid reading changes nothing
        r.registra(QDateTime());
        QCOMPARE(r.leitura(), QDateTime(QDate(2031, 3, 20), QTime(8, 0)));
    }

    // The next session starts offline from the last reading, carried
    // forward by what this machine counted since; two days later (as the
    // file says) it is old; an unreadable file leaves the clock unread.
    void retomadoNaProximaSessao()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("relogio"));
        const QDateTime servidor(QDate(2031, 3, 10), QTime(9, 0));
        {
            RelogioReitoria r = relogio();
            r.guardaEm(arquivo);
            QVERIFY(!r.lido());
            r.registra(servidor);
        }
        {
            RelogioReitoria r = relogio();
            r.guardaEm(arquivo);
            QVERIFY(r.lido());
            QCOMPARE(r.leitura(), servidor);
            QVERIFY(r.agora() >= servidor && r.agora() < servidor.addSecs(3600));
            QVERIFY(!r.desatualizado());
        }
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(servidor.toString(Qt::ISODate).toUtf8() + '\n'
                    + QDateTime::currentDateTimeUtc().addDays(-2).toString(Qt::ISODate).toUtf8() + '\n');
        }
        {
            RelogioReitoria r = relogio();
            r.guardaEm(arquivo);
            QVERIFY(r.desatualizado());
            QVERIFY(r.agora() >= servidor.addDays(2) && r.agora() < servidor.addDays(2).addSecs(3600));
            QCOMPARE(r.aviso(), QStringLiteral("Sem conexão com a Reitoria desde 10/03/2031 09:00: os prazos seguem a "
                                               "hora da Reitoria lida naquela conexão."));
        }
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("lixo\n");
        }
        RelogioReitoria r = relogio();
        r.guardaEm(arquivo);
        QVERIFY(!r.lido());
    }
};

QTEST_GUILESS_MAIN(TstRelogioReitoria)
#include "tst_relogioreitoria.moc"
