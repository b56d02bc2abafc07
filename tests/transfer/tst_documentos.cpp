// Documents of every size travel byte for byte: sent from machine A, the
// central database holds exactly the local bytes (its checksum of them
// equals the one computed here), and received on machine B they are the
// same bytes again. Sizes around the pieces the documents travel in, and
// documents far past the attachment limit, that take more than one block.
#include "ProjetoCompleto.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "transfer/EnvioProjeto.h"
#include "transfer/LoteCentral.h"
#include "transfer/RecebeProjeto.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

using testsupport::rows;

namespace {

// Bytes of every value, in an order that differs from piece to piece.
QByteArray documento(qsizetype tamanho, int semente)
{
    // A linear congruential sequence seeded from semente, so the same size and seed always give
    // the same bytes and different seeds give different contents. Each byte keeps the low 8 bits
    // of the state shifted right by 23. Size 0 gives an empty array.
    QByteArray b(tamanho, Qt::Uninitialized);
    quint32 x = quint32(semente) * 2654435761u + 1;
    for (qsizetype i = 0; i < tamanho; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 23);
    }
    return b;
}

QString md5(const QByteArray &b)
{
    // Hex digest, the same form the SQL queries below ask of CRC_BLOB, so both sides compare as
    // plain strings.
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

} // namespace

class TstDocumentos : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/documentos-XXXXXX")};

    // Returns a connected database whose lifetime is owned by the caller through the unique_ptr.
    static std::unique_ptr<fb::Database> abre(const QString &caminho)
    {
        auto db = std::make_unique<fb::Database>(caminho, testsupport::sysdba());
        db->connect();
        return db;
    }

    // The document is bound to parameter B as a blob. commitRetaining makes it permanent while
    // keeping the transaction open for the statements that follow.
    static void grava(fb::Database &db, fb::Transaction &tr, const QString &sql, const QByteArray &bytes)
    {
        fb::Query q(db, tr);
        q.setSql(sql);
        q.setBlob(QStringLiteral("B"), bytes);
        q.exec();
        tr.commitRetaining();
    }

private slots:
    void idaEVolta_data()
    {
        QTest::addColumn<qint64>("projeto");
        QTest::addColumn<qint64>("plano1");
        QTest::addColumn<qint64>("plano2");
        // The size of one block of a document in the central batch, so rows can sit exactly on and
        // one byte past a block boundary.
        constexpr qint64 bloco = transfer::LoteCentral::kDocumentoPorBloco;
        // Sizes per the row names: empty, one byte, one piece; a piece plus one byte, and a size
        // at the attachment limit; a block and a block plus one; and two documents spanning
        // several blocks.
        QTest::newRow("vazio, um byte, uma peça") << qint64(0) << qint64(1) << qint64(32000);
        QTest::newRow("uma peça e um byte, limite do anexo") << qint64(32001) << qint64(3000000) << qint64(64000);
        QTest::newRow("um bloco, um bloco e um byte") << bloco << bloco + 1 << qint64(2);
        QTest::newRow("doze megabytes, dez mebibytes") << qint64(12000000) << qint64(10 * 1024 * 1024) << qint64(5);
    }

    void idaEVolta()
    {
        QFETCH(qint64, projeto);
        QFETCH(qint64, plano1);
        QFETCH(qint64, plano2);
        QVERIFY(dir_.isValid());
        // The temporary directory is shared by every data row, so a static counter gives each row
        // its own database files.
        static int n = 0;
        ++n;
        auto a = abre(testsupport::localWithReferenceData(dir_.path(), QStringLiteral("a-%1.fdb").arg(n)));
        auto b = abre(testsupport::localWithReferenceData(dir_.path(), QStringLiteral("b-%1.fdb").arg(n)));
        auto central = abre(testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                                       QStringLiteral("central-%1.fdb").arg(n), true));
        fb::Transaction trA(*a), trB(*b);
        // The saved project has two work plans, checked below, which receive the two plan
        // documents.
        const int local = testsupport::salvaProjetoCompleto(*a, trA);
        trA.commitRetaining();
        const QByteArray docProjeto = documento(projeto, 1), docPlano1 = documento(plano1, 2),
                         docPlano2 = documento(plano2, 3);
        grava(*a, trA, QStringLiteral("update PROJ_ARQUIVO set ARQUIVO_RTF = :B where COD_PROJETO = %1").arg(local),
              docProjeto);
        const QStringList planos = rows(*a, QStringLiteral("select COD_PLANOTRABALHO from PROJ_PLANOTRABALHO where "
                                                           "COD_PROJETO = %1 order by COD_PLANOTRABALHO")
                                                .arg(local));
        QCOMPARE(planos.size(), 2);
        grava(*a, trA, QStringLiteral("update PROJ_PLANOTRABALHO set ARQUIVO = :B where COD_PLANOTRABALHO = %1")
                           .arg(planos.at(0)),
              docPlano1);
        grava(*a, trA, QStringLiteral("update PROJ_PLANOTRABALHO set ARQUIVO = :B where COD_PLANOTRABALHO = %1")
                           .arg(planos.at(1)),
              docPlano2);

        int remoto = 0;
        {
            // Scoped so the sending object is gone before the central rows are checked; only the
            // remote project key is kept.
            transfer::EnvioProjeto e(*a, trA, *central, 2);
            e.inicia(local, 3);
            testsupport::enviaEtapas(e); // the checksum checks pass on the way
            e.conclui();
            remoto = e.codProjetoImp();
        }
        // Yields the project document's checksum, then one row per plan pairing the checksum the
        // database computes with the stored CRC_MD5. Plans are ordered by the key given, so they
        // come in the order of esperados.
        const auto checksums = [](fb::Database &db, int projetoKey, const QString &chavePlano) {
            return rows(db, QStringLiteral("select CRC_BLOB('HEX', 'MD5', ARQUIVO_RTF) from PROJ_ARQUIVO where "
                                           "COD_PROJETO = %1")
                                .arg(projetoKey))
                   + rows(db, QStringLiteral("select CRC_BLOB('HEX', 'MD5', ARQUIVO), CRC_MD5 from PROJ_PLANOTRABALHO "
                                             "where COD_PROJETO = %1 order by %2")
                                  .arg(projetoKey)
                                  .arg(chavePlano));
        };
        // For each plan, both the computed checksum and the stored CRC_MD5 must equal the local
        // MD5, hence the same hash twice.
        const QStringList esperados = {md5(docProjeto), md5(docPlano1) + u'|' + md5(docPlano1),
                                       md5(docPlano2) + u'|' + md5(docPlano2)};
        QCOMPARE(checksums(*central, remoto, QStringLiteral("COD_PLANOTRABALHO")), esperados);
        // The central project row also stores the local MD5 and the exact byte count; for the
        // empty document that count is 0.
        QCOMPARE(rows(*central, QStringLiteral("select CRC_MD5, octet_length(ARQUIVO_RTF) from PROJ_ARQUIVO where "
                                               "COD_PROJETO = %1")
                                    .arg(remoto)),
                 QStringList{md5(docProjeto) + u'|' + QString::number(projeto)});

        transfer::RecebeProjeto r(*b, trB, *central, 2, true);
        QVERIFY(r.recebe(remoto));
        trB.commitRetaining();
        // Machine B's key is found through the imported remote key; value(0) gives an empty
        // string, and so 0, if no row came.
        const int recebido =
            rows(*b, QStringLiteral("select COD_PROJETO from PROJ_PROJETOS where COD_PROJETO_IMP = %1").arg(remoto))
                .value(0)
                .toInt();
        QCOMPARE(checksums(*b, recebido, QStringLiteral("COD_PLANOTRABALHO_IMP")), esperados);
        // Byte counts on B must match the requested sizes, ordered by the imported plan key.
        QCOMPARE(rows(*b, QStringLiteral("select octet_length(ARQUIVO) from PROJ_PLANOTRABALHO where COD_PROJETO = %1 "
                                         "order by COD_PLANOTRABALHO_IMP")
                              .arg(recebido)),
                 (QStringList{QString::number(plano1), QString::number(plano2)}));
    }
};

QTEST_MAIN(TstDocumentos)
#include "tst_documentos.moc"
