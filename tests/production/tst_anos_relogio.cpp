// The three years of the scientific production are the university's: the
// production window shows and saves the years of the server time the
// application carries, whatever year this machine's clock is in.
#include "AmbienteJanela.h"
#include "Executa.h"
#include "TestDatabases.h"

#include "app/RelogioReitoria.h"
#include "production/UProdCientifica.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using producao::TFProdCientifica;
using testsupport::executa;
using testsupport::rows;

class TstAnosRelogio : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("producao-relogio")};
    QPointer<TFProdCientifica> f_;
    qint64 monotonico_ = 0;

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.referencias = true}), qPrintable(amb_.erro));
        executa(amb_.local, QStringLiteral("delete from LAT_TIPOPRODUCAO"));
        executa(amb_.local, QStringLiteral("insert into LAT_TIPOPRODUCAO (COD_TIPOPRODUCAO, DESCRICAO, PONTOS) values "
                                           "(5, 'Artigo completo em periódico', 10)"));
        amb_.abrePrincipal(1);
        amb_.w->relogioReitoria = app::RelogioReitoria([this] { return monotonico_; });
    }
    void cleanup() { amb_.encerra(f_); }

    void anosDaReitoria()
    {
        const int ano = QDate::currentDate().year() + 7;
        amb_.w->relogioReitoria.registra(QDateTime(QDate(ano, 1, 1), QTime(0, 0, 5)));
        f_ = new TFProdCientifica(amb_.w.get());
        f_->show();
        QCOMPARE(f_->lbAno1->text(), QString::number(ano - 2));
        QCOMPARE(f_->lbAno3->text(), QString::number(ano));
        QVERIFY(f_->lbRelogio->isHidden());
        auto *caixa = f_->findChild<QLineEdit *>(QStringLiteral("ed5_%1").arg(ano));
        QVERIFY(caixa);
        caixa->setText(QStringLiteral("4"));
        f_->BtSalvar->click();
        QCOMPARE(rows(amb_.local, "select ANO, QUANTIDADE from LAT_PRODUCAO where QUANTIDADE > 0"),
                 QStringList{QStringLiteral("%1|4").arg(ano)});

        // offline for more than a day: said on the editor page when it is built again
        monotonico_ += app::RelogioReitoria::kUmDiaMs + 1;
        f_->BtEnviaRecebe->click();
        f_->BtVoltar->click();
        QVERIFY(!f_->lbRelogio->isHidden());
        QCOMPARE(f_->lbAno3->text(), QString::number(ano));
    }
};

QTEST_MAIN(TstAnosRelogio)
#include "tst_anos_relogio.moc"
