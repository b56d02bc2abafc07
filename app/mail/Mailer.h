#pragma once

#include <QString>
#include <QStringList>

namespace mail {

struct MailOutcome {
    bool sent = false;
    QString error; // why the report was not sent, for the user (Portuguese)
};

// Sends a support report to the support mailbox, which is also its sender:
// the subject, the body lines joined with CRLF (UTF-8), and from the
// application folder "erro.jpg" (image/jpg) and "kebocfg.ini" (text/plain)
// as base64 attachments. Without "kebocfg.ini" the body ends with the line
// "não foi possível encontrar arquivo kebocfg.ini" instead of that
// attachment. Before the transfer the account password goes through
// SUPORTE/MAIL of "kebocfg.ini" (see SupportAccount.h).
//
// Blocks until the server has accepted or refused the message: at most 10 s
// to connect and 30 s in all. The connection is closed before returning,
// whatever the outcome.
MailOutcome sendSupportMail(const QString &subject, const QStringList &bodyLines);

// TALVO_SUPORTE_EMAIL when set and not empty, else the university's support
// mailbox.
QString supportMailbox();

// TALVO_SMTP_URL when set and not empty (such as "smtp://127.0.0.1:2525"),
// else the support mail server on port 25.
QString supportSmtpUrl();

} // namespace mail
