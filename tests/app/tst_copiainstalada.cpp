// A copy installed in a system folder: this test program is built into
// <build>/instalado/usr/bin, beside <build>/instalado/usr/share/talvo-projetos,
// as the package lays the application out. Its first start without a
// configuration says how to write one, and accepting an update never writes
// a file: the user is told to update the package.

#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/Folders.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using principal::TFormPrincipal;
using testsupport::ScriptedMessages;

class TstCopiaInstalada : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/instalada-XXXXXX")};

    QStringList appFolderEntries() const
    {
        return QDir(platform::applicationFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(platform::installedCopy());
        // The user's own folders, as a user who never ran it has them.
        qunsetenv("TALVO_APP_DIR");
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("dados")).toLocal8Bit());
        qputenv("KEBO_DIR", dir_.filePath(QStringLiteral("KEBO")).toLocal8Bit());
    }

    void primeiraExecucao()
    {
        const QString folder = dir_.filePath(QStringLiteral("dados/TALVO_Projetos/"));
        QCOMPARE(platform::applicationFolder(), folder);
        QVERIFY(QDir(folder).exists());
        QCOMPARE(app::configFilePath(), folder + QStringLiteral("kebocfg.ini"));

        ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        QVERIFY(!app::VERIFICAFIREBIRD(w));
        QCOMPARE(messages.shown.size(), 1);
        const QString text = messages.shown[0].text;
        QCOMPARE(text, app::primeiraExecucao(app::configFilePath()));
        for (const QString &part : {QStringLiteral("\"kebocfg.ini\""), folder,
                                    QStringLiteral("kebocfg write \"%1kebocfg.ini\" --local").arg(folder),
                                    QStringLiteral("talvo-db create local")})
            QVERIFY2(text.contains(part), qPrintable(part));
        QVERIFY(!text.contains(QStringLiteral("Reinstale")));
        QCOMPARE(messages.shown[0].icon, app::Icon::Information);
        QVERIFY(!w.isVisible());
    }

    // The university publishes another file: the user who accepts the update
    // is told to update the package, nothing is written and the application
    // ends.
    void atualizacaoPeloPacote()
    {
        const QString central = testsupport::freshDatabase(schema::Kind::Central, dir_.path(), QStringLiteral("central.fdb"));
        const QByteArray program = "#!/bin/sh\ntouch \"$HOME/atualizado\"\n";
        {
            fb::Database db(central, testsupport::sysdba());
            db.connect();
            fb::Query q(db, QStringLiteral("INSERT INTO GER_MODULO (COD_MODULO, VERSAO, REVISAO, MD5, ARQUIVO, NOME_EXECUTAVEL) "
                                           "VALUES (2, 6, 1, :M, :A, 'TALVO_Projetos')"));
            q.setText(QStringLiteral("M"), app::md5Hex(program));
            q.setBlob(QStringLiteral("A"), program);
            q.exec();
            db.defaultTransaction().commit();
        }
        const QStringList before = appFolderEntries();
        const QStringList programs = QDir(QCoreApplication::applicationDirPath()).entryList(QDir::Files);

        ScriptedMessages messages;
        messages.answers.enqueue(app::Answer::Yes);
        TFormPrincipal w;
        w.show();
        fb::Database db(central, testsupport::sysdba());
        QVERIFY_THROWS_EXCEPTION(app::SilentAbort, app::AguardeConectandoReitoria(w, db, &w));
        QCOMPARE(messages.texts(), (QStringList{"Versão de Sistema corrompida ou incorreta - Deseja Atualizar?",
                                                app::atualizacaoPeloPacote()}));
        QVERIFY(messages.shown[1].text.contains(QStringLiteral("talvo-projetos")));
        QVERIFY(!w.isVisible());
        QCOMPARE(appFolderEntries(), before);
        QCOMPARE(QDir(QCoreApplication::applicationDirPath()).entryList(QDir::Files), programs);
    }
};

QTEST_MAIN(TstCopiaInstalada)
#include "tst_copiainstalada.moc"
