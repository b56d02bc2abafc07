// The classification listing: which rows print the final mean and the
// position, by APROVA of the row and of the row before it. Each row is a
// plan of its own (a page each), read from a real query.
#include "TestDatabases.h"

#include "consult/ListagensPesqProj.h"
#include "fb/Database.h"
#include "fb/Query.h"

#include <QTemporaryDir>
#include <QTest>

// Checks which rows of the classification listing print the final mean and the position, using
// rows built in SQL on one local database opened once for all cases. linhas() turns a list of
// APROVA values into a union of one-row selects, each with its own plan code.
// listagemClassificacao then yields one group per row. mediaEPosicao() runs that query, builds the
// listing and compares each group's captions with the expected ones.
class TstListagemClassificacao : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/classificacao-XXXXXX")};
    // Connected in initTestCase and disconnected in cleanupTestCase; every data row shares this
    // one connection.
    fb::Database db_;

    // One row per value: null, or the one-character value.
    static QString linhas(const QStringList &aprova)
    {
        QStringList s;
        // For example, {"S", "X"} gives plans 1 and 2 with APROVA 'S' and 'X'; the entry "null"
        // becomes an SQL null instead of a quoted string.
        for (int i = 0; i < aprova.size(); ++i)
            s << QStringLiteral("select 21 as COD_PROJETO, 'Projeto' as TITULO_PROJETO, 'Orientador' as PESQUISADOR, "
                                "'Câmpus' as CAMPUS, %1 as COD_PLANO, 'Plano %1' as TITULO_PLANO, "
                                "cast(%2 as char(1)) as APROVA, 'Situação' as CLASSIFICACAO, "
                                "cast(7.25 as numeric(15,2)) as MEDIA_FINAL, 3 as ORDEM from rdb$database")
                     .arg(i + 1)
                     .arg(aprova[i] == u"null" ? QStringLiteral("null") : u'\'' + aprova[i] + u'\'');
        // Column 5 is COD_PLANO, so the groups come out in the same order as the list.
        return s.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 5");
    }

private slots:
    void initTestCase()
    {
        db_.setDatabaseName(testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("l.fdb")));
        db_.setParams(testsupport::sysdba());
        db_.connect();
    }

    void cleanupTestCase() { db_.disconnect(); }

    void mediaEPosicao_data()
    {
        QTest::addColumn<QStringList>("aprova");
        QTest::addColumn<QList<bool>>("mostra"); // the mean and the position printed, per row
        QTest::newRow("null: a plan not graded yet") << QStringList{"null"} << QList<bool>{false};
        QTest::newRow("S") << QStringList{"S"} << QList<bool>{true};
        QTest::newRow("N") << QStringList{"N"} << QList<bool>{false};
        QTest::newRow("another value after S") << QStringList{"S", "X"} << QList<bool>{true, true};
        QTest::newRow("another value after N") << QStringList{"N", "X"} << QList<bool>{false, false};
        QTest::newRow("null after S") << QStringList{"S", "null"} << QList<bool>{true, false};
        QTest::newRow("another value after null") << QStringList{"null", "X"} << QList<bool>{false, false};
    }

    void mediaEPosicao()
    {
        QFETCH(QStringList, aprova);
        QFETCH(QList<bool>, mostra);
        fb::Query q(db_, linhas(aprova));
        q.open();
        bool estado = true; // as the window starts
        const print::Listagem l = consult::listagemClassificacao(q, QStringLiteral("001 - PIBIC"), QString(), estado);
        // Each row is its own plan, so the group count equals the number of rows.
        QCOMPARE(l.grupos.size(), aprova.size());
        for (int i = 0; i < aprova.size(); ++i) {
            QCOMPARE(l.grupos[i].blocos.size(), 1);
            QStringList legendas;
            for (const print::LinhaListagem &linha : l.grupos[i].blocos[0])
                legendas << linha.legenda + linha.valor;
            // The mean 7.25 prints with a comma as "7,25", and the order 3 prints zero-padded as
            // "03º".
            const QStringList esperado = mostra[i] ? QStringList{"Situação", "Média Final: 7,25", "Posição: 03º"}
                                                   : QStringList{"Situação"};
            QCOMPARE(legendas, esperado);
        }
    }
};

QTEST_MAIN(TstListagemClassificacao)
#include "tst_listagemclassificacao.moc"
