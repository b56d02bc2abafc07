// Logging in on a machine: activation of users the local database has not
// seen, the commands each profile sees, wrong passwords, the attempt limit,
// refusals and hostile input.

#include "AppFixture.h"
#include "Executa.h"
#include "Login.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "access/UFrLogin.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/OutlookBar.h"


#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using acesso::TFrLogin;
using principal::TFormPrincipal;

using testsupport::ScriptedMessages;
using testsupport::preencheLogin;

class TstLogin : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/login-XXXXXX")};
    QString local_, central_;
    // Numbers the fresh machine that init() builds for each case.
    int round_ = 0;

    // Runs one statement on the central database through the executa helper.
    void execCentral(const QString &sql) { testsupport::executa(central_, sql); }

    // Sets the database name and parameters only when the form's local connection is closed, then
    // connects. commitRetaining makes the change visible and keeps the form's transaction open for
    // its later queries.
    void execLocal(TFormPrincipal &w, const QString &sql)
    {
        if (!w.DBLocal0().connected()) {
            w.DBLocal0().setDatabaseName(local_);
            w.DBLocal0().setParams(testsupport::sysdba());
        }
        w.ConectaLocal();
        fb::Query(w.DBLocal0(), sql).exec();
        w.IBTransact().commitRetaining();
    }

    // Returns the first column of the first row as an integer, so it is meant for COUNT queries.
    int countLocal(TFormPrincipal &w, const QString &sql)
    {
        w.ConectaLocal();
        fb::Query q(w.DBLocal0(), sql);
        q.open();
        return q.field(0).asInt();
    }

    // Commands a user can reach: menu items whose menu is shown, side-bar
    // buttons whose group and bar are shown.
    static QSet<QString> reachable(TFormPrincipal &w)
    {
        // The name of each visible top-level menu is included as well as its visible items.
        QSet<QString> out;
        for (QAction *top : w.menuBar()->actions()) {
            if (!top->isVisible())
                continue;
            out << top->objectName();
            for (QAction *a : top->menu()->actions())
                if (a->isVisible())
                    out << a->objectName();
        }
        app::OutlookBar *bar = w.sideBar();
        // isVisibleTo(&w) judges visibility relative to the main window, so the result is the same
        // whether or not the window is on screen.
        if (bar->isVisibleTo(&w))
            for (int g = 0; g < bar->groupCount(); ++g)
                if (bar->isGroupVisible(g))
                    for (QToolButton *b : bar->groupButtons(g))
                        if (b->isVisibleTo(&w))
                            out << b->objectName();
        return out;
    }

private slots:
    void init()
    {
        // Fresh databases for every case: activations write into them.
        ++round_;
        // Each round gets its own local and central files.
        const testsupport::Maquina m = testsupport::preparaMaquina(dir_.path(), round_);
        local_ = m.local;
        central_ = m.central;
    }

    void firstLoginPerProfile_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("commands");
        // The commands every profile reaches. The profile strings PESQ, EXT and BOLS match the
        // module 2 login descriptions of joao, maria and rafael.
        const QStringList utilities{"Utilitrios1", "ReceberProjetos1", "GerarRecibo1", "AtualizarTabelasdoSistema1",
                                    "SituaodeProjetos1", "MinhasPendncias1"};
        QTest::newRow("researcher") << "joao" << "joao123" << "PESQ"
                                    << utilities + QStringList{"Projetos1", "FDProjeto", "IndicaodeBolsista1", "Produo1",
                                                               "ProduoCientfica1", "BarFDProjeto", "BarIndicaodeBolsista1",
                                                               "BarProduoCientfica1"};
        QTest::newRow("extension") << "maria" << "maria123" << "EXT"
                                   << utilities + QStringList{"Projetos1", "FDProjeto", "IndicaodeBolsista1",
                                                              "BarFDProjeto", "BarIndicaodeBolsista1"};
        QTest::newRow("scholarship holder") << "rafael" << "rafa123" << "BOLS" << utilities;
    }

    // A machine that never saw the user: activation from the central
    // database, login, the profile's commands, the name in the status bar
    // and the synchronisation started on the user's behalf.
    void firstLoginPerProfile()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, profile);
        QFETCH(QStringList, commands);
        ScriptedMessages messages;
        TFormPrincipal w;
        int syncPressed = 0;
        w.registerWindow(QStringLiteral("AtualizarTabelasdoSistema1"), {[&](TFormPrincipal &) {
                                                                            auto *sync = new QWidget;
                                                                            auto *b = new QPushButton(QStringLiteral("Atualizar Tabelas do Sistema"), sync);
                                                                            connect(b, &QPushButton::clicked, [&] { ++syncPressed; });
                                                                            return sync;
                                                                        }});
        w.show();
        TFrLogin l(&w);
        preencheLogin(l, user, password);
        // One information message announces the activation; success adds no other.
        QCOMPARE(messages.texts(), QStringList{"O Usuário não existe nesta máquina. Iniciando a ativação"});
        QCOMPARE(messages.shown[0].icon, app::Icon::Information);
        // A positive code shows that a person is logged in.
        QVERIFY(w.CodPessoaLogada > 0);
        QCOMPARE(w.PerfilUsuario, profile);
        QCOMPARE(reachable(w), QSet<QString>(commands.begin(), commands.end()));
        // Panel 4 carries the logged-in name.
        QVERIFY(!w.panelText(4).isEmpty());
        QCOMPARE(w.panelText(1), QStringLiteral("Local On"));
        QCOMPARE(l.result(), int(QDialog::Accepted));
        QVERIFY(l.SincronizaAposLogin);
        QCOMPARE(syncPressed, 1);
        // The password never reaches the activity log.
        fb::Database central(central_, testsupport::sysdba());
        central.connect();
        // CONTAINING matches the password anywhere in a description, ignoring case.
        fb::Query log(central, QStringLiteral("SELECT COUNT(*) FROM GER_LOG WHERE DESCRICAOLOG CONTAINING :P"));
        log.setText(QStringLiteral("P"), password);
        log.open();
        QCOMPARE(log.field(0).asInt(), 0);
    }

    // The password typed differs from the local one: No empties the box; Yes
    // brings the password changed centrally and logs in with it.
    void wrongPassword()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        {
            // The first login activates joao with his old password, so the machine knows him from
            // here on.
            TFrLogin first(&w);
            preencheLogin(first, QStringLiteral("joao"), QStringLiteral("joao123"));
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        // Only the central password changes; the local row still holds joao123.
        execCentral(QStringLiteral("UPDATE GER_USUARIO SET SENHA = 'nova456' WHERE NOME_USUARIO = 'joao'"));
        messages.clear();
        TFrLogin l(&w);
        // Answering No empties the password box and leaves the window open.
        messages.answers << app::Answer::No;
        preencheLogin(l, QStringLiteral("joao"), QStringLiteral("nova456"));
        QCOMPARE(messages.texts(), QStringList{"Senha não confere. Deseja ativar outra Senha?"});
        QCOMPARE(messages.shown[0].icon, app::Icon::Error);
        QCOMPARE(l.EPass->text(), QString());
        QVERIFY(l.result() != int(QDialog::Accepted));

        messages.clear();
        // Answering Yes fetches the central password and logs in with it; the local row then holds
        // nova456.
        messages.answers << app::Answer::Yes;
        preencheLogin(l, QStringLiteral("joao"), QStringLiteral("nova456"));
        QCOMPARE(messages.texts(), QStringList{"Senha não confere. Deseja ativar outra Senha?"});
        QCOMPARE(l.result(), int(QDialog::Accepted));
        QCOMPARE(countLocal(w, QStringLiteral("SELECT COUNT(*) FROM GER_USUARIO WHERE NOME_USUARIO = 'joao' AND SENHA = 'nova456'")), 1);
    }

    // On a machine that knows the user, the name and the password must be
    // the stored ones character for character.
    void exactCredentialsHere()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        {
            TFrLogin first(&w);
            preencheLogin(first, QStringLiteral("joao"), QStringLiteral("joao123"));
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        // After logoff the machine knows joao, so the next check is local and exact.
        w.Logoff();
        messages.clear();
        messages.answers << app::Answer::No;
        TFrLogin l(&w);
        // A trailing blank makes another password, so the known user is not found.
        preencheLogin(l, QStringLiteral("joao"), QStringLiteral("joao123 "));
        QCOMPARE(messages.texts(), QStringList{"Senha não confere. Deseja ativar outra Senha?"});
        QVERIFY(l.result() != int(QDialog::Accepted));
        // After the logoff and the refusal, nobody is logged in.
        QCOMPARE(w.CodPessoaLogada, 0);
    }

    // Four failed attempts in one showing of the window end the
    // application; failed activations count as well.
    void attemptLimit()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        TFrLogin l(&w);
        // messages is cleared on each pass, so the final list holds only the fourth attempt's
        // messages. The window stays visible after attempts 1 to 3 and is hidden after attempt 4.
        for (int attempt = 1; attempt <= 4; ++attempt) {
            messages.clear();
            preencheLogin(l, QStringLiteral("ninguem"), QStringLiteral("x"));
            QCOMPARE(l.tentativasFalhas(), attempt);
            QCOMPARE(w.isVisible(), attempt < 4);
        }
        QCOMPARE(messages.texts(), QStringList({"O Usuário não existe nesta máquina. Iniciando a ativação",
                                                "Senha ou Usuário não conferem, verifique e tente novamente",
                                                "Esgotadas tentativas de Login - Encerrando Aplicação"}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("centralChange");
        // Shown first for every name that is not yet local.
        const QString notFound = QStringLiteral("O Usuário não existe nesta máquina. Iniciando a ativação");
        const QString refused = QStringLiteral("Senha ou Usuário não conferem, verifique e tente novamente");
        // An empty centralChange means the central database is left as prepared.
        QTest::newRow("student only") << "beatriz" << "bia123"
                                      << QStringList{notFound, "Bolsistas tem acesso ao sistema on-line em " + TFrLogin::kSiteOnLine} << QString();
        QTest::newRow("other module only") << "sebastiao" << "seba123" << QStringList{notFound, refused} << QString();
        QTest::newRow("quote injection") << "' or '1'='1" << "' or '1'='1" << QStringList{notFound, refused} << QString();
        QTest::newRow("comment injection") << "joao'--" << "x'--" << QStringList{notFound, refused} << QString();
        // A name longer than its column is refused before anything is looked up or activated.
        QTest::newRow("300 characters") << QString(300, u'a') << "x" << QStringList{refused} << QString();
        QTest::newRow("2000 characters") << QString(2000, u'a') << "x" << QStringList{refused} << QString();
        // Compared character for character: a trailing blank makes another name or password.
        QTest::newRow("name with a trailing blank") << "joao " << "joao123" << QStringList{notFound, refused} << QString();
        QTest::newRow("password with trailing blanks") << "joao" << "joao123   " << QStringList{notFound, refused} << QString();
        QTest::newRow("disabled user") << "joana" << "joana123" << QStringList{notFound, refused}
                                       << "UPDATE GER_USUARIO SET HABILITA = 'N' WHERE NOME_USUARIO = 'joana'";
        QTest::newRow("deleted user") << "joana" << "joana123" << QStringList{notFound, refused}
                                      << "UPDATE GER_USUARIO SET EXCLUIDO = 'S' WHERE NOME_USUARIO = 'joana'";
        // Characters outside Windows-1252 in both fields.
        QTest::newRow("outside Windows-1252") << "joão✓" << "senha✓" << QStringList{notFound, refused} << QString();
    }

    void refusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, texts);
        QFETCH(QString, centralChange);
        if (!centralChange.isEmpty())
            execCentral(centralChange);
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        TFrLogin l(&w);
        // Each row is refused while the main window stays open.
        preencheLogin(l, user, password);
        QCOMPARE(messages.texts(), texts);
        QVERIFY(l.result() != int(QDialog::Accepted));
        QVERIFY(w.isVisible());
        // For every row but "student only", no user row is written locally.
        if (QTest::currentDataTag() != QLatin1String("student only"))
            QCOMPARE(countLocal(w, QStringLiteral("SELECT COUNT(*) FROM GER_USUARIO")), 0);
    }

    // A permission row with tag -1 ends the attempt without a word.
    void tagMinusOne()
    {
        ScriptedMessages messages;
        TFormPrincipal w;
        {
            TFrLogin first(&w);
            // Activates joao, so the second login below finds him locally.
            preencheLogin(first, QStringLiteral("joao"), QStringLiteral("joao123"));
        }
        // A local permission row for module 2 and profile PESQ with tag -1.
        execLocal(w, QStringLiteral("INSERT INTO GER_PERMISSAO (COD_MODULO, DESCRICAO, TAG, HABILITA_MENU) VALUES (2, 'PESQ', -1, 'S')"));
        w.Logoff();
        messages.clear();
        TFrLogin l(&w);
        preencheLogin(l, QStringLiteral("joao"), QStringLiteral("joao123"));
        // No message at all, the login not accepted and no command reachable.
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(l.result() != int(QDialog::Accepted));
        QVERIFY(reachable(w).isEmpty());
    }

    void moduleRowRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        // Each change is applied to the local module rows before the login window opens.
        QTest::newRow("other revision")
            << "UPDATE GER_MODULO SET REVISAO = 2"
            << QString("Versão do Banco de Dados Local é Incompatível com o Sistema.\r\r"
                       "Versão do KEBO Local: (6)  -  Revisão (1)\rAtualizar para a Versão (6)  -  Revisão (2)\r\r"
                       "Faça o Download da Atualização do sistema em " + app::kDownloadPage);
        QTest::newRow("no module row") << "DELETE FROM GER_MODULO" << "Este módulo não esta ativo\re será finalizado";
    }

    void moduleRowRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        // Applied through the form's own connection before TFrLogin is built, so the login sees
        // the changed row.
        execLocal(w, change);
        TFrLogin l(&w);
        preencheLogin(l, QStringLiteral("joao"), QStringLiteral("joao123"));
        QCOMPARE(messages.texts(), QStringList{text});
        // Both cases end with the main window hidden.
        QVERIFY(!w.isVisible());
    }
};

int main(int argc, char **argv)
{
    // The application object is the program's own TalvoApplication class, and it exists before the
    // test object and for the whole run.
    app::TalvoApplication application(argc, argv);
    TstLogin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_login.moc"
