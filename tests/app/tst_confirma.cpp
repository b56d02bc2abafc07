// The common dialogs: the confirmation dialog in its two modes, driven as
// the user drives it while it is shown modally, and the button bar.

#include "ScriptedMessages.h"
#include "UPrincipal.h"

#include "app/FrameControles.h"
#include "app/UConfirma.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using app::TFConfirma;
using app::TFrameCtrl;
using principal::TFormPrincipal;

namespace {

// What the test saw of the dialog while it was shown.
struct Seen {
    // Set first inside the hook, so a test that checks it knows the hook ran at all before
    // trusting the other fields.
    bool shown = false;
    QString caption;
    QString text;
    // Defaults to true, so the check that it is false passes only when the hook actually read
    // false from the shell at show time.
    bool confirmadoAtShow = true;
    // -1 marks "never read"; the hook overwrites it with the dialog's item index at show.
    int itemIndex = -1;
    bool choiceVisible = false;
    QString confirmCaption;
    bool cancelVisible = false;
    // The first entry is taken at show, then one more after each step that leaves the dialog open.
    // For the steps Sim, BConfirma the list is {false, true}: false at show, true after Sim, and
    // nothing after BConfirma because it closed the dialog.
    QList<bool> confirmEnabled; // at show, then after each step
    bool closedByScript = false;
    // Only meaningful while the hook runs: the tests check TFConfirma::existente() is false after
    // the call returns.
    TFConfirma *dialog = nullptr;
    QRect geometry;
    QSize size;
    QSize memoSize;
    bool fixedSize = false;
    Qt::WindowFlags flags;
    bool memoReadOnly = false;
    bool cancelLeftOfConfirm = false;
    int topLine = -1; // the line shown at the top of the text box
    bool scrollBarAtTop = false;
};

// Installs the hook that inspects the shown dialog and plays the steps: "Sim"
// and "Nao" choose an item, any other step presses the button of that name.
// A dialog still open after the steps is closed, so no test waits forever.
void script(Seen &seen, const QStringList &steps)
{
    // The hook keeps `seen` by reference and copies `steps`, so `seen` must outlive the confirmar
    // or avisar call that shows the dialog. cleanup() clears the hook after each test so a later
    // dialog never writes into a destroyed `Seen`.
    TFConfirma::onShown = [&seen, steps](TFConfirma *d) {
        seen.shown = true;
        seen.dialog = d;
        seen.caption = d->windowTitle();
        seen.text = d->Memo1->toPlainText();
        seen.confirmadoAtShow = app::Shell::instance()->Confirmado;
        seen.itemIndex = d->itemIndex();
        seen.choiceVisible = d->RadioGroup1->isVisible();
        seen.confirmCaption = d->BConfirma->text();
        seen.cancelVisible = d->SpeedButton1->isVisible();
        seen.geometry = d->frameGeometry();
        seen.size = d->size();
        seen.memoSize = d->Memo1->size();
        // Fixed means the minimum and maximum sizes match and the current size equals them, so the
        // user cannot resize the dialog.
        seen.fixedSize = d->minimumSize() == d->maximumSize() && d->size() == d->minimumSize();
        seen.flags = d->windowFlags();
        seen.memoReadOnly = d->Memo1->isReadOnly();
        // Strict comparison of edges: the cancel button's right edge must lie left of the confirm
        // button's left edge, with no overlap.
        seen.cancelLeftOfConfirm = d->SpeedButton1->geometry().right() < d->BConfirma->geometry().left();
        // The block under the point (2, 2) in the text box's viewport is the paragraph shown
        // first; 0 means the first line.
        seen.topLine = d->Memo1->cursorForPosition(QPoint(2, 2)).blockNumber();
        seen.scrollBarAtTop = d->Memo1->verticalScrollBar()->value() == d->Memo1->verticalScrollBar()->minimum();
        // Clicking a button can close and destroy the dialog, so the QPointer turns null and the
        // later reads stop.
        QPointer<TFConfirma> alive(d);
        seen.confirmEnabled << d->BConfirma->isEnabled();
        // `alive` is tested before `d->isVisible()`, so `d` is never dereferenced after the dialog
        // is gone.
        const auto open = [&] { return alive && d->isVisible(); };
        for (const QString &step : steps) {
            if (!open())
                break;
            // "Sim" clicks RadioGroup1Item1 (item index 1) and "Nao" clicks RadioGroup1Item0
            // (index 0). Index 1 is the one the preselect case shows enabling BConfirma.
            if (step == u"Sim" || step == u"Nao")
                d->findChild<QRadioButton *>(step == u"Sim" ? QStringLiteral("RadioGroup1Item1")
                                                             : QStringLiteral("RadioGroup1Item0"))
                    ->click();
            else
                d->findChild<QPushButton *>(step)->click();
            // A step that closed the dialog adds no entry, which is why the expected lists can be
            // shorter than one entry per step.
            if (open())
                seen.confirmEnabled << d->BConfirma->isEnabled();
        }
        // Anything still open after all steps is closed here, and the flag records it.
        // confirmationMode compares it with `leftOpen`.
        if (open()) {
            seen.closedByScript = true;
            d->close();
        }
    };
}

} // namespace

class TstConfirma : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup() after every test function, so each test starts with no hook
    // installed.
    void cleanup()
    {
        TFConfirma::onShown = nullptr;
    }

    // Each row gives the steps to play, whether item 1 is chosen before showing, the expected
    // confirmEnabled list, whether the script had to close the dialog, and the expected answer.
    void confirmationMode_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("preselectSim");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<bool>("leftOpen");
        QTest::addColumn<bool>("confirmado");
        QTest::newRow("Sim, Prosseguir") << QStringList{"Sim", "BConfirma"} << false << QList<bool>{false, true}
                                         << false << true;
        QTest::newRow("Prosseguir disabled until Sim")
            << QStringList{"BConfirma"} << false << QList<bool>{false, false} << true << false;
        // Traced: false at show, true after Sim, false after Nao, and false again after the
        // BConfirma click, which does nothing while disabled. That gives four entries; the script
        // then closes the dialog and the answer is false.
        QTest::newRow("back to the first item disables again")
            << QStringList{"Sim", "Nao", "BConfirma"} << false << QList<bool>{false, true, false, false} << true
            << false;
        // Cancelling closes the dialog, so only two entries are recorded and the answer is false
        // even though Sim enabled Prosseguir.
        QTest::newRow("Cancelar after Sim") << QStringList{"Sim", "SpeedButton1"} << false << QList<bool>{false, true}
                                            << false << false;
        // Item 1 is selected before showing, yet the hook sees index 0 and a disabled button:
        // showing resets the choice.
        QTest::newRow("the choice is reset when shown")
            << QStringList{"BConfirma"} << true << QList<bool>{false, false} << true << false;
    }

    void confirmationMode()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, preselectSim);
        QFETCH(QList<bool>, enabled);
        QFETCH(bool, leftOpen);
        QFETCH(bool, confirmado);
        testsupport::ScriptedMessages messages;
        TFormPrincipal w;
        w.show();
        // Starting at true makes the !confirmadoAtShow check meaningful: the dialog cleared the
        // flag when it showed.
        w.Confirmado = true; // a previous answer does not leak into this one
        if (preselectSim) {
            // Takes the dialog before confirmar shows it, so the preselection is on the same
            // object confirmar later uses.
            TFConfirma *d = TFConfirma::obter(&w);
            d->setItemIndex(1);
            QVERIFY(d->BConfirma->isEnabled());
        }
        Seen seen;
        script(seen, steps);
        const bool answer =
            TFConfirma::confirmar({QStringLiteral("Projeto 12 já existe nesta base."), QStringLiteral("Substituir?")}, &w);

        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, QStringLiteral("Confirmação"));
        // The message lines are joined with a newline into the text box.
        QCOMPARE(seen.text, QStringLiteral("Projeto 12 já existe nesta base.\nSubstituir?"));
        QVERIFY(!seen.confirmadoAtShow);
        QCOMPARE(seen.itemIndex, 0);
        QVERIFY(seen.choiceVisible);
        QCOMPARE(seen.confirmCaption, QStringLiteral("Prosseguir"));
        QVERIFY(seen.cancelVisible);
        QCOMPARE(seen.confirmEnabled, enabled);
        QCOMPARE(seen.closedByScript, leftOpen);
        QCOMPARE(answer, confirmado);
        QCOMPARE(w.Confirmado, confirmado);
        // The dialog no longer exists once confirmar returns, whichever button or close ended it.
        QVERIFY(!TFConfirma::existente()); // destroyed on close
        // No message box may appear alongside the dialog; ScriptedMessages collects any that do.
        QVERIFY(messages.shown.isEmpty());
    }

    void layout()
    {
        TFormPrincipal w;
        w.show();
        Seen seen;
        script(seen, {QStringLiteral("SpeedButton1")});
        // The third argument replaces the default "Confirmação" caption.
        TFConfirma::confirmar({QStringLiteral("linha")}, &w, QStringLiteral("Receber Projetos"));
        QCOMPARE(seen.caption, QStringLiteral("Receber Projetos"));
        // Fixed sizes: the dialog is 489×241 and its text box 488×129.
        QCOMPARE(seen.size, QSize(489, 241));
        QVERIFY(seen.fixedSize);
        QCOMPARE(seen.memoSize, QSize(488, 129));
        QVERIFY(seen.memoReadOnly);
        QVERIFY(seen.cancelLeftOfConfirm);
        // None of the four border icons may be present, so the title bar offers no close,
        // minimise, maximise or help button.
        for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY(!(seen.flags & hint));
        // The dialog's frame centre must sit within 2 pixels, by Manhattan distance, of the main
        // window's frame centre.
        QVERIFY((seen.geometry.center() - w.frameGeometry().center()).manhattanLength() <= 2);
    }

    void noticeMode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("confirmado");
        // In notice mode, Ok sets Confirmado to true and Cancelar sets it to false. avisar's
        // result is only checked through the window's flag.
        QTest::newRow("Ok") << "BConfirma" << true;
        QTest::newRow("Cancelar") << "SpeedButton1" << false;
    }

    void noticeMode()
    {
        QFETCH(QString, button);
        QFETCH(bool, confirmado);
        TFormPrincipal w;
        w.show();
        w.Confirmado = true;
        Seen seen;
        script(seen, {button});
        TFConfirma::avisar({QStringLiteral("O prazo de envio terminou em 10/03."), QStringLiteral("Procure a Reitoria.")},
                           QStringLiteral("Fora do Prazo !"), &w);
        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, QStringLiteral("Fora do Prazo !"));
        QCOMPARE(seen.text, QStringLiteral("O prazo de envio terminou em 10/03.\nProcure a Reitoria."));
        QVERIFY(!seen.confirmadoAtShow);
        QVERIFY(!seen.choiceVisible);
        QCOMPARE(seen.confirmCaption, QStringLiteral("Ok"));
        QVERIFY(seen.cancelVisible);
        // In notice mode, Ok is enabled at show, with no choice to make first.
        QCOMPARE(seen.confirmEnabled.first(), true); // pressable at once
        // Each button closes the notice by itself, so the script never has to.
        QVERIFY(!seen.closedByScript);
        QCOMPARE(w.Confirmado, confirmado);
        QVERIFY(!TFConfirma::existente());
    }

    // A notice longer than the box opens at its first line, in both modes.
    void longTextOpensAtTop()
    {
        TFormPrincipal w;
        w.show();
        QStringList lines{QStringLiteral("Atenção!")};
        // 31 lines in all, a heading plus 30, which is more than the 129-pixel text box can show
        // at once.
        for (int i = 1; i <= 30; ++i)
            lines << QStringLiteral("Pendência %1 do projeto.").arg(i);
        // The same long text goes through avisar, then confirmar.
        for (bool notice : {true, false}) {
            Seen seen;
            script(seen, {QStringLiteral("SpeedButton1")});
            if (notice)
                TFConfirma::avisar(lines, QStringLiteral("Fora do Prazo !"), &w);
            else
                TFConfirma::confirmar(lines, &w);
            QVERIFY(seen.shown);
            QCOMPARE(seen.topLine, 0);
            QVERIFY(seen.scrollBarAtTop);
        }
    }

    // Without border icons the dialog stays on the screen at its size,
    // whatever the desktop tries.
    void staysNormal()
    {
        TFormPrincipal w;
        w.show();
        for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
            bool normal = false, visto = false;
            QSize size;
            // `[&]` captures the loop's `state`. This is sound only because avisar runs the hook
            // before it returns, within the same iteration.
            TFConfirma::onShown = [&](TFConfirma *d) {
                // shown again as it comes back from the desktop's state: once is the test
                if (visto)
                    return;
                visto = true;
                d->setWindowState(state);
                // QTRY_VERIFY processes events until the state returns to normal or the timeout
                // ends. On failure it returns from the lambda, not from the test.
                QTRY_VERIFY(d->windowState() == Qt::WindowNoState);
                normal = d->isVisible() && !d->isMinimized() && !d->isMaximized();
                size = d->size();
                // Cancelling closes the notice so avisar returns and the loop goes on.
                d->SpeedButton1->click();
            };
            TFConfirma::avisar({QStringLiteral("Atenção!")}, QStringLiteral("Fora do Prazo !"), &w);
            QVERIFY(normal);
            // Same fixed size as in layout(): the state change did not resize the dialog.
            QCOMPARE(size, QSize(489, 241));
        }
    }

    void frameButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("group");
        // Captions are compared exactly, so their padding spaces are part of the expected text.
        QTest::newRow("BtNovo") << "BtNovo" << "   Novo   " << "GroupBox1";
        QTest::newRow("BtAlterar") << "BtAlterar" << "  Alterar " << "GroupBox1";
        QTest::newRow("BtExcluir") << "BtExcluir" << "  Excluir " << "GroupBox1";
        QTest::newRow("BtCancelar") << "BtCancelar" << "Cancelar" << "GroupBox1";
        QTest::newRow("BtSalvar") << "BtSalvar" << "  Salvar  " << "GroupBox1";
        QTest::newRow("BtPesquisar") << "BtPesquisar" << "Procurar" << "GroupBox2";
        QTest::newRow("BtFechar") << "BtFechar" << "Fechar" << "GroupBox2";
    }

    void frameButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, group);
        TFrameCtrl frame;
        auto *b = frame.findChild<QPushButton *>(name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // The parent widget's object name tells which of the two group boxes holds the button.
        QCOMPARE(b->parentWidget()->objectName(), group);
        QVERIFY(b->isEnabled());
    }

    void frameLayout()
    {
        TFrameCtrl frame;
        QCOMPARE(frame.objectName(), QStringLiteral("FrameCtrl"));
        QCOMPARE(frame.size(), QSize(128, 423));
        // GroupBox1 must lie wholly above GroupBox2.
        QVERIFY(frame.GroupBox1->geometry().bottom() < frame.GroupBox2->geometry().top());
        const QList<QPushButton *> order{frame.BtNovo, frame.BtAlterar, frame.BtExcluir, frame.BtCancelar,
                                         frame.BtSalvar};
        // Each button's bottom lies above the next button's top, in the listed order.
        for (qsizetype i = 1; i < order.size(); ++i)
            QVERIFY(order[i - 1]->geometry().bottom() < order[i]->geometry().top());
        QVERIFY(frame.BtPesquisar->geometry().bottom() < frame.BtFechar->geometry().top());
        // Each button's bottom-right corner, mapped into the frame, must lie inside the 128×423
        // frame, so no button is cut off.
        for (QPushButton *b : frame.findChildren<QPushButton *>())
            QVERIFY(frame.rect().contains(b->mapTo(&frame, b->rect().bottomRight())));
    }
};

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TstConfirma)
#include "tst_confirma.moc"
