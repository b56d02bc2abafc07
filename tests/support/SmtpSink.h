#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testmail {

// A mail server of the test's own on 127.0.0.1 (tests/support/smtp_sink.py
// under Debian's Python, which has aiosmtpd), on a free port, keeping every
// message it accepts. It stops when the object goes away, and by itself when
// the test process dies (its stdin closes).
class SmtpSink {
public:
    struct Options {
        bool refuse = false; // 5xx to every MAIL, RCPT and DATA
        bool auth = false;   // offers AUTH PLAIN/LOGIN without TLS, accepts any login
    };

    // A message as received, with its envelope and the client's login.
    struct Received {
        QByteArray raw;          // the message after DATA, CRLF line ends
        QString mailFrom;
        QStringList rcptTo;
        QString login;           // empty without AUTH
        QString password;
    };

    explicit SmtpSink(Options options);
    SmtpSink() : SmtpSink(Options()) {}
    ~SmtpSink();
    SmtpSink(const SmtpSink &) = delete;
    SmtpSink &operator=(const SmtpSink &) = delete;

    bool running() const { return port_ > 0; }
    const QString &error() const { return error_; }
    int port() const { return port_; }
    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(port_); }

    // Messages accepted so far, in order. Each is complete: the server
    // writes it before answering the end of DATA.
    QList<Received> received() const;

    void stop();

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

} // namespace testmail
