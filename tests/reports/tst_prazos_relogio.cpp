// Whether a report may be changed is judged by the university's time, not
// by this machine's clock: the report editor over a local database whose
// clock differs from the server time the application carries, the notice
// while that time is not recent, and the time carried forward offline.
#include "JanelaRelatorios.h"

#include "app/RelogioReitoria.h"
#include "reports/URelatorioBolsista.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using reports::TFRelatorioBolsista;
using testsupport::rows;

class TstPrazosRelogio : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("prazos-relogio")};
    QPointer<TFRelatorioBolsista> f_;
    qint64 monotonico_ = 0;

    // This machine's time, as its local database reads it.
    QDateTime horaLocal() { return QDateTime::fromString(rows(amb_.local, "select cast(current_timestamp as varchar(24)) "
                                                                          "from rdb$database").value(0).left(19),
                                                         QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

    // The editor opened as the holder, the university's time read (when
    // valid) just before; the state of the row of plan 1 (whose call's
    // report period runs from a day before to a day after this machine's
    // time, unless moved).
    void abre(const QDateTime &servidor)
    {
        amb_.abrePrincipal(testsupport::Bolsista);
        amb_.w->relogioReitoria = app::RelogioReitoria([this] { return monotonico_; });
        amb_.w->relogioReitoria.registra(servidor);
        f_ = amb_.abre<TFRelatorioBolsista>(QStringLiteral("RelatriodeBolsista1"),
                                            {.hideSideBar = true, .hideTopPanel = true});
        QVERIFY(f_);
        for (int i = 0; i < f_->tabela()->linhas(); ++i)
            if (f_->tabela()->inteiro(i, QStringLiteral("COD_PLANO")) == 1)
                f_->selecionaLinha(i);
    }

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.central = false}), qPrintable(amb_.erro));
        testsupport::preparaRelatorios(amb_.local);
        monotonico_ = 5000;
    }
    void cleanup() { testsupport::fechaEditorRelatorio(amb_, f_); }

    void editavelPelaHoraDaReitoria_data()
    {
        QTest::addColumn<int>("deslocaPeriodo"); // days the local copy of the period is moved
        QTest::addColumn<int>("servidor");       // days between the university's time and this machine's
        QTest::addColumn<bool>("editavel");
        // the period runs here, but no longer at the university
        QTest::newRow("relógio da máquina atrasado") << 0 << 10 << false;
        // the period ended by this machine's clock, which runs ahead
        QTest::newRow("relógio da máquina adiantado") << -10 << -10 << true;
        QTest::newRow("relógio certo") << 0 << 0 << true;
    }
    void editavelPelaHoraDaReitoria()
    {
        QFETCH(int, deslocaPeriodo);
        QFETCH(int, servidor);
        QFETCH(bool, editavel);
        testsupport::executa(amb_.local, QStringLiteral("update GER_PERIODOXEDITAL set DT_INICIO = DT_INICIO + %1, "
                                                        "DT_FIM = DT_FIM + %1")
                                             .arg(deslocaPeriodo));
        abre(horaLocal().addDays(servidor));
        QCOMPARE(f_->tabela()->inteiro(f_->linhaAtual(), QStringLiteral("EDICAO")) != 0, editavel);
        QCOMPARE(f_->BtGravar->isEnabled(), editavel);
        QVERIFY(f_->lbRelogio->isHidden());
    }

    // Never connected in this session: this machine's clock, said so.
    void semLeitura()
    {
        abre(QDateTime());
        QVERIFY(f_->BtGravar->isEnabled());
        QVERIFY(!f_->lbRelogio->isHidden());
        QCOMPARE(f_->lbRelogio->text(), amb_.w->relogioReitoria.aviso());
    }

    // A day and more without a connection: the notice, and the time read
    // carried forward, past the end of the period.
    void semConexaoHaMaisDeUmDia()
    {
        abre(horaLocal());
        QVERIFY(f_->BtGravar->isEnabled());
        QVERIFY(f_->lbRelogio->isHidden());
        monotonico_ += app::RelogioReitoria::kUmDiaMs + 3600 * 1000;
        f_->abreLista();
        QVERIFY(!f_->lbRelogio->isHidden());
        QVERIFY2(f_->lbRelogio->text().startsWith(QStringLiteral("Sem conexão com a Reitoria desde ")),
                 qPrintable(f_->lbRelogio->text()));
        QVERIFY(!f_->BtGravar->isEnabled());
        // kept as pictures, as it opens and after maximise/restore, where
        // TALVO_CAPTURAS names a folder (for looking at them)
        if (const QString pasta = qEnvironmentVariable("TALVO_CAPTURAS"); !pasta.isEmpty()) {
            amb_.w->resize(1024, 768);
            QWidget *moldura = f_->parentWidget();
            for (const char *quando : {"aberto", "restaurado"}) {
                if (QByteArray(quando) == "restaurado") {
                    moldura->showMaximized();
                    QCoreApplication::processEvents();
                    moldura->showNormal();
                }
                QCoreApplication::processEvents();
                amb_.w->grab().save(QDir(pasta).filePath(QStringLiteral("relatorio-relogio-%1.png").arg(quando)));
            }
        }
    }
};

QTEST_MAIN(TstPrazosRelogio)
#include "tst_prazos_relogio.moc"
