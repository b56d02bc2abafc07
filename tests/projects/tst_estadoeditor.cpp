// The project editor's modes without a window: what each operation leads
// to from a given mode, and what each mode allows.

#include "projects/EstadoEditor.h"

#include <QTest>

#include <functional>

using projects::EstadoEditor;
using Modo = EstadoEditor::Modo;

// Checks the editor's state machine, EstadoEditor, with no window involved. transicoes_data builds
// rows that hold a start mode, a renewal flag, an operation as a lambda, and the expected mode and
// flag. transicoes applies each row to a fresh editor. oQueCadaModoPermite walks the four modes
// and checks the buttons, the editable fields, the close caption and the send link of each. It
// also checks the static local-delete rule. These two declarations are what let QTest columns
// carry a Modo and a std::function.
Q_DECLARE_METATYPE(Modo)
Q_DECLARE_METATYPE(std::function<void(EstadoEditor &)>)

class TstEstadoEditor : public QObject {
    Q_OBJECT

private slots:
    // Each operation from a mode with a renewal under way or not.
    void transicoes_data()
    {
        using Op = std::function<void(EstadoEditor &)>;
        // The columns must be fed in this order by every newRow below: start mode, renewal flag,
        // operation, expected mode, expected flag.
        QTest::addColumn<Modo>("de");
        QTest::addColumn<bool>("renovando");
        QTest::addColumn<Op>("operacao");
        QTest::addColumn<Modo>("para");
        QTest::addColumn<bool>("renovacao");

        QTest::newRow("novo projeto") << Modo::Navegacao << true << Op([](auto &e) { e.novoProjeto(); })
                                      << Modo::Edicao << false;
        QTest::newRow("gravou mantém a renovação") << Modo::SomentePlanos << true << Op([](auto &e) { e.gravou(); })
                                                   << Modo::Visualizacao << true;
        QTest::newRow("aberto da busca") << Modo::Visualizacao << true << Op([](auto &e) { e.abriu(); })
                                         << Modo::Visualizacao << false;
        QTest::newRow("renovar") << Modo::Visualizacao << false << Op([](auto &e) { e.renovar(); })
                                 << Modo::SomentePlanos << true;
        QTest::newRow("cancelado") << Modo::SomentePlanos << true << Op([](auto &e) { e.fechouProjeto(); })
                                   << Modo::Navegacao << false;
        // Traced outcomes from Visualizacao: alterar(0,"S",2) gives Edicao without renewal,
        // (7,"S",1) gives SomentePlanos with renewal, (7,"N",2) gives SomentePlanos without it,
        // and (7,"N",1) gives Edicao.
        QTest::newRow("alterar: nunca enviado abre inteiro, mesmo marcado para renovar")
            << Modo::Visualizacao << true << Op([](auto &e) { e.alterar(0, QStringLiteral("S"), 2); }) << Modo::Edicao
            << false;
        QTest::newRow("alterar: enviado e a renovar")
            << Modo::Visualizacao << false << Op([](auto &e) { e.alterar(7, QStringLiteral("S"), 1); })
            << Modo::SomentePlanos << true;
        QTest::newRow("alterar: enviado, de tipo 2, só planos sem renovação")
            << Modo::Visualizacao << true << Op([](auto &e) { e.alterar(7, QStringLiteral("N"), 2); })
            << Modo::SomentePlanos << false;
        QTest::newRow("alterar: enviado, outro tipo")
            << Modo::Visualizacao << true << Op([](auto &e) { e.alterar(7, QStringLiteral("N"), 1); }) << Modo::Edicao
            << false;
    }

    void transicoes()
    {
        QFETCH(Modo, de);
        QFETCH(bool, renovando);
        QFETCH(std::function<void(EstadoEditor &)>, operacao);
        QFETCH(Modo, para);
        QFETCH(bool, renovacao);
        // A new editor per row, so no mode or flag carries over from the previous row.
        EstadoEditor e;
        e.entra(de);
        // The flag is set after entra, so whatever entering does to it, the operation starts with
        // the row's value.
        e.setRenovacao(renovando);
        operacao(e);
        QCOMPARE(e.modo(), para);
        QCOMPARE(e.renovacao(), renovacao);
    }

    // What each mode enables; only the editing modes save, and while they
    // can "Fechar" cancels and the send link waits.
    void oQueCadaModoPermite()
    {
        struct Caso {
            Modo modo;
            EstadoEditor::Botoes botoes;
            bool campos;
        };
        const Caso casos[] = {
            {Modo::Navegacao, {true, false, false, false, false, true}, false},
            {Modo::Visualizacao, {true, true, true, true, false, true}, false},
            {Modo::Edicao, {false, false, false, false, true, false}, true},
            {Modo::SomentePlanos, {false, false, false, false, true, false}, false},
        };
        for (const Caso &c : casos) {
            EstadoEditor e;
            e.entra(c.modo);
            QVERIFY(e.botoes() == c.botoes);
            QCOMPARE(e.camposEditaveis(), c.campos);
            // The expected caption and send state come from the gravar button itself. A mode that
            // can save shows "Cancelar" and disables the link; any other mode shows "Fechar".
            const bool grava = c.botoes.gravar;
            QCOMPARE(e.legendaFechar(), grava ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
            QCOMPARE(e.envioHabilitado(false), !grava);
            // With true passed, the link is off in every one of the four modes.
            QVERIFY(!e.envioHabilitado(true));
        }
        // A key of 0 may be deleted locally, while 12 may not.
        QVERIFY(EstadoEditor::exclusaoLocalPermitida(0));
        QVERIFY(!EstadoEditor::exclusaoLocalPermitida(12));
    }
};

// No widgets are needed here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TstEstadoEditor)
#include "tst_estadoeditor.moc"
