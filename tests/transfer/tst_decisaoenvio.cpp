// The eligibility decision of a listed project, without a window or a
// database: what the university said of it (the permission row, the periods
// at its clock, pending issues, pre-qualification) against the project's
// situation, and what is run, under which call and period, or why not.
#include "transfer/DecisaoEnvio.h"

#include <QTest>

using namespace transfer;

// Declared as metatypes so the enums can be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(transfer::Passo)
Q_DECLARE_METATYPE(transfer::Recusa)

class TstDecisaoEnvio : public QObject {
    Q_OBJECT

    static FatosEnvio fatos(const QString &funcao, int periodoDoEdital)
    {
        // The facts always name local call 7, numbered 007/2026. A permission row exists only when
        // funcao is non-empty; otherwise permissao keeps its default, which operacoes expects to
        // be refused with SemPermissao.
        FatosEnvio f;
        f.editalLocal = 7;
        f.numEditalLocal = QStringLiteral("007/2026");
        if (!funcao.isEmpty())
            f.permissao = Permissao{7, QStringLiteral("007/2026"), 2, QStringLiteral("Inscrição"), funcao, QString()};
        // periodoDoEdital 1 opens only inscription, 2 only pre-qualification, and 0 neither.
        f.inscricao = periodoDoEdital == 1;
        f.preQualificacao = periodoDoEdital == 2;
        return f;
    }

private slots:
    // The situations of the project against the period the server's clock is in.
    void tabela_data()
    {
        QTest::addColumn<int>("cdSituacao");
        QTest::addColumn<QString>("tipoProjeto");
        QTest::addColumn<int>("remoto");
        QTest::addColumn<int>("periodoDoEdital"); // 1 inscription, 2 pre-qualification, 0 neither
        QTest::addColumn<bool>("pendencia");
        QTest::addColumn<bool>("preQualificado");
        QTest::addColumn<bool>("relatorios");     // a report period is open
        QTest::addColumn<transfer::Passo>("passo");
        QTest::addColumn<transfer::Recusa>("recusa");
        // The expected period of the decision: 1 and 2 follow the open period, 3 marks a report
        // period, 0 means out of period.
        QTest::addColumn<int>("periodo");

        const QString principal = QStringLiteral("Orientador Principal");
        const QString guarda = QStringLiteral("Projeto \"Guarda-Chuva\"");
        // Reading the rows: a pending issue refuses in any period. Implemented projects (situation
        // 0) and umbrella projects send only plans. In pre-qualification a project not yet sent
        // (remote key 0) is refused even if pre-qualified, while one already sent goes complete
        // only when pre-qualified.
        QTest::newRow("implemented, inscription")
            << 0 << principal << 5 << 1 << false << false << false << Passo::SomentePlanos << Recusa::Nenhuma << 1;
        QTest::newRow("new, inscription")
            << 1 << principal << 0 << 1 << false << false << false << Passo::Completo << Recusa::Nenhuma << 1;
        QTest::newRow("umbrella, inscription")
            << 1 << guarda << 0 << 1 << false << false << false << Passo::SomentePlanos << Recusa::Nenhuma << 1;
        QTest::newRow("pending issue")
            << 1 << principal << 0 << 1 << true << false << false << Passo::Nada << Recusa::Pendencia << 1;
        QTest::newRow("new, pre-qualification")
            << 1 << principal << 0 << 2 << false << true << false << Passo::Nada << Recusa::ProjetoNovoPreQual << 2;
        QTest::newRow("sent, pre-qualified")
            << 1 << principal << 5 << 2 << false << true << false << Passo::Completo << Recusa::Nenhuma << 2;
        QTest::newRow("sent, not pre-qualified")
            << 1 << principal << 5 << 2 << false << false << false << Passo::Nada << Recusa::NaoPreQualificado << 2;
        QTest::newRow("implemented, pre-qualified")
            << 0 << principal << 5 << 2 << false << true << false << Passo::SomentePlanos << Recusa::Nenhuma << 2;
        QTest::newRow("pending issue in pre-qualification")
            << 0 << principal << 5 << 2 << true << true << false << Passo::Nada << Recusa::Pendencia << 2;
        // With no call period open but a report period present, the decision is refused as a
        // report period, takes period 3 and moves to report call 9.
        QTest::newRow("report period")
            << 1 << principal << 5 << 0 << false << false << true << Passo::Nada << Recusa::PeriodoRelatorios << 3;
        QTest::newRow("out of period")
            << 1 << principal << 5 << 0 << false << false << false << Passo::Nada << Recusa::ForaDoPrazo << 0;
    }
    void tabela()
    {
        QFETCH(int, cdSituacao);
        QFETCH(QString, tipoProjeto);
        QFETCH(int, remoto);
        QFETCH(int, periodoDoEdital);
        QFETCH(bool, pendencia);
        QFETCH(bool, preQualificado);
        QFETCH(bool, relatorios);
        QFETCH(transfer::Passo, passo);
        QFETCH(transfer::Recusa, recusa);
        QFETCH(int, periodo);
        // The operation is always ENVIAIC here, so every row expects kind 1.
        FatosEnvio f = fatos(QStringLiteral("ENVIAIC"), periodoDoEdital);
        // Any non-empty name marks a pending issue.
        if (pendencia)
            f.pendencia = QStringLiteral("João da Silva");
        f.preQualificado = preQualificado;
        if (relatorios)
            f.relatorio = PeriodoRelatorio{9, QStringLiteral("009/2025"), 1, QStringLiteral("P")};
        // The project is given in brace order: 1, the remote key, the situation code and the
        // project type.
        const Decisao d = decideEnvio({1, remoto, cdSituacao, tipoProjeto}, f);
        QCOMPARE(d.passo, passo);
        QCOMPARE(d.recusa, recusa);
        QCOMPARE(d.periodo, periodo);
        QCOMPARE(d.tipo, 1);
        // a report period becomes the current call
        QCOMPARE(d.codEdital, relatorios ? 9 : 7);
    }

    // The operation the university names decides the kind, or is run by
    // name; no permission row runs nothing.
    void operacoes_data()
    {
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<transfer::Passo>("passo");
        QTest::addColumn<transfer::Recusa>("recusa");
        QTest::addColumn<int>("tipo");
        // ENVIAIC and ENVIAEXTENSAO select kinds 1 and 3. MENSAGEM refuses as not pre-qualified,
        // and the report and opinion operations refuse as a report period. Any other named
        // operation is run by name with kind 0.
        QTest::newRow("research") << "ENVIAIC" << Passo::Completo << Recusa::Nenhuma << 1;
        QTest::newRow("extension") << "ENVIAEXTENSAO" << Passo::Completo << Recusa::Nenhuma << 3;
        QTest::newRow("no period open") << "MENSAGEM" << Passo::Nada << Recusa::NaoPreQualificado << 0;
        QTest::newRow("reports") << "ENVIARELATORIO" << Passo::Nada << Recusa::PeriodoRelatorios << 0;
        QTest::newRow("opinions") << "ENVIAPARECER" << Passo::Nada << Recusa::PeriodoRelatorios << 0;
        QTest::newRow("by name") << "PROTOCOLOOUTROS" << Passo::PorNome << Recusa::Nenhuma << 0;
        QTest::newRow("no permission row") << "" << Passo::Nada << Recusa::SemPermissao << 0;
    }
    void operacoes()
    {
        QFETCH(QString, funcao);
        QFETCH(transfer::Passo, passo);
        QFETCH(transfer::Recusa, recusa);
        QFETCH(int, tipo);
        // A new, never-sent main-advisor project during inscription, the case tabela shows going
        // complete for ENVIAIC, so only the operation decides the outcome.
        const Decisao d = decideEnvio({1, 0, 1, QStringLiteral("Orientador Principal")}, fatos(funcao, 1));
        QCOMPARE(d.passo, passo);
        QCOMPARE(d.recusa, recusa);
        QCOMPARE(d.tipo, tipo);
        // Only decisions that run an operation by name are checked to carry its name.
        if (passo == Passo::PorNome)
            QCOMPARE(d.funcao, funcao);
        // Whenever a permission row exists, its period code 2 and name pass through to the
        // decision, whether or not it refuses.
        if (!funcao.isEmpty()) {
            QCOMPARE(d.codPeriodo, 2);
            QCOMPARE(d.periodoPermissao, QStringLiteral("Inscrição"));
        }
    }

    // No call for the project on this machine: refused before any period.
    void semEditalLocal()
    {
        FatosEnvio f = fatos(QStringLiteral("ENVIAIC"), 1);
        // Local call 0 stands for no call on this machine: the refusal is SemEdital even though
        // inscription is open and the permission row exists.
        f.editalLocal = 0;
        const Decisao d = decideEnvio({1, 0, 1, QStringLiteral("Orientador Principal")}, f);
        QCOMPARE(d.recusa, Recusa::SemEdital);
        QCOMPARE(d.passo, Passo::Nada);
    }
};

// No QApplication is created; decideEnvio is exercised as a plain function.
QTEST_APPLESS_MAIN(TstDecisaoEnvio)
#include "tst_decisaoenvio.moc"
