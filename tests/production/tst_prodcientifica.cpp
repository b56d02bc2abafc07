// The scientific-production window as the professor uses it: the rows of
// the kinds and years, typing, saving with the degree, and the exchange of
// the whole production with the university in both directions, with the
// receipt of a sending.
#include "AmbienteJanela.h"
#include "Executa.h"
#include "TestDatabases.h"

#include "app/UConfirma.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "production/UProdCientifica.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using app::TFConfirma;
using principal::TFormPrincipal;
using producao::TFProdCientifica;

using testsupport::executa;
using testsupport::rows;

class TstProdCientifica : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("producao")};
    QPointer<TFProdCientifica> f_;
    bool confirma_ = true;
    QStringList abertos_;
    const int ano_ = QDate::currentDate().year();

    QLineEdit *caixa(int tipo, int ano) { return f_->findChild<QLineEdit *>(QStringLiteral("ed%1_%2").arg(tipo).arg(ano)); }
    void abre()
    {
        f_ = new TFProdCientifica(amb_.w.get());
        f_->saida.pasta = amb_.dir.filePath(QStringLiteral("kebo-%1").arg(amb_.n));
        QDir().mkpath(f_->saida.pasta);
        f_->saida.abre = [this](const QString &a) { abertos_ << a; };
        f_->show();
    }

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.referencias = true}), qPrintable(amb_.erro));
        // the kinds, as the synchronisation leaves them here
        executa(amb_.local, QStringLiteral("delete from LAT_TIPOPRODUCAO"));
        for (const QString &sql :
             rows(amb_.central, "select 'insert into LAT_TIPOPRODUCAO (COD_TIPOPRODUCAO, DESCRICAO, "
                                "PONTOS) values (' || COD_TIPOPRODUCAO || ', ''' || DESCRICAO || ''', ' "
                                "|| PONTOS || ')' from LAT_TIPOPRODUCAO"))
            executa(amb_.local, sql);
        confirma_ = true;
        abertos_.clear();
        TFConfirma::onShown = [this](TFConfirma *c) {
            if (confirma_) {
                c->setItemIndex(1);
                c->BConfirma->click();
            } else {
                c->SpeedButton1->click();
            }
        };
        amb_.abrePrincipal(1);
        abre();
    }

    void cleanup() { amb_.encerra(f_); }

    // One row per kind with the three years; digits only, three at most;
    // the quantities and the degree saved and shown again; an empty box is 0.
    void editarESalvar()
    {
        QCOMPARE(f_->findChild<QLabel *>(QStringLiteral("lbAno3"))->text(), QString::number(ano_));
        QCOMPARE(f_->caixas.size(), 3 * rows(amb_.local, "select count(*) from LAT_TIPOPRODUCAO").value(0).toInt());
        QLineEdit *e = caixa(5, ano_);
        QVERIFY(e);
        e->clear();
        QTest::keyClicks(e, QStringLiteral("1a2x34"));
        QCOMPARE(e->text(), QStringLiteral("123"));
        caixa(1, ano_ - 2)->clear();
        f_->rbDoutor->setChecked(true);
        f_->BtSalvar->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(rows(amb_.local,
                      QStringLiteral("select QUANTIDADE, COD_TIPOTITULACAO from LAT_PRODUCAO where COD_PESSOA = 1 "
                                     "and COD_TIPOPRODUCAO = 5 and ANO = %1")
                          .arg(ano_)),
                 QStringList{"123|2"});
        QCOMPARE(rows(amb_.local, QStringLiteral("select QUANTIDADE from LAT_PRODUCAO where COD_PESSOA = 1 and "
                                                 "COD_TIPOPRODUCAO = 1 and ANO = %1")
                                      .arg(ano_ - 2)),
                 QStringList{"0"});
        delete f_.data();
        abre();
        QCOMPARE(caixa(5, ano_)->text(), QStringLiteral("123"));
        QVERIFY(f_->rbDoutor->isChecked());
    }

    // Sent: the university's entries replaced by this machine's, the
    // receipt written and opened; received: the other way round. Neither
    // direction loses the entries the other side does not hold (an older
    // year sent from another machine).
    void enviarEReceber()
    {
        executa(amb_.central, QStringLiteral("execute procedure LAT_PRODUCAO_INS(1, 3, 7, %1, 1)").arg(ano_ - 10));
        executa(amb_.central, QStringLiteral("execute procedure LAT_PRODUCAO_INS(1, 5, 8, %1, 1)").arg(ano_));
        caixa(5, ano_)->setText(QStringLiteral("4"));
        f_->rbMestre->setChecked(true);
        f_->BtSalvar->click();
        f_->BtEnviaRecebe->click();
        f_->BtConfirma->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        const QString entradas =
            QStringLiteral("select COD_TIPOPRODUCAO, QUANTIDADE, ANO, COD_TIPOTITULACAO from LAT_ENVIA_PRODUCAO(1)");
        QCOMPARE(rows(amb_.central, entradas + QStringLiteral(" where ANO <> %1").arg(ano_ - 10)),
                 rows(amb_.local, entradas));
        QCOMPARE(rows(amb_.central, entradas + QStringLiteral(" where ANO = %1").arg(ano_ - 10)),
                 QStringList{QStringLiteral("3|7|%1|1").arg(ano_ - 10)});
        QVERIFY(f_->Memo1->toPlainText().contains(QStringLiteral("Procedimentos de Envio Finalizados")));
        QCOMPARE(abertos_.size(), 1);
        QVERIFY(abertos_.first().endsWith(QStringLiteral("comprovante.pdf")));
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {abertos_.first(), QStringLiteral("-")});
        QVERIFY(texto.waitForFinished());
        const QString pdf = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY(pdf.contains(QStringLiteral("COMPROVANTE DE ENVIO DE PRODUÇÃO CIENTÍFICA")));
        QVERIFY(pdf.contains(QStringLiteral("João Carlos Pereira da Conceição")));
        QVERIFY(pdf.contains(QStringLiteral("P.C. %1").arg(ano_)));
        QVERIFY(!pdf.contains(u'$'));
        QVERIFY(!rows(amb_.central,
                      "select COD_LOG from GER_LOG where DESCRICAOLOG like '%Produção Científica - Protocolo: %'")
                     .isEmpty());

        // the university's copy changes, and this machine holds a year the
        // university does not; received, the university's entries replace
        // this machine's and that year stays
        executa(amb_.central, QStringLiteral("execute procedure LAT_PRODUCAO_INS(1, 2, 9, %1, 2)").arg(ano_ - 1));
        executa(amb_.local, QStringLiteral("execute procedure LAT_PRODUCAO_INS(1, 4, 6, %1, 1)").arg(ano_ - 12));
        f_->rbReceber->setChecked(true);
        f_->BtConfirma->click();
        QCOMPARE(rows(amb_.local, entradas + QStringLiteral(" where ANO <> %1").arg(ano_ - 12)),
                 rows(amb_.central, entradas));
        QCOMPARE(rows(amb_.local, entradas + QStringLiteral(" where ANO = %1").arg(ano_ - 12)),
                 QStringList{QStringLiteral("4|6|%1|1").arg(ano_ - 12)});
        QVERIFY(f_->Memo1->toPlainText().contains(QStringLiteral("Procedimentos de Recebimento Finalizados")));
        f_->BtVoltar->click();
        QCOMPARE(caixa(2, ano_ - 1)->text(), QStringLiteral("9"));
    }

    // A sending that fails half-way (the university refuses one of the
    // rows) leaves the university's production as it was: the earlier rows
    // of the same sending are not kept, the previous ones not lost.
    void envioQueFalhaNaoAlteraAReitoria()
    {
        executa(amb_.central, QStringLiteral("execute procedure LAT_PRODUCAO_INS(1, 3, 7, %1, 1)").arg(ano_ - 10));
        executa(amb_.central, QStringLiteral("create exception RECUSA_PRODUCAO 'linha recusada'"));
        executa(amb_.central,
                QStringLiteral("create trigger RECUSA_ANO for LAT_PRODUCAO before insert as begin "
                               "if (new.ANO = %1 and new.QUANTIDADE = 6) then exception RECUSA_PRODUCAO; end")
                    .arg(ano_));
        const QStringList antes =
            rows(amb_.central, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO from LAT_PRODUCAO order by 1, 3");
        caixa(1, ano_ - 1)->setText(QStringLiteral("5"));
        caixa(5, ano_)->setText(QStringLiteral("6"));
        f_->BtSalvar->click();
        f_->BtEnviaRecebe->click();
        f_->BtConfirma->click();
        QVERIFY(!f_->Memo1->toPlainText().contains(QStringLiteral("Concluído")));
        QCOMPARE(rows(amb_.central, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO from LAT_PRODUCAO order by 1, 3"), antes);
    }

    // Nothing to send, and a sending the professor declines.
    void recusas()
    {
        f_->BtEnviaRecebe->click();
        f_->BtConfirma->click();
        QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Não há Produção Científica lançada no Sistema.")});
        f_->BtSalvar->click();
        confirma_ = false;
        f_->BtConfirma->click();
        QCOMPARE(f_->Memo1->toPlainText(), QStringLiteral("Envio finalizado pelo Professor"));
        QCOMPARE(rows(amb_.central, "select count(*) from LAT_PRODUCAO"), QStringList{"0"});
    }
};

QTEST_MAIN(TstProdCientifica)
#include "tst_prodcientifica.moc"
