// The opinion editor as an advisor uses it, over a real local database
// holding a report his holder sent: the guidance box, writing and saving
// the opinion as plain text, its word count, read-only rows, viewing the
// holder's document and the closing.
#include "JanelaRelatorios.h"

#include "app/WaitPanel.h"
#include "reports/UParecerBolsista.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using principal::TFormPrincipal;
using reports::TFParecerBolsista;

using testsupport::palavras;
using testsupport::rows;

namespace {

const QByteArray Documento("{\\rtf1 relat\\'f3rio do bolsista}");
const QString PerguntaNaoGravados = QStringLiteral("Dados de Parecer não gravados. Deseja gravar as alterações?");
const QString AvisoNaoEnviado = QStringLiteral("Atenção! O parecer/alterações não foi enviado à base de dados da Reitoria!");

} // namespace

class TstParecerBolsista : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("parecerbolsista")};
    QByteArray path_;
    QPointer<TFParecerBolsista> f_;

    void abre()
    {
        delete f_.data();
        f_ = testsupport::abreEditorRelatorio<TFParecerBolsista>(amb_, testsupport::Orientador,
                                                                 QStringLiteral("ParecerRelatrioBolsista1"));
        QVERIFY(f_);
    }
    // Makes current the row of the holder's report (`comRelatorio`) or the
    // row of plan 1's other holder, who has written none.
    void linha(bool comRelatorio)
    {
        for (int i = 0; i < f_->tabela()->linhas(); ++i)
            if ((f_->tabela()->inteiro(i, QStringLiteral("COD_RELATORIO")) > 0) == comRelatorio
                && f_->tabela()->inteiro(i, QStringLiteral("COD_PLANO")) == 1) {
                f_->DBGrid1->setCurrentIndex(f_->tabela()->index(i, 0));
                return;
            }
        QFAIL("no such row");
    }
    QStringList parecer()
    {
        return rows(amb_.local, "select COD_PROJETO, COD_PLANOTRABALHO, COD_AVALIADOR, PARECER, ALTENV_IMP from "
                                "PROJ_PARECERRELATORIO");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(amb_.dir.isValid());
        path_ = testsupport::preparaPastasDoEditor(amb_);
    }
    void cleanupTestCase() { qputenv("PATH", path_); }

    // Holder 10's partial report on plan 1, saved and sent.
    void init()
    {
        QVERIFY2(amb_.prepara({.central = false}), qPrintable(amb_.erro));
        testsupport::preparaRelatorios(amb_.local);
        {
            fb::Database db(amb_.local, testsupport::sysdba());
            db.connect();
            fb::Query q(db, QStringLiteral("execute procedure PROJ_RELATORIO_INS(0, 1, 1, 10, 'água; solo', "
                                           "'Resumo do bolsista', :ARQUIVO, 'P')"));
            q.setBlob(QStringLiteral("ARQUIVO"), Documento);
            q.exec();
            fb::Query(db, QStringLiteral("update PROJ_RELATORIO set COD_RELATORIO_IMP = 900, "
                                         "DATAHORA_IMP = current_timestamp"))
                .exec();
            db.defaultTransaction().commit();
        }
        abre();
        linha(true);
    }
    void cleanup() { testsupport::fechaEditorRelatorio(amb_, f_); }

    // The window as it opens: the "Parecer" page first with the guidance
    // lines exactly, the three columns, the holder's report read-only.
    void abertura()
    {
        QCOMPARE(f_->windowTitle(), QStringLiteral("Parecer Relatório de Bolsista"));
        QCOMPARE(f_->PageControl1->currentIndex(), 0);
        QCOMPARE(f_->PageControl1->tabText(0), QStringLiteral("Parecer"));
        QCOMPARE(f_->PageControl1->tabText(1), QStringLiteral("Relatório"));
        QCOMPARE(f_->lbDica->text(), QStringLiteral("Clique no item abaixo para carregar os dados do Parecer:"));
        QCOMPARE(f_->BtGravar->text(), QStringLiteral("Gravar Relatório"));
        QCOMPARE(f_->BtEnviar->text(), QStringLiteral("Enviar Parecer"));
        const QStringList orientacao = f_->mmOrientacao->toPlainText().split(u'\n');
        QCOMPARE(orientacao,
                 (QStringList{"O parecer DEVE:", "", "1.) Expor os benefícios da ", "realização do projeto para o ",
                              "avanço da área de conhecimento, ", "para o grupo de pesquisa e para ",
                              "a unidade onde foi desenvolvido.", "2.) Identificar as condições ",
                              "favoráveis ou desfavoráveis para ", "o desenvolvimento do projeto. ",
                              "3.)Avaliar o desempenho do ", "bolsista e a aprendizagem ",
                              "resultante de sua participação no ", "projeto"}));
        QVERIFY(f_->mmOrientacao->isReadOnly());
        QAbstractItemModel *m = f_->DBGrid1->model();
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Situação do Parecer"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Envio Relatório"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Envio Parecer"));
        // the editable row first
        QCOMPARE(f_->tabela()->inteiro(0, QStringLiteral("EDICAO")), 1);
        QCOMPARE(f_->mmResumo->toPlainText(), QStringLiteral("Resumo do bolsista"));
        QVERIFY(f_->mmResumo->isReadOnly());
        QCOMPARE(f_->edPalavrasChave->text(), QStringLiteral("água; solo"));
        QVERIFY(f_->edPalavrasChave->isReadOnly());
        QVERIFY(f_->BtGravar->isEnabled() && !f_->mmParecer->isReadOnly());
        QVERIFY(f_->BtEnviar->isHidden());
        QVERIFY(f_->lbPalavras->text().isEmpty());
    }

    // Written and saved: the opinion as plain text, saved and not sent
    // (status 1), and now it may be sent; saved again it stays one opinion.
    // Saving sets no word limit: above 700 words every change warns and the
    // opinion still saves.
    void gravaParecer()
    {
        f_->mmParecer->setFocus();
        QTest::keyClicks(f_->mmParecer, QStringLiteral("Bom trabalho."));
        QCOMPARE(f_->lbPalavras->text(), QStringLiteral("002 palavras."));
        f_->BtGravar->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(parecer(), QStringList{"1|1|1|Bom trabalho.|S"});
        const int l = f_->linhaAtual();
        QCOMPARE(f_->tabela()->texto(l, QStringLiteral("STATUS_PARECER")),
                 QStringLiteral("Gravado - não enviado à Reitoria"));
        QVERIFY(!f_->BtEnviar->isHidden());
        QVERIFY(!f_->findChild<app::TFrame1 *>());

        f_->mmParecer->setPlainText(palavras(701));
        f_->mmParecer->moveCursor(QTextCursor::End);
        QTest::keyClicks(f_->mmParecer, QStringLiteral(" x"));
        QCOMPARE(amb_.msg->texts(), QStringList(3, QStringLiteral("O Resumo excedeu 700 palavras")));
        QCOMPARE(amb_.msg->shown.first().icon, app::Icon::None);
        amb_.msg->clear();
        f_->BtGravar->click();
        QVERIFY(amb_.msg->texts().isEmpty());
        QCOMPARE(rows(amb_.local, "select count(*), max(PARECER) from PROJ_PARECERRELATORIO"),
                 QStringList{QStringLiteral("1|") + palavras(701) + QStringLiteral(" x")});

        f_->mmParecer->clear();
        QVERIFY(f_->lbPalavras->text().isEmpty());
    }

    // An opinion kept as RTF shows as its text and is saved as that text.
    void parecerRtfGravadoComoTexto()
    {
        testsupport::executa(amb_.local,
                             QStringLiteral("insert into PROJ_PARECERRELATORIO (COD_PROJETO, COD_PLANOTRABALHO, "
                                            "COD_RELATORIO, COD_AVALIADOR, PARECER, ATIVO) select 1, 1, "
                                            "COD_RELATORIO, 1, '{\\rtf1\\ansi \\b Muito\\b0  bom.\\par Aprovado.}', "
                                            "'S' from PROJ_RELATORIO"));
        abre();
        linha(true);
        QCOMPARE(f_->mmParecer->toPlainText(), QStringLiteral("Muito bom.\nAprovado."));
        QCOMPARE(f_->lbPalavras->text(), QStringLiteral("003 palavras."));
        QVERIFY(!f_->BtEnviar->isHidden());
        f_->BtGravar->click();
        QCOMPARE(rows(amb_.local, "select PARECER from PROJ_PARECERRELATORIO"), QStringList{"Muito bom.\nAprovado."});
    }

    // A holder who wrote no report: nothing to give an opinion on. The
    // opinion cannot be typed into, saving is off, nothing to send or view.
    void linhaSomenteLeitura()
    {
        linha(false);
        QCOMPARE(f_->tabela()->inteiro(f_->linhaAtual(), QStringLiteral("EDICAO")), 0);
        QVERIFY(f_->mmParecer->isReadOnly());
        QVERIFY(!f_->BtGravar->isEnabled());
        QVERIFY(f_->BtEnviar->isHidden());
        QVERIFY(!f_->BtVisualizar->isEnabled());
        QTest::keyClicks(f_->mmParecer, QStringLiteral("texto"));
        f_->mmParecer->setPlainText(QStringLiteral("colado"));
        QVERIFY(f_->mmParecer->toPlainText().isEmpty());
        QVERIFY(!f_->GRAVA_PARECER());
        QVERIFY(parecer().isEmpty());
        f_->Visualizar();
        QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Não há arquivo anexado")});
    }

    // "Visualizar Relatório": the holder's document through the suite
    // folder's file of the advisor.
    void visualizaRelatorio()
    {
        QVERIFY(f_->BtVisualizar->isEnabled());
        f_->BtVisualizar->click();
        const QString temporario = amb_.dir.filePath(QStringLiteral("kebo/1-RELATORIO.rtf"));
        QFile aberto(amb_.dir.filePath(QStringLiteral("abertos")));
        QVERIFY(aberto.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(aberto.readAll()), temporario + u'\n');
        QFile f(temporario);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), Documento);
        QVERIFY(amb_.msg->texts().isEmpty());
    }

    // Closing: an opinion saved and not sent is warned about first, then
    // unsaved edits bring the question (Yes saves).
    void fechamento()
    {
        f_->mmParecer->setPlainText(QStringLiteral("Parecer."));
        f_->BtGravar->click();
        f_->mmParecer->setPlainText(QStringLiteral("Parecer final."));
        amb_.msg->clear();
        amb_.msg->answers << app::Answer::Ok << app::Answer::Yes;
        f_->BtFechar->click();
        QCOMPARE(amb_.msg->texts(), (QStringList{AvisoNaoEnviado, PerguntaNaoGravados}));
        QTRY_VERIFY(!f_);
        QCOMPARE(parecer(), QStringList{"1|1|1|Parecer final.|S"});
    }
};

QTEST_MAIN(TstParecerBolsista)
#include "tst_parecerbolsista.moc"
