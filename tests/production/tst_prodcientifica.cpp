// The scientific-production window as the professor uses it: the rows of
// the kinds and years, typing, saving with the degree, and the exchange of
// the whole production with the university in both directions, with the
// receipt of a sending.
#include "AppFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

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
#include <QTemporaryDir>
#include <QTest>

using app::TFConfirma;
using principal::TFormPrincipal;
using producao::TFProdCientifica;

using testsupport::rows;

class TstProdCientifica : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/producao-XXXXXX")};
    int n_ = 0;
    QString local_, central_;
    std::unique_ptr<TFormPrincipal> w_;
    std::unique_ptr<testsupport::ScriptedMessages> msg_;
    QPointer<TFProdCientifica> f_;
    bool confirma_ = true;
    QStringList abertos_;
    const int ano_ = QDate::currentDate().year();

    QLineEdit *caixa(int tipo, int ano) { return f_->findChild<QLineEdit *>(QStringLiteral("ed%1_%2").arg(tipo).arg(ano)); }
    void executa(const QString &banco, const QString &sql)
    {
        fb::Database db(banco, testsupport::sysdba());
        db.connect();
        fb::Query(db, sql).exec();
        db.defaultTransaction().commit();
    }
    void abre()
    {
        f_ = new TFProdCientifica(w_.get());
        f_->pastaComprovantes = dir_.filePath(QStringLiteral("kebo-%1").arg(n_));
        QDir().mkpath(f_->pastaComprovantes);
        f_->abreComprovante = [this](const QString &a) { abertos_ << a; };
        f_->show();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        ++n_;
        local_ = testsupport::localWithReferenceData(dir_.path(), QStringLiteral("local-%1.fdb").arg(n_));
        central_ = testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                              QStringLiteral("central-%1.fdb").arg(n_), true);
        qputenv("TALVO_APP_DIR", dir_.path().toLocal8Bit());
        testsupport::writeConfig(dir_.path(), local_, central_);
        testsupport::publishDigest(central_);
        // the kinds, as the synchronisation leaves them here
        executa(local_, QStringLiteral("delete from LAT_TIPOPRODUCAO"));
        for (const QString &sql : rows(central_, "select 'insert into LAT_TIPOPRODUCAO (COD_TIPOPRODUCAO, DESCRICAO, "
                                                 "PONTOS) values (' || COD_TIPOPRODUCAO || ', ''' || DESCRICAO || ''', ' "
                                                 "|| PONTOS || ')' from LAT_TIPOPRODUCAO"))
            executa(local_, sql);
        msg_ = std::make_unique<testsupport::ScriptedMessages>();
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
        w_ = std::make_unique<TFormPrincipal>();
        w_->DBLocal0().setDatabaseName(local_);
        w_->DBLocal0().setParams(testsupport::sysdba());
        w_->CodPessoaLogada = 1;
        w_->show();
        abre();
    }

    void cleanup()
    {
        TFConfirma::onShown = nullptr;
        delete f_.data();
        w_.reset();
        msg_.reset();
    }

    // One row per kind with the three years; digits only, three at most;
    // the quantities and the degree saved and shown again; an empty box is 0.
    void editarESalvar()
    {
        QCOMPARE(f_->findChild<QLabel *>(QStringLiteral("lbAno3"))->text(), QString::number(ano_));
        QCOMPARE(f_->caixas.size(), 3 * rows(local_, "select count(*) from LAT_TIPOPRODUCAO").value(0).toInt());
        QLineEdit *e = caixa(5, ano_);
        QVERIFY(e);
        e->clear();
        QTest::keyClicks(e, QStringLiteral("1a2x34"));
        QCOMPARE(e->text(), QStringLiteral("123"));
        caixa(1, ano_ - 2)->clear();
        f_->rbDoutor->setChecked(true);
        f_->BtSalvar->click();
        QVERIFY2(msg_->texts().isEmpty(), qPrintable(msg_->texts().join(u'\n')));
        QCOMPARE(rows(local_, QStringLiteral("select QUANTIDADE, COD_TIPOTITULACAO from LAT_PRODUCAO where COD_PESSOA = 1 "
                                             "and COD_TIPOPRODUCAO = 5 and ANO = %1").arg(ano_)),
                 QStringList{"123|2"});
        QCOMPARE(rows(local_, QStringLiteral("select QUANTIDADE from LAT_PRODUCAO where COD_PESSOA = 1 and "
                                             "COD_TIPOPRODUCAO = 1 and ANO = %1").arg(ano_ - 2)),
                 QStringList{"0"});
        delete f_.data();
        abre();
        QCOMPARE(caixa(5, ano_)->text(), QStringLiteral("123"));
        QVERIFY(f_->rbDoutor->isChecked());
    }

    // Sent: the university's production replaced whole by this machine's,
    // the receipt written and opened; received: the other way round.
    void enviarEReceber()
    {
        executa(central_, QStringLiteral("execute procedure LAT_PRODUCAO_INS(1, 3, 7, %1, 1)").arg(ano_ - 10));
        caixa(5, ano_)->setText(QStringLiteral("4"));
        f_->rbMestre->setChecked(true);
        f_->BtSalvar->click();
        f_->BtEnviaRecebe->click();
        f_->BtConfirma->click();
        QVERIFY2(msg_->texts().isEmpty(), qPrintable(msg_->texts().join(u'\n')));
        QCOMPARE(rows(central_, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO, COD_TIPOTITULACAO from LAT_ENVIA_PRODUCAO(1)"),
                 rows(local_, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO, COD_TIPOTITULACAO from LAT_ENVIA_PRODUCAO(1)"));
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
        QVERIFY(!rows(central_, "select COD_LOG from GER_LOG where DESCRICAOLOG like '%Produção Científica - Protocolo: %'")
                     .isEmpty());

        // the university's copy changes; received, it replaces this machine's
        executa(central_, QStringLiteral("execute procedure LAT_PRODUCAO_INS(1, 2, 9, %1, 2)").arg(ano_ - 1));
        f_->rbReceber->setChecked(true);
        f_->BtConfirma->click();
        QCOMPARE(rows(local_, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO, COD_TIPOTITULACAO from LAT_ENVIA_PRODUCAO(1)"),
                 rows(central_, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO, COD_TIPOTITULACAO from LAT_ENVIA_PRODUCAO(1)"));
        QVERIFY(f_->Memo1->toPlainText().contains(QStringLiteral("Procedimentos de Recebimento Finalizados")));
        f_->BtVoltar->click();
        QCOMPARE(caixa(2, ano_ - 1)->text(), QStringLiteral("9"));
    }

    // A sending that fails half-way (the university refuses one of the
    // rows) leaves the university's production as it was: the earlier rows
    // of the same sending are not kept, the previous ones not lost.
    void envioQueFalhaNaoAlteraAReitoria()
    {
        executa(central_, QStringLiteral("execute procedure LAT_PRODUCAO_INS(1, 3, 7, %1, 1)").arg(ano_ - 10));
        executa(central_, QStringLiteral("create exception RECUSA_PRODUCAO 'linha recusada'"));
        executa(central_, QStringLiteral("create trigger RECUSA_ANO for LAT_PRODUCAO before insert as begin "
                                         "if (new.ANO = %1 and new.QUANTIDADE = 6) then exception RECUSA_PRODUCAO; end")
                              .arg(ano_));
        const QStringList antes = rows(central_, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO from LAT_PRODUCAO order by 1, 3");
        caixa(1, ano_ - 1)->setText(QStringLiteral("5"));
        caixa(5, ano_)->setText(QStringLiteral("6"));
        f_->BtSalvar->click();
        f_->BtEnviaRecebe->click();
        f_->BtConfirma->click();
        QVERIFY(!f_->Memo1->toPlainText().contains(QStringLiteral("Concluído")));
        QCOMPARE(rows(central_, "select COD_TIPOPRODUCAO, QUANTIDADE, ANO from LAT_PRODUCAO order by 1, 3"), antes);
    }

    // Nothing to send, and a sending the professor declines.
    void recusas()
    {
        f_->BtEnviaRecebe->click();
        f_->BtConfirma->click();
        QCOMPARE(msg_->texts(), QStringList{QStringLiteral("Não há Produção Científica lançada no Sistema.")});
        f_->BtSalvar->click();
        confirma_ = false;
        f_->BtConfirma->click();
        QCOMPARE(f_->Memo1->toPlainText(), QStringLiteral("Envio finalizado pelo Professor"));
        QCOMPARE(rows(central_, "select count(*) from LAT_PRODUCAO"), QStringList{"0"});
    }
};

QTEST_MAIN(TstProdCientifica)
#include "tst_prodcientifica.moc"
