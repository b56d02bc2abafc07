// A login that needs the central database more than once: a user the
// machine knows only in part is activated once per press of "OK" and then
// completed or refused, never activated again and again; an activation cut
// short by a lost server leaves nothing behind, and the next login
// activates the user whole.

#include "AppFixture.h"
#include "Executa.h"
#include "Login.h"
#include "PrivateServer.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "access/Ativacao.h"
#include "access/UFrLogin.h"

#include "app/Application.h"
#include "config/IniFile.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using acesso::TFrLogin;
using principal::TFormPrincipal;

using testsupport::ScriptedMessages;
using testsupport::preencheLogin;
using testsupport::rows;

namespace {

const QString kNaoExiste = QStringLiteral("O Usuário não existe nesta máquina. Iniciando a ativação");
const QString kRecusa = QStringLiteral("Senha ou Usuário não conferem, verifique e tente novamente");
const QString kLimite = QStringLiteral("Esgotadas tentativas de Login - Encerrando Aplicação");

// Everything of joana (person 3, user 3) in the local database.
QStringList joanaHere(const QString &local)
{
    QStringList out;
    for (const QString &sql : {QStringLiteral("SELECT COUNT(*) FROM GER_PESSOA WHERE COD_PESSOA = 3"),
                               QStringLiteral("SELECT COUNT(*) FROM PROF_PROFESSOR WHERE COD_PESSOA = 3"),
                               QStringLiteral("SELECT COUNT(*) FROM GER_USUARIO WHERE COD_USUARIO = 3"),
                               QStringLiteral("SELECT COUNT(*) FROM GER_LOGIN WHERE COD_USUARIO = 3")})
        out << rows(local, sql);
    return out;
}

int successLogs(const QString &central)
{
    return rows(central, QStringLiteral("SELECT COUNT(*) FROM GER_LOG WHERE COD_TIPOLOG = 8 "
                                        "AND DESCRICAOLOG CONTAINING 'Alteração de senha concluída'"))
        .value(0)
        .toInt();
}

} // namespace

class TstLoginReativacao : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/reativacao-XXXXXX")};
    QString local_, central_;
    int round_ = 0;

private slots:
    void init()
    {
        ++round_;
        const testsupport::Maquina m = testsupport::preparaMaquina(dir_.path(), round_);
        local_ = m.local;
        central_ = m.central;
    }

    void knownInPart_data()
    {
        QTest::addColumn<QString>("localChange");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("accepted");
        // Disabled here but enabled centrally: the activation changes only the
        // name and the password, the login still finds nothing to allow.
        QTest::newRow("disabled here") << "UPDATE GER_USUARIO SET HABILITA = 'N' WHERE COD_USUARIO = 3"
                                       << QStringList{kNaoExiste, kRecusa} << false;
        // A user row without this module's login rows (an activation cut short
        // by an older build): completed once, then logged in.
        QTest::newRow("no login rows here") << "DELETE FROM GER_LOGIN WHERE COD_USUARIO = 3"
                                            << QStringList{kNaoExiste} << true;
        QTest::newRow("no permission rows here") << "DELETE FROM GER_PERMISSAO WHERE DESCRICAO = 'PESQ'"
                                                 << QStringList{kNaoExiste} << true;
    }

    // One activation per press of "OK", then the login's own outcome; the
    // presses count towards the attempt limit.
    void knownInPart()
    {
        QFETCH(QString, localChange);
        QFETCH(QStringList, texts);
        QFETCH(bool, accepted);
        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        {
            TFrLogin first(&w);
            preencheLogin(first, QStringLiteral("joana"), QStringLiteral("joana123"));
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        w.Logoff();
        testsupport::executa(local_, localChange);
        const int logsBefore = successLogs(central_);

        messages.clear();
        TFrLogin l(&w);
        preencheLogin(l, QStringLiteral("joana"), QStringLiteral("joana123"));
        QCOMPARE(messages.texts(), texts);
        QCOMPARE(successLogs(central_), logsBefore + 1);
        QCOMPARE(l.result() == int(QDialog::Accepted), accepted);
        QCOMPARE(l.tentativasFalhas(), 1);
        if (accepted) {
            QCOMPARE(w.PerfilUsuario, QStringLiteral("PESQ"));
            return;
        }
        for (int attempt = 2; attempt <= 4; ++attempt) {
            messages.clear();
            preencheLogin(l, QStringLiteral("joana"), QStringLiteral("joana123"));
            QCOMPARE(l.tentativasFalhas(), attempt);
            QCOMPARE(w.isVisible(), attempt < 4);
        }
        QCOMPARE(messages.texts(), QStringList({kNaoExiste, kRecusa, kLimite}));
        QCOMPARE(successLogs(central_), logsBefore + 4);
    }

    // The central server goes away while the login rows of a user with very
    // many of them are being copied: nothing of the user stays on the
    // machine; with the server back, the next login activates the user whole.
    void serverLostDuringActivation()
    {
        testsupport::PrivateServer server;
        QVERIFY2(server.running(), qPrintable(server.error()));
        const QString ip = QStringLiteral("127.0.0.1/%1").arg(server.port());
        config::IniFile ini;
        testsupport::writeDatabaseSection(ini, QStringLiteral("BD_PESQUISADOR"), local_);
        testsupport::writeDatabaseSection(ini, QStringLiteral("BD_REITORIA"), central_, ip);
        ini.save(QDir(dir_.path()).filePath(QStringLiteral("kebocfg.ini")));
        // Logins of other modules first, this module's last.
        QStringList many{QStringLiteral("UPDATE GER_LOGIN SET COD_LOGIN = 99999 WHERE COD_LOGIN = 3")};
        for (int i = 0; i < 3000; ++i)
            many << QStringLiteral("INSERT INTO GER_LOGIN (COD_LOGIN, COD_USUARIO, COD_MODULO, DESCRICAO) "
                                   "VALUES (%1, 3, 1, 'PERFIL %1 %2')")
                        .arg(1000 + i)
                        .arg(QString(200, u'x'));
        testsupport::executa(server.databaseName(central_), many);

        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        int written = 0;
        acesso::AoGravarLinha = [&](const QString &table) {
            if (table == u"GER_LOGIN" && ++written == 20)
                server.stop();
        };
        messages.answers << app::Answer::Ok << app::Answer::No;
        TFrLogin l(&w);
        preencheLogin(l, QStringLiteral("joana"), QStringLiteral("joana123"));
        QVERIFY(l.result() != int(QDialog::Accepted));
        acesso::AoGravarLinha = nullptr;
        QVERIFY2(written >= 20 && written < 3001, qPrintable(QString::number(written)));
        QCOMPARE(messages.texts().value(0), kNaoExiste);
        QVERIFY2(messages.texts().value(1).startsWith(QStringLiteral("Ocorreu o Seguinte Erro")),
                 qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(joanaHere(local_), QStringList({"0", "0", "0", "0"}));

        // The server back (on another port): the same login window connects
        // anew and activates the user whole.
        testsupport::PrivateServer again;
        QVERIFY2(again.running(), qPrintable(again.error()));
        config::IniFile ini2;
        testsupport::writeDatabaseSection(ini2, QStringLiteral("BD_PESQUISADOR"), local_);
        testsupport::writeDatabaseSection(ini2, QStringLiteral("BD_REITORIA"), central_,
                                          QStringLiteral("127.0.0.1/%1").arg(again.port()));
        ini2.save(QDir(dir_.path()).filePath(QStringLiteral("kebocfg.ini")));
        messages.clear();
        w.show();
        preencheLogin(l, QStringLiteral("joana"), QStringLiteral("joana123"));
        QCOMPARE(messages.texts(), QStringList{kNaoExiste});
        QCOMPARE(l.result(), int(QDialog::Accepted));
        QCOMPARE(joanaHere(local_), QStringList({"1", "1", "1", "3001"}));
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    TstLoginReativacao test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_login_reativacao.moc"
