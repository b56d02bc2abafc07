// Reports and opinions travel between two machines through the university:
// the holder writes and sends his report on machine A; the advisor receives
// the project on machine B with the report, writes and sends his opinion;
// the holder receives on A and reads the opinion. What either of them saved
// and has not sent is never overwritten by a receiving, and the transfer
// log names it.
#include "AmbienteJanela.h"
#include "Executa.h"
#include "JanelaRelatorios.h"
#include "TestDatabases.h"

#include "app/ConectaReitoria.h"
#include "app/UConfirma.h"
#include "fb/Query.h"
#include "reports/UParecerBolsista.h"
#include "reports/URelatorioBolsista.h"
#include "transfer/URecebeProjetos.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using app::TFConfirma;
using principal::TFormPrincipal;
using reports::TFParecerBolsista;
using reports::TFRelatorioBolsista;
using transfer::TFRecebeProjetos;

using testsupport::palavras;
using testsupport::rows;

namespace {

constexpr int Joao = 1;
constexpr int Rafael = 10;
constexpr int Edital = 5; // the call of the demo's project at the university
const QString Plano = QStringLiteral("Coleta e análise das amostras");

} // namespace

class TstRecebeRelatorios : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("recebe-relatorios")};
    // Machine A is rafael's, B joao's: each its main window over its own
    // local database.
    std::unique_ptr<TFormPrincipal> a_, b_;
    QStringList avisos_;

    void local(TFormPrincipal &w, const QString &sql) { testsupport::executaLocal(w, sql); }
    QStringList central(const QString &sql)
    {
        fb::Database db(amb_.centralNome(), testsupport::sysdba());
        db.connect();
        return rows(db, sql);
    }

    // The partial report and opinion periods of the call open, as the
    // machine's last synchronisation left them.
    void periodosLocais(TFormPrincipal &w)
    {
        local(w, QStringLiteral("update or insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) "
                                "values (%1, '005 - PIBIC', 1, 'S') matching (COD_EDITAL)")
                     .arg(Edital));
        local(w, QStringLiteral("delete from GER_PERIODOXEDITAL where COD_EDITAL = %1").arg(Edital));
        for (int periodo : {11, 13})
            local(w, QStringLiteral("insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, "
                                    "DT_INICIO, DT_FIM) values (%1, 1, %2, current_timestamp - 30, "
                                    "current_timestamp + 60)")
                         .arg(Edital)
                         .arg(periodo));
    }

    // Receives every project offered through the receiving window of the
    // machine; the transfer log.
    QStringList recebe(TFormPrincipal &w)
    {
        QPointer<TFRecebeProjetos> f =
            testsupport::abreJanela<TFRecebeProjetos>(w, QStringLiteral("ReceberProjetos1"), {.hideSideBar = true});
        if (!f)
            return {QStringLiteral("sem janela")};
        f->BitBtn1->click();
        for (int i = 0; i < f->CDSProjetos.size(); ++i)
            f->alternaRecebe(i);
        f->BitBtn1->click();
        const QStringList log = f->Memo1->toPlainText().split(u'\n');
        if (amb_.msg->texts() == QStringList{QStringLiteral("Recebimento de Projetos Concluído!")})
            amb_.msg->shown.clear();
        f->BitBtn2->click();
        QTest::qWaitFor([&] { return f.isNull(); });
        return log;
    }

    template <typename Janela>
    Janela *editor(TFormPrincipal &w, const QString &comando)
    {
        auto *j = testsupport::abreJanela<Janela>(w, comando, {.hideSideBar = true, .hideTopPanel = true});
        if (j) {
            j->saida.pasta = amb_.dir.filePath(QStringLiteral("kebo-%1").arg(amb_.n));
            QDir().mkpath(j->saida.pasta);
            j->saida.abre = [](const QString &) {};
        }
        return j;
    }

    // The row of the editor on rafael's partial report made current.
    template <typename Janela>
    void linhaDoRelatorio(Janela *j)
    {
        for (int i = 0; i < j->tabela()->linhas(); ++i)
            if (j->tabela()->texto(i, QStringLiteral("TITULO_PLANO")) == Plano
                && j->tabela()->texto(i, QStringLiteral("TIPORELATORIO")).trimmed() == QLatin1String("P")) {
                j->selecionaLinha(i);
                return;
            }
        QFAIL("no row of the report");
    }

    void semMensagens()
    {
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QVERIFY2(avisos_.isEmpty(), qPrintable(avisos_.join(u'\n')));
    }

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.referencias = true, .projetos = true, .servidor = true}), qPrintable(amb_.erro));
        // the university holds no report of the demo's project yet; the
        // partial report and opinion periods of its call are open there
        testsupport::executa(amb_.centralNome(), "delete from PROJ_AVALIACAO where COD_RELATORIO is not null");
        testsupport::executa(amb_.centralNome(), "delete from PROJ_PARECERRELATORIO");
        testsupport::executa(amb_.centralNome(), "delete from PROJ_RELATORIO");
        testsupport::executa(amb_.centralNome(),
                             QStringLiteral("delete from GER_PERIODOXEDITAL where COD_EDITAL = %1").arg(Edital));
        for (int periodo : {11, 13})
            testsupport::executa(amb_.centralNome(),
                                 QStringLiteral("insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, "
                                                "DT_INICIO, DT_FIM) values (%1, 1, %2, current_timestamp - 30, "
                                                "current_timestamp + 60)")
                                     .arg(Edital)
                                     .arg(periodo));
        avisos_.clear();
        TFConfirma::onShown = [this](TFConfirma *c) {
            // the question before replacing a project is answered Yes
            if (c->Memo1->toPlainText().contains(QStringLiteral("já existe nesta máquina")))
                c->setItemIndex(1);
            else
                avisos_ << c->windowTitle() + QStringLiteral(": ") + c->Memo1->toPlainText();
            c->BConfirma->click();
        };
        a_ = testsupport::janelaPrincipal(amb_.local, Rafael, QStringLiteral("BOLS"));
        a_->ConectaLocal();
        b_ = testsupport::janelaPrincipal(
            testsupport::localWithReferenceData(amb_.dir.path(), QStringLiteral("b-%1.fdb").arg(amb_.n)), Joao,
            QStringLiteral("PESQ"));
        b_->ConectaLocal();
        periodosLocais(*a_);
        periodosLocais(*b_);
    }

    void cleanup()
    {
        TFConfirma::onShown = nullptr;
        amb_.msg->answers.clear();
        amb_.msg->answers.enqueue(app::Answer::No);
        a_.reset();
        b_.reset();
        amb_.encerra();
        amb_.servidor.reset();
    }

    void relatorioEParecerEntreDuasMaquinas()
    {
        // A: rafael receives his plan, writes, saves and sends his report
        recebe(*a_);
        semMensagens();
        QVERIFY(a_->relogioReitoria.lido()); // the connection read the university's time
        QPointer<TFRelatorioBolsista> r = editor<TFRelatorioBolsista>(*a_, QStringLiteral("RelatriodeBolsista1"));
        QVERIFY(r);
        linhaDoRelatorio(r.data());
        QVERIFY(r->BtGravar->isEnabled());
        const QByteArray doc("{\\rtf1\\ansi Relat\\'f3rio parcial das coletas}");
        const QString caminho = amb_.dir.filePath(QStringLiteral("relatorio-%1.rtf").arg(amb_.n));
        {
            QFile a(caminho);
            QVERIFY(a.open(QIODevice::WriteOnly));
            a.write(doc);
        }
        r->mmResumo->setPlainText(palavras(310));
        r->edPalavrasChave->setText(QStringLiteral("água; nascentes"));
        amb_.msg->fileNames.enqueue(caminho);
        r->BtAnexar->click();
        r->BtGravar->click();
        r->BtEnviar->click();
        semMensagens();
        QCOMPARE(r->tabela()->inteiro(r->linhaAtual(), QStringLiteral("COD_STATUS")), 2);
        r->BtFechar->click();
        QTRY_VERIFY(!r);

        // B: joao receives the project; rafael's report came with it
        recebe(*b_);
        semMensagens();
        QCOMPARE(rows(b_->DBLocal0(), "select R.COD_PESSOA, R.TIPORELATORIO, R.ALTENV_IMP, R.CRC_MD5, P.TITULO from "
                                      "PROJ_RELATORIO R join PROJ_PLANOTRABALHO P on P.COD_PLANOTRABALHO = "
                                      "R.COD_PLANOTRABALHO"),
                 QStringList{QStringLiteral("10|P|N|%1|%2").arg(app::md5Hex(doc), Plano)});
        QCOMPARE(rows(b_->DBLocal0(), "select ARQUIVO_RTF from PROJ_RELATORIO"), QStringList{QString::fromLatin1(doc)});
        // his opinion, written, saved and sent from the opinion editor
        QPointer<TFParecerBolsista> p = editor<TFParecerBolsista>(*b_, QStringLiteral("ParecerRelatrioBolsista1"));
        QVERIFY(p);
        linhaDoRelatorio(p.data());
        QCOMPARE(p->tabela()->inteiro(p->linhaAtual(), QStringLiteral("EDICAO")), 1);
        QCOMPARE(p->mmResumo->toPlainText(), palavras(310));
        p->mmParecer->setPlainText(QStringLiteral("Relatório consistente; o bolsista cumpriu o plano."));
        p->BtGravar->click();
        p->BtEnviar->click();
        semMensagens();
        QCOMPARE(central("select PARECER from PROJ_PARECERRELATORIO"),
                 QStringList{"Relatório consistente; o bolsista cumpriu o plano."});
        // then he changes it and saves it on B only
        p->mmParecer->setPlainText(QStringLiteral("Versão revista, ainda não enviada."));
        p->BtGravar->click();
        p->BtFechar->click();
        amb_.msg->shown.clear(); // the notice that it was not sent
        QTRY_VERIFY(!p);

        // A: rafael changes his sent report and saves it without sending
        r = editor<TFRelatorioBolsista>(*a_, QStringLiteral("RelatriodeBolsista1"));
        QVERIFY(r);
        linhaDoRelatorio(r.data());
        r->mmResumo->setPlainText(palavras(320));
        r->BtGravar->click();
        r->BtFechar->click();
        amb_.msg->shown.clear();
        QTRY_VERIFY(!r);

        // A receives again: his unsent report stays and is named; the
        // opinion comes down on it, to be read
        const QStringList logA = recebe(*a_);
        semMensagens();
        QVERIFY2(logA.contains(QStringLiteral("PROJ_RELATORIO - Mantido o relatório não enviado desta máquina - "
                                              "Plano de Trabalho: ")
                               + Plano),
                 qPrintable(logA.join(u'\n')));
        QCOMPARE(rows(a_->DBLocal0(), "select cast(RESUMO as varchar(8000)), ALTENV_IMP from PROJ_RELATORIO"),
                 QStringList{palavras(320) + QStringLiteral("|S")});
        r = editor<TFRelatorioBolsista>(*a_, QStringLiteral("RelatriodeBolsista1"));
        QVERIFY(r);
        linhaDoRelatorio(r.data());
        QCOMPARE(r->mmResumo->toPlainText(), palavras(320));
        QCOMPARE(r->mmParecer->toPlainText(), QStringLiteral("Relatório consistente; o bolsista cumpriu o plano."));
        QVERIFY(r->mmParecer->isReadOnly());
        QCOMPARE(r->tabela()->texto(r->linhaAtual(), QStringLiteral("STATUS_PARECER")),
                 QStringLiteral("Parecer emitido"));
        r->BtFechar->click();
        amb_.msg->shown.clear();
        QTRY_VERIFY(!r);

        // B receives again: joao's unsent opinion stays and is named
        const QStringList logB = recebe(*b_);
        semMensagens();
        QVERIFY2(logB.contains(QStringLiteral("PROJ_PARECERRELATORIO - Mantido o parecer não enviado desta máquina - "
                                              "Plano de Trabalho: ")
                               + Plano),
                 qPrintable(logB.join(u'\n')));
        QCOMPARE(rows(b_->DBLocal0(), "select cast(PARECER as varchar(1000)), ALTENV_IMP from PROJ_PARECERRELATORIO"),
                 QStringList{QStringLiteral("Versão revista, ainda não enviada.|S")});
        // the report on B is the university's version (rafael's change
        // never left A), its opinion attached
        QCOMPARE(rows(b_->DBLocal0(), "select cast(R.RESUMO as varchar(8000)) from PROJ_RELATORIO R join "
                                      "PROJ_PARECERRELATORIO PR on PR.COD_RELATORIO = R.COD_RELATORIO"),
                 QStringList{palavras(310)});
    }
};

QTEST_MAIN(TstRecebeRelatorios)
#include "tst_recebe_relatorios.moc"
