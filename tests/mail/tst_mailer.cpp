// The support report e-mail, sent to a mail server of the test's own and
// read back from the raw message it kept.

#include "mail/Mailer.h"

#include "SmtpSink.h"

#include "config/Desempacota.h"
#include "config/IniFile.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using testmail::SmtpSink;

namespace {

// The support account built into the mailer.
const QString kAccountUser = QStringLiteral("suporte.projetos");
// The password the tests expect at login when the configuration gives the mailer no usable
// SUPORTE/MAIL entry. It is also the key the tests pass to Empacota and Desempacota.
const QString kAccountPassword = QStringLiteral("Zv#Pesq2024!");

const QString kErrorSubject = QStringLiteral("Erro de Sistema - Módulo de Pesquisa/Bolsista");
// The line the mailer appends to the report body when kebocfg.ini is absent.
const QString kNoConfigurationLine = QStringLiteral("não foi possível encontrar arquivo kebocfg.ini");

// A CRLF configuration with two sections. The tests check that the mailer keeps them whenever it
// rewrites SUPORTE/MAIL.
const QByteArray kConfiguration = "[BD_PESQUISADOR]\r\nTIPOCON=LOCAL\r\nCAMINHO=c:\\kebo\\dados\\local.fdb\r\n"
                                  "\r\n[BD_REITORIA]\r\nTIPOCON=REDE\r\nIP=reitoria.zuv.edu.br\r\n";

// A fake screenshot: four leading bytes followed by 3000 bytes of (i * 7) % 256, 3004 bytes in
// all. Because 7 is odd, the sequence covers every byte value, so the base64 attachment must
// round-trip non-text bytes exactly. The bytes are deterministic, so the expected attachment can
// be rebuilt.
QByteArray screenshotBytes()
{
    QByteArray bytes("\xff\xd8\xff\xe0", 4);
    for (int i = 0; i < 3000; ++i)
        bytes += char((i * 7) % 256);
    return bytes;
}

// ---- Reading a MIME message -------------------------------------------

struct Entity {
    // Kept as a list rather than a map, so order and repeated headers survive and headerCount can
    // catch a header written twice. Values keep the blank after the colon and the CRLFs of folded
    // lines.
    QList<QPair<QByteArray, QByteArray>> rawHeaders; // name, value as written (folded)
    QByteArray body;

    // As written, continuation lines included.
    QByteArray rawHeader(const QByteArray &name) const
    {
        // Names compare case-insensitively. The first match wins, and an absent header gives an
        // empty array.
        for (const auto &[key, value] : rawHeaders)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return QByteArray();
    }
    // Unfolded.
    QByteArray header(const QByteArray &name) const
    {
        // Unfolding removes the CRLFs but keeps each continuation line's leading blank, so words
        // stay separated; trimmed() then drops the outer blanks.
        return QByteArray(rawHeader(name)).replace("\r\n", "").trimmed();
    }
    int headerCount(const QByteArray &name) const
    {
        int n = 0;
        for (const auto &header : rawHeaders)
            n += header.first.compare(name, Qt::CaseInsensitive) == 0;
        return n;
    }
};

// Splits at the first blank line: headers come before it and the body after it. With no blank
// line, the whole input is headers and the body is empty. A line starting with a space or tab
// continues the previous header and is appended with its CRLF, so rawHeader returns the folding as
// sent. A line without a colon, or with one in first place, is ignored.
Entity parseEntity(const QByteArray &raw)
{
    Entity entity;
    const qsizetype end = raw.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? raw : raw.left(end);
    entity.body = end < 0 ? QByteArray() : raw.mid(end + 4);
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if ((text.startsWith(' ') || text.startsWith('\t')) && !entity.rawHeaders.isEmpty())
            entity.rawHeaders.last().second += "\r\n" + text;
        else if (const qsizetype colon = text.indexOf(':'); colon > 0)
            entity.rawHeaders.append({text.left(colon), text.mid(colon + 1)});
    }
    return entity;
}

// The parameter name="value" or name=value of a structured header.
QByteArray parameter(const QByteArray &value, const QByteArray &name)
{
    // Matches each "; name=value" after a semicolon. The value is either quoted (group 2) or a
    // token running up to the next semicolon or blank (group 3). Example: for ' multipart/mixed;
    // boundary="b1"' and the name "boundary", it returns b1.
    static const QRegularExpression pattern(QStringLiteral(";\\s*([A-Za-z-]+)=(?:\"([^\"]*)\"|([^;\\s]*))"));
    for (auto it = pattern.globalMatch(QString::fromLatin1(value)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
            return (m.capturedLength(2) ? m.captured(2) : m.captured(3)).toLatin1();
    }
    return QByteArray();
}

// The part of a structured header before its parameters, in lower case.
QByteArray leading(const QByteArray &value)
{
    // Example: "text/plain; charset=UTF-8" gives "text/plain".
    return value.split(';').first().trimmed().toLower();
}

// Splits a multipart body at its boundary delimiters; an entity without a boundary parameter
// yields no parts. Each part is parsed as its own entity, and the closing delimiter (the boundary
// followed by --) ends the walk.
QList<Entity> multipartParts(const Entity &entity)
{
    const QByteArray delimiter = "--" + parameter(entity.header("Content-Type"), "boundary");
    QList<Entity> parts;
    if (delimiter == "--")
        return parts;
    // A delimiter line is CRLF "--boundary"; the CRLF belongs to it.
    const QByteArray body = "\r\n" + entity.body;
    qsizetype at = body.indexOf("\r\n" + delimiter);
    while (at >= 0) {
        // The part starts after the line break that ends the delimiter line. Example: for
        // "\r\n--b\r\nH: v\r\n\r\nx\r\n--b--", the first part is "H: v\r\n\r\nx", and the "--"
        // after the second "--b" stops the loop.
        const qsizetype start = body.indexOf("\r\n", at + 2 + delimiter.size());
        if (body.mid(at + 2 + delimiter.size(), 2) == "--" || start < 0)
            break;
        // The CRLF before the next delimiter belongs to that delimiter, so it is not part of this
        // part's body.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        parts << parseEntity(body.mid(start + 2, next - start - 2));
        at = next;
    }
    return parts;
}

// Decodes quoted-printable. An "=" before CRLF is a soft line break and vanishes, an "=" before
// two hex digits becomes that byte (e.g. "=41" gives "A"), and every other byte passes through.
QByteArray quotedPrintableDecoded(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (text.mid(i + 1, 2) == "\r\n") {
            i += 2; // soft line break
        } else {
            out += char(QByteArray::fromHex(text.mid(i + 1, 2)).at(0));
            i += 2;
        }
    }
    return out;
}

QByteArray decodedBody(const Entity &entity)
{
    const QByteArray encoding = entity.header("Content-Transfer-Encoding").toLower();
    // Base64 line breaks are removed before decoding, and the encoding name is compared in lower
    // case. Any other encoding returns the body as sent.
    if (encoding == "base64")
        return QByteArray::fromBase64(QByteArray(entity.body).replace("\r\n", ""));
    if (encoding == "quoted-printable")
        return quotedPrintableDecoded(entity.body);
    return entity.body;
}

// An unstructured header with RFC 2047 encoded-words (UTF-8 or ISO-8859-1,
// B or Q); blanks between two encoded-words are dropped.
QString decodedHeader(const QByteArray &value)
{
    // Captures the charset, the encoding letter and the encoded text of one =?charset?B|Q?text?=
    // word.
    static const QRegularExpression word(QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    const QString text = QString::fromLatin1(value);
    QString out;
    qsizetype at = 0;
    bool afterWord = false;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Plain text before a word is kept, except blank space that separates it from a previous
        // word. That is how a subject folded into several encoded-words joins back without stray
        // spaces.
        const QString between = text.mid(at, m.capturedStart() - at);
        if (!(afterWord && between.trimmed().isEmpty()))
            out += between;
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).compare(u"B", Qt::CaseInsensitive) == 0)
            bytes = QByteArray::fromBase64(bytes);
        else
            bytes = quotedPrintableDecoded(bytes.replace('_', ' '));
        // Only UTF-8 is recognised by name; every other charset is read as Latin-1.
        out += m.captured(1).compare(u"UTF-8", Qt::CaseInsensitive) == 0 ? QString::fromUtf8(bytes)
                                                                          : QString::fromLatin1(bytes);
        at = m.capturedEnd();
        afterWord = true;
    }
    // Text after the last encoded-word is appended unchanged, so a value with no encoded-words
    // comes back as it was.
    return out + text.mid(at);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Fails the current test, naming the path, if the file can't be opened or fully written.
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A loopback port that was free a moment ago and has no listener now.
int closedPort()
{
    QTcpServer server;
    // The server closes when it goes out of scope on return, which releases the port. A result of
    // 0 means no loopback port could be had, and notSent rejects it.
    return server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0;
}

} // namespace

// Drives mail::sendSupportMail against a local SMTP sink. It then parses the raw message the sink
// kept and compares its headers, body and attachments with what was sent.
class TstMailer : public QObject {
    Q_OBJECT

private:
    // Recreated for each test function, so every slot starts with a fresh application folder.
    std::unique_ptr<QTemporaryDir> appDir_;

    QString appFile(const QString &name) const { return appDir_->filePath(name); }

private slots:
    // Runs before each test. It points the mailer at a new application folder through
    // TALVO_APP_DIR and clears the mailbox and server overrides left by an earlier test. It also
    // puts the screenshot and the configuration file in place.
    void init()
    {
        appDir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(appDir_->isValid());
        qputenv("TALVO_APP_DIR", appDir_->path().toUtf8());
        qunsetenv("TALVO_SUPORTE_EMAIL");
        qunsetenv("TALVO_SMTP_URL");
        writeFile(appFile(QStringLiteral("erro.jpg")), screenshotBytes());
        writeFile(appFile(QStringLiteral("kebocfg.ini")), kConfiguration);
    }

    // Undoes init after each test, so no variable or folder carries over into the next one.
    void cleanup()
    {
        qunsetenv("TALVO_APP_DIR");
        qunsetenv("TALVO_SUPORTE_EMAIL");
        qunsetenv("TALVO_SMTP_URL");
        appDir_.reset();
    }

    // A null variable leaves the environment variable unset. An empty but non-null one sets it to
    // an empty value, which still falls back to the built-in server.
    void mailboxAndServer_data()
    {
        QTest::addColumn<bool>("mailbox");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("built-in mailbox") << true << QByteArray() << "suporte.projetos@zuv.edu.br";
        QTest::newRow("mailbox chosen") << true << QByteArray("teste@exemplo.br") << "teste@exemplo.br";
        QTest::newRow("built-in server") << false << QByteArray() << "smtp://mail.zuv.edu.br:25";
        QTest::newRow("empty server") << false << QByteArray("") << "smtp://mail.zuv.edu.br:25";
        QTest::newRow("server chosen") << false << QByteArray("smtp://127.0.0.1:2525") << "smtp://127.0.0.1:2525";
    }

    void mailboxAndServer()
    {
        QFETCH(bool, mailbox);
        QFETCH(QByteArray, variable);
        QFETCH(QString, expected);
        if (!variable.isNull())
            qputenv(mailbox ? "TALVO_SUPORTE_EMAIL" : "TALVO_SMTP_URL", variable);
        QCOMPARE(mailbox ? mail::supportMailbox() : mail::supportSmtpUrl(), expected);
    }

    void sendsReport_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("withConfiguration");
        QTest::newRow("error report") << kErrorSubject << true;
        QTest::newRow("screen capture without configuration") << "Captura Tela do Sistema" << false;
        QTest::newRow("long accented subject")
            << "Relatório de exceção: ação não concluída no formulário FEnvioProjetos, usuário João Conceição — "
               "coordenação de extensão"
            << true;
    }

    // Sends a report through a sink that accepts everything. It then checks the envelope, headers,
    // parts and attachments of the single message received.
    void sendsReport()
    {
        QFETCH(QString, subject);
        QFETCH(bool, withConfiguration);
        const QString iniPath = appFile(QStringLiteral("kebocfg.ini"));
        if (!withConfiguration)
            QVERIFY(QFile::remove(iniPath));
        qputenv("TALVO_SUPORTE_EMAIL", "suporte.teste@zuv.edu.br");
        SmtpSink sink;
        QVERIFY2(sink.running(), qPrintable(sink.error()));
        qputenv("TALVO_SMTP_URL", sink.url().toUtf8());

        // These body lines must all come back exactly, line by line: an empty line, a lone "."
        // (which SMTP takes as the end of data unless the sender escapes it), a long run of
        // non-ASCII letters, and two trailing blanks.
        const QStringList body{QStringLiteral("Código do Usuário: 1234"),
                               QStringLiteral("Nome: João Conceição"),
                               QStringLiteral("Caminho do Sistema: ") + appDir_->path() + u'/',
                               QString(),
                               QStringLiteral("."),
                               QStringLiteral("Descrição do Erro: ") + QString(60, u'ç') + QStringLiteral(" fim  "),
                               QStringLiteral("Informações do Sistema Operacional")};
        const mail::MailOutcome outcome = mail::sendSupportMail(subject, body);
        QVERIFY2(outcome.sent, qPrintable(outcome.error));
        QVERIFY(outcome.error.isEmpty());

        const QList<SmtpSink::Received> received = sink.received();
        QCOMPARE(received.size(), 1);
        const SmtpSink::Received &mail = received.first();
        const QString mailbox = QStringLiteral("suporte.teste@zuv.edu.br");
        QCOMPARE(mail.mailFrom, mailbox);
        QCOMPARE(mail.rcptTo, QStringList{mailbox});

        const Entity message = parseEntity(mail.raw);
        // Each of these headers must appear exactly once.
        for (const QByteArray name : {"Subject", "From", "To", "Date", "Message-ID", "MIME-Version"})
            QVERIFY2(message.headerCount(name) == 1, name.constData());
        QCOMPARE(decodedHeader(message.header("Subject")), subject);
        // Every physical line of the Subject header, "Subject:" included, must be at most 76
        // characters after trimming. A long accented subject therefore has to be folded across
        // several encoded-words.
        for (const QByteArray &line : ("Subject:" + message.rawHeader("Subject")).split('\n'))
            QVERIFY2(line.trimmed().size() <= 76, line.constData());
        QCOMPARE(message.header("From"), "\"suporte.teste@zuv.edu.br\" <suporte.teste@zuv.edu.br>");
        QCOMPARE(message.header("To"), "<suporte.teste@zuv.edu.br>");
        QVERIFY2(QDateTime::fromString(QString::fromLatin1(message.header("Date")), Qt::RFC2822Date).isValid(),
                 message.header("Date").constData());
        // The Message-ID must be a single angle-bracketed address with a non-empty local part and
        // the fixed domain.
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^<[^<>@\s]+@zuv\.edu\.br>$)"))
                     .match(QString::fromLatin1(message.header("Message-ID")))
                     .hasMatch(),
                 message.header("Message-ID").constData());
        QCOMPARE(leading(message.header("Content-Type")), "multipart/mixed");

        const QList<Entity> parts = multipartParts(message);
        // The parts are the text, the screenshot, and the configuration when the file exists.
        QCOMPARE(parts.size(), withConfiguration ? 3 : 2);

        const Entity &text = parts[0];
        QCOMPARE(leading(text.header("Content-Type")), "text/plain");
        QCOMPARE(parameter(text.header("Content-Type"), "charset").toUpper(), "UTF-8");
        QVERIFY(parameter(text.header("Content-Disposition"), "filename").isEmpty());
        // Without a configuration file, the mailer adds one explanatory line after the given body.
        QStringList expectedLines = body;
        if (!withConfiguration)
            expectedLines << kNoConfigurationLine;
        QCOMPARE(QString::fromUtf8(decodedBody(text)).split(QStringLiteral("\r\n")), expectedLines);

        struct Attachment {
            QByteArray name, type, bytes;
        };
        // Attachments follow the text part in this order: the screenshot, then the configuration.
        QList<Attachment> attachments{{"erro.jpg", "image/jpg", screenshotBytes()}};
        if (withConfiguration)
            attachments.append({"kebocfg.ini", "text/plain", fileBytes(iniPath)});
        for (qsizetype i = 0; i < attachments.size(); ++i) {
            const Entity &part = parts[i + 1];
            QCOMPARE(leading(part.header("Content-Type")), attachments[i].type);
            QCOMPARE(part.header("Content-Transfer-Encoding").toLower(), "base64");
            QCOMPARE(leading(part.header("Content-Disposition")), "attachment");
            QCOMPARE(parameter(part.header("Content-Disposition"), "filename"), attachments[i].name);
            QCOMPARE(decodedBody(part), attachments[i].bytes);
        }

        // Never created to hold SUPORTE/MAIL.
        QCOMPARE(QFile::exists(iniPath), withConfiguration);
    }

    // Each row gives the SUPORTE section to add to the configuration, the password the sink must
    // see at login, and whether the MAIL entry must stay as written.
    void suporteMail_data()
    {
        QTest::addColumn<QByteArray>("suporte"); // the SUPORTE section, if any
        QTest::addColumn<QString>("loginPassword");
        QTest::addColumn<bool>("kept");

        // A valid entry made by config::Empacota from a different password and kAccountPassword.
        // With it, the mailer must log in with that different password and leave the entry alone.
        const QByteArray good = config::Empacota(QStringLiteral("Outra#Senha7"), kAccountPassword).toLatin1();
        QTest::newRow("missing key") << QByteArray() << kAccountPassword << false;
        QTest::newRow("missing value") << QByteArray("[SUPORTE]\r\nOUTRA=1\r\n") << kAccountPassword << false;
        QTest::newRow("empty value") << QByteArray("[SUPORTE]\r\nMAIL=\r\n") << kAccountPassword << false;
        QTest::newRow("not base64") << QByteArray("[suporte]\r\nmail=@@ nada @@\r\n") << kAccountPassword << false;
        // The base64 of 15 bytes decodes fine but is too short to be accepted.
        QTest::newRow("too short") << "[SUPORTE]\r\nMAIL=" + QByteArray(15, 'x').toBase64() + "\r\n"
                                   << kAccountPassword << false;
        QTest::newRow("good value") << "[SUPORTE]\r\nMAIL=" + good + "\r\n" << QStringLiteral("Outra#Senha7") << true;
    }

    // Every row must send. A missing or unusable entry makes the mailer log in with the built-in
    // password and write a new MAIL entry, which Desempacota with kAccountPassword turns back into
    // that password. Other sections must survive, and the attached configuration must equal the
    // file after that rewrite.
    void suporteMail()
    {
        QFETCH(QByteArray, suporte);
        QFETCH(QString, loginPassword);
        QFETCH(bool, kept);
        const QString iniPath = appFile(QStringLiteral("kebocfg.ini"));
        // The section goes after a blank line at the end of kConfiguration; an empty row leaves
        // the file unchanged.
        writeFile(iniPath, kConfiguration + (suporte.isEmpty() ? QByteArray() : "\r\n" + suporte));
        const QString before = config::IniFile::load(iniPath).value(QStringLiteral("SUPORTE"), QStringLiteral("MAIL"));

        // This sink asks for authentication and records the login and password it was given.
        SmtpSink sink({.refuse = false, .auth = true});
        QVERIFY2(sink.running(), qPrintable(sink.error()));
        qputenv("TALVO_SMTP_URL", sink.url().toUtf8());
        const mail::MailOutcome outcome = mail::sendSupportMail(kErrorSubject, {QStringLiteral("linha")});
        QVERIFY2(outcome.sent, qPrintable(outcome.error));

        const QList<SmtpSink::Received> received = sink.received();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().login, kAccountUser);
        QCOMPARE(received.first().password, loginPassword);

        const config::IniFile ini = config::IniFile::load(iniPath);
        const QString after = ini.value(QStringLiteral("SUPORTE"), QStringLiteral("MAIL"));
        if (kept)
            QCOMPARE(after, before);
        else
            QCOMPARE(config::Desempacota(after, kAccountPassword), kAccountPassword);
        QCOMPARE(ini.value(QStringLiteral("BD_REITORIA"), QStringLiteral("IP")), QStringLiteral("reitoria.zuv.edu.br"));
        // The attached configuration is the file as the mailer left it.
        const QList<Entity> parts = multipartParts(parseEntity(received.first().raw));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(decodedBody(parts[2]), fileBytes(iniPath));
    }

    // The rows cover a sink that refuses the message, a port with nothing listening, and a missing
    // screenshot. Each row expects its own reason in the error.
    void notSent_data()
    {
        QTest::addColumn<bool>("sinkRefuses");
        QTest::addColumn<bool>("nothingListens");
        QTest::addColumn<bool>("withScreenshot");
        QTest::addColumn<QString>("reason");
        QTest::newRow("server refuses") << true << false << true << "recusou a mensagem (resposta 554)";
        QTest::newRow("nothing listens") << false << true << true << "recusou a conexão";
        QTest::newRow("no screenshot") << false << false << false << "erro.jpg";
    }

    void notSent()
    {
        QFETCH(bool, sinkRefuses);
        QFETCH(bool, nothingListens);
        QFETCH(bool, withScreenshot);
        QFETCH(QString, reason);
        if (!withScreenshot)
            QVERIFY(QFile::remove(appFile(QStringLiteral("erro.jpg"))));
        SmtpSink sink({.refuse = sinkRefuses, .auth = false});
        QVERIFY2(sink.running(), qPrintable(sink.error()));
        // The nothingListens row uses a just-released port, so the connection is refused rather
        // than reaching the sink.
        const int port = nothingListens ? closedPort() : sink.port();
        QVERIFY(port > 0);
        qputenv("TALVO_SMTP_URL", QByteArray("smtp://127.0.0.1:") + QByteArray::number(port));

        const mail::MailOutcome outcome = mail::sendSupportMail(kErrorSubject, {QStringLiteral("linha")});
        QVERIFY(!outcome.sent);
        QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
        // In every row the sink holds no message; even with a listening sink, a missing screenshot
        // stops the send before anything is delivered.
        QVERIFY(sink.received().isEmpty());
    }

    // A server name that resolves to nothing: the reason in Portuguese
    // first, the library's own text after it.
    void hostNotFound()
    {
        // The .invalid top-level domain is reserved and never resolves, so the lookup fails
        // whatever network the test runs on.
        qputenv("TALVO_SMTP_URL", "smtp://servidor-de-email.invalid:25");
        const mail::MailOutcome outcome = mail::sendSupportMail(kErrorSubject, {QStringLiteral("linha")});
        QVERIFY(!outcome.sent);
        QVERIFY2(outcome.error.startsWith(QStringLiteral("Não foi possível enviar o relatório ao suporte: "
                                                         "o servidor de e-mail não foi encontrado (")),
                 qPrintable(outcome.error));
        QVERIFY2(outcome.error.contains(QStringLiteral("servidor-de-email.invalid")), qPrintable(outcome.error));
    }
};

QTEST_GUILESS_MAIN(TstMailer)
#include "tst_mailer.moc"
