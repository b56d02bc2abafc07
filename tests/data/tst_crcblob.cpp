// CRC_BLOB in both databases, through the embedded engine and through a
// server, compared with OpenSSL's MD5 of the same bytes.

#include "PrivateServer.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "text/Win1252.h"

#include <openssl/evp.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace fb;

namespace {

// One-shot EVP digest: len receives the digest length, and only that many bytes are hex-encoded.
// toHex gives lowercase, which matches the database function's HEX output.
QString md5Hex(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &len, EVP_md5(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(len)).toHex());
}

// Fixed seed, so every run stores and hashes the same bytes and a mismatch can be reproduced.
QByteArray randomBytes(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator gen(20261212);
    for (int k = 0; k < size; ++k)
        b[k] = char(gen.bounded(256));
    return b;
}

} // namespace

class TstCrcBlob : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/crc-XXXXXX")};

    // Stores each document in a table of the database and checks the
    // function's answer against OpenSSL, as text and binary blobs.
    void checkDatabase(const QString &name)
    {
        Database db(name, testsupport::sysdba());
        db.connect();
        Query ddl(db, QStringLiteral("CREATE TABLE T_DOCS (ID INTEGER, BIN BLOB SUB_TYPE 0, TXT BLOB SUB_TYPE TEXT)"));
        ddl.exec();
        // Commits the DDL so the table exists before the inserts.
        db.defaultTransaction().commit();

        // Text with characters that Windows-1252 encodes. Row 3 binds it as text, so its hash
        // matches only if the database stores the same bytes as text::win1252::encode.
        const QString accented = QStringLiteral("{\\rtf1 Ação, coração e pão — “citação” €}");
        // Empty, three ASCII bytes, a 3 MB random blob and the encoded text; each index doubles as
        // the row ID.
        const QList<QByteArray> docs{QByteArray(), QByteArray("abc"), randomBytes(3 * 1024 * 1024),
                                     text::win1252::encode(accented)};
        Query ins(db, QStringLiteral("INSERT INTO T_DOCS (ID, BIN, TXT) VALUES (:ID, :BIN, :TXT)"));
        for (int k = 0; k < docs.size(); ++k) {
            ins.setInt(QStringLiteral("ID"), k);
            ins.setBlob(QStringLiteral("BIN"), docs[k]);
            if (k == 3)
                ins.setText(QStringLiteral("TXT"), accented);
            else
                ins.setBlob(QStringLiteral("TXT"), docs[k]);
            ins.exec();
        }
        // Row 99 holds nulls in both columns.
        ins.setInt(QStringLiteral("ID"), 99);
        ins.setNull(QStringLiteral("BIN"));
        ins.setNull(QStringLiteral("TXT"));
        ins.exec();
        // Keeps the transaction open, so the selects see the rows and the final rollback can still
        // drop them.
        db.defaultTransaction().commitRetaining();

        Query sel(db, QStringLiteral("SELECT CRC_BLOB('HEX', 'MD5', BIN) AS B, CRC_BLOB('HEX','MD5',TXT) AS T "
                                     "FROM T_DOCS WHERE ID = :ID"));
        for (int k = 0; k < docs.size(); ++k) {
            sel.setInt(QStringLiteral("ID"), k);
            sel.open();
            QCOMPARE(sel.field(QStringLiteral("B")).asString(), md5Hex(docs[k]));
            // Both columns hold the same bytes, so both must give the same digest.
            QCOMPARE(sel.field(QStringLiteral("T")).asString(), md5Hex(docs[k]));
        }
        // Checks the helper itself against the known MD5 of 'abc'.
        QCOMPARE(md5Hex(QByteArray("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
        sel.setInt(QStringLiteral("ID"), 99);
        sel.open();
        // A null blob hashes like empty input: the expected value is the MD5 of zero bytes.
        QCOMPARE(sel.field(QStringLiteral("B")).asString(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

        // Unknown format or algorithm: a clear database error.
        for (const auto &[format, algorithm, bad] :
             {std::tuple{"BASE64", "MD5", "BASE64"}, std::tuple{"HEX", "SHA1", "SHA1"}}) {
            // Each tuple gives a format, an algorithm and the word the error message must name;
            // the query is built per tuple and must throw before any row is read.
            try {
                Query q(db, QStringLiteral("SELECT CRC_BLOB('%1', '%2', BIN) FROM T_DOCS WHERE ID = 1")
                                .arg(QLatin1String(format), QLatin1String(algorithm)));
                q.open();
                QFAIL("an unknown argument was accepted");
            } catch (const Error &e) {
                QVERIFY2(e.message().contains(QLatin1String(bad)), qPrintable(e.message()));
            }
        }
        db.defaultTransaction().rollback();
        db.disconnect();
    }

private slots:
    void embedded_data()
    {
        QTest::addColumn<int>("kind");
        // The kind travels as int and is cast back in embedded().
        QTest::newRow("local") << int(schema::Kind::Local);
        QTest::newRow("central") << int(schema::Kind::Central);
    }

    void embedded()
    {
        QFETCH(int, kind);
        // The file name carries the kind, so both rows get their own database in dir_.
        checkDatabase(testsupport::freshDatabase(schema::Kind(kind), dir_.path(),
                                                 QStringLiteral("embedded-%1.fdb").arg(kind)));
    }

    void throughServer()
    {
        testsupport::PrivateServer server;
        // On failure the server's own error text is printed.
        QVERIFY2(server.running(), qPrintable(server.error()));
        for (auto kind : {schema::Kind::Local, schema::Kind::Central}) {
            const QString path = testsupport::freshDatabase(kind, dir_.path(), QStringLiteral("served-%1.fdb").arg(int(kind)));
            // The same checks run with the database reached through the server's connection name.
            checkDatabase(server.databaseName(path));
        }
    }
};

QTEST_GUILESS_MAIN(TstCrcBlob)
#include "tst_crcblob.moc"
