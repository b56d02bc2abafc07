#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Who and where: "none" for what cannot be read.
struct GenericInfo {
    QString networkUserName;
    QString computerName;
};

// The operating system and the physical memory, in bytes.
struct SystemInfo {
    QString versionText;      // "%d.%d (%d.%s)": major.minor (build.service pack)
    QString platformText;     // see platformFamilyText()
    QString registeredOwner;  // empty where the system keeps none
    quint64 totalMemory = 0;
    quint64 freeMemory = 0;
    int memoryLoad = 0;       // percent in use
};

struct MemoryFigures {
    quint64 total = 0;
    quint64 free = 0;
};

// Gathered afresh on each call.
GenericInfo genericInfo();
SystemInfo systemInfo();

// Serial number of the system volume: volume C: on Windows. Unix volumes
// have no such number; there it is the low 32 bits of the file-system id
// that statfs() reports for "/" (ext4 derives it from the file system's
// UUID, so it survives reboots and changes only with a new file system).
// Empty when the volume cannot be read.
std::optional<quint32> volumeSerial();

// "00AB-00CD": high 16 bits first, upper-case hexadecimal.
QString formatVolumeSerial(quint32 serial);

// 100 - (free * 100 / total, truncated); 0 when the total is unknown.
int memoryLoad(quint64 total, quint64 free);

// Whole number with "." between groups of thousands: "1.073.741.824".
QString formatThousands(quint64 value);

// "%d.%d (%d.%s)", the build reduced to its low 16 bits.
QString formatVersionText(int major, int minor, int build, const QString &servicePack);

// The version text of a Unix kernel release: "6.1.0-18-amd64" gives
// "6.1 (0.18-amd64)"; what follows the numbers plays the service pack.
QString kernelVersionText(const QString &release);

// The Windows platform family (VER_PLATFORM_WIN32s = 0, VER_PLATFORM_WIN32_WINDOWS
// = 1, VER_PLATFORM_WIN32_NT = 2) as text; "Unknow" for anything else.
QString platformFamilyText(int platformId);

// Total (MemTotal) and free (MemAvailable, else MemFree) from /proc/meminfo.
std::optional<MemoryFigures> parseMeminfo(const QByteArray &text);

// The eight lines of machine information of error reports and password
// requests.
QStringList machineInfoLines(const GenericInfo &generic, const SystemInfo &system);

} // namespace platform
