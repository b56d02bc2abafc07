#include "SupportAccount.h"

#include "config/Desempacota.h"
#include "config/IniFile.h"

#include <QByteArray>
#include <QtGlobal>

namespace mail::account {

namespace {

// User name and password of the support account, packed with the mail key
// (build/bin/kebocfg pack BD_PESQUISADOR ...).
const char kPackedUser[] = "CLhNWkbNpbGhGnVhUh+PpWdHMkZqcm1aWjBoM09JdTlSeXE3ekE9PQ==";
const char kPackedPassword[] = "ARN48PHx4rkYXIo5ODJBAVN6Wkk5V1hhTnZWNW83Wmk=";

// Salt and vector of the default SUPORTE/MAIL value. Fixed, so that the
// default is always the same text for the same password.
const char kDefaultSaltHex[] = "3c9a51e07d2bf416";
const char kDefaultVectorHex[] = "a8047fd21b6ec935";

const QString kSection = QStringLiteral("SUPORTE");
const QString kKey = QStringLiteral("MAIL");

// The default SUPORTE/MAIL: the password packed under itself, so that
// unpacking it with the password gives the password back.
QString defaultPackedPassword(const QString &password)
{
    return config::Empacota(password, password, QByteArray::fromHex(kDefaultSaltHex),
                            QByteArray::fromHex(kDefaultVectorHex));
}

} // namespace

Login builtInLogin()
{
    const QString key = config::mailKey();
    return {config::Desempacota(QString::fromLatin1(kPackedUser), key),
            config::Desempacota(QString::fromLatin1(kPackedPassword), key)};
}

QString passwordFromConfiguration(const QString &iniPath, const QString &password)
{
    // Only an existing kebocfg.ini takes the key. The file is never created
    // here: a configuration file holding only SUPORTE would hide a missing
    // configuration from the start-up check and from the connections.
    config::IniFile ini = config::IniFile::load(iniPath);
    if (!ini.exists())
        return password;

    try {
        return config::Desempacota(ini.value(kSection, kKey), password);
    } catch (const config::Error &) {
        // Missing, empty or not a packed value: put the default back below.
    }
    try {
        ini.setValue(kSection, kKey, defaultPackedPassword(password));
        ini.save(iniPath);
    } catch (const config::Error &e) {
        // The report matters more than the key; the password stays as it is.
        qWarning("SUPORTE/MAIL não gravado: %s", e.what());
    }
    return password;
}

} // namespace mail::account
