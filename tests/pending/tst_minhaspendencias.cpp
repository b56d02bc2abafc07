// "Minhas Pendências" through the main window: what of the person on this
// machine the university does not hold as it is here, each item's period
// and time left by the university's clock (carried forward offline, never
// read), and "Enviar" giving way to the window that sends the item.
#include "AmbienteJanela.h"
#include "Componentes.h"
#include "Executa.h"
#include "TestDatabases.h"

#include "Janelas.h"
#include "access/Permissoes.h"
#include "app/OutlookBar.h"
#include "app/RelogioReitoria.h"
#include "pending/UMinhasPendencias.h"
#include "reports/URelatorioBolsista.h"
#include "transfer/UEnvioProjetos.h"

#include "Geometria.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QDir>
#include <QTest>

using pending::TFMinhasPendencias;
using testsupport::executa;

namespace {

constexpr int Pesquisador = 1;
constexpr int Bolsista = 10;

// The university's time the cases are judged at.
const QDateTime kReitoria(QDate(2025, 3, 13), QTime(14, 0));

// Call 5 (active) with its inscription period running until 15/03 18:00,
// its partial-report period until 20/03 and its partial-opinion period
// ended on 10/03; call 6 without periods; call 7 inactive with an
// inscription period running.
// Person 1: project 1 never sent (call 5) with plan 1 never sent; project 2
// sent and unchanged with its plan 2 sent; project 3 changed after its
// sending (call 6); project 5 of someone else that he advises, never sent
// and in no call; project 6 never sent in call 7; an inactive project; an
// opinion never sent on the partial report of plan 2 and one sent.
// Person 10: on plan 2 a partial report sent and a final one never sent; on
// plan 1 a partial report changed after its sending. Person 11's report
// and person 99's project are no one else's business.
const QStringList kLocal = {
    "insert into GER_PESSOA (COD_PESSOA, NOMECOMPLETO) values (1, 'João Carlos Pereira')",
    "insert into GER_PESSOA (COD_PESSOA, NOMECOMPLETO) values (10, 'Rafael Souza')",
    "insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) values (5, '001/2025 - PIBIC', 1, 'S')",
    "insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) values (6, '006/2025', 1, 'S')",
    "insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) values (7, '007/2024', 1, 'N')",
    "insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, DT_FIM) "
    "values (5, 1, 2, '2025-03-01 00:00:00', '2025-03-15 18:00:00')",
    "insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, DT_FIM) "
    "values (5, 1, 11, '2025-03-01 00:00:00', '2025-03-20 00:00:00')",
    "insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, DT_FIM) "
    "values (5, 1, 13, '2025-02-01 00:00:00', '2025-03-10 23:59:59')",
    "insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, DT_FIM) "
    "values (7, 1, 2, '2025-03-01 00:00:00', '2025-03-30 00:00:00')",
    "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (1, 'Nascentes do rio', 1, 'S')",
    "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO, COD_PROJETO_IMP, ALTENV_IMP, DATAHORA_IMP) "
    "values (2, 'Solo urbano', 1, 'S', 700, 'N', '2025-03-02 10:30:00')",
    "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO, COD_PROJETO_IMP, ALTENV_IMP, DATAHORA_IMP) "
    "values (3, 'Qualidade do ar', 1, 'S', 701, 'S', '2025-03-02 10:30:00')",
    "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (4, 'Alheio', 99, 'S')",
    "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (5, 'Rede de pesquisa', 99, 'S')",
    "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (6, 'Tratamento de efluentes', 1, 'S')",
    "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (8, 'Desativado', 1, 'N')",
    "insert into PROJ_ORIENTADORXPROJETO (COD_PROJETO, COD_PESSOA) values (5, 1)",
    "insert into PROJ_EDITAL (COD_PROJETO, COD_EDITAL) values (1, 5)",
    "insert into PROJ_EDITAL (COD_PROJETO, COD_EDITAL) values (2, 5)",
    "insert into PROJ_EDITAL (COD_PROJETO, COD_EDITAL) values (3, 6)",
    "insert into PROJ_EDITAL (COD_PROJETO, COD_EDITAL) values (6, 7)",
    "insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, COD_PESSOA) "
    "values (1, 1, 5, 'Coleta nas nascentes', 1)",
    "insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, COD_PESSOA, "
    "COD_PLANOTRABALHO_IMP) values (2, 2, 5, 'Mapeamento do solo', 1, 802)",
    "insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, ATIVO) values (2, 2, 10, 'S')",
    "insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, ATIVO) values (1, 1, 10, 'S')",
    "insert into PROJ_RELATORIO (COD_RELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, ATIVO, "
    "COD_RELATORIO_IMP, DATAHORA_IMP) values (1, 2, 2, 10, 'P', 'S', 900, '2025-03-04 08:00:00')",
    "insert into PROJ_RELATORIO (COD_RELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, ATIVO) "
    "values (2, 2, 2, 10, 'F', 'S')",
    "insert into PROJ_RELATORIO (COD_RELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, ATIVO, "
    "COD_RELATORIO_IMP, DATAHORA_IMP) values (3, 1, 1, 10, 'P', 'S', 901, '2025-03-05 09:15:00')",
    // saved again after that sending
    "update PROJ_RELATORIO set ALTENV_IMP = 'S' where COD_RELATORIO = 3",
    "insert into PROJ_RELATORIO (COD_RELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, ATIVO) "
    "values (4, 1, 1, 11, 'P', 'S')",
    "insert into PROJ_PARECERRELATORIO (COD_PARECERELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO, "
    "COD_AVALIADOR, ATIVO) values (1, 2, 2, 1, 1, 'S')",
    "insert into PROJ_PARECERRELATORIO (COD_PARECERELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO, "
    "COD_AVALIADOR, ATIVO, COD_PARECER_IMP, DATAHORA_IMP) values (2, 1, 1, 3, 1, 'S', 950, '2025-03-06 11:00:00')",
};

const QString kNascentes = QStringLiteral(
    "Projeto|Nascentes do rio|001/2025 - PIBIC|Nunca enviado|Inscrição de Projetos até 15/03/2025 18:00|%1");
const QString kNascentesAberto = QStringLiteral("encerra em 2 dias e 4 horas");

} // namespace

class TstMinhasPendencias : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("minhaspendencias")};
    QPointer<TFMinhasPendencias> f_;
    qint64 monotonico_ = 0;

    // The main window of the person with every window registered, the
    // university's time read (when valid), and the list opened from the menu.
    void abre(int pessoa, const QDateTime &reitoria)
    {
        principal::registraJanelas(amb_.abrePrincipal(pessoa));
        amb_.w->relogioReitoria = app::RelogioReitoria([this] { return monotonico_; });
        amb_.w->relogioReitoria.registra(reitoria);
        auto *entrada = amb_.w->findChild<QAction *>(QStringLiteral("MinhasPendncias1"));
        QVERIFY(entrada);
        QCOMPARE(entrada->text(), QStringLiteral("Minhas Pendências"));
        entrada->trigger();
        f_ = amb_.w->findChild<TFMinhasPendencias *>();
        QVERIFY(f_);
        QVERIFY(f_->isVisible());
    }
    // The rows as the user reads them, column by column, up to the time
    // left (`ate`: up to the last sending).
    QStringList linhas(int ate = 6) const { return testsupport::linhasDaGrade(f_->DBGrid1, ate); }
    int linhaDe(const QString &titulo) const
    {
        const QAbstractItemModel *m = f_->DBGrid1->model();
        for (int l = 0; l < m->rowCount(); ++l)
            if (m->index(l, 1).data().toString() == titulo)
                return l;
        return -1;
    }

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.central = false}), qPrintable(amb_.erro));
        executa(amb_.local, kLocal);
        monotonico_ = 5000;
    }
    void cleanup()
    {
        amb_.msg->answers.clear();
        amb_.msg->answers.enqueue(app::Answer::No);
        amb_.encerra(f_);
    }

    void doPesquisador()
    {
        abre(Pesquisador, kReitoria);
        QCOMPARE(f_->DBGrid1->model()->columnCount(), 7);
        QCOMPARE(linhas(),
                 (QStringList{kNascentes.arg(kNascentesAberto),
                              "Projeto|Qualidade do ar|006/2025|Alterado após o envio de 02/03/2025 10:30||"
                              "sem período aberto",
                              "Projeto|Rede de pesquisa||Nunca enviado||sem período aberto",
                              "Projeto|Tratamento de efluentes|007/2024|Nunca enviado||sem período aberto",
                              "Plano de Trabalho|Coleta nas nascentes|001/2025 - PIBIC|Nunca enviado|"
                              "Inscrição de Projetos até 15/03/2025 18:00|encerra em 2 dias e 4 horas",
                              "Parecer|Mapeamento do solo - Bolsista: Rafael Souza|001/2025 - PIBIC|Nunca enviado||"
                              "Fora do Prazo desde 10/03/2025"}));
        QVERIFY(f_->lbRelogio->isHidden());
        QVERIFY(f_->lbVazio->isHidden());
        QVERIFY(!amb_.w->sideBar()->isEnabled()); // a working window locks the main window
        // every text whole in the window as it opens at 1024 x 768, nothing
        // reached by scrolling sideways
        amb_.w->resize(1024, 768);
        QCoreApplication::processEvents();
        QVERIFY2(testsupport::textosCortados(f_).isEmpty(), qPrintable(testsupport::textosCortados(f_).join(u'\n')));
        QVERIFY(QRect(QPoint(0, 0), f_->parentWidget()->parentWidget()->size()).contains(f_->parentWidget()->geometry()));
        // kept as a picture where TALVO_CAPTURAS names a folder (for looking at it)
        if (const QString pasta = qEnvironmentVariable("TALVO_CAPTURAS"); !pasta.isEmpty()) {
            amb_.w->resize(1024, 768);
            QCoreApplication::processEvents();
            amb_.w->grab().save(QDir(pasta).filePath(QStringLiteral("minhas-pendencias.png")));
        }

        // after a login whose profile hides the other utilities, the entry shows with its menu
        amb_.w->Logoff();
        acesso::aplicarPermissoes(amb_.w.get(), {{252, QStringLiteral("N")}, {254, QStringLiteral("N")}});
        QVERIFY(amb_.w->findChild<QAction *>(QStringLiteral("MinhasPendncias1"))->isVisible());
        QVERIFY(amb_.w->findChild<QAction *>(QStringLiteral("Utilitrios1"))->isVisible());
        QVERIFY(!amb_.w->findChild<QAction *>(QStringLiteral("ReceberProjetos1"))->isVisible());

        // "Enviar" on a project: the sending window takes its place
        f_->DBGrid1->selectRow(linhaDe(QStringLiteral("Qualidade do ar")));
        QVERIFY(f_->BtEnviar->isEnabled());
        QTest::mouseClick(f_->BtEnviar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f_);
        auto *envio = qobject_cast<transfer::TFEnvioProjetos *>(amb_.w->openedWindow(QStringLiteral("GerarRecibo1")));
        QVERIFY(envio);
        QVERIFY(envio->isVisible());
        QVERIFY(!amb_.w->sideBar()->isEnabled());
        envio->close();
    }

    void doBolsista()
    {
        abre(Bolsista, kReitoria);
        QCOMPARE(linhas(), (QStringList{"Relatório Parcial|Coleta nas nascentes|001/2025 - PIBIC|"
                                        "Alterado após o envio de 05/03/2025 09:15|"
                                        "Envio de Relatórios até 20/03/2025 00:00|encerra em 6 dias e 10 horas",
                                        "Relatório Final|Mapeamento do solo|001/2025 - PIBIC|Nunca enviado||"
                                        "sem período aberto"}));
        // "Enviar" on a report: the report editor, as its menu entry opens it
        f_->DBGrid1->selectRow(0);
        QTest::mouseClick(f_->BtEnviar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f_);
        auto *editor = qobject_cast<reports::TFRelatorioBolsista *>(
            amb_.w->openedWindow(QStringLiteral("RelatriodeBolsista1")));
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QVERIFY(!amb_.w->sideBar()->isVisible());
    }

    // Offline for more than a day: the time read is carried forward, and the
    // window says how old it is.
    void horaDaReitoriaAntiga()
    {
        abre(Pesquisador, kReitoria);
        QCOMPARE(linhas().value(0), kNascentes.arg(kNascentesAberto));
        monotonico_ += app::RelogioReitoria::kUmDiaMs + 3600 * 1000;
        f_->carrega();
        QCOMPARE(linhas().value(0), kNascentes.arg(QStringLiteral("encerra em 1 dia e 3 horas")));
        QVERIFY(!f_->lbRelogio->isHidden());
        QCOMPARE(f_->lbRelogio->text(), amb_.w->relogioReitoria.aviso());
        QVERIFY2(f_->lbRelogio->text().startsWith(QStringLiteral("Sem conexão com a Reitoria desde 13/03/2025 14:00")),
                 qPrintable(f_->lbRelogio->text()));
    }

    // Never read in this session: no time left is told by this machine's clock.
    void horaDaReitoriaNaoLida()
    {
        abre(Pesquisador, QDateTime());
        const QStringList l = linhas();
        QCOMPARE(l.size(), 6);
        QCOMPARE(l.value(0), QStringLiteral("Projeto|Nascentes do rio|001/2025 - PIBIC|Nunca enviado||"
                                            "hora da Reitoria não lida"));
        for (const QString &linha : l)
            QVERIFY2(linha.endsWith(QStringLiteral("||hora da Reitoria não lida")), qPrintable(linha));
        QVERIFY(!f_->lbRelogio->isHidden());
        QVERIFY2(f_->lbRelogio->text().startsWith(QStringLiteral("Sem conexão com a Reitoria nesta sessão")),
                 qPrintable(f_->lbRelogio->text()));
    }

    // What this machine recorded of the sendings: the last one with its
    // protocol, a failed attempt after it (or with none before) in the
    // state, and the production changed after its last sending.
    void registroDosEnvios()
    {
        executa(amb_.local, {
            // a failure older than the last sending is history
            "insert into GER_ENVIO_LOCAL (TIPO, COD_LOCAL, DATAHORA_ENVIO, PROTOCOLO, DATAHORA_FALHA, MOTIVO_FALHA) "
            "values ('Projeto', 3, '2025-03-02 10:30:00', '63876543210', '2025-03-01 09:00:00', 'Sem conexão')",
            "insert into GER_ENVIO_LOCAL (TIPO, COD_LOCAL, DATAHORA_FALHA, MOTIVO_FALHA) "
            "values ('Projeto', 1, '2025-03-12 09:00:00', 'Fora do período de envio')",
            "insert into GER_ENVIO_LOCAL (TIPO, COD_LOCAL, DATAHORA_ENVIO, PROTOCOLO, DATAHORA_ALTERACAO) "
            "values ('Produção', 1, '2025-03-01 08:00:00', '20250301080000', '2025-03-11 16:45:00')",
            // another person's production is not his
            "insert into GER_ENVIO_LOCAL (TIPO, COD_LOCAL, DATAHORA_ALTERACAO) values ('Produção', 10, "
            "'2025-03-11 16:45:00')",
        });
        abre(Pesquisador, kReitoria);
        const QStringList l = linhas(7);
        QVERIFY2(l.contains(QStringLiteral("Projeto|Nascentes do rio|001/2025 - PIBIC|Último envio falhou: Fora do "
                                           "período de envio|Inscrição de Projetos até 15/03/2025 18:00|%1|")
                                .arg(kNascentesAberto)),
                 qPrintable(l.join(u'\n')));
        QVERIFY(l.contains(QStringLiteral("Projeto|Qualidade do ar|006/2025|Alterado após o envio de 02/03/2025 10:30||"
                                          "sem período aberto|02/03/2025 10:30 - protocolo 63876543210")));
        QCOMPARE(l.last(), QStringLiteral("Produção Científica|Produção Científica - Currículo||Alterado após o envio "
                                          "de 01/03/2025 08:00||sem prazo|01/03/2025 08:00 - protocolo 20250301080000"));
        // "Enviar" on the production opens its window
        f_->DBGrid1->selectRow(int(l.size()) - 1);
        QTest::mouseClick(f_->BtEnviar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f_);
        QWidget *producao = amb_.w->openedWindow(QStringLiteral("ProduoCientfica1"));
        QVERIFY(producao && producao->isVisible());
        producao->close();
    }

    void nadaPendente()
    {
        abre(42, kReitoria);
        QVERIFY(linhas().isEmpty());
        QVERIFY(!f_->lbVazio->isHidden());
        QVERIFY(!f_->BtEnviar->isEnabled());
        QTest::mouseClick(f_->BtFechar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f_);
        QVERIFY(amb_.w->sideBar()->isEnabled());
    }
};

QTEST_MAIN(TstMinhasPendencias)
#include "tst_minhaspendencias.moc"
