#pragma once

#include <QString>

// The support mail account. Internal to the mailer.
namespace mail::account {

struct Login {
    QString user;
    QString password;
};

// The account's built-in user name and password, unpacked with the mail
// key. Throws config::Error if the built-in values are damaged.
Login builtInLogin();

// The password for this transfer, from SUPORTE/MAIL of the configuration
// file at iniPath: the value unpacked with password as the key. When the
// key is missing or cannot be unpacked, a default value that unpacks to
// password itself is written into the file and password is returned. Does
// nothing, and returns password, when the file does not exist.
QString passwordFromConfiguration(const QString &iniPath, const QString &password);

} // namespace mail::account
