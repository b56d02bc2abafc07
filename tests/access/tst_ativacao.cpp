// Activation of a user from the central database: a new user brings the
// person, the roles, the user and the logins of every module; an existing
// user only takes the new name and password; a refused check writes
// nothing locally, whatever the typed texts hold; INSERE copies role rows
// value for value.

#include "AppFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "access/Ativacao.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/IniciaBD.h"
#include "app/WaitPanel.h"

#include "config/Desempacota.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>
#include <utility>

using principal::TFormPrincipal;

using testsupport::ScriptedMessages;

namespace {

// The refusal text shown when the central check turns down the typed name and password; every
// refused activation shows exactly this one message.
const QString kRecusa = QStringLiteral("Senha ou Usuário não conferem, verifique e tente novamente");
// Prefix of a failed activation's log text after the window part; tests append the name as typed,
// and the typed password never follows it.
const QString kFalha = QStringLiteral("Usuário ou senha incorretos - ");
// Prefix of a successful activation's log text; the tests expect the name used at that call after
// it, e.g. "joao.carlos" once the central name has changed.
const QString kSucesso = QStringLiteral("Alteração de senha concluída com sucesso - USUÁRIO: ");

// The local tables an activation writes, each with the order of its rows.
const QList<std::pair<QString, QString>> kTabelasLocais = {
    {"GER_PESSOA", "1"}, {"PROF_PROFESSOR", "1, 2"}, {"IC_ORIENTADOR", "1, 2, 3"}, {"ALU_ALUNO", "1, 2"},
    {"GER_BOLSISTA", "1"}, {"GER_USUARIO", "1"},     {"GER_LOGIN", "1"}};

using testsupport::rows;

// Opens its own sysdba connection and commits after each statement, so a Scene or query opened
// later sees every change already made.
void run(const QString &path, const QStringList &statements)
{
    fb::Database db(path, testsupport::sysdba());
    db.connect();
    for (const QString &sql : statements) {
        fb::Query q(db, sql);
        q.exec();
        db.defaultTransaction().commit();
    }
}

// Every row of the person's tables in the local database, table by table.
QStringList localRows(const QString &path)
{
    // Each row is prefixed with its table, e.g. "PROF_PROFESSOR: 1|2". The fixed ORDER BY keeps
    // comparisons stable, and a table with no rows adds nothing, so an untouched database gives an
    // empty list.
    QStringList out;
    for (const auto &[t, order] : kTabelasLocais)
        for (const QString &r : rows(path, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t, order)))
            out << t + QStringLiteral(": ") + r;
    return out;
}

// What the type 8 rows of the central log say, after the window part ("Formulário: X -- ").
QStringList activationLog(const QString &central)
{
    // Each row arrives as "COD_PROJETO|DESCRICAOLOG".
    QStringList out;
    for (const QString &r : rows(central, QStringLiteral("SELECT COD_PROJETO, DESCRICAOLOG FROM GER_LOG "
                                                         "WHERE COD_TIPOLOG = 8 ORDER BY COD_LOG"))) {
        // The first " -- " ends the window part; sep + 4 skips its four characters.
        const qsizetype sep = r.indexOf(QStringLiteral(" -- "));
        // "0|Formulário: FrLogin -- Usuário ou senha incorretos - joao" becomes "Usuário ou senha
        // incorretos - joao". A row in any other shape is kept whole behind "?", so it shows up as
        // a mismatch instead of being dropped.
        out << (r.startsWith(QStringLiteral("0|Formulário: ")) && sep > 0 ? r.mid(sep + 4) : QStringLiteral("?") + r);
    }
    return out;
}

// Scripted messages that also note the wait panels over the login window at each message.
class Messages : public ScriptedMessages {
public:
    // Must be set before any message is shown, because show() searches its children; Scene sets it
    // in its constructor.
    QWidget *login = nullptr;
    // One entry per shown message, holding the texts of the TFrame1 panels under the login window
    // at that moment; refused() expects a single "Aguarde ..." entry.
    QList<QStringList> panels;

    // Records the panels first and then hands over to the base class, so the scripted answers and
    // recorded texts work as they do without the override.
    app::Answer show(QWidget *parent, const app::ShownMessage &m) override
    {
        QStringList texts;
        for (const app::TFrame1 *p : login->findChildren<app::TFrame1 *>())
            texts << p->message();
        panels << texts;
        return ScriptedMessages::show(parent, m);
    }
};

// The main window, the login window that hosts the activation and its central connection.
struct Scene {
    // Declared first, so it is constructed before the windows and destroyed after them.
    Messages messages;
    TFormPrincipal w;
    QWidget login;
    // The same central connection is passed to every activate() call of one scene, so its open or
    // closed state carries from one call to the next.
    app::ConexaoReitoria reitoria;

    // The object name "FrLogin" is what the log row shows as the form ("Formulário: FrLogin -- ").
    Scene()
    {
        login.setObjectName(QStringLiteral("FrLogin"));
        messages.login = &login;
        w.show();
        login.show();
        // The local database is prepared only after both windows are shown.
        app::INICIABD(&w, w.DBLocal0(), QStringLiteral("BD_PESQUISADOR"));
    }

    // Returns true when ALTERASENHA returns and false when it ends with app::SilentAbort. Any
    // other exception propagates and fails the test.
    bool activate(const QString &usuario, const QString &senha)
    {
        try {
            acesso::ALTERASENHA(w, reitoria, usuario, senha, 2, &login);
            return true;
        } catch (const app::SilentAbort &) {
            return false;
        }
    }

    // True once every wait panel under the login window has been removed; checked after refusals
    // as well as after successes.
    bool panelsGone() const { return login.findChildren<app::TFrame1 *>().isEmpty(); }
};

} // namespace

class TstAtivacao : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/ativacao-XXXXXX")};
    // init() runs before every test function and every data row, and this counter gives each run
    // its own database files.
    int count_ = 0;
    QString local_;
    QString central_;

private slots:
    // Points the program's directories at the temporary directory once, before any Scene is built.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("TALVO_APP_DIR", dir_.path().toLocal8Bit());
        qputenv("KEBO_DIR", dir_.filePath(QStringLiteral("KEBO")).toLocal8Bit());
    }

    // A fresh local database and a fresh demo central database that accepts this program.
    void init()
    {
        ++count_;
        // Numbered file names keep one test's writes out of the next one's databases.
        local_ = testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("local-%1.fdb").arg(count_));
        central_ = testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                              QStringLiteral("central-%1.fdb").arg(count_), true);
        testsupport::publishDigest(central_);
        // The written configuration names this run's local and central files.
        testsupport::writeConfig(dir_.path(), local_, central_);
    }

    // Rows keep their central keys. Rafael is person 10 but user 6, and his logins are 6 and 11. A
    // table with no central rows for the person, such as GER_BOLSISTA for joao, contributes no
    // lines.
    void newUser_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("joao: professor, advisor, logins of two modules")
            << "joao" << "joao123"
            << QStringList{"GER_PESSOA: 1|João Carlos|<null>|João Carlos Pereira da Conceição|<null>|30/12/1899 00:00:00|S|N",
                           "PROF_PROFESSOR: 1|1",
                           "PROF_PROFESSOR: 1|2",
                           "IC_ORIENTADOR: 1|1|1",
                           "IC_ORIENTADOR: 1|1|2",
                           "GER_USUARIO: 1|1|joao|joao123|S|N|<null>",
                           "GER_LOGIN: 1|1|2|PESQ",
                           "GER_LOGIN: 9|1|1|PROF"};
        QTest::newRow("maria: professor at two institutions")
            << "maria" << "maria123"
            << QStringList{"GER_PESSOA: 2|Maria da Conceição|<null>|Maria da Conceição Albuquerque Nóbrega|<null>|30/12/1899 00:00:00|S|N",
                           "PROF_PROFESSOR: 2|1",
                           "PROF_PROFESSOR: 2|4",
                           "IC_ORIENTADOR: 2|2|6",
                           "IC_ORIENTADOR: 2|2|8",
                           "GER_USUARIO: 2|2|maria|maria123|S|N|<null>",
                           "GER_LOGIN: 2|2|2|EXT",
                           "GER_LOGIN: 10|2|1|PROF"};
        QTest::newRow("rafael: professor, student and scholarship holder")
            << "rafael" << "rafa123"
            << QStringList{"GER_PESSOA: 10|Rafael|<null>|Rafael Gonçalves Tavares|<null>|30/12/1899 00:00:00|S|N",
                           "PROF_PROFESSOR: 10|2",
                           "ALU_ALUNO: 10|2|S",
                           "GER_BOLSISTA: 10",
                           "GER_USUARIO: 6|10|rafael|rafa123|S|N|<null>",
                           "GER_LOGIN: 6|6|2|BOLS",
                           "GER_LOGIN: 11|6|1|PROF"};
    }

    // A wrong password first (the central connection stays open), then the right one.
    void newUser()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(QStringList, expected);
        Scene s;
        // A stale panel text, so the test can check that activation clears panel 0.
        s.w.setPanelText(0, QStringLiteral("Mensagem anterior"));
        // The first, refused call leaves the central connection open, and the second call runs on
        // it.
        QVERIFY(!s.activate(usuario, QStringLiteral("errada")));
        QVERIFY(s.reitoria.connected());
        QVERIFY(s.activate(usuario, senha));

        // Only the refusal is shown; the successful call shows no message.
        QCOMPARE(s.messages.texts(), QStringList{kRecusa});
        // After the success the central connection has been closed.
        QVERIFY(!s.reitoria.connected());
        QVERIFY(s.panelsGone());
        QCOMPARE(s.w.panelText(0), QString());
        QCOMPARE(s.w.panelText(1), QStringLiteral("Local On"));
        QCOMPARE(localRows(local_), expected);
        // One log row per call, in call order, each with the typed name.
        QCOMPARE(activationLog(central_), QStringList({kFalha + usuario, kSucesso + usuario}));
        // No log row holds the right password.
        QVERIFY(!rows(central_, QStringLiteral("SELECT * FROM GER_LOG")).join(u'\n').contains(senha));
        // Every local write was committed as it went: another connection sees it all.
        QCOMPARE(rows(local_, QStringLiteral("SELECT DTALTERADO FROM GER_PESSOA")).size(), 1);
    }

    // The person is already a professor here: the central professor rows stay away,
    // the other roles still come.
    void professorAlreadyHere()
    {
        // The local professor row at institution 3 is already there before activation.
        run(local_, {QStringLiteral("INSERT INTO PROF_PROFESSOR (COD_PESSOA, COD_INSTITUICAO) VALUES (1, 3)")});
        Scene s;
        QVERIFY(s.activate(QStringLiteral("joao"), QStringLiteral("joao123")));
        // The central rows (1,1) and (1,2) are not merged in; the local row stays alone.
        QCOMPARE(rows(local_, QStringLiteral("SELECT * FROM PROF_PROFESSOR")), QStringList{"1|3"});
        QCOMPARE(rows(local_, QStringLiteral("SELECT * FROM IC_ORIENTADOR ORDER BY 3")), QStringList({"1|1|1", "1|1|2"}));
    }

    // A new name and password centrally (with more roles and logins since): the local
    // user row takes the name and the password, nothing else changes.
    void existingUser()
    {
        Scene s;
        QVERIFY(s.activate(QStringLiteral("joao"), QStringLiteral("joao123")));
        // A snapshot after the first activation; the second activation may change only the user
        // row of it.
        const QStringList before = localRows(local_);
        // The quote checks that the password is stored as a value; in the SQL text below it is
        // doubled.
        const QString novaSenha = QStringLiteral("n0va'senha");
        run(central_,
            {QStringLiteral("UPDATE GER_USUARIO SET NOME_USUARIO = 'joao.carlos', SENHA = 'n0va''senha', "
                            "DTALTERADO = CURRENT_TIMESTAMP WHERE COD_USUARIO = 1"),
             QStringLiteral("UPDATE GER_PESSOA SET NOME = 'João' WHERE COD_PESSOA = 1"),
             QStringLiteral("INSERT INTO PROF_PROFESSOR (COD_PESSOA, COD_INSTITUICAO) VALUES (1, 3)"),
             QStringLiteral("INSERT INTO GER_LOGIN (COD_LOGIN, COD_USUARIO, COD_MODULO, DESCRICAO) VALUES (20, 1, 3, 'AVAL')")});

        // The refusal adds a failure row for "joao" to the log.
        QVERIFY(!s.activate(QStringLiteral("joao"), QStringLiteral("joao123"))); // the old password is gone centrally
        QVERIFY(s.activate(QStringLiteral("joao.carlos"), novaSenha));
        QStringList expected = before;
        expected.replaceInStrings(QStringLiteral("GER_USUARIO: 1|1|joao|joao123|"),
                                  QStringLiteral("GER_USUARIO: 1|1|joao.carlos|n0va'senha|"));
        // Guards against a replacement that matched nothing, which would make the next comparison
        // prove nothing.
        QVERIFY(expected != before);
        // The new person name, the professor row at institution 3 and login 20 added centrally all
        // stay out of the local database.
        QCOMPARE(localRows(local_), expected);
        QCOMPARE(activationLog(central_), QStringList({kSucesso + "joao", kFalha + "joao", kSucesso + "joao.carlos"}));

        // The login's own check now finds the user with the new password only.
        for (const auto &[senha, found] : {std::pair{novaSenha, 1}, std::pair{QStringLiteral("joao123"), 0}}) {
            // A new connection on each pass reads what the activation committed.
            fb::Database db(local_, testsupport::sysdba());
            db.connect();
            // The same join the login uses: user name and password exact, with a login row for
            // module 2.
            fb::Query q(db, QStringLiteral("SELECT GER_USUARIO.COD_PESSOA FROM GER_USUARIO, GER_LOGIN "
                                           "WHERE GER_USUARIO.COD_USUARIO = GER_LOGIN.COD_USUARIO "
                                           "AND NOME_USUARIO = :U AND SENHA = :S AND GER_LOGIN.COD_MODULO = 2"));
            q.setText(QStringLiteral("U"), QStringLiteral("joao.carlos"));
            q.setText(QStringLiteral("S"), senha);
            int n = 0;
            for (q.open(); !q.eof(); q.next())
                ++n;
            QCOMPARE(n, found);
        }
    }

    void refused_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("logged");
        const QString longo(300, u'a');
        QTest::newRow("wrong password") << "joao" << "errada" << "joao";
        QTest::newRow("password in other case") << "joao" << "JOAO123" << "joao";
        QTest::newRow("password with a trailing blank") << "joao" << "joao123 " << "joao";
        QTest::newRow("name with a trailing blank") << "joao " << "joao123" << "joao ";
        QTest::newRow("unknown user") << "ninguem" << "joao123" << "ninguem";
        QTest::newRow("only a module 1 profile") << "sebastiao" << "seba123" << "sebastiao";
        QTest::newRow("injection in the password") << "joao" << "' or '1'='1" << "joao";
        QTest::newRow("injection in both") << "' or '1'='1" << "' or '1'='1" << "' or '1'='1";
        QTest::newRow("comment after the name") << "joao'--" << "x" << "joao'--";
        QTest::newRow("comment in both") << "x'--" << "x'--" << "x'--";
        QTest::newRow("300 characters") << longo << QString(300, u'b') << longo;
        QTest::newRow("name outside Windows-1252") << QStringLiteral("jo\u2713o") << "joao123" << "jo?o";
        QTest::newRow("password outside Windows-1252") << "joao" << QStringLiteral("joao123\u2603") << "joao";
        QTest::newRow("name beyond the basic plane") << QStringLiteral("jo\U0001F600") << "joao123" << "jo?";
    }

    void refused()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(QString, logged);
        Scene s;
        s.w.setPanelText(0, QStringLiteral("Mensagem anterior"));
        // Any of these inputs, including quotes and comment marks, ends as a plain refusal.
        QVERIFY(!s.activate(usuario, senha));

        QCOMPARE(s.messages.texts(), QStringList{kRecusa});
        // A warning with the application title and a single Ok button.
        QCOMPARE(s.messages.shown[0].icon, app::Icon::Warning);
        QCOMPARE(s.messages.shown[0].title, app::kAppTitle);
        QCOMPARE(s.messages.shown[0].buttons, app::Buttons::Ok);
        // Exactly one message, shown while only the "Aguarde ..." panel was up.
        QCOMPARE(s.messages.panels, QList<QStringList>{{QStringLiteral("Aguarde ...")}});
        QVERIFY(s.panelsGone());
        // Panel 0 is cleared even when the call is refused.
        QCOMPARE(s.w.panelText(0), QString());
        QCOMPARE(activationLog(central_), QStringList{kFalha + logged});
        const QStringList log = rows(central_, QStringLiteral("SELECT * FROM GER_LOG"));
        // Skipped when the typed name contains the password, since the log holds the name;
        // "injection in both" and "comment in both" are such rows.
        if (!usuario.contains(senha))
            QVERIFY(!log.join(u'\n').contains(senha));
        // A refusal writes no local rows at all.
        QCOMPARE(localRows(local_), QStringList());
    }

    // A typed name far longer than the log's column: refused, and the log row
    // keeps the start of its text, as long as the column allows.
    void longNameInTheLog()
    {
        Scene s;
        // 5000 characters, far beyond the 2000-character log text checked below.
        const QString usuario(5000, u'a');
        QVERIFY(!s.activate(usuario, QStringLiteral("x")));
        QCOMPARE(s.messages.texts(), QStringList{kRecusa});
        const QStringList log = rows(central_, QStringLiteral("SELECT DESCRICAOLOG FROM GER_LOG WHERE COD_TIPOLOG = 8"));
        QCOMPARE(log.size(), 1);
        // The stored text is cut at 2000 characters, the window part included.
        QCOMPARE(log[0].size(), 2000);
        QVERIFY(log[0].startsWith(QStringLiteral("Formulário: FrLogin -- ") + kFalha + QStringLiteral("aaaa")));
        QCOMPARE(localRows(local_), QStringList());
    }

    // The module is gone from the central database: the main window closes.
    void inactiveModule()
    {
        // The central module row 2 is deleted before the scene is built.
        run(central_, {QStringLiteral("DELETE FROM GER_MODULO WHERE COD_MODULO = 2")});
        Scene s;
        QVERIFY(!s.activate(QStringLiteral("joao"), QStringLiteral("joao123")));
        QCOMPARE(s.messages.texts(), QStringList{"Este módulo não esta ativo\re será finalizado"});
        // The main window records the inactive module and hides itself, and neither the log nor
        // the local database gets a row.
        QCOMPARE(s.w.ModuloInativo, 1);
        QVERIFY(!s.w.isVisible());
        QVERIFY(s.panelsGone());
        QCOMPARE(activationLog(central_), QStringList());
        QCOMPARE(localRows(local_), QStringList());
    }

    // Values of every kind arrive as they are: a quote, an accent, a null, the text
    // "NULL", a date-time with milliseconds, dates, times, decimals, a text blob.
    void insere()
    {
        // The same columns are added on both sides, so the column order of SELECT * matches for
        // the copy.
        const QString extra = QStringLiteral("ALTER TABLE GER_BOLSISTA ADD OBS VARCHAR(100), ADD NOTA BLOB SUB_TYPE TEXT, "
                                             "ADD INICIO TIMESTAMP, ADD DIA DATE, ADD HORA TIME, "
                                             "ADD VALOR NUMERIC(15,2), ADD TAXA DOUBLE PRECISION");
        run(local_, {extra});
        // Person 10 already has a GER_BOLSISTA row in the demo central database. These inserts add
        // two more: one with every kind of value, and one with the text "NULL", an empty string,
        // the 1899-12-30 date and a zero.
        run(central_,
            {extra,
             QStringLiteral("INSERT INTO GER_BOLSISTA VALUES (10, 'D''Ávila — ''ação'', ç', 'Observação: '':CDPESSOA', "
                            "'2024-02-29 23:59:58.123', '1999-12-31', '13:45:07', -1234.56, 0.125)"),
             QStringLiteral("INSERT INTO GER_BOLSISTA VALUES (10, 'NULL', '', '1899-12-30 00:00:00', NULL, NULL, 0, NULL)")});
        Scene s;
        fb::Database central(central_, testsupport::sysdba());
        central.connect();
        // Copies every GER_BOLSISTA row of person 10 from the central connection into the local
        // database.
        acesso::INSERE(s.w, central, QStringLiteral("GER_BOLSISTA"), 10);

        // NULLS FIRST puts the demo row, all of its added columns null, at the top.
        const QString select = QStringLiteral("SELECT * FROM GER_BOLSISTA ORDER BY OBS NULLS FIRST");
        // The empty string stays distinct from null, "NULL" stays text, and ":CDPESSOA" stays
        // literal. rows() shows timestamps to the second and NUMERIC(15,2) zero as "0.00".
        QCOMPARE(rows(local_, select),
                 QStringList({"10|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                              "10|D'Ávila — 'ação', ç|Observação: ':CDPESSOA|29/02/2024 23:59:58|31/12/1999|13:45:07|-1234.56|0.125",
                              "10|NULL||30/12/1899 00:00:00|<null>|<null>|0.00|<null>"}));
        fb::Database db(local_, testsupport::sysdba());
        db.connect();
        fb::Query q(db, QStringLiteral("SELECT * FROM GER_BOLSISTA WHERE OBS STARTING WITH 'D'"));
        q.open();
        // The milliseconds survive the copy, though rows() hides them.
        QCOMPARE(q.field(QStringLiteral("INICIO")).asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
        QCOMPARE(q.field(QStringLiteral("NOTA")).asString(), QStringLiteral("Observação: ':CDPESSOA"));
        QVERIFY(!q.field(QStringLiteral("NOTA")).isNull());
        // No row of another person is created.
        QCOMPARE(rows(local_, QStringLiteral("SELECT COUNT(*) FROM GER_BOLSISTA WHERE COD_PESSOA <> 10")), QStringList{"0"});
    }

    // Refused names: another table, the right table in lower case, a table name with statement
    // text after it, and an empty name.
    void insereOnlyRoleTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("another table") << "GER_USUARIO";
        QTest::newRow("lower case") << "ger_bolsista";
        QTest::newRow("statement text") << "GER_BOLSISTA Where 1=1 --";
        QTest::newRow("empty") << "";
    }

    void insereOnlyRoleTables()
    {
        QFETCH(QString, table);
        Scene s;
        fb::Database central(central_, testsupport::sysdba());
        central.connect();
        // Each is rejected with std::invalid_argument before anything is written locally.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, acesso::INSERE(s.w, central, table, 1));
        QCOMPARE(localRows(local_), QStringList());
    }
};

// Runs every private slot of TstAtivacao, together with the data rows of each.
QTEST_MAIN(TstAtivacao)
#include "tst_ativacao.moc"
