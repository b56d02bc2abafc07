// Download of calls: the calls of both programmes the machine lacks arrive
// with their funding rows, the ones present stay as they are, a second run
// brings nothing, the rows become permanent when the window closes, and the
// comparison holds with more calls on the machine than one "Not In" list takes.

#include "AmbienteJanela.h"
#include "AppFixture.h"
#include "Executa.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"

#include "transfer/UFEdital.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/OutlookBar.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using principal::TFormPrincipal;
using transfer::TFEdital;

using testsupport::ScriptedMessages;

namespace {

// rows() returns each row as its columns joined by '|', with NULL as "<null>", which is the form
// these queries are compared in.
const QString kIcCalls = QStringLiteral("SELECT COD_EDITAL, NUM_EDITAL, ATIVO FROM IC_EDITAL ORDER BY COD_EDITAL");
const QString kExtCalls = QStringLiteral("SELECT COD_EDITAL, NUM_EDITAL, ATIVO FROM EXT_EDITAL ORDER BY COD_EDITAL");
const QString kIcFunding =
    QStringLiteral("SELECT COD_PICXEDITAL, COD_EDITAL, COD_FINANCIAMENTO FROM IC_PICXEDITAL ORDER BY COD_PICXEDITAL");
const QString kExtFunding = QStringLiteral(
    "SELECT COD_EDITALXFIN, COD_EDITAL, COD_FINANCIAMENTO FROM EXT_EDITALXFINANCIAMENTO ORDER BY COD_EDITALXFIN");

// Log texts the calls window writes to GER_LOG: a start and either done or none found, once for
// research calls and once for extension calls.
const QString kStartIc = QStringLiteral("Inicio Download Editais.");
const QString kNoneIc = QStringLiteral("Download Editais Concluido. - Nenhum Edital novo foi encontrado!");
const QString kDoneIc = QStringLiteral("Download Editais I.C. Concluido.");
const QString kStartExt = QStringLiteral("Inicio Download Editais Extensão.");
const QString kNoneExt = QStringLiteral("Download Editais Extensão Concluido. - Nenhum Edital novo foi encontrado!");
const QString kDoneExt = QStringLiteral("Download Editais Extensão Concluido.");

using testsupport::rows;

// The rows whose first column (the key) is not in keys.
QStringList without(const QStringList &all, const QSet<int> &keys, int keyColumn = 0)
{
    // Drops the rows whose key in keyColumn is among keys. For keys {3, 7}, "3|aqui 3|N" is
    // dropped and "5|...|S" kept. Funding rows pass keyColumn 1, their call key.
    QStringList out;
    for (const QString &r : all)
        if (!keys.contains(r.split(u'|').at(keyColumn).toInt()))
            out << r;
    return out;
}

QStringList sorted(QStringList l)
{
    // Sorting gives a fixed order to a union whose arrival order is not part of what is checked.
    l.sort();
    return l;
}

} // namespace

class TstEdital : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/edital-XXXXXX")};
    QString local_, central_;
    int round_ = 0;

    // Puts calls numbered from..to into a calls table, one prepared insert.
    static void insertCalls(const QString &path, const QString &table, int from, int to)
    {
        // One prepared insert is reused for every key, and each number is padded to five digits
        // (1000 gives L01000/2020). Everything is committed through the default transaction at the
        // end.
        fb::Database db(path, testsupport::sysdba());
        db.connect();
        fb::Query q(db, QStringLiteral("INSERT INTO %1 (COD_EDITAL, NUM_EDITAL, ATIVO) VALUES (:C, :N, 'S')").arg(table));
        for (int c = from; c <= to; ++c) {
            q.setInt(QStringLiteral("C"), c);
            q.setText(QStringLiteral("N"), QStringLiteral("L%1/2020").arg(c, 5, 10, QLatin1Char('0')));
            q.exec();
        }
        db.defaultTransaction().commit();
    }

    QStringList logLines()
    {
        // Read from the central database: only the calls window's entries, in the order they were
        // logged.
        return rows(central_, QStringLiteral("SELECT COD_TIPOLOG, COD_PROJETO, DESCRICAOLOG FROM GER_LOG "
                                               "WHERE DESCRICAOLOG STARTING WITH 'Formulário: FEdital' ORDER BY COD_LOG"));
    }

    static QStringList expectedLog(const QStringList &texts)
    {
        // Each expected entry carries log type 2 and project 0 before the window's prefix and the
        // text.
        QStringList out;
        for (const QString &t : texts)
            out << QStringLiteral("2|0|Formulário: FEdital -- ") + t;
        return out;
    }

    // The main window, with its local connection configured and the calls
    // window opened from its menu entry (which locks the menus).
    struct Session {
        // The window is registered under its command and then opened through it, as the menu does.
        // The download test expects the menus disabled while it is open and enabled after it
        // closes.
        std::unique_ptr<TFormPrincipal> w;
        QPointer<TFEdital> f;
        Session(const QString &local) : w(testsupport::janelaPrincipal(local))
        {
            w->registerWindow(QStringLiteral("DownloaddeEditais1"), {[](TFormPrincipal &) { return new TFEdital; }});
            f = qobject_cast<TFEdital *>(w->openWindow(QStringLiteral("DownloaddeEditais1")));
            w->TravaForm(false);
        }
        // The top-panel buttons and the side bar, which TravaForm switches.
        bool menusEnabled()
        {
            // Both the top-panel button and the side bar must be enabled for the menus to count as
            // enabled.
            return w->findChild<QPushButton *>(QStringLiteral("BtEncerrar"))->isEnabled() && w->sideBar()->isEnabled();
        }
    };

private slots:
    void init()
    {
        ++round_;
        const testsupport::Maquina m = testsupport::preparaMaquina(dir_.path(), round_);
        local_ = m.local;
        central_ = m.central;
        // A call with a quote in its number, no ATIVO and no funding rows.
        testsupport::executa(central_, {QStringLiteral("INSERT INTO IC_EDITAL (COD_EDITAL, NUM_EDITAL, ATIVO) "
                                                       "VALUES (40, '010/2024 - Edital d''Água', NULL)")});
    }

    void window()
    {
        Session s(local_);
        QVERIFY(s.f);
        QCOMPARE(s.f->objectName(), QStringLiteral("FEdital"));
        QCOMPARE(s.f->windowTitle(), QStringLiteral("Download Editais"));
        QCOMPARE(s.f->findChild<QPushButton *>(QStringLiteral("BtConecta"))->text(),
                 QStringLiteral("Conectar e Obter Editais"));
        QCOMPARE(s.f->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("Fechar"));
    }

    void download_data()
    {
        QTest::addColumn<QList<int>>("presentIc");
        QTest::addColumn<QList<int>>("presentExt");
        QTest::addColumn<QStringList>("log");
        // A step logs none found exactly when every central call of that programme is already on
        // the machine. Here, for example, the IC keys 1, 2, 5 and 40 make the IC step find
        // nothing.
        QTest::newRow("empty machine") << QList<int>{} << QList<int>{}
                                       << QStringList{kStartIc, kDoneIc, kStartExt, kDoneExt};
        QTest::newRow("keys 3, 7 and 12 present") << QList<int>{3, 7, 12} << QList<int>{3, 7, 12}
                                                  << QStringList{kStartIc, kDoneIc, kStartExt, kNoneExt};
        QTest::newRow("some present") << QList<int>{1, 5} << QList<int>{}
                                      << QStringList{kStartIc, kDoneIc, kStartExt, kDoneExt};
        QTest::newRow("all present") << QList<int>{1, 2, 5, 40} << QList<int>{3}
                                     << QStringList{kStartIc, kNoneIc, kStartExt, kNoneExt};
    }

    // The new calls arrive with their columns and funding rows, the ones
    // present keep their own values, a second run finds nothing, and the
    // rows wait in the local transaction until the window closes.
    void download()
    {
        QFETCH(QList<int>, presentIc);
        QFETCH(QList<int>, presentExt);
        QFETCH(QStringList, log);

        // Present calls get their own number and ATIVO 'N', so a kept local row is told apart from
        // the central one it must not overwrite.
        QStringList present;
        for (int c : presentIc)
            present << QStringLiteral("INSERT INTO IC_EDITAL (COD_EDITAL, NUM_EDITAL, ATIVO) VALUES (%1, 'aqui %1', 'N')").arg(c);
        for (int c : presentExt)
            present << QStringLiteral("INSERT INTO EXT_EDITAL (COD_EDITAL, NUM_EDITAL, ATIVO) VALUES (%1, 'aqui %1', 'N')").arg(c);
        if (!present.isEmpty())
            testsupport::executa(local_, present);
        const QStringList localIcBefore = rows(local_, kIcCalls);
        const QStringList localExtBefore = rows(local_, kExtCalls);

        const QSet<int> icKeys(presentIc.begin(), presentIc.end());
        const QSet<int> extKeys(presentExt.begin(), presentExt.end());
        const QStringList centralIc = rows(central_, kIcCalls);
        const QStringList centralExt = rows(central_, kExtCalls);
        // Expected afterwards: the local rows as they were plus the central rows whose key was
        // absent. Funding rows arrive only for calls that arrived, matched on their call column.
        const QStringList expectIc = sorted(localIcBefore + without(centralIc, icKeys));
        const QStringList expectExt = sorted(localExtBefore + without(centralExt, extKeys));
        const QStringList expectIcFunding = without(rows(central_, kIcFunding), icKeys, 1);
        const QStringList expectExtFunding = without(rows(central_, kExtFunding), extKeys, 1);
        QVERIFY(centralIc.contains(QStringLiteral("40|010/2024 - Edital d'Água|<null>")));

        ScriptedMessages messages;
        Session s(local_);
        // click() runs the whole download directly; it finishes with one warning titled with the
        // application's title.
        s.f->BtConecta->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Download de Editais Concluído")});
        QCOMPARE(messages.shown[0].title, app::kAppTitle);
        QCOMPARE(messages.shown[0].icon, app::Icon::Warning);
        QCOMPARE(logLines(), expectedLog(log));

        // The window's own connection sees its uncommitted rows; queries opened on the path local_
        // use another attachment and do not.
        fb::Database &local = s.w->DBLocal0();
        QCOMPARE(sorted(rows(local, kIcCalls)), expectIc);
        QCOMPARE(sorted(rows(local, kExtCalls)), expectExt);
        QCOMPARE(rows(local, kIcFunding), expectIcFunding);
        QCOMPARE(rows(local, kExtFunding), expectExtFunding);
        // Not committed yet: another attachment still sees the machine as it was.
        QCOMPARE(rows(local_, kIcCalls), localIcBefore);
        QCOMPARE(rows(local_, kExtCalls), localExtBefore);

        messages.clear();
        s.f->BtConecta->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Download de Editais Concluído")});
        // The second run appends a none-found pair for each programme and changes no rows.
        QCOMPARE(logLines(), expectedLog(log + QStringList{kStartIc, kNoneIc, kStartExt, kNoneExt}));
        QCOMPARE(sorted(rows(local, kIcCalls)), expectIc);
        QCOMPARE(rows(local, kIcFunding), expectIcFunding);
        QCOMPARE(rows(local, kExtFunding), expectExtFunding);

        QVERIFY(!s.menusEnabled());
        s.f->BitBtn1->click();
        // Runs the pending deleteLater of the closed window without an event loop, so the QPointer
        // becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!s.f);
        QVERIFY(s.menusEnabled());
        // Only after the window closes does a separate attachment see the downloaded calls and
        // funding rows.
        QCOMPARE(sorted(rows(local_, kIcCalls)), expectIc);
        QCOMPARE(sorted(rows(local_, kExtCalls)), expectExt);
        QCOMPARE(rows(local_, kIcFunding), expectIcFunding);
        QCOMPARE(rows(local_, kExtFunding), expectExtFunding);
        // Closing adds no message of its own; the only text is still the earlier completion
        // notice.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Download de Editais Concluído")});
    }

    // More calls on the machine than one "Not In" list may hold: exactly the
    // central calls missing here arrive, for both programmes.
    void beyondNotInLimit_data()
    {
        QTest::addColumn<int>("count");
        // One row has exactly as many calls as one Not In list may hold, the other 1600, more than
        // that.
        QTest::newRow("at the limit") << TFEdital::MaxListaNotIn;
        QTest::newRow("beyond the limit") << 1600;
    }

    void beyondNotInLimit()
    {
        QFETCH(int, count);
        for (const QString &table : {QStringLiteral("IC_EDITAL"), QStringLiteral("EXT_EDITAL")}) {
            // Keys 1000 to 999 + count go into both databases, so they count as present; with 1600
            // that is 1000 to 2599.
            insertCalls(local_, table, 1000, 999 + count);
            insertCalls(central_, table, 1000, 999 + count);
        }
        // Central calls the machine lacks, keys below, between and above the present ones.
        testsupport::executa(central_,
                             {QStringLiteral("INSERT INTO EXT_EDITAL (COD_EDITAL, NUM_EDITAL, ATIVO) VALUES (5000, "
                                             "'050/2025 - PIBEX', 'S')"),
                              QStringLiteral("INSERT INTO EXT_EDITALXFINANCIAMENTO (COD_EDITALXFIN, COD_EDITAL, "
                                             "COD_FINANCIAMENTO) VALUES (50, 5000, 2)")});

        ScriptedMessages messages;
        Session s(local_);
        s.f->BtConecta->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Download de Editais Concluído")});
        QCOMPARE(logLines(), expectedLog({kStartIc, kDoneIc, kStartExt, kDoneExt}));
        fb::Database &local = s.w->DBLocal0();
        // After one run each of the four tables on the machine equals the central one: every
        // missing call arrived, and no present one was duplicated.
        QCOMPARE(rows(local, kIcCalls), rows(central_, kIcCalls));
        QCOMPARE(rows(local, kExtCalls), rows(central_, kExtCalls));
        QCOMPARE(rows(local, kIcFunding), rows(central_, kIcFunding));
        QCOMPARE(rows(local, kExtFunding), rows(central_, kExtFunding));

        s.f->BtConecta->click();
        // A second run finds nothing new for either programme and leaves the tables equal to the
        // central ones.
        QCOMPARE(logLines(), expectedLog({kStartIc, kDoneIc, kStartExt, kDoneExt, kStartIc, kNoneIc, kStartExt, kNoneExt}));
        QCOMPARE(rows(local, kIcCalls), rows(central_, kIcCalls));
        QCOMPARE(rows(local, kExtCalls), rows(central_, kExtCalls));
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    TstEdital test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_edital.moc"
