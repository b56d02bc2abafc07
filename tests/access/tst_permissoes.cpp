// The visibility rule over the main window's commands, as the login and
// the refresh after a synchronisation apply it.

#include "TestDatabases.h"
#include "UPrincipal.h"

#include "access/Permissoes.h"

#include "app/OutlookBar.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using principal::TFormPrincipal;

using acesso::Permissao;

// Each test starts from a new main window and uses shown to read back which commands
// acesso::aplicarPermissoes or acesso::MENUS left visible.
class TstPermissoes : public QObject {
    Q_OBJECT

    // Names of the commands shown (their own flag, whatever their parents).
    static QSet<QString> shown(TFormPrincipal &w)
    {
        QSet<QString> out;
        // Every top-level action of the menu bar is dereferenced through menu(), so each one must
        // carry a submenu; the top entry and each of its items are reported by objectName.
        for (QAction *top : w.menuBar()->actions()) {
            if (top->isVisible())
                out << top->objectName();
            for (QAction *a : top->menu()->actions())
                if (a->isVisible())
                    out << a->objectName();
        }
        app::OutlookBar *bar = w.sideBar();
        if (!bar->isHidden())
            out << QStringLiteral("bar");
        // Groups are reported by header text with a "group:" prefix, which keeps them apart from
        // buttons, which are reported by objectName.
        for (int g = 0; g < bar->groupCount(); ++g) {
            if (bar->isGroupVisible(g))
                out << QStringLiteral("group:") + bar->groupHeader(g)->text();
            // isHidden reads the widget's own flag, so a button counts as shown even while its
            // group or the whole bar is hidden.
            for (QToolButton *b : bar->groupButtons(g))
                if (!b->isHidden())
                    out << b->objectName();
        }
        return out;
    }

private slots:
    void rule_data()
    {
        QTest::addColumn<QList<int>>("tags");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QStringList>("expected");
        // The set left visible when the rows grant nothing but an unknown tag: with only tag 999
        // granted, these commands and the side bar show.
        const QStringList tagOne{"bar", "DownloaddeEditais1", "RelatriodeBolsista1", "Utilitrios1",
                                 "AtualizarTabelasdoSistema1", "SituaodeProjetos1", "MinhasPendncias1",
                                 "BarDownloaddeEditais1"};
        QTest::newRow("rows naming no command: tag 1 only") << QList<int>{999} << QStringList{"S"} << tagOne;
        // Refusing tag 1 empties the whole set, the side bar included.
        QTest::newRow("tag 1 refused hides the side bar too") << QList<int>{1} << QStringList{"N"} << QStringList{};
        QTest::newRow("221 shown, 22 not named")
            << QList<int>{221, 1} << QStringList{"S", "N"} << QStringList{"ProduoCientfica1"};
        // Tag 21 is refused by its first row, and the later grant for the same tag changes
        // nothing.
        QTest::newRow("first row of a tag decides")
            << QList<int>{21, 21, 1} << QStringList{"N", "S", "N"} << QStringList{};
        QTest::newRow("groups and buttons by their tags")
            << QList<int>{21, 211, 2201, 22, 1} << QStringList{"S", "S", "S", "S", "N"}
            << QStringList{"Projetos1", "FDProjeto", "Produo1", "group:Projetos", "BarFDProjeto", "group:Produção",
                           "BarProduoCientfica1"};
        QTest::newRow("tag -1 shows its groups, menu items of tag <= 0 stay")
            << QList<int>{-1, 0, 1} << QStringList{"S", "S", "N"}
            << QStringList{"group:Edital", "group:Bolsistas", "BarParecerRelatrioBolsista1"};
    }

    void rule()
    {
        QFETCH(QList<int>, tags);
        QFETCH(QStringList, flags);
        QFETCH(QStringList, expected);
        TFormPrincipal w;
        QList<Permissao> rows;
        // tags and flags are parallel lists and flags is indexed by the positions of tags, so
        // every data row must give both lists the same length.
        for (int i = 0; i < tags.size(); ++i)
            rows.append({tags[i], flags[i]});
        acesso::aplicarPermissoes(&w, rows);
        // Compared as sets, so the order in which commands are collected does not matter.
        QCOMPARE(shown(w), QSet<QString>(expected.begin(), expected.end()));
    }

    // The refresh reads every profile of the person's users, of any module,
    // without looking at passwords or flags, and shows the menu items tagged
    // -1 by their row like the side bar's (tag 0 stays as it was); no row
    // changes nothing.
    void menus()
    {
        QTemporaryDir dir(testsupport::testTmpRoot() + QStringLiteral("/permissoes-XXXXXX"));
        TFormPrincipal w;
        // A new local database file in the temporary directory, opened through the main window's
        // own connection, which is the one MENUS is given.
        w.DBLocal0().setDatabaseName(testsupport::freshDatabase(schema::Kind::Local, dir.path(), QStringLiteral("l.fdb")));
        w.DBLocal0().setParams(testsupport::sysdba());
        w.ConectaLocal();
        // The only user of person 7 is disabled and excluded and has a dummy password, yet its
        // profile SECR, with rows for tags -1, 21 and 0, is what the refresh must apply.
        const QStringList setup{
            "INSERT INTO GER_USUARIO (COD_USUARIO, COD_PESSOA, NOME_USUARIO, SENHA, HABILITA, EXCLUIDO) VALUES (1, 7, 'a', 'x', 'N', 'S')",
            "INSERT INTO GER_LOGIN (COD_LOGIN, COD_USUARIO, COD_MODULO, DESCRICAO) VALUES (1, 1, 1, 'SECR')",
            "INSERT INTO GER_PERMISSAO (COD_MODULO, DESCRICAO, TAG, HABILITA_MENU) VALUES (1, 'SECR', -1, 'S')",
            "INSERT INTO GER_PERMISSAO (COD_MODULO, DESCRICAO, TAG, HABILITA_MENU) VALUES (1, 'SECR', 21, 'S')",
            "INSERT INTO GER_PERMISSAO (COD_MODULO, DESCRICAO, TAG, HABILITA_MENU) VALUES (1, 'SECR', 0, 'S')",
        };
        for (const QString &sql : setup)
            fb::Query(w.DBLocal0(), sql).exec();
        // Logoff first, so every item checked below starts from the logged-off visibility before
        // MENUS runs.
        w.Logoff();
        acesso::MENUS(w.DBLocal0(), 7, &w);
        const QSet<QString> after = shown(w);
        QVERIFY(after.contains(QStringLiteral("group:Edital")));
        QVERIFY(after.contains(QStringLiteral("Projetos1")));
        QVERIFY(after.contains(QStringLiteral("Utilitrios1")));
        for (const char *item : {"Editais1", "Bolsistas1", "ParecerRelatrioBolsista1", "SituaodeRelatrio1"})
            QVERIFY2(after.contains(QLatin1String(item)), item);
        // VerificarErros1 must stay hidden even though every SECR row is granted.
        QVERIFY(!after.contains(QStringLiteral("VerificarErros1")));

        w.Logoff();
        // before is taken after a second Logoff, so the comparison shows that MENUS for a person
        // with no rows changes no flag.
        const QSet<QString> before = shown(w);
        acesso::MENUS(w.DBLocal0(), 8, &w); // a person without login rows
        QCOMPARE(shown(w), before);
        w.IBTransact().rollback();
    }
};

QTEST_MAIN(TstPermissoes)
#include "tst_permissoes.moc"
