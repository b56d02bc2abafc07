/*
 * Gathers who and where the application runs and what the operating system and physical memory
 * are. It uses Windows API calls on Windows and passwd, /proc and statfs elsewhere, then turns the
 * figures into the text of the machine-information lines. genericInfo and systemInfo read
 * everything afresh on each call. systemInfo passes its raw numbers through formatVersionText,
 * kernelVersionText, platformFamilyText, parseMeminfo and memoryLoad, which are pure functions
 * that can be tested alone. machineInfoLines only formats a GenericInfo and SystemInfo already
 * gathered, using formatThousands for the memory figures.
 */
#include "MachineInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include "WindowsApi.h"
#include <QSettings>
#include <iterator>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>
#endif

namespace platform {

namespace {

// Placeholder shown for a value that cannot be read, so GenericInfo never holds an empty field.
const QString kNone = QStringLiteral("none");

// Text with any non-space character is returned as is, untrimmed; empty or blank text becomes
// kNone.
QString orNone(const QString &text)
{
    return text.trimmed().isEmpty() ? kNone : text;
}

#ifdef Q_OS_WIN

QString userName()
{
    // Room for the name and its terminator; on failure the name is empty, and orNone later turns
    // it into "none".
    wchar_t buffer[257];
    DWORD size = DWORD(std::size(buffer));
    if (!GetUserNameW(buffer, &size) || size == 0)
        return {};
    return QString::fromWCharArray(buffer, int(size) - 1);  // size counts the terminator
}

QString computerName()
{
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = DWORD(std::size(buffer));
    if (!GetComputerNameW(buffer, &size))
        return {};
    // On success GetComputerNameW reports the length without the terminator, so size is used
    // unchanged.
    return QString::fromWCharArray(buffer, int(size));
}

// GetVersionEx reports what the manifest allows; RtlGetVersion the truth.
bool windowsVersion(RTL_OSVERSIONINFOEXW *version)
{
    using RtlGetVersion = LONG(WINAPI *)(RTL_OSVERSIONINFOEXW *);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll)
        return false;
    const auto get = reinterpret_cast<RtlGetVersion>(GetProcAddress(ntdll, "RtlGetVersion"));
    if (!get)
        return false;
    *version = {};
    // The size field must be set before the call, and the structure is zeroed first so that fields
    // the call leaves alone read as zero; a status of 0 means success.
    version->dwOSVersionInfoSize = sizeof *version;
    return get(version) == 0;
}

#else

QString userName()
{
    // A 16 KiB buffer for the strings of the passwd entry; when the lookup fails or finds no
    // entry, the USER variable is used instead, which may itself be empty.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

#endif

} // namespace

GenericInfo genericInfo()
{
    // Both names pass through orNone, so a failed lookup gives "none", never an empty field.
    return {orNone(userName()), orNone(computerName())};
}

SystemInfo systemInfo()
{
    SystemInfo info;
#ifdef Q_OS_WIN
    RTL_OSVERSIONINFOEXW version;
    // When the version cannot be read, the text becomes "0.0 (0.)", the platform falls to the
    // default family text, and registeredOwner stays empty.
    if (windowsVersion(&version)) {
        info.versionText = formatVersionText(int(version.dwMajorVersion), int(version.dwMinorVersion),
                                             int(version.dwBuildNumber), QString::fromWCharArray(version.szCSDVersion));
        info.platformText = platformFamilyText(int(version.dwPlatformId));
        // NT-family systems keep the owner under the "Windows NT" key and others under "Windows";
        // a missing value reads as an empty string.
        const QString key = version.dwPlatformId == VER_PLATFORM_WIN32_NT
            ? QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")
            : QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
        info.registeredOwner = QSettings(key, QSettings::NativeFormat).value(QStringLiteral("RegisteredOwner")).toString();
    } else {
        info.versionText = formatVersionText(0, 0, 0, QString());
        info.platformText = platformFamilyText(-1);
    }
    MEMORYSTATUSEX memory;
    // dwLength must be set before the call; on failure both memory figures stay 0, and memoryLoad
    // then gives 0.
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory)) {
        info.totalMemory = memory.ullTotalPhys;
        info.freeMemory = memory.ullAvailPhys;
    }
#else
    info.versionText = kernelVersionText(QSysInfo::kernelVersion());
    // Not a Windows family; the system has no registered owner.
    info.platformText = platformFamilyText(-1);
    // When the file cannot be opened or lacks the needed keys, both figures stay 0.
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        if (const auto figures = parseMeminfo(meminfo.readAll())) {
            info.totalMemory = figures->total;
            info.freeMemory = figures->free;
        }
    }
#endif
    // Computed from whatever was gathered on either platform: a total of 8 GiB with 2 GiB free
    // gives 100 - 25 = 75.
    info.memoryLoad = memoryLoad(info.totalMemory, info.freeMemory);
    return info;
}

std::optional<quint32> volumeSerial()
{
#ifdef Q_OS_WIN
    DWORD serial = 0;
    if (!GetVolumeInformationW(L"C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return std::nullopt;
    return quint32(serial);
#else
    struct statfs fs {};
    if (::statfs("/", &fs) != 0)
        return std::nullopt;
    // Linux stores the low half of the 64-bit id first.
    quint32 serial = quint32(fs.f_fsid.__val[0]);
    if (serial == 0 && fs.f_fsid.__val[1] == 0) {
        // A file system without an id: fall back on the device number.
        struct stat root {};
        if (::stat("/", &root) != 0)
            return std::nullopt;
        // With no file-system id, the device number of "/" is used, cut to 32 bits.
        serial = quint32(root.st_dev);
    }
    return serial;
#endif
}

QString formatVolumeSerial(quint32 serial)
{
    // Upper and lower 16 bits, each as four zero-padded hexadecimal digits: 0x00AB00CD gives
    // "00AB-00CD".
    return QStringLiteral("%1-%2")
        .arg(serial >> 16, 4, 16, QLatin1Char('0'))
        .arg(serial & 0xFFFFu, 4, 16, QLatin1Char('0'))
        .toUpper();
}

int memoryLoad(quint64 total, quint64 free)
{
    // An unknown total of 0 would divide by zero, so it gives 0.
    if (total == 0)
        return 0;
    // The free share truncates, so the load rounds up: a total of 3 with 1 free gives 100 - 33 =
    // 67.
    return 100 - int(free * 100 / total);
}

QString formatThousands(quint64 value)
{
    QString digits = QString::number(value);
    // Dots go in from the right every three digits, stopping before the first digit: "1234567"
    // gets a dot after the "1234", then after the "1", giving "1.234.567"; three digits or fewer
    // get none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return digits;
}

QString formatVersionText(int major, int minor, int build, const QString &servicePack)
{
    // Only the low 16 bits of the build are shown, so a build of 0x10005 prints 5; the service
    // pack is written as UTF-8.
    return QString::asprintf("%d.%d (%d.%s)", major, minor, build & 0xFFFF, servicePack.toUtf8().constData());
}

QString kernelVersionText(const QString &release)
{
    // Major and minor are required and the third number is optional; one separator among - . + _ ~
    // is dropped and the rest becomes the suffix. "6.1.0-18-amd64" yields 6, 1, 0 and "18-amd64".
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?[-.+_~]?(.*)$"));
    const QRegularExpressionMatch match = numbers.match(release.trimmed());
    if (!match.hasMatch())
        return formatVersionText(0, 0, 0, release.trimmed());
    // A missing third number captures an empty string, which toInt reads as 0: "5.15" gives "5.15
    // (0.)".
    return formatVersionText(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                             match.captured(4));
}

QString platformFamilyText(int platformId)
{
    switch (platformId) {
    case 0:
        return QStringLiteral("Win32s on Windows 3.1x");
    case 1:
        return QStringLiteral("Windows 95/98");
    case 2:
        return QStringLiteral("Windows NT");
    // The -1 passed when the version cannot be read, and on every non-Windows system, lands here.
    default:
        return QStringLiteral("Unknow");
    }
}

std::optional<MemoryFigures> parseMeminfo(const QByteArray &text)
{
    std::optional<quint64> total, available, free;
    // Each line is "Key: number [kB]"; a line without a colon or without a leading number is
    // skipped.
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon);
        const QList<QByteArray> value = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        quint64 amount = value.value(0).toULongLong(&ok);
        if (!ok)
            continue;
        // Amounts in kB become bytes; a value without a unit is taken as is.
        if (value.value(1) == "kB")
            amount *= 1024;
        // When a key appears twice, its last value wins.
        if (key == "MemTotal")
            total = amount;
        else if (key == "MemAvailable")
            available = amount;
        else if (key == "MemFree")
            free = amount;
    }
    // MemTotal is required, together with at least one of MemAvailable and MemFree.
    if (!total || (!available && !free))
        return std::nullopt;
    // MemAvailable is preferred over MemFree when both are present.
    return MemoryFigures{*total, available ? *available : *free};
}

QStringList machineInfoLines(const GenericInfo &generic, const SystemInfo &system)
{
    // Eight lines in a fixed order. The three memory lines end in a space, and the load prints as,
    // for example, "75 %".
    return {
        QStringLiteral("Nome Computador Rede: ") + generic.computerName,
        QStringLiteral("Nome do Usuário Rede: ") + generic.networkUserName,
        QStringLiteral("Usuário: ") + system.registeredOwner,
        QStringLiteral("Versão do Sistema Operacional: ") + system.versionText,
        QStringLiteral("Plataforma: ") + system.platformText,
        QStringLiteral("Memória Total: ") + formatThousands(system.totalMemory) + u' ',
        QStringLiteral("Memória Livre: ") + formatThousands(system.freeMemory) + u' ',
        QStringLiteral("Memória Utilizada: ") + QString::asprintf("%d %%", system.memoryLoad) + u' ',
    };
}

} // namespace platform
