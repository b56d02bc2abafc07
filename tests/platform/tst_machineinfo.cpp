// Machine information of logs, error reports and password requests.

#include "platform/MachineInfo.h"

#include <QTest>

class TstMachineInfo : public QObject {
    Q_OBJECT

private slots:
    void volumeSerialText_data()
    {
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QString>("text");
        // The high 16 bits come first, each half as four upper-case hex digits padded with zeros,
        // joined by '-'.
        QTest::newRow("high AB, low CD") << quint32(0x00AB00CD) << "00AB-00CD";
        QTest::newRow("upper case, high half first") << quint32(0x1a2b3c4d) << "1A2B-3C4D";
        QTest::newRow("zero") << quint32(0) << "0000-0000";
        QTest::newRow("all bits") << quint32(0xFFFFFFFF) << "FFFF-FFFF";
    }

    void volumeSerialText()
    {
        QFETCH(quint32, serial);
        QFETCH(QString, text);
        QCOMPARE(platform::formatVolumeSerial(serial), text);
    }

    // The expected load is 100 minus the free percentage, with the percentage truncated before
    // subtracting.
    void load_data()
    {
        QTest::addColumn<quint64>("total");
        QTest::addColumn<quint64>("free");
        QTest::addColumn<int>("load");
        const quint64 gib = Q_UINT64_C(1073741824);
        QTest::newRow("1 GiB, 25 % free") << gib << gib / 4 << 75;
        // Free is about 33.3 %, truncated to 33, so the load is 100 - 33 = 67.
        QTest::newRow("1 GiB, 33.3 % free: quotient truncated") << gib << quint64(gib * 0.333) << 67;
        // 499 * 100 / 1000 = 49.9 truncates to 49, giving 51; taking the used share directly would
        // give 50.1, which truncates to 50.
        QTest::newRow("just under half free") << quint64(1000) << quint64(499) << 51;
        QTest::newRow("all free") << gib << gib << 0;
        QTest::newRow("nothing free") << gib << quint64(0) << 100;
        // A total of zero gives 0, with no division.
        QTest::newRow("total unknown") << quint64(0) << quint64(0) << 0;
        // 64 GiB times 100 still fits in 64 bits, and 16 of 64 free gives the same 75 as the first
        // row.
        QTest::newRow("64 GiB machine") << 64 * gib << 16 * gib << 75;
    }

    void load()
    {
        QFETCH(quint64, total);
        QFETCH(quint64, free);
        QFETCH(int, load);
        QCOMPARE(platform::memoryLoad(total, free), load);
    }

    void thousands_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "0";
        QTest::newRow("999") << quint64(999) << "999";
        // Digits are grouped in threes from the right with '.' between groups.
        QTest::newRow("1000") << quint64(1000) << "1.000";
        QTest::newRow("123456") << quint64(123456) << "123.456";
        QTest::newRow("1 GiB") << Q_UINT64_C(1073741824) << "1.073.741.824";
        // The largest quint64 keeps all 20 digits.
        QTest::newRow("largest") << Q_UINT64_C(18446744073709551615) << "18.446.744.073.709.551.615";
    }

    void thousands()
    {
        QFETCH(quint64, value);
        QFETCH(QString, text);
        QCOMPARE(platform::formatThousands(value), text);
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("text");
        // The text reads "major.minor (build.rest)": with "6.1.0-18-amd64" the build is 0 and the
        // rest is "18-amd64" without its leading '-'.
        QTest::newRow("Debian") << "6.1.0-18-amd64" << "6.1 (0.18-amd64)";
        // Nothing after the build leaves the rest empty, so the text ends in "76.)".
        QTest::newRow("stable point release") << "6.1.76" << "6.1 (76.)";
        // With no third number the build is 0, and "-rc1" gives the rest "rc1".
        QTest::newRow("no patch level") << "6.8-rc1" << "6.8 (0.rc1)";
        // The build keeps its low 16 bits: 65537 becomes 1.
        QTest::newRow("build above 16 bits") << "5.4.65537" << "5.4 (1.)";
        // Text with no numbers gives 0.0 and the whole text as the rest.
        QTest::newRow("not a release") << "unknown" << "0.0 (0.unknown)";
    }

    void versionText()
    {
        QFETCH(QString, release);
        QFETCH(QString, text);
        QCOMPARE(platform::kernelVersionText(release), text);
    }

    void windowsVersionText()
    {
        // Same layout as kernelVersionText, built from the parts directly.
        QCOMPARE(platform::formatVersionText(5, 1, 2600, QStringLiteral("Service Pack 3")),
                 QStringLiteral("5.1 (2600.Service Pack 3)"));
    }

    void platformText_data()
    {
        QTest::addColumn<int>("platformId");
        QTest::addColumn<QString>("text");
        // Ids 0 to 2 have names; any other id, negative ones included, gives "Unknow", compared
        // verbatim.
        QTest::newRow("Win32s") << 0 << "Win32s on Windows 3.1x";
        QTest::newRow("95/98") << 1 << "Windows 95/98";
        QTest::newRow("NT") << 2 << "Windows NT";
        QTest::newRow("other") << 3 << "Unknow";
        QTest::newRow("none") << -1 << "Unknow";
    }

    void platformText()
    {
        QFETCH(int, platformId);
        QFETCH(QString, text);
        QCOMPARE(platform::platformFamilyText(platformId), text);
    }

    void meminfoAvailableIsFree()
    {
        // Values in kB are multiplied by 1024; MemAvailable is preferred for free, so 262144 kB
        // gives 268435456 and MemFree is ignored.
        const auto figures = platform::parseMeminfo("MemTotal:        1048576 kB\n"
                                                    "MemFree:           65536 kB\n"
                                                    "MemAvailable:     262144 kB\n"
                                                    "Buffers:            676 kB\n");
        QVERIFY(figures);
        QCOMPARE(figures->total, Q_UINT64_C(1073741824));
        QCOMPARE(figures->free, Q_UINT64_C(268435456));
    }

    void meminfoOfOldKernelFallsBackToFree()
    {
        // Without MemAvailable, MemFree is used: 250 kB is 256000 bytes.
        const auto figures = platform::parseMeminfo("MemTotal: 1000 kB\nMemFree: 250 kB\n");
        QVERIFY(figures);
        QCOMPARE(figures->free, Q_UINT64_C(256000));
        // Input without MemTotal gives an empty result.
        QVERIFY(!platform::parseMeminfo("Buffers: 1 kB\n"));
    }

    void lines()
    {
        // The first field is the network user name and the second the computer name, as the
        // expected lines show.
        const platform::GenericInfo generic{QStringLiteral("maria"), QStringLiteral("LAB-07")};
        platform::SystemInfo system;
        system.versionText = QStringLiteral("5.1 (2600.Service Pack 3)");
        system.platformText = QStringLiteral("Windows NT");
        system.registeredOwner = QStringLiteral("Reitoria");
        system.totalMemory = Q_UINT64_C(1073741824);
        system.freeMemory = Q_UINT64_C(268435456);
        system.memoryLoad = 75;
        // The lines come in a fixed order, computer first; the memory figures use formatThousands
        // and keep a trailing space.
        const QStringList expected = {
            QStringLiteral("Nome Computador Rede: LAB-07"),
            QStringLiteral("Nome do Usuário Rede: maria"),
            QStringLiteral("Usuário: Reitoria"),
            QStringLiteral("Versão do Sistema Operacional: 5.1 (2600.Service Pack 3)"),
            QStringLiteral("Plataforma: Windows NT"),
            QStringLiteral("Memória Total: 1.073.741.824 "),
            QStringLiteral("Memória Livre: 268.435.456 "),
            QStringLiteral("Memória Utilizada: 75 % "),
        };
        QCOMPARE(platform::machineInfoLines(generic, system), expected);
    }

#ifdef Q_OS_LINUX
    // On Linux the Windows-only fields stay at their fallbacks, the load must agree with
    // memoryLoad, and the volume serial must be present and equal on a second call.
    void thisMachine()
    {
        const platform::GenericInfo generic = platform::genericInfo();
        QVERIFY(!generic.networkUserName.isEmpty());
        QVERIFY(!generic.computerName.isEmpty());

        const platform::SystemInfo system = platform::systemInfo();
        QCOMPARE(system.platformText, QStringLiteral("Unknow"));
        QCOMPARE(system.registeredOwner, QString());
        QVERIFY(system.versionText.contains(QStringLiteral(" (")));
        QVERIFY(system.totalMemory > 0 && system.freeMemory <= system.totalMemory);
        QCOMPARE(system.memoryLoad, platform::memoryLoad(system.totalMemory, system.freeMemory));

        const auto serial = platform::volumeSerial();
        QVERIFY(serial);
        QCOMPARE(platform::volumeSerial(), serial);
    }
#endif
};

QTEST_GUILESS_MAIN(TstMachineInfo)
#include "tst_machineinfo.moc"
