/*
 * Manages one Firebird connection. Parameters travel as "key=value" lines; connect and create
 * build a parameter block and attach or create through the dispatcher; disconnect commits pending
 * work before detaching. Transactions and queries register through attach and detach, so
 * disconnecting and destruction can free statements, end transactions and close cursors before
 * their handles outlive the attachment. The character set in lcCtype decides how every text
 * crossing the connection is encoded and decoded.
 */
#include "Database.h"

#include "Api.h"
#include "Query.h"
#include "Transaction.h"
#include "text/Win1252.h"

#include <algorithm>

using namespace Firebird;

namespace fb {

QStringList ConnectionParams::toLines() const
{
    return {QStringLiteral("user_name=") + userName, QStringLiteral("password=") + password,
            QStringLiteral("lc_ctype=") + lcCtype, QStringLiteral("sql_role_name=") + sqlRoleName};
}

ConnectionParams ConnectionParams::fromLines(const QStringList &lines)
{
    ConnectionParams p;
    // The default WIN1252 is cleared, so lines without lc_ctype leave it empty: no lc_ctype then
    // goes into the parameter block, and text is handled as Windows-1252.
    p.lcCtype.clear();
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Keys are trimmed and compared case-insensitively; lines without '=' and unknown keys are
        // skipped, and a repeated key keeps its last value.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1);
        if (key == u"user_name")
            p.userName = value;
        else if (key == u"password")
            p.password = value;
        else if (key == u"lc_ctype")
            p.lcCtype = value.trimmed();
        else if (key == u"sql_role_name")
            p.sqlRoleName = value;
    }
    return p;
}

Database::Database() = default;

Database::Database(const QString &name, const ConnectionParams &params)
    : name_(name)
    , params_(params)
{
}

Database::~Database()
{
    try {
        disconnect();
    } catch (const Error &) {
        // The connection is gone either way; nothing more can be done here.
    }
    // Statements and transactions are let go even when disconnect failed, so none of them later
    // touches the gone attachment.
    for (Query *q : queries_)
        q->unprepare();
    for (Transaction *t : transactions_)
        t->forget();
}

void Database::setDatabaseName(const QString &name)
{
    ensureNotConnected("alterar o nome do banco de dados");
    name_ = name;
}

void Database::ensureNotConnected(const char *what) const
{
    if (connected())
        throw Error(QStringLiteral("Não é possível %1 com a conexão aberta.").arg(QLatin1String(what)), 0, 0);
}

namespace {

// Builds the parameter block of an attachment or a creation.
std::vector<unsigned char> buildDpb(const ConnectionParams &p, const Database &db, int pageSize,
                                    const QString &defaultCharset)
{
    api::Status st;
    IXpbBuilder *b = api::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    // Empty values stay out of the block; the others are encoded in the connection's character
    // set, which is why utf8_ must be set before the block is built.
    auto text = [&](unsigned char tag, const QString &value) {
        if (!value.isEmpty())
            b->insertString(&st, tag, db.encodeText(value).constData());
    };
    text(isc_dpb_user_name, p.userName);
    text(isc_dpb_password, p.password);
    if (!p.lcCtype.isEmpty())
        b->insertString(&st, isc_dpb_lc_ctype, p.lcCtype.toLatin1().constData());
    text(isc_dpb_sql_role_name, p.sqlRoleName);
    // Only create passes a page size; it then also fixes SQL dialect 3 and, when given, the new
    // database's default character set.
    if (pageSize > 0) {
        b->insertInt(&st, isc_dpb_page_size, pageSize);
        b->insertInt(&st, isc_dpb_sql_dialect, 3);
        if (!defaultCharset.isEmpty())
            b->insertString(&st, isc_dpb_set_db_charset, defaultCharset.toLatin1().constData());
    }
    const unsigned char *buf = b->getBuffer(&st);
    std::vector<unsigned char> out(buf, buf + b->getBufferLength(&st));
    b->dispose();
    return out;
}

} // namespace

void Database::connect()
{
    if (connected())
        return;
    if (name_.isEmpty())
        throw Error(QStringLiteral("Nome do banco de dados não informado."), 0, 0);
    // Set before the block is built, because user, password and role are encoded through
    // encodeText.
    utf8_ = params_.lcCtype.compare(u"UTF8", Qt::CaseInsensitive) == 0;
    api::call([&] {
        const auto dpb = buildDpb(params_, *this, 0, {});
        api::Status st;
        attachment_ = api::provider()->attachDatabase(&st, name_.toLocal8Bit().constData(),
                                                      unsigned(dpb.size()), dpb.data());
    });
}

void Database::create(int pageSize, const QString &defaultCharset)
{
    ensureNotConnected("criar o banco de dados");
    if (name_.isEmpty())
        throw Error(QStringLiteral("Nome do banco de dados não informado."), 0, 0);
    utf8_ = params_.lcCtype.compare(u"UTF8", Qt::CaseInsensitive) == 0;
    api::call([&] {
        const auto dpb = buildDpb(params_, *this, pageSize, defaultCharset);
        api::Status st;
        attachment_ = api::provider()->createDatabase(&st, name_.toLocal8Bit().constData(),
                                                      unsigned(dpb.size()), dpb.data());
    });
}

void Database::disconnect()
{
    if (!connected())
        return;
    // Work still pending is committed, as the connection's owner expects of
    // a closing window: nothing typed is lost by closing.
    for (Query *q : queries_)
        q->unprepare();
    for (Transaction *t : transactions_)
        if (t->active())
            t->commit();
    // The member is cleared before detaching, so the object counts as disconnected even if detach
    // fails; on failure the interface is released and the error still reaches api::call, which
    // turns it into fb::Error.
    IAttachment *att = attachment_;
    attachment_ = nullptr;
    api::call([&] {
        try {
            api::Status st;
            att->detach(&st);
        } catch (...) {
            att->release();
            throw;
        }
    });
}

Transaction &Database::defaultTransaction()
{
    // Created on first use and owned until this object is destroyed.
    if (!default_)
        default_ = std::make_unique<Transaction>(*this);
    return *default_;
}

QString Database::decodeText(const char *data, int size) const
{
    return utf8_ ? QString::fromUtf8(data, size) : text::win1252::decode(data, size);
}

QByteArray Database::encodeText(const QString &text) const
{
    if (utf8_)
        return text.toUtf8();
    try {
        return text::win1252::encode(text);
    } catch (const text::Error &e) {
        // The text layer's error is rethrown as fb::Error so that callers catch one type.
        throw Error(e.message(), 0, 0);
    }
}

unsigned Database::charsetId() const
{
    // 53 is WIN1252, as the header says; 4 is used when the connection is UTF8.
    return utf8_ ? 4 : 53;
}

IAttachment *Database::attachment() const
{
    if (!attachment_)
        throw Error(QStringLiteral("O banco de dados não está conectado."), 0, 0);
    return attachment_;
}

void Database::attach(Transaction *t)
{
    transactions_.push_back(t);
}

void Database::detach(Transaction *t)
{
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), t), transactions_.end());
}

void Database::attach(Query *q)
{
    queries_.push_back(q);
}

void Database::detach(Query *q)
{
    queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end());
}

void Database::closeCursorsOf(const Transaction *t)
{
    // Matched by address, so only cursors of that very transaction object are closed.
    for (Query *q : queries_)
        if (&q->transaction() == t)
            q->close();
}

} // namespace fb
