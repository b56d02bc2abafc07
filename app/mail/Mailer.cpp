#include "Mailer.h"

#include "SupportAccount.h"

#include "config/Error.h"
#include "platform/Folders.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <new>

namespace mail {

namespace {

const char kDefaultMailbox[] = "suporte.projetos@zuv.edu.br";
const char kDefaultSmtpUrl[] = "smtp://mail.zuv.edu.br:25";

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 30;

const QString kScreenshot = QStringLiteral("erro.jpg");
const QString kConfiguration = QStringLiteral("kebocfg.ini");
const QString kNoConfigurationLine = QStringLiteral("não foi possível encontrar arquivo kebocfg.ini");

QString environmentOr(const char *name, const char *fallback)
{
    const QString chosen = qEnvironmentVariable(name);
    return chosen.isEmpty() ? QString::fromLatin1(fallback) : chosen;
}

MailOutcome failure(const QString &reason)
{
    return {false, QStringLiteral("Não foi possível enviar o relatório ao suporte: %1").arg(reason)};
}

// A plain address: no display name, no blanks, nothing that needs quoting.
bool isPlainAddress(const QString &address)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9.-]+$)"));
    return plain.match(address).hasMatch();
}

// An unstructured header value: as it is when it is printable ASCII,
// otherwise RFC 2047 UTF-8 encoded-words. Each word carries at most 39
// bytes (52 Base64 characters, 64 in all) and never splits a character, so
// that "Subject: " and the first word stay within 76 columns; the words are
// folded onto continuation lines.
QByteArray headerText(const QString &text)
{
    bool plain = !text.contains(QStringLiteral("=?"));
    for (QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (plain)
        return text.toLatin1();

    constexpr qsizetype kWordBytes = 39;
    const QByteArray utf8 = text.toUtf8();
    QByteArrayList words;
    for (qsizetype at = 0; at < utf8.size();) {
        qsizetype end = qMin(at + kWordBytes, utf8.size());
        while (end < utf8.size() && end > at + 1 && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        words << "=?UTF-8?B?" + utf8.mid(at, end - at).toBase64() + "?=";
        at = end;
    }
    return words.join("\r\n ");
}

// "<unique@domain>", the domain taken from the mailbox.
QByteArray messageId(const QString &mailbox)
{
    const QString domain = mailbox.section(u'@', 1);
    return "<" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "."
        + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "@" + domain.toLatin1() + ">";
}

bool readWhole(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

struct CurlEasyDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct CurlMimeDeleter {
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
struct CurlListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

void append(CurlList &list, const QByteArray &line)
{
    curl_slist *grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw std::bad_alloc();
    (void)list.release();
    list.reset(grown);
}

// One part of the message: data, content type, encoding, file name.
bool addPart(curl_mime *mime, const QByteArray &data, const char *type, const char *encoder,
             const QString &fileName = QString())
{
    curl_mimepart *part = curl_mime_addpart(mime);
    if (!part)
        return false;
    bool ok = curl_mime_data(part, data.constData(), size_t(data.size())) == CURLE_OK
        && curl_mime_type(part, type) == CURLE_OK && curl_mime_encoder(part, encoder) == CURLE_OK;
    if (ok && !fileName.isEmpty())
        ok = curl_mime_filename(part, fileName.toUtf8().constData()) == CURLE_OK;
    return ok;
}

// What went wrong, in the user's words.
QString reasonOf(CURLcode code, long reply)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("o endereço do servidor de e-mail é inválido");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o servidor de e-mail não foi encontrado");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("o servidor de e-mail recusou a conexão ou não está acessível");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o servidor de e-mail não respondeu a tempo");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("o servidor de e-mail recusou o usuário e a senha da conta de suporte");
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("não foi possível estabelecer uma conexão segura com o servidor de e-mail");
    default:
        break;
    }
    if (reply >= 400)
        return QStringLiteral("o servidor de e-mail recusou a mensagem (resposta %1)").arg(reply);
    return QStringLiteral("a comunicação com o servidor de e-mail falhou");
}

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

QString supportMailbox()
{
    return environmentOr("TALVO_SUPORTE_EMAIL", kDefaultMailbox);
}

QString supportSmtpUrl()
{
    return environmentOr("TALVO_SMTP_URL", kDefaultSmtpUrl);
}

MailOutcome sendSupportMail(const QString &subject, const QStringList &bodyLines)
{
    const QString folder = platform::applicationFolder();
    const QString mailbox = supportMailbox();
    const QString url = supportSmtpUrl();
    if (!isPlainAddress(mailbox))
        return failure(QStringLiteral("o endereço de e-mail do suporte \"%1\" é inválido.").arg(mailbox));

    account::Login login;
    try {
        login = account::builtInLogin();
        // The transfer starts here, so that the password SUPORTE/MAIL gives
        // is the one the login uses.
        login.password = account::passwordFromConfiguration(folder + kConfiguration, login.password);
    } catch (const config::Error &e) {
        return failure(QStringLiteral("a conta de e-mail do suporte está danificada (%1).").arg(e.message()));
    }

    QByteArray screenshot;
    if (!readWhole(folder + kScreenshot, &screenshot))
        return failure(QStringLiteral("não foi possível ler o arquivo %1.").arg(folder + kScreenshot));
    QByteArray configuration;
    QStringList lines = bodyLines;
    const bool withConfiguration = QFileInfo(folder + kConfiguration).isFile()
        && readWhole(folder + kConfiguration, &configuration);
    if (!withConfiguration)
        lines << kNoConfigurationLine;

    // Declared before the handle, which must go first: it still points at
    // the message, the lists and the error buffer until its cleanup, which
    // also closes the connection.
    std::unique_ptr<curl_mime, CurlMimeDeleter> mime;
    CurlList headers, recipients;
    char detail[CURL_ERROR_SIZE] = {};

    initialiseCurl();
    const std::unique_ptr<CURL, CurlEasyDeleter> curl(curl_easy_init());
    if (!curl)
        return failure(QStringLiteral("a biblioteca de e-mail não pôde ser iniciada."));
    CURL *const h = curl.get();

    mime.reset(curl_mime_init(h));
    bool built = mime && addPart(mime.get(), lines.join(QStringLiteral("\r\n")).toUtf8(),
                                 "text/plain; charset=UTF-8", "quoted-printable")
        && addPart(mime.get(), screenshot, "image/jpg", "base64", kScreenshot);
    if (built && withConfiguration)
        built = addPart(mime.get(), configuration, "text/plain", "base64", kConfiguration);
    if (!built)
        return failure(QStringLiteral("não foi possível montar a mensagem."));

    // The sender's name is the mailbox address itself.
    const QByteArray address = mailbox.toLatin1();
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: \"" + address + "\" <" + address + ">");
    append(headers, "To: <" + address + ">");
    append(headers, "Subject: " + headerText(subject));
    append(headers, "Message-ID: " + messageId(mailbox));
    append(recipients, "<" + address + ">");

    const QByteArray urlBytes = url.toUtf8();
    const QByteArray from = "<" + address + ">";
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    // STARTTLS when the server offers it, so that the login does not travel
    // in the clear; plain SMTP otherwise.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // libcurl logs in only when the server announces AUTH and goes straight
    // to MAIL FROM otherwise, so the login is always given.
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK)
        return {true, QString()};

    long reply = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
    const QString technical = detail[0] ? QString::fromUtf8(detail) : QString::fromUtf8(curl_easy_strerror(code));
    return failure(QStringLiteral("%1 (%2; servidor %3).").arg(reasonOf(code, reply), technical, url));
}

} // namespace mail
