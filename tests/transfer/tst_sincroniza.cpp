// The reference-table synchronisation: a whole run against the demo
// university, the cases of single rows, bad configuration, closing the
// window in the middle and losing the central server in the middle.

#include "AppFixture.h"
#include "Login.h"
#include "PrivateServer.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "access/UFrLogin.h"
#include "app/Application.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "transfer/USincronizaBanco.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QProgressBar>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using acesso::TFrLogin;
using principal::TFormPrincipal;
using transfer::TFSincronizaBD;

using testsupport::ScriptedMessages;

namespace {

using testsupport::rows;

// Tables compared row by row after a run, with the columns compared.
const QList<std::pair<QString, QString>> kComparadas = {
    {"GER_INSTITUICAO", "SELECT * FROM GER_INSTITUICAO ORDER BY COD_INSTITUICAO"},
    {"CUR_CURSOS", "SELECT * FROM CUR_CURSOS ORDER BY COD_CURSO"},
    {"GER_DEPARTAMENTO", "SELECT * FROM GER_DEPARTAMENTO ORDER BY COD_DEPARTAMENTO"},
    {"GER_QUESTIONARIO", "SELECT * FROM GER_QUESTIONARIO ORDER BY COD_QUESTIONARIO"},
    {"GER_EDITAL", "SELECT * FROM GER_EDITAL ORDER BY COD_EDITAL"},
    {"LAT_TIPOPRODUCAO", "SELECT * FROM LAT_TIPOPRODUCAO ORDER BY COD_TIPOPRODUCAO"},
    {"GER_PERIODOXEDITAL", "SELECT * FROM GER_PERIODOXEDITAL ORDER BY COD_PERIODOXEDITAL"},
    {"GER_PESSOA", "SELECT COD_PESSOA, NOME, SOBRENOME, NOMECOMPLETO, DTALTERADO, ATIVO, EXCLUIDO FROM GER_PESSOA "
                   "ORDER BY COD_PESSOA"},
};

} // namespace

// Qt Test case for the synchronisation window. Each test logs joao into a fresh TFormPrincipal,
// runs TFSincronizaBD through run(), then checks the memo history, the scripted messages, BYTES
// and the local tables against the central ones. The files of the current round and the optional
// private server are shared state that init() sets up anew.
class TstSincroniza : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/sincroniza-XXXXXX")};
    // local_ and central_ are this round's database files. centralName_ is how this test's own
    // connections reach the central database: the file itself until serveCentral() routes it
    // through a private server.
    QString local_, central_, centralName_;
    // Incremented in init(), which Qt Test calls before every test function and every data row, so
    // each gets its own prepared machine.
    int round_ = 0;
    // Null unless serveCentral() ran; init() drops any server left by the previous round.
    std::unique_ptr<testsupport::PrivateServer> server_;

    // The configuration, with the central database through the server at ip
    // when given; the tests reach it as centralConnection.
    void writeIni(const QString &centralConnection, const QString &ip)
    {
        // The application reads the central database from the written configuration, through ip
        // when one is given. centralName_ only changes how the test itself connects.
        testsupport::writeConfig(dir_.path(), local_, central_, ip);
        centralName_ = centralConnection;
    }

    // The central database through a server of the test's own.
    void serveCentral()
    {
        // A new server on every call: serverLostDuringRun stops one and later serves the same
        // central file again through a second one.
        server_ = std::make_unique<testsupport::PrivateServer>();
        // On failure QVERIFY2 records it and returns from this helper only; the calling test goes
        // on.
        QVERIFY2(server_->running(), qPrintable(server_->error()));
        writeIni(server_->databaseName(central_), QStringLiteral("127.0.0.1/%1").arg(server_->port()));
    }

    // Each statement is committed with the transaction retained as soon as it runs, and the final
    // commit ends the transaction, so the synchronisation's own connection sees every change.
    void execCentral(const QStringList &sqls)
    {
        fb::Database db(centralName_, testsupport::sysdba());
        db.connect();
        for (const QString &sql : sqls) {
            fb::Query(db, sql).exec();
            db.defaultTransaction().commitRetaining();
        }
        db.defaultTransaction().commit();
    }

    // A new connection per call, so it reads what is committed at that moment, including anything
    // a run has just written.
    QStringList centralRows(const QString &sql)
    {
        fb::Database db(centralName_, testsupport::sysdba());
        db.connect();
        return rows(db, sql);
    }

    // Reads through the window's own local connection, after ConectaLocal.
    static QStringList localRows(TFormPrincipal &w, const QString &sql)
    {
        w.ConectaLocal();
        return rows(w.DBLocal0(), sql);
    }

    // All statements go through DBLocal0 and are committed together on the window's transaction,
    // so the next run sees them.
    static void execLocal(TFormPrincipal &w, const QStringList &sqls)
    {
        w.ConectaLocal();
        for (const QString &sql : sqls)
            fb::Query(w.DBLocal0(), sql).exec();
        w.IBTransact().commitRetaining();
    }

    // BYTES of module 2 in the local GER_MODULO. With no such row, value(0) is an empty string and
    // toInt gives 0. The tests expect 0 before a completed run and 1 after one; failed or
    // interrupted runs must leave it unchanged.
    static int bytes(TFormPrincipal &w)
    {
        return localRows(w, QStringLiteral("SELECT BYTES FROM GER_MODULO WHERE COD_MODULO = 2")).value(0).toInt();
    }

    // Logs joao in (activating him on this machine) and forgets the messages of the login.
    static void login(TFormPrincipal &w, ScriptedMessages &messages)
    {
        // The login form lives only on this stack frame, with the main window as parent.
        TFrLogin l(&w);
        testsupport::preencheLogin(l, QStringLiteral("joao"), QStringLiteral("joao123"));
        // A positive CodPessoaLogada is the proof that the login succeeded.
        QVERIFY(w.CodPessoaLogada > 0);
        // Later checks on messages.shown must see only what the run showed.
        messages.clear();
    }

    // Runs the synchronisation in a new window; returns the history shown.
    QStringList run(TFormPrincipal &w, const std::function<void(TFSincronizaBD &)> &setup = {})
    {
        // QPointer becomes null if the window is destroyed, which wholeRun allows after a
        // successful run.
        QPointer<TFSincronizaBD> sync = new TFSincronizaBD(&w);
        sync->show();
        QString memo;
        // Every change of the memo is copied, so memo holds the last history shown, even if the
        // window goes away afterwards.
        connect(sync->Memo1, &QPlainTextEdit::textChanged, this, [&] { memo = sync->Memo1->toPlainText(); });
        // setup runs after show but before the click, so a case can set LoteLinhas or AoProgresso,
        // or inspect the window's initial state.
        if (setup)
            setup(*sync);
        // The memo is read right after click() returns, so the whole run is expected to take place
        // inside the click.
        sync->BitBtn1->click();
        // Blank lines between tables appear as empty strings in the list.
        return memo.split(u'\n');
    }

    // The history lines of the listed tables, from the central database.
    QStringList expectedHistory()
    {
        // The count is zero-padded to five digits by arg(n, 5, 10, '0'); for example, 7 rows give
        // "Total de Registros a Atualizar: 00007".
        QStringList out{"Atualizando: Tabela de Verificação de Pendências",
                        QStringLiteral("Total de Registros a Atualizar: %1").arg(centralRows("SELECT COUNT(*) FROM TABELAS")[0].toInt(), 5, 10, QLatin1Char('0')),
                        ""};
        // Only active rows are listed. The query has no ORDER BY, so the exact comparison in
        // wholeRun holds only if the rows come back in the order the window lists its tables.
        for (const QString &r : centralRows("SELECT TRIM(NOME_TABELA), TRIM(CAMPO) FROM GER_ATUALIZA WHERE ATIVO = 'S'")) {
            const QStringList p = r.split(u'|');
            // %1 is used twice. For "CUR_CURSOS|DTALTERADO" the query counts CUR_CURSOS rows whose
            // DTALTERADO is later than the DATA stored for CUR_CURSOS in GER_ATUALIZA. It runs
            // after the run, against the central database.
            const int n = centralRows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > (SELECT DATA FROM GER_ATUALIZA WHERE NOME_TABELA = '%1')")
                                          .arg(p[0], p[1]))[0].toInt();
            // Each table contributes three lines: its name, its zero-padded count and a blank
            // line.
            out << "Atualizando Tabela: " + p[0] << QStringLiteral("Total de Registros a Atualizar: %1").arg(n, 5, 10, QLatin1Char('0')) << "";
        }
        out << "Atualização Concluída com Êxito!";
        return out;
    }

    // The compared tables equal the central ones, but those a case keeps apart.
    void compareAll(TFormPrincipal &w, const QStringList &apart = {})
    {
        // A table named in apart is skipped. QVERIFY2 leaves compareAll at the first mismatch,
        // with the table name as the message.
        for (const auto &[table, sql] : kComparadas)
            if (!apart.contains(table))
                QVERIFY2(localRows(w, sql) == centralRows(sql), qPrintable(table));
        // kComparadas leaves CPF out of GER_PESSOA. Instead, every local CPF must be the empty
        // string; IS DISTINCT FROM also counts NULL, so a NULL CPF fails this check.
        QCOMPARE(localRows(w, "SELECT COUNT(*) FROM GER_PESSOA WHERE CPF IS DISTINCT FROM ''"), QStringList{"0"});
    }

private slots:
    void init()
    {
        ++round_;
        server_.reset();
        const testsupport::Maquina m = testsupport::preparaMaquina(dir_.path(), round_);
        local_ = m.local;
        // The test reaches the central database by its file until serveCentral() changes
        // centralName_.
        central_ = centralName_ = m.central;
    }

    // The demo university after a first login: every listed table, the
    // history, the log, BYTES and the closing.
    void wholeRun()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        login(w, messages);
        // Right after the first login nothing has been synchronised yet.
        QCOMPARE(bytes(w), 0);
        QPointer<TFSincronizaBD> sync;
        // The setup keeps a pointer to the window for the check after the run, and sees Label2
        // hidden before the click.
        const QStringList memo = run(w, [&](TFSincronizaBD &s) {
            sync = &s;
            QCOMPARE(s.Label2->isVisible(), false);
        });
        // The history must match exactly: the pendencies header, then one group per active table,
        // then the success line.
        QCOMPARE(memo, expectedHistory());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(bytes(w), 1);
        compareAll(w);
        // After a successful run the window is either destroyed or hidden.
        QVERIFY(!sync || !sync->isVisible());
        QCOMPARE(w.panelText(2), QStringLiteral("Reitoria Off"));
        // Two log rows are expected, the start and the success, both with type 2, project 0 and
        // the logged person. QStringList(2, s) builds the two equal entries.
        QCOMPARE(centralRows("SELECT COD_TIPOLOG, COD_PROJETO, COD_PESSOA FROM GER_LOG WHERE DESCRICAOLOG LIKE "
                             "'%Início Atualização Tabelas do Sistema.' OR DESCRICAOLOG LIKE "
                             "'%Atualização Tabelas do Sistema - concluído com êxito.' ORDER BY COD_LOG"),
                 QStringList(2, QStringLiteral("2|0|%1").arg(w.CodPessoaLogada)));
    }

    // The status bar says "Reitoria On" while the connection is being made
    // (what the connection shows meanwhile sees it), "Reitoria Off" after.
    void painelDaReitoria()
    {
        // Records the text of status panel 2 at the moment each message appears, then gives the
        // scripted answer as usual.
        struct Observa : ScriptedMessages {
            TFormPrincipal *w = nullptr;
            QStringList paineis;
            app::Answer show(QWidget *parent, const app::ShownMessage &m) override
            {
                if (w)
                    paineis << w->panelText(2);
                return ScriptedMessages::show(parent, m);
            }
        } messages;
        TFormPrincipal w;
        w.show();
        login(w, messages);
        // Set only after the login, so the login's own messages record no panel.
        messages.w = &w;
        // Without module 2 in the central database, the run shows "module not active". That
        // happens while connecting, which is when the panel must read "Reitoria On".
        execCentral({QStringLiteral("DELETE FROM GER_MODULO WHERE COD_MODULO = 2")});
        app::runHandler([&] { run(w); });
        // The \r is part of the message text as shown.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Este módulo não esta ativo\re será finalizado")});
        QCOMPARE(messages.paineis, QStringList{QStringLiteral("Reitoria On")});
    }

    // Per row: central statements, local statements, a check query run locally (its rows sorted)
    // with the rows it must give, an optional history text, and the tables compareAll skips.
    void singleRows_data()
    {
        QTest::addColumn<QStringList>("central");
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("historyLine"); // "!" first: must be absent
        QTest::addColumn<QStringList>("apart");    // tables the case leaves different from the central ones

        // The institutions row is deactivated: nothing is copied and no history group appears. The
        // table is kept apart because the central one has rows.
        QTest::newRow("inactive row skipped")
            << QStringList{"UPDATE GER_ATUALIZA SET ATIVO = 'N' WHERE NOME_TABELA = 'GER_INSTITUICAO'"} << QStringList{}
            << "SELECT COUNT(*) FROM GER_INSTITUICAO" << QStringList{"0"} << "!Atualizando Tabela: GER_INSTITUICAO"
            << QStringList{"GER_INSTITUICAO"};
        // With DATA in the far future no row is newer. The table is still listed, with 00000,
        // followed directly by the next table's header.
        QTest::newRow("nothing newer")
            << QStringList{"UPDATE GER_ATUALIZA SET DATA = '2100-01-01' WHERE NOME_TABELA = 'CUR_CURSOS'"} << QStringList{}
            << "SELECT COUNT(*) FROM CUR_CURSOS" << QStringList{"0"}
            << "Atualizando Tabela: CUR_CURSOS\nTotal de Registros a Atualizar: 00000\n\nAtualizando Tabela:"
            << QStringList{"CUR_CURSOS"};
        // Row 1 takes the central text over the local one, and the local-only row 900 stays. That
        // extra row is why the table is kept apart.
        QTest::newRow("update and insert")
            << QStringList{"UPDATE GER_DEPARTAMENTO SET DESCRICAO = 'Central' WHERE COD_DEPARTAMENTO = 1"}
            << QStringList{"INSERT INTO GER_DEPARTAMENTO (COD_DEPARTAMENTO, DESCRICAO) VALUES (1, 'Local')",
                           "INSERT INTO GER_DEPARTAMENTO (COD_DEPARTAMENTO, DESCRICAO) VALUES (900, 'Só local')"}
            << "SELECT COD_DEPARTAMENTO, DESCRICAO FROM GER_DEPARTAMENTO WHERE COD_DEPARTAMENTO IN (1, 900) ORDER BY 1"
            << QStringList{"1|Central", "900|Só local"} << "Total de Registros a Atualizar: 00007"
            << QStringList{"GER_DEPARTAMENTO"};
        // A central NULL stays NULL (shown as <null>) and a central empty text replaces the local
        // 'x'.
        QTest::newRow("null and empty text")
            << QStringList{"UPDATE GER_DEPARTAMENTO SET DESCRICAO = NULL WHERE COD_DEPARTAMENTO = 1",
                           "UPDATE GER_DEPARTAMENTO SET DESCRICAO = '' WHERE COD_DEPARTAMENTO = 2"}
            << QStringList{"INSERT INTO GER_DEPARTAMENTO (COD_DEPARTAMENTO, DESCRICAO) VALUES (2, 'x')"}
            << "SELECT COD_DEPARTAMENTO, DESCRICAO FROM GER_DEPARTAMENTO WHERE COD_DEPARTAMENTO IN (1, 2) ORDER BY 1"
            << QStringList{"1|<null>", "2|"} << QString() << QStringList{};
        // Quotes, double quotes, "--", ";" and ":CODIGO" must arrive as literal text. A 15-digit
        // number with four decimals and a timestamp must survive unchanged; rows() prints the
        // timestamp as dd/MM/yyyy.
        QTest::newRow("quotes, accents, numbers, dates")
            << QStringList{"UPDATE CUR_CURSOS SET NOME_CURSO = 'D''Ávila \"Ação\" -- ; :CODIGO' WHERE COD_CURSO = 1",
                           "UPDATE LAT_TIPOPRODUCAO SET PONTOS = 12345678901.2345, DTALTERADO = '2031-12-31 23:59:58' "
                           "WHERE COD_TIPOPRODUCAO = 1"}
            << QStringList{}
            << "SELECT (SELECT NOME_CURSO FROM CUR_CURSOS WHERE COD_CURSO = 1), PONTOS, DTALTERADO FROM LAT_TIPOPRODUCAO "
               "WHERE COD_TIPOPRODUCAO = 1"
            << QStringList{"D'Ávila \"Ação\" -- ; :CODIGO|12345678901.2345|31/12/2031 23:59:58"} << QString() << QStringList{};
        // Short texts travel in the rows; one longer than a row carries
        // still arrives whole, beside them.
        QTest::newRow("long and short texts of one table")
            << QStringList{"UPDATE GER_QUESTIONARIO SET OBSERVACOES = CAST(RPAD('', 30000, 'Ética em pesquisa, ação; ') "
                           "AS BLOB SUB_TYPE TEXT) || RPAD('', 30000, 'd''água \"pão\" ') WHERE COD_QUESTIONARIO = 1",
                           "UPDATE GER_QUESTIONARIO SET OBSERVACOES = 'Ação d''água' WHERE COD_QUESTIONARIO = 2",
                           "UPDATE GER_QUESTIONARIO SET OBSERVACOES = NULL WHERE COD_QUESTIONARIO = 3",
                           "UPDATE GER_QUESTIONARIO SET OBSERVACOES = '' WHERE COD_QUESTIONARIO = 4"}
            << QStringList{}
            << "SELECT COD_QUESTIONARIO, CHAR_LENGTH(OBSERVACOES) FROM GER_QUESTIONARIO WHERE COD_QUESTIONARIO <= 4"
            << QStringList{"1|60000", "2|11", "3|<null>", "4|0"} << QString() << QStringList{};
        // Whatever CPF the central and local rows hold, every local CPF ends empty after the run.
        QTest::newRow("CPF emptied")
            << QStringList{"UPDATE GER_PESSOA SET CPF = '12345678909'"}
            << QStringList{"UPDATE GER_PESSOA SET CPF = '999'"}
            << "SELECT COUNT(*) FROM GER_PESSOA WHERE CPF IS DISTINCT FROM ''" << QStringList{"0"} << QString() << QStringList{};
        // Traced against the expected rows: joao's action 1 removes local project 501, action 2
        // removes plan 601, action 3 removes neither 502 nor 602, and the row of person -5 leaves
        // 503. That gives P502, P503 and T602.
        QTest::newRow("central deletions by action")
            << QStringList{"INSERT INTO PROJ_EXCLUIDOS (COD_PESSOA, ACAO, COD_PROJETO, COD_PLANOTRABALHO) "
                           "SELECT COD_PESSOA, 1, 501, NULL FROM GER_USUARIO WHERE NOME_USUARIO = 'joao'",
                           "INSERT INTO PROJ_EXCLUIDOS (COD_PESSOA, ACAO, COD_PROJETO, COD_PLANOTRABALHO) "
                           "SELECT COD_PESSOA, 2, NULL, 601 FROM GER_USUARIO WHERE NOME_USUARIO = 'joao'",
                           "INSERT INTO PROJ_EXCLUIDOS (COD_PESSOA, ACAO, COD_PROJETO, COD_PLANOTRABALHO) "
                           "SELECT COD_PESSOA, 3, 502, 602 FROM GER_USUARIO WHERE NOME_USUARIO = 'joao'",
                           "INSERT INTO PROJ_EXCLUIDOS (COD_PESSOA, ACAO, COD_PROJETO, COD_PLANOTRABALHO) "
                           "VALUES (-5, 1, 503, NULL)"}
            << QStringList{"INSERT INTO PROJ_PROJETOS (COD_PROJETO, COD_PROJETO_IMP) VALUES (1, 501)",
                           "INSERT INTO PROJ_PROJETOS (COD_PROJETO, COD_PROJETO_IMP) VALUES (2, 502)",
                           "INSERT INTO PROJ_PROJETOS (COD_PROJETO, COD_PROJETO_IMP) VALUES (3, 503)",
                           "INSERT INTO PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PLANOTRABALHO_IMP) VALUES (1, 601)",
                           "INSERT INTO PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PLANOTRABALHO_IMP) VALUES (2, 602)"}
            << "SELECT 'P' || COD_PROJETO_IMP FROM PROJ_PROJETOS UNION ALL SELECT 'T' || COD_PLANOTRABALHO_IMP FROM PROJ_PLANOTRABALHO"
            << QStringList{"P502", "P503", "T602"} << QString() << QStringList{};
        // The periods and the two tables emptied with them hold exactly the
        // central rows, listed in GER_ATUALIZA or not.
        QTest::newRow("periods and emptied tables reloaded whole")
            << QStringList{"UPDATE GER_ATUALIZA SET ATIVO = 'N' WHERE NOME_TABELA IN ('LAT_TIPOPRODUCAO', 'GER_EDITALXFINANCIAMENTO')"}
            << QStringList{"INSERT INTO GER_PERIODOXEDITAL (COD_PERIODOXEDITAL, COD_EDITAL) VALUES (9999, 1)",
                           "INSERT INTO LAT_TIPOPRODUCAO (COD_TIPOPRODUCAO, DESCRICAO) VALUES (9999, 'x')",
                           "INSERT INTO GER_EDITALXFINANCIAMENTO (COD_EDITALXFINANCIAMENTO, COD_EDITAL) VALUES (9999, 1)"}
            << "SELECT (SELECT COUNT(*) FROM GER_PERIODOXEDITAL WHERE COD_PERIODOXEDITAL = 9999), "
               "(SELECT COUNT(*) FROM LAT_TIPOPRODUCAO WHERE COD_TIPOPRODUCAO = 9999), "
               "COUNT(*) FROM GER_EDITALXFINANCIAMENTO WHERE COD_EDITALXFINANCIAMENTO = 9999"
            << QStringList{"0|0|0"} << QString() << QStringList{};
    }

    void singleRows()
    {
        QFETCH(QStringList, central);
        QFETCH(QStringList, local);
        QFETCH(QString, check);
        QFETCH(QStringList, expected);
        QFETCH(QString, historyLine);
        QFETCH(QStringList, apart);
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        login(w, messages);
        if (!central.isEmpty())
            execCentral(central);
        if (!local.isEmpty())
            execLocal(w, local);
        const QStringList memo = run(w);
        // The failure message lists every message shown.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(bytes(w), 1);
        QStringList got = localRows(w, check);
        // Some check queries have no ORDER BY, so both sides are compared as sorted lists.
        got.sort();
        QCOMPARE(got, expected);
        // For example, "!Atualizando Tabela: GER_INSTITUICAO" asserts that this text appears
        // nowhere in the joined history.
        if (historyLine.startsWith(u'!'))
            QVERIFY(!memo.join(u'\n').contains(historyLine.mid(1)));
        else if (!historyLine.isEmpty())
            QVERIFY2(memo.join(u'\n').contains(historyLine), qPrintable(memo.join(u'\n')));
        compareAll(w, apart);
    }

    // Per row: central statements that break the configuration, and the text the first error
    // message must contain.
    void badConfiguration_data()
    {
        QTest::addColumn<QStringList>("central");
        QTest::addColumn<QString>("table");
        QTest::newRow("table missing locally")
            << QStringList{"CREATE TABLE XX_SO_CENTRAL (COD INTEGER, DTALTERADO TIMESTAMP)",
                           "INSERT INTO XX_SO_CENTRAL VALUES (1, CURRENT_TIMESTAMP)",
                           "INSERT INTO GER_ATUALIZA (NOME_TABELA, CAMPO, CHAVE, DATA, ATIVO) "
                           "VALUES ('XX_SO_CENTRAL', 'DTALTERADO', 'COD', '2000-01-01', 'S')"}
            << "XX_SO_CENTRAL";
        // The key column is changed to a text column.
        QTest::newRow("key not integer")
            << QStringList{"UPDATE GER_ATUALIZA SET CHAVE = 'DESCRICAO' WHERE NOME_TABELA = 'GER_MODALIDADE'"}
            << "GER_MODALIDADE";
        // Names from GER_ATUALIZA are names, not statement text.
        QTest::newRow("condition in the date column")
            << QStringList{"UPDATE GER_ATUALIZA SET CAMPO = 'DTALTERADO >:DATA or 1=1 or DTALTERADO' "
                           "WHERE NOME_TABELA = 'GER_DEPARTAMENTO'"}
            << "DTALTERADO >:DATA or 1=1 or DTALTERADO";
        // The date column exists only in the central table.
        QTest::newRow("date column missing locally")
            << QStringList{"ALTER TABLE GER_DEPARTAMENTO ADD SO_CENTRAL TIMESTAMP",
                           "UPDATE GER_ATUALIZA SET CAMPO = 'SO_CENTRAL' WHERE NOME_TABELA = 'GER_DEPARTAMENTO'"}
            << "SO_CENTRAL";
        QTest::newRow("expression as the key")
            << QStringList{"UPDATE GER_ATUALIZA SET CHAVE = 'COD_DEPARTAMENTO From GER_DEPARTAMENTO --' "
                           "WHERE NOME_TABELA = 'GER_DEPARTAMENTO'"}
            << "COD_DEPARTAMENTO From GER_DEPARTAMENTO --";
        QTest::newRow("table with an alias")
            << QStringList{"UPDATE GER_ATUALIZA SET NOME_TABELA = 'GER_DEPARTAMENTO D' WHERE NOME_TABELA = 'GER_DEPARTAMENTO'"}
            << "GER_DEPARTAMENTO D";
        QTest::newRow("name longer than any table's")
            << QStringList{"UPDATE GER_ATUALIZA SET NOME_TABELA = 'GER_DEPARTAMENTO_COM_UM_NOME_LONGO_DEMAIS_PARA_UMA_TABELA' "
                           "WHERE NOME_TABELA = 'GER_DEPARTAMENTO'"}
            << "GER_DEPARTAMENTO_COM_UM_NOME_LONGO_DEMAIS_PARA_UMA_TABELA";
        // Here the expected text is the column name, not the table.
        QTest::newRow("central column missing locally")
            << QStringList{"ALTER TABLE CUR_CURSOS ADD SO_CENTRAL VARCHAR(10)"}
            << "SO_CENTRAL";
        // Only the central column is widened, so the 1000-character name no longer fits the local
        // column.
        QTest::newRow("value too long")
            << QStringList{"ALTER TABLE CUR_CURSOS ALTER COLUMN NOME_CURSO TYPE VARCHAR(2000)",
                           "UPDATE CUR_CURSOS SET NOME_CURSO = LPAD('', 1000, 'x') WHERE COD_CURSO = 2"}
            << "CUR_CURSOS";
    }

    // A clear error naming the table, through the error handler; BYTES unchanged.
    void badConfiguration()
    {
        QFETCH(QStringList, central);
        QFETCH(QString, table);
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        login(w, messages);
        execCentral(central);
        messages.clear();
        // Answers are consumed in order by the messages the failing run shows; Ok is for the error
        // shown first.
        messages.answers << app::Answer::Ok << app::Answer::No;
        run(w);
        QVERIFY(!messages.shown.isEmpty());
        QVERIFY(messages.shown[0].text.startsWith(QStringLiteral("Ocorreu o Seguinte Erro")));
        QVERIFY2(messages.shown[0].text.contains(table), qPrintable(messages.shown[0].text));
        // A failed run leaves BYTES at its value from before the run.
        QCOMPARE(bytes(w), 0);
    }

    // The central server dies after the call periods and the small tables
    // emptied with them were reloaded: none of them is left emptier than
    // before the run.
    void serverLostAfterEmptying()
    {
        serveCentral();
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        login(w, messages);
        run(w);
        // A first complete run through the private server gives the baseline counts.
        QCOMPARE(bytes(w), 1);
        const QString counts = QStringLiteral("SELECT (SELECT COUNT(*) FROM GER_PERIODOXEDITAL), "
                                              "(SELECT COUNT(*) FROM GER_EDITALXFINANCIAMENTO), "
                                              "(SELECT COUNT(*) FROM LAT_TIPOPRODUCAO) FROM RDB$DATABASE");
        const QStringList before = localRows(w, counts);
        // The single row looks like "a|b|c"; containing no "|0" means the second and third counts
        // are non-zero.
        QVERIFY(!before[0].contains(QStringLiteral("|0")));
        messages.answers << app::Answer::Ok << app::Answer::No;
        bool stopped = false;
        run(w, [&](TFSincronizaBD &s) {
            // One row per batch, and the server is stopped on the very first progress call of the
            // second run.
            s.LoteLinhas = 1;
            s.AoProgresso = [&](const QString &, int) {
                if (!stopped) {
                    stopped = true;
                    server_->stop();
                }
            };
        });
        QVERIFY(stopped);
        QVERIFY(!messages.shown.isEmpty());
        // Every counted table keeps exactly the rows it had after the first run.
        QCOMPARE(localRows(w, counts), before);
    }

    // Closing the window during a run: it stops at a row boundary, keeps the
    // batches written, leaves BYTES alone; the next run completes.
    void closedDuringRun()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        login(w, messages);
        QString stoppedAt;
        run(w, [&](TFSincronizaBD &s) {
            // Batches of two rows, so GER_PESSOA is still partly copied when the window is closed.
            s.LoteLinhas = 2;
            s.AoProgresso = [&, p = &s](const QString &table, int) {
                if (stoppedAt.isEmpty() && table == u"GER_PESSOA") {
                    stoppedAt = table;
                    p->close();
                    // While the run is going on, close() leaves the window visible.
                    QVERIFY(p->isVisible());
                }
            };
        });
        // Proves the callback reached GER_PESSOA before the run ended.
        QCOMPARE(stoppedAt, QStringLiteral("GER_PESSOA"));
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(bytes(w), 0);
        // The last entry of kComparadas is the GER_PESSOA query.
        const QStringList people = localRows(w, kComparadas.last().second);
        const QStringList central = centralRows(kComparadas.last().second);
        // The stop happened before all people arrived.
        QVERIFY(people.size() < central.size());
        for (const QString &r : people) // what is there is whole
            QVERIFY2(central.contains(r), qPrintable(r));
        // The run after the interrupted one completes and sets BYTES.
        run(w);
        QCOMPARE(bytes(w), 1);
        compareAll(w);
    }

    // The central server dies in the middle of a table: the error reaches the
    // error handler, BYTES stays, what was copied is whole; with the server
    // back, the next run completes.
    void serverLostDuringRun()
    {
        serveCentral();
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        login(w, messages);
        // Enough rows for the server to go while a table is being fetched.
        QStringList more;
        // Departments 1000 to 1399, each with the current time as DTALTERADO.
        for (int i = 0; i < 400; ++i)
            more << QStringLiteral("INSERT INTO GER_DEPARTAMENTO (COD_DEPARTAMENTO, DESCRICAO, DTALTERADO) "
                                   "VALUES (%1, 'Departamento nº %1', CURRENT_TIMESTAMP)").arg(1000 + i);
        execCentral(more);
        messages.clear();
        messages.answers << app::Answer::Ok << app::Answer::No;
        int calls = 0;
        run(w, [&](TFSincronizaBD &s) {
            s.LoteLinhas = 10;
            s.AoProgresso = [&](const QString &table, int) {
                // The server is stopped on the second progress call for GER_DEPARTAMENTO, after at
                // least one batch of ten.
                if (table == u"GER_DEPARTAMENTO" && ++calls == 2)
                    server_->stop();
            };
        });
        QVERIFY(calls >= 2);
        QVERIFY(!messages.shown.isEmpty());
        QVERIFY2(messages.shown[0].text.startsWith(QStringLiteral("Ocorreu o Seguinte Erro")), qPrintable(messages.shown[0].text));
        QCOMPARE(bytes(w), 0);
        const int copied = localRows(w, "SELECT COUNT(*) FROM GER_DEPARTAMENTO")[0].toInt();
        // The local table holds at least a batch's worth of rows.
        QVERIFY(copied >= 10);

        // A new server on the same central file; centralName_ now goes through its port.
        serveCentral();
        messages.clear();
        const QString sql = "SELECT * FROM GER_DEPARTAMENTO ORDER BY COD_DEPARTAMENTO";
        const QStringList central = centralRows(sql);
        // No local department row differs from a central one.
        for (const QString &r : localRows(w, sql))
            QVERIFY2(central.contains(r), qPrintable(r));
        run(w);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(bytes(w), 1);
        // After the completed run, the local departments equal the central ones exactly.
        QCOMPARE(localRows(w, sql), central);
        compareAll(w);
    }
};

int main(int argc, char **argv)
{
    // The application object is the program's own type, and it is created before the test object,
    // whose slots build widgets.
    app::TalvoApplication application(argc, argv);
    TstSincroniza test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sincroniza.moc"
