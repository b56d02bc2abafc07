// The receiving window as the user works it: the main window, its
// configuration file and a demo central database holding a project sent
// from another machine. Connecting lists what GRID_RECEBE_PROJETOS offers
// and applies the university's deletions; a project not here is received
// without a question, a present one only once the user confirms; the
// scholarship holder's profile connects as holder.
#include "AmbienteJanela.h"
#include "Executa.h"
#include "ProjetoCompleto.h"
#include "TestDatabases.h"

#include "app/UConfirma.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "transfer/EnvioProjeto.h"
#include "transfer/URecebeProjetos.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using app::TFConfirma;
using principal::TFormPrincipal;
using transfer::TFRecebeProjetos;

using testsupport::rows;

// Drives the receiving window through its button BitBtn1, which connects on one click and receives
// the ticked projects on the next; confirmation dialogs are answered by the hook set in init, and
// results are checked on this machine's local database and in the central GER_LOG.
class TstRecebeProjetos : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("recebeprojetos")};
    // Path of machine A's database file; it is opened again only to read the reference rows.
    QString a_;
    int projetoA_ = 0;
    int remoto_ = 0;
    // A QPointer turns null once the window is destroyed, as exclusoesNaConexao does before it
    // opens a second window.
    QPointer<TFRecebeProjetos> f_;
    // Text of each confirmation dialog shown, split into lines, in the order they appeared.
    QList<QStringList> confirmacoes_;
    // Whether the dialog hook confirms or cancels; init sets it back to true before each test.
    bool confirma_ = true;

    // Runs a statement directly on the central database file.
    void central(const QString &sql) { testsupport::executa(amb_.central, sql); }

    // Runs a statement through the main window's local connection, the database the window
    // receives into.
    void local(const QString &sql) { testsupport::executaLocal(*amb_.w, sql); }

    // Sets the logged-in person and profile on the main window, then opens the window through its
    // ReceberProjetos1 action.
    void abre(int pessoa, const QString &perfil = QStringLiteral("PESQ"))
    {
        amb_.w->CodPessoaLogada = pessoa;
        amb_.w->PerfilUsuario = perfil;
        f_ = amb_.abre<TFRecebeProjetos>(QStringLiteral("ReceberProjetos1"), {.hideSideBar = true});
        QVERIFY(f_);
    }

    QStringList memo() const { return f_->Memo1->toPlainText().split(u'\n'); }

    // Connects, ticks every project offered and receives.
    void recebeTudo()
    {
        // First click connects and turns the button into the receive button; alternaRecebe toggles
        // a row, so each row is called once.
        f_->BitBtn1->click();
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Receber Projeto(s)"));
        for (int i = 0; i < f_->CDSProjetos.size(); ++i)
            f_->alternaRecebe(i);
        f_->BitBtn1->click();
    }

    // Returns 0 when the sent project is not on this machine.
    int localDoProjeto()
    {
        return rows(amb_.w->DBLocal0(),
                    QStringLiteral("select COD_PROJETO from PROJ_PROJETOS where COD_PROJETO_IMP = %1").arg(remoto_))
            .value(0)
            .toInt();
    }

    // Every row of the project on this machine (keys that differ left out).
    QStringList projetoAqui()
    {
        QStringList r;
        const int chave = localDoProjeto();
        // The local key comes first, so comparing whole lists also checks the key; mid(1) drops it
        // when comparing against A, where keys differ.
        r << QString::number(chave);
        for (const testsupport::Tabela &t : testsupport::Tabelas)
            r << testsupport::linhasDoProjeto(amb_.w->DBLocal0(), t, chave);
        return r;
    }

    QStringList projetoEmA()
    {
        // A's database file is opened only for the comparison and closed when the function
        // returns.
        fb::Database a(a_, testsupport::sysdba());
        a.connect();
        QStringList r;
        for (const testsupport::Tabela &t : testsupport::Tabelas)
            r << testsupport::linhasDoProjeto(a, t, projetoA_);
        return r;
    }

private slots:
    void init()
    {
        // this machine (B), with the university's database in its configuration
        QVERIFY2(amb_.prepara({.referencias = true}), qPrintable(amb_.erro));
        a_ = testsupport::localWithReferenceData(amb_.dir.path(), QStringLiteral("a-%1.fdb").arg(amb_.n));
        {
            // machine A sends the project of person 2; the university
            // grants its first plan to the holder 10
            fb::Database a(a_, testsupport::sysdba());
            a.connect();
            fb::Database c(amb_.central, testsupport::sysdba());
            c.connect();
            fb::Transaction trA(a);
            projetoA_ = testsupport::salvaProjetoCompleto(a, trA);
            trA.commitRetaining();
            transfer::EnvioProjeto e(a, trA, c, 2);
            e.inicia(projetoA_, 3);
            testsupport::enviaEtapas(e);
            e.conclui();
            remoto_ = e.codProjetoImp();
            // Unlike the other test, A's transaction is fully committed here because A is not used
            // again through it.
            trA.commit();
        }
        central(testsupport::ConcedePrimeiroPlano);
        confirmacoes_.clear();
        confirma_ = true;
        // Each confirmation dialog is recorded, then answered: confirming selects item 1 and
        // presses BConfirma, declining presses SpeedButton1.
        TFConfirma::onShown = [this](TFConfirma *c) {
            confirmacoes_ << c->Memo1->toPlainText().split(u'\n');
            if (confirma_) {
                c->setItemIndex(1);
                c->BConfirma->click();
            } else {
                c->SpeedButton1->click();
            }
        };
        // The main window must be open and connected locally before any receiving window is opened
        // from it.
        amb_.abrePrincipal().ConectaLocal();
    }

    void cleanup() { amb_.encerra(f_); }

    // Who is offered which central project: the coordinator, another
    // advisor, an active holder; never an inactive holder, nor anyone for
    // an inactive project.
    void grade_data()
    {
        QTest::addColumn<int>("pessoa");
        QTest::addColumn<QStringList>("esperado"); // COD_PROJETO|TIPOPROJETO|SITUACAO|MODALIDADE
        // Person 20 coordinates project 901, the only active project.
        QTest::newRow("coordinator") << 20 << QStringList{"901|Orientador Principal|Implementado|Atividade de Extensão"};
        // Person 21 advises both 901 and 902, but only 901 is listed because 902 is inactive.
        QTest::newRow("other advisor") << 21 << QStringList{"901|Projeto \"Guarda-Chuva\"|Implementado|Atividade de Extensão"};
        // Person 11 also holds a scholarship in inactive 902, which is not listed.
        QTest::newRow("active holder") << 11 << QStringList{"901|Bolsista|Implementado|Atividade de Extensão"};
        // Person 12's holder row on 901 is inactive, so nothing is offered.
        QTest::newRow("inactive holder") << 12 << QStringList{};
        // Person 13 coordinates only 902, which is inactive.
        QTest::newRow("coordinator of an inactive project only") << 13 << QStringList{};
    }
    void grade()
    {
        QFETCH(int, pessoa);
        QFETCH(QStringList, esperado);
        // The same rows go into the fresh central database for every data row; only the person
        // asked about changes.
        for (const QString &sql :
             {QStringLiteral("insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values "
                             "(901, 'Ativo', 20, 'S')"),
              QStringLiteral("insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values "
                             "(902, 'Inativo', 13, 'N')"),
              QStringLiteral("insert into PROJ_MODALIDADE (COD_PROJETO, COD_MODALIDADE) values (901, 3)"),
              QStringLiteral("insert into PROJ_ORIENTADORXPROJETO (COD_ORIENTADORXPROJ, COD_PROJETO, COD_PESSOA) "
                             "values (901, 901, 21)"),
              QStringLiteral("insert into PROJ_ORIENTADORXPROJETO (COD_ORIENTADORXPROJ, COD_PROJETO, COD_PESSOA) "
                             "values (902, 902, 21)"),
              QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_BOLSISTAXPROJETO, COD_PROJETO, COD_PESSOA, "
                             "ATIVO) values (901, 901, 11, 'S')"),
              QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_BOLSISTAXPROJETO, COD_PROJETO, COD_PESSOA, "
                             "ATIVO) values (902, 901, 12, 'N')"),
              QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_BOLSISTAXPROJETO, COD_PROJETO, COD_PESSOA, "
                             "ATIVO) values (903, 902, 11, 'S')"),
              QStringLiteral("insert into PROJ_SITUACAOPROJETO (COD_SITUACAO, COD_PROJETO, COD_TIPOSITUACAO, ATIVO) "
                             "values (901, 901, 4, 'S')")})
            central(sql);
        // Calls the listing procedure directly; trim keeps blank padding in the type and situation
        // columns out of the comparison.
        QCOMPARE(
            rows(amb_.central, QStringLiteral("select COD_PROJETO, trim(TIPOPROJETO), trim(SITUACAO), MODALIDADE from "
                                              "GRID_RECEBE_PROJETOS(%1)")
                                   .arg(pessoa)),
            esperado);
    }

    // The project sent from A is offered to its coordinator and, not being
    // here, received whole without a question.
    void novoSemConfirmacao()
    {
        abre(2);
        // Connect only; the list holds what is offered to person 2, the coordinator of the sent
        // project.
        f_->BitBtn1->click();
        QCOMPARE(f_->CDSProjetos.size(), 1);
        QCOMPARE(f_->CDSProjetos.first().COD_PROJETO, remoto_);
        QCOMPARE(f_->CDSProjetos.first().TIPOPROJETO, QStringLiteral("Orientador Principal"));
        // Column 3 shows the title and column 5 the kind of involvement.
        QCOMPARE(f_->DBGrid1->item(0, 3)->text(), QStringLiteral("Águas \"claras\" d'Oeste"));
        QCOMPARE(f_->DBGrid1->item(0, 5)->text(), QStringLiteral("Orientador Principal"));
        QCOMPARE(f_->CDSProjetos.first().SITUACAO, QStringLiteral("Enviado"));
        QCOMPARE(memo(), (QStringList{"Conectando Servidor Reitoria",
                                      "Conexão Estabelecida  - Tipo de Usuário: Professor"}));
        // The status bar tells the central connection the window holds.
        QCOMPARE(amb_.w->panelText(2), QStringLiteral(" Reitoria On"));
        // The status bar goes from On to Off once the receive completes, so the central connection
        // is held only while receiving.
        f_->alternaRecebe(0);
        f_->BitBtn1->click();
        QCOMPARE(amb_.w->panelText(2), QStringLiteral(" Reitoria Off"));
        // No dialog: the project was not on this machine, so nothing had to be confirmed.
        QVERIFY(confirmacoes_.isEmpty());
        QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Recebimento de Projetos Concluído!")});
        QCOMPARE(memo().last(), QStringLiteral("Recebimento de Projetos Concluído"));
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Conectar ao Servidor da Reitoria"));
        QVERIFY(localDoProjeto() > 0);
        // Every row equals A's, local keys left out.
        QCOMPARE(projetoAqui().mid(1), projetoEmA());
        // The connection is also logged in the central GER_LOG.
        QCOMPARE(rows(amb_.central, "select count(*) from GER_LOG where DESCRICAOLOG like "
                                    "'%Conexão Estabelecida - Tipo de Usuário: Professor'"),
                 QStringList{"1"});
    }

    void nenhumOferecido()
    {
        // Person 5 has no project in the central database.
        abre(5);
        f_->BitBtn1->click();
        const QString texto = QStringLiteral("Não Existem Projetos na Base da Dados da Reitoria");
        QCOMPARE(amb_.msg->texts(), QStringList{texto});
        // The box has the title AVISO, and the same text ends the memo and is logged centrally.
        QCOMPARE(amb_.msg->shown.first().title, QStringLiteral("AVISO"));
        QCOMPARE(memo().last(), texto);
        // With nothing offered, the button stays on connecting.
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Conectar ao Servidor da Reitoria"));
        QCOMPARE(rows(amb_.central, "select count(*) from GER_LOG where DESCRICAOLOG like '%" + texto + "'"),
                 QStringList{"1"});
    }

    void nenhumSelecionado()
    {
        abre(2);
        f_->BitBtn1->click();
        // A second click with nothing ticked shows a message, keeps the list and the receive
        // button, and receives nothing.
        f_->BitBtn1->click();
        QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Nenhum Projeto foi selecionado.")});
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Receber Projeto(s)"));
        QCOMPARE(f_->CDSProjetos.size(), 1);
        QCOMPARE(localDoProjeto(), 0);
        // the user ticks it and tries again
        f_->alternaRecebe(0);
        // Ticking and clicking again receives without reconnecting.
        f_->BitBtn1->click();
        QVERIFY(localDoProjeto() > 0);
    }

    // A project already here: the user is asked; declining leaves it as it
    // was, confirming replaces it with the university's version.
    void presente_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }
    void presente()
    {
        QFETCH(bool, confirma);
        abre(2);
        recebeTudo();
        // Local changes to the title and courses let the test tell the old copy from the received
        // one; the changed title is what the dialog names.
        local(QStringLiteral("update PROJ_PROJETOS set TITULO = 'Mudado aqui' where COD_PROJETO_IMP = %1").arg(remoto_));
        local(QStringLiteral("delete from PROJ_CURSOS"));
        // Snapshot including the local key, so declining must leave even the key unchanged.
        const QStringList antes = projetoAqui();
        amb_.msg->clear();
        confirma_ = confirma;
        recebeTudo();
        QCOMPARE(confirmacoes_.size(), 1);
        // The second line of the dialog names the project by its local title.
        QCOMPARE(confirmacoes_.first().value(1), QStringLiteral("O Projeto - Mudado aqui - já existe nesta máquina."));
        const QString cancelado = QStringLiteral("Recebimento Cancelado pelo Usuário");
        // Counts cancellations logged centrally: one when declined, none when confirmed.
        const int canceladosNoLog =
            rows(amb_.central, "select count(*) from GER_LOG where DESCRICAOLOG like '%" + cancelado + "'")
                .value(0)
                .toInt();
        if (!confirma) {
            QVERIFY(memo().contains(cancelado));
            QCOMPARE(canceladosNoLog, 1);
            QCOMPARE(projetoAqui(), antes);
        } else {
            QVERIFY(!memo().contains(cancelado));
            QCOMPARE(canceladosNoLog, 0);
            QCOMPARE(projetoAqui().mid(1), projetoEmA());
            // Confirming replaces the project rather than adding a second one.
            QCOMPARE(rows(amb_.w->DBLocal0(), "select count(*) from PROJ_PROJETOS"), QStringList{"1"});
        }
    }

    // A project whose central header turns inactive between the listing and
    // "Receber" is skipped, and the closing box names it instead of saying
    // that everything was received.
    void inativoAntesDeReceber_data()
    {
        QTest::addColumn<bool>("outroInativo"); // the second project offered turns inactive too
        QTest::newRow("one of two inactive") << false;
        QTest::newRow("both inactive") << true;
    }
    void inativoAntesDeReceber()
    {
        QFETCH(bool, outroInativo);
        // A second central project for person 2, so two rows are offered.
        central(QStringLiteral("insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values "
                               "(9901, 'Segundo projeto', 2, 'S')"));
        central(QStringLiteral("insert into PROJ_MODALIDADE (COD_PROJETO, COD_MODALIDADE) values (9901, 1)"));
        abre(2);
        f_->BitBtn1->click();
        QCOMPARE(f_->CDSProjetos.size(), 2);
        const QString enviado = QStringLiteral("%1 - Águas \"claras\" d'Oeste").arg(remoto_);
        const QString segundo = QStringLiteral("9901 - Segundo projeto");
        QStringList naLista; // "code - title" in the order the list offers them
        // The list order is not assumed; each offered row is named by its code.
        for (int i = 0; i < f_->CDSProjetos.size(); ++i) {
            f_->alternaRecebe(i);
            naLista << (f_->CDSProjetos[i].COD_PROJETO == 9901 ? segundo : enviado);
        }
        // The headers turn inactive only after the listing and ticking, just before the receiving
        // click.
        central(QStringLiteral("update PROJ_PROJETOS set ATIVO = 'N' where COD_PROJETO = %1").arg(remoto_));
        if (outroInativo)
            central(QStringLiteral("update PROJ_PROJETOS set ATIVO = 'N' where COD_PROJETO = 9901"));
        f_->BitBtn1->click();

        // Lines of the message are joined with carriage returns; when both are skipped every
        // offered project is named, otherwise only the sent one.
        const QString esperado = outroInativo
            ? QStringLiteral("Nenhum Projeto foi recebido: os projetos abaixo estão inativos na Reitoria.\r")
                + naLista.join(u'\r')
            : QStringLiteral("Recebimento de Projetos Concluído, exceto os projetos abaixo, que estão inativos na "
                             "Reitoria e não foram recebidos:\r")
                + enviado;
        QCOMPARE(amb_.msg->texts(), QStringList{esperado});
        QCOMPARE(amb_.msg->shown.first().icon, app::Icon::Warning);
        QVERIFY(memo().contains(QStringLiteral("PROJ_PROJETOS - Projeto %1 inativo na Reitoria: não foi recebido")
                                    .arg(remoto_)));
        QCOMPARE(memo().last(), QStringLiteral("Recebimento de Projetos Concluído"));
        QCOMPARE(f_->BitBtn1->text(), QStringLiteral("Conectar ao Servidor da Reitoria"));
        // The inactive project is never written; the second is received only while it is still
        // active.
        QCOMPARE(localDoProjeto(), 0);
        QCOMPARE(rows(amb_.w->DBLocal0(), "select COD_PROJETO_IMP from PROJ_PROJETOS"),
                 outroInativo ? QStringList{} : QStringList{"9901"});
    }

    // The deletions the university ordered are made at connection, whether
    // a project is then received or none is offered at all.
    void exclusoesNaConexao_data()
    {
        QTest::addColumn<bool>("oferecido");
        QTest::newRow("project still offered, none received") << true;
        QTest::newRow("nothing offered") << false;
    }
    void exclusoesNaConexao()
    {
        QFETCH(bool, oferecido);
        abre(2);
        recebeTudo();
        QVERIFY(localDoProjeto() > 0);
        // Closing the first window makes f_ null; the central deletion order is written before a
        // new window connects.
        delete f_.data();
        // A deletion order for person 2's received project, with plan key 0.
        central(QStringLiteral("insert into PROJ_EXCLUIDOS (COD_PESSOA, ACAO, COD_PROJETO, COD_PLANOTRABALHO) "
                               "values (2, 1, %1, 0)").arg(remoto_));
        if (!oferecido)
            central(QStringLiteral("update PROJ_PROJETOS set ATIVO = 'N'"));
        amb_.msg->clear();
        abre(2);
        f_->BitBtn1->click();
        QCOMPARE(f_->CDSProjetos.size(), oferecido ? 1 : 0);
        // The no-projects message appears exactly when nothing is offered.
        QCOMPARE(amb_.msg->texts().isEmpty(), oferecido);
        // The project and its plans are gone after connecting alone, with no receive clicked.
        QCOMPARE(localDoProjeto(), 0);
        QCOMPARE(rows(amb_.w->DBLocal0(), "select count(*) from PROJ_PLANOTRABALHO"), QStringList{"0"});
    }

    // "BOLS" (blanks around it or not) connects as scholarship holder, who
    // receives only the plan he holds.
    void bolsista()
    {
        // The profile is padded with blanks on purpose; it must still be read as holder.
        abre(10, QStringLiteral(" BOLS "));
        f_->BitBtn1->click();
        QCOMPARE(memo().last(), QStringLiteral("Conexão Estabelecida - Tipo de Usuário: Bolsista"));
        // Only one row is offered, marked as the holder's.
        QCOMPARE(f_->CDSProjetos.size(), 1);
        QCOMPARE(f_->CDSProjetos.first().TIPOPROJETO, QStringLiteral("Bolsista"));
        f_->alternaRecebe(0);
        f_->BitBtn1->click();
        QCOMPARE(rows(amb_.w->DBLocal0(), "select TITULO from PROJ_PLANOTRABALHO"), QStringList{"Plano 0"});
        // No advisor rows reach a holder's machine.
        QCOMPARE(rows(amb_.w->DBLocal0(), "select count(*) from PROJ_ORIENTADORXPROJETO"), QStringList{"0"});
        QCOMPARE(rows(amb_.central, "select count(*) from GER_LOG where DESCRICAOLOG like "
                                    "'%Conexão Estabelecida - Tipo de Usuário: Bolsista'"),
                 QStringList{"1"});
    }
};

QTEST_MAIN(TstRecebeProjetos)
#include "tst_recebeprojetos.moc"
