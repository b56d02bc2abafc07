// The sending window as the professor uses it: connect, tick, send; what the
// central database says may be done for each call and period; the refusals
// (nothing ticked, pending issue, a new project in pre-qualification, out of
// period) and their notices.
#include "AmbienteJanela.h"
#include "Componentes.h"
#include "ProjetoCompleto.h"
#include "TestDatabases.h"

#include "app/UConfirma.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "projects/DadosProjeto.h"
#include "projects/UDMDadosProjetos.h"
#include "transfer/UEnvioProjetos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using app::TFConfirma;
using principal::TFormPrincipal;
using transfer::TFEnvioProjetos;

using testsupport::rows;

class TstEnvioProjetos : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("envioprojetos")};
    QPointer<TFEnvioProjetos> f_;
    QList<QStringList> avisos_;
    QStringList abertos_; // receipts opened for the user

    // A research project of the person under the call, saved as the editor saves it.
    int salva(int pessoa, int edital, const QString &titulo)
    {
        projects::TDMDadosProjetos dm(amb_.w->DBLocal0(), amb_.w->IBTransact());
        projects::DadosProjeto d = testsupport::projetoDePesquisa(pessoa, edital, titulo);
        dm.gravaProjeto(d);
        return d.codProjeto;
    }

    // A stand-alone extension activity (an event): no call.
    int salvaEvento(int pessoa, const QString &titulo)
    {
        projects::TDMDadosProjetos dm(amb_.w->DBLocal0(), amb_.w->IBTransact());
        projects::DadosProjeto d;
        d.codPessoa = pessoa;
        d.codPessoaLogada = pessoa;
        d.titulo = titulo;
        d.codInstituicao = 1;
        d.cargaHoraria = QStringLiteral("4");
        d.arquivo = QByteArray("{\\rtf1 evento}");
        d.modalidade = 3;
        d.codAtividade = 5; // an event
        d.codLinhaProgramatica = 1;
        d.codAreaTematica = 1;
        dm.gravaProjeto(d);
        return d.codProjeto;
    }

    void abre(int pessoa)
    {
        amb_.w->CodPessoaLogada = pessoa;
        amb_.w->PerfilUsuario = QStringLiteral("PESQ");
        f_ = amb_.abre<TFEnvioProjetos>(QStringLiteral("GerarRecibo1"));
        QVERIFY(f_);
        f_->saida.pasta = amb_.dir.filePath(QStringLiteral("kebo-%1").arg(amb_.n));
        QDir().mkpath(f_->saida.pasta);
        f_->saida.abre = [this](const QString &arquivo) { abertos_ << arquivo; };
    }

    // Connects, ticks every project and sends.
    // The window and the receipts it opened, kept as pictures and files
    // where TALVO_CAPTURAS names a folder (for looking at them).
    void capta(const QString &nome)
    {
        const QString pasta = qEnvironmentVariable("TALVO_CAPTURAS");
        if (pasta.isEmpty())
            return;
        testsupport::assenta();
        f_->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
        for (const QString &a : abertos_)
            QFile::copy(a, QDir(pasta).filePath(nome + u'-' + QFileInfo(a).fileName()));
    }

    void enviaTudo()
    {
        f_->BitBtn1->click();
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Enviar"));
        for (int i = 0; i < f_->CDSProjetos.size(); ++i)
            f_->alternaEnvio(i);
        f_->BitBtn1->click();
    }

    QStringList central(const QString &sql) { return rows(amb_.central, sql); }

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.referencias = true}), qPrintable(amb_.erro));
        avisos_.clear();
        abertos_.clear();
        TFConfirma::onShown = [this](TFConfirma *c) {
            avisos_ << c->Memo1->toPlainText().split(u'\n');
            c->BConfirma->click();
        };
        amb_.abrePrincipal().ConectaLocal();
    }

    void cleanup() { amb_.encerra(f_); }

    // What the central database allows per call, at its own clock.
    void permissoes_data()
    {
        QTest::addColumn<int>("edital");
        QTest::addColumn<QStringList>("esperado"); // COD_PERIODO|FUNCAO|TIPO
        QTest::newRow("inscription and renewal") << 1 << QStringList{"2|ENVIAIC|", "25|ENVIAIC|"};
        QTest::newRow("pre-qualification") << 2 << QStringList{"3|ENVIAIC|"};
        QTest::newRow("extension") << 3 << QStringList{"32|ENVIAEXTENSAO|"};
        QTest::newRow("reports and opinions")
            << 5
            << QStringList{"11|ENVIARELATORIO|P", "12|ENVIARELATORIO|F", "13|ENVIAPARECER|P", "14|ENVIAPARECER|F",
                           "17|ENVIARELATORIO|P", "18|ENVIARELATORIO|F", "21|ENVIAPARECER|P", "22|ENVIAPARECER|F"};
        QTest::newRow("unknown call") << 99 << QStringList{};
    }
    void permissoes()
    {
        QFETCH(int, edital);
        QFETCH(QStringList, esperado);
        QCOMPARE(central(QStringLiteral("select COD_PERIODO, FUNCAO, TIPO from VERIFICA_PERMISSAO_EDITAL(0, 1, %1)")
                             .arg(edital)),
                 esperado);
    }

    void foraDoPeriodoDizOQueEncerrou()
    {
        fb::Database db(amb_.central, testsupport::sysdba());
        db.connect();
        fb::Query(db, QStringLiteral("update GER_PERIODOXEDITAL set DT_FIM = current_timestamp - 2 "
                                     "where COD_EDITAL = 1")).exec();
        db.defaultTransaction().commit();
        const QStringList r = rows(db, "select COD_PERIODO, FUNCAO, PERIODO from VERIFICA_PERMISSAO_EDITAL(0, 1, 1)");
        QCOMPARE(r.size(), 1);
        QVERIFY2(r.first().startsWith(QStringLiteral("2|MENSAGEM|Período de Inscrição de Projetos encerrado em ")) ||
                     r.first().startsWith(QStringLiteral("25|MENSAGEM|Período de Renovação")),
                 qPrintable(r.first()));
    }

    // A new project in the inscription period: sent whole, with its plan.
    void envioCompleto()
    {
        const int p = salva(1, 1, QStringLiteral("Solos do cerrado"));
        abre(1);
        enviaTudo();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        const QStringList log = f_->Memo1->toPlainText().split(u'\n');
        QVERIFY(log.contains(QStringLiteral("PROJ_PROJETOS - Enviando Projeto Solos do cerrado")));
        QVERIFY(log.contains(QStringLiteral("PROJ_PLANOTRABALHO - Enviando Plano de Trabalho de Bolsista: Plano")));
        QCOMPARE(log.last(), QStringLiteral("Envio de Projetos Finalizado"));
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Conectar Servidor"));
        const QString remoto =
            rows(amb_.w->DBLocal0(),
                 QStringLiteral("select COD_PROJETO_IMP from PROJ_PROJETOS where COD_PROJETO = %1").arg(p))
                .value(0);
        QVERIFY(remoto.toInt() > 0);
        QCOMPARE(central("select TITULO from PROJ_PROJETOS where COD_PROJETO = " + remoto),
                 QStringList{"Solos do cerrado"});
        QCOMPARE(central("select TITULO from PROJ_PLANOTRABALHO where COD_PROJETO = " + remoto), QStringList{"Plano"});
        QVERIFY(!central("select COD_LOG from GER_LOG where DESCRICAOLOG like '%Envio de Projetos Encerrado'").isEmpty());
        // the activity rows of the project's sending, written together after
        // it: in the order of its steps, with the one server time of the sending
        QStringList atividades;
        for (const QString &d : central("select DESCRICAOLOG from GER_LOG order by COD_LOG"))
            atividades << d.mid(d.indexOf(QStringLiteral(" -- ")) + 4);
        const QStringList passos = {"Envio PROJ_PROJETOS", "Finalizado Envio PRO_PROJETOS", "Envio PROJ_EDITAL",
                                    "Envio PROJ_PLANOTRABALHO", "Finalizado Envio PROJ_PLANOTRABALHO",
                                    "Envio PROJ_CURSOS", "Finalizado Envio PROJ_PARTICIPANTES",
                                    "Envio de Projetos Encerrado"};
        for (int i = 1; i < passos.size(); ++i)
            QVERIFY2(atividades.indexOf(passos.at(i - 1)) >= 0 &&
                         atividades.indexOf(passos.at(i - 1)) < atividades.indexOf(passos.at(i)),
                     qPrintable(passos.at(i)));
        QCOMPARE(central("select count(distinct DATAHORALOG) from GER_LOG where DESCRICAOLOG like '%-- Envio PROJ_%' "
                         "or DESCRICAOLOG like '%-- Finalizado Envio PRO%'"),
                 QStringList{"1"});
        // the protocols of the candidature and of the sending, and the receipt opened
        QCOMPARE(central("select COD_TIPO from GER_PROTOCOLO where COD_PROJETO = " + remoto + " order by COD_TIPO"),
                 (QStringList{"1", "2"}));
        capta(QStringLiteral("envio-completo"));
        QCOMPARE(abertos_.size(), 1);
        QVERIFY(abertos_.first().endsWith(QStringLiteral("comprovante-%1.pdf").arg(remoto)));
        QVERIFY(QFile::exists(abertos_.first()));
    }

    void nadaMarcado()
    {
        salva(1, 1, QStringLiteral("Não marcado"));
        abre(1);
        f_->BitBtn1->click();
        f_->BitBtn1->click();
        QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Nenhum Projeto foi selecionado.")});
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Enviar"));
        QCOMPARE(central("select count(*) from PROJ_PROJETOS"), QStringList{"0"});
    }

    void listaVazia()
    {
        abre(1);
        f_->BitBtn1->click();
        QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Não Existem Projetos nesta Base de Dados ")});
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Conectar Servidor"));
    }

    // The projects listed by title the Portuguese way: accents and case
    // do not put "Ética" after "Zoologia" nor "abelhas" after "Estudo".
    void listaEmOrdemPortuguesa()
    {
        for (const char *titulo : {"Zoologia aplicada", "Ética na pesquisa", "Estudo do solo", "abelhas nativas"})
            salva(1, 1, QString::fromUtf8(titulo));
        abre(1);
        f_->BitBtn1->click();
        QStringList titulos;
        for (const TFEnvioProjetos::Linha &l : f_->CDSProjetos)
            titulos << l.TITULO;
        QCOMPARE(titulos, (QStringList{"abelhas nativas", "Estudo do solo", "Ética na pesquisa", "Zoologia aplicada"}));
    }

    // The refusals of one project: each tells why and sends nothing.
    void recusas_data()
    {
        QTest::addColumn<int>("pessoa");
        QTest::addColumn<int>("edital");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("linhaDoAviso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("pending issue") << 4 << 1 << QString()
                                       << QStringLiteral("Existem pendências junta a Reitoria que o impedem de "
                                                         "concorrer ao Edital vigente.")
                                       << QStringLiteral("existem pendências junto à Reitoria.");
        QTest::newRow("new project in pre-qualification")
            << 1 << 2 << QStringLiteral("Não Podem ser enviados projetos novos no periodo de Pré-Qualificação")
            << QString() << QStringLiteral("projetos novos não podem ser enviados no período de Pré-Qualificação.");
        QTest::newRow("report period")
            << 1 << 5 << QString() << QString()
            << QStringLiteral("o edital está no período de relatórios e pareceres");
    }
    void recusas()
    {
        QFETCH(int, pessoa);
        QFETCH(int, edital);
        QFETCH(QString, mensagem);
        QFETCH(QString, linhaDoAviso);
        QFETCH(QString, motivo);
        salva(pessoa, edital, QStringLiteral("Recusado"));
        abre(pessoa);
        enviaTudo();
        capta(QStringLiteral("recusa-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QCOMPARE(amb_.msg->texts(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        if (!linhaDoAviso.isEmpty()) {
            QCOMPARE(avisos_.size(), 1);
            QVERIFY(avisos_.first().contains(linhaDoAviso));
        }
        QCOMPARE(central("select count(*) from PROJ_PROJETOS"), QStringList{"0"});
        QCOMPARE(f_->Memo1->toPlainText().split(u'\n').last(), QStringLiteral("Envio de Projetos Finalizado"));
        // the transfer log names the refused project and why
        QVERIFY2(f_->Memo1->toPlainText().contains(QStringLiteral("Projeto \"Recusado\" não enviado: ") + motivo),
                 qPrintable(f_->Memo1->toPlainText()));
    }

    // An event is sent without call, period or permission, with the
    // receipt of its own kind; a project whose call the university does not
    // know is handled (no "nothing selected") but sends nothing; a project
    // of two modalities is listed twice.
    void eventoSemEditalEOutrosCasos()
    {
        salvaEvento(1, QStringLiteral("Semana da Água"));
        const int semEdital = salva(1, 1, QStringLiteral("Edital desconhecido"));
        const int duas = salva(1, 1, QStringLiteral("Duas modalidades"));
        {
            fb::Query q(amb_.w->DBLocal0(), amb_.w->IBTransact());
            q.setSql(QStringLiteral("update PROJ_EDITAL set COD_EDITAL = 99 where COD_PROJETO = %1").arg(semEdital));
            q.exec();
            q.setSql(QStringLiteral("insert into PROJ_MODALIDADE (COD_PROJETO, COD_MODALIDADE) values (%1, 4)").arg(duas));
            q.exec();
            amb_.w->IBTransact().commitRetaining();
        }
        abre(1);
        f_->BitBtn1->click();
        QStringList titulos;
        for (const TFEnvioProjetos::Linha &l : f_->CDSProjetos)
            titulos << l.TITULO;
        QCOMPARE(titulos.count(QStringLiteral("Duas modalidades")), 2);
        for (int i = 0; i < f_->CDSProjetos.size(); ++i)
            if (f_->CDSProjetos.at(i).TITULO != QLatin1String("Duas modalidades"))
                f_->alternaEnvio(i);
        f_->BitBtn1->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(central("select TITULO from PROJ_PROJETOS"), QStringList{QStringLiteral("Semana da Água")});
        QCOMPARE(central("select count(*) from PROJ_EDITAL"), QStringList{"0"});
        QCOMPARE(abertos_.size(), 1);
        QCOMPARE(f_->Memo1->toPlainText().split(u'\n').last(), QStringLiteral("Envio de Projetos Finalizado"));
    }

    // The call's periods have all ended: the notice says so.
    void foraDoPrazo()
    {
        salva(1, 1, QStringLiteral("Atrasado"));
        {
            fb::Database db(amb_.central, testsupport::sysdba());
            db.connect();
            fb::Query(db, QStringLiteral("update GER_PERIODOXEDITAL set DT_FIM = current_timestamp - 2 "
                                         "where COD_EDITAL = 1")).exec();
            db.defaultTransaction().commit();
        }
        abre(1);
        enviaTudo();
        QCOMPARE(avisos_.size(), 1);
        QVERIFY(avisos_.first().contains(QStringLiteral("O Projeto: \"Atrasado\" não pode ser enviado.")));
        QCOMPARE(central("select count(*) from PROJ_PROJETOS"), QStringList{"0"});
    }

    // The status bar tells whether the window holds its connection to the
    // university's database: on from the connection to the end of the
    // sending, and off when the window closes connected.
    void reitoriaNaBarraDeEstado()
    {
        salva(1, 1, QStringLiteral("Barra de estado"));
        abre(1);
        auto painel = [this] { return amb_.w->panelText(2); };
        QCOMPARE(painel(), QStringLiteral(" Reitoria Off"));
        f_->BitBtn1->click();
        QVERIFY(f_->DBReitoria.connected());
        QCOMPARE(painel(), QStringLiteral(" Reitoria On"));
        f_->alternaEnvio(0);
        f_->BitBtn1->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QVERIFY(!f_->DBReitoria.connected());
        QCOMPARE(painel(), QStringLiteral(" Reitoria Off"));
        f_->BitBtn1->click();
        QCOMPARE(painel(), QStringLiteral(" Reitoria On"));
        f_->close();
        QCOMPARE(painel(), QStringLiteral(" Reitoria Off"));
    }

    // Closing by the title bar unlocks the main window as "Fechar" does.
    void fecharDesbloqueia()
    {
        abre(1);
        amb_.w->TravaForm(false);
        f_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f_.isNull());
        QVERIFY(amb_.w->findChild<QPushButton *>(QStringLiteral("BtEncerrar"))->isEnabled());
    }
};

QTEST_MAIN(TstEnvioProjetos)
#include "tst_envioprojetos.moc"
