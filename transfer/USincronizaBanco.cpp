/*
 * Brings the local reference tables up to date from the central database. sincroniza connects,
 * reads the active GER_ATUALIZA rows as the list of tables, then applies the central deletions,
 * refills the call periods, adds missing logins, refreshes TABELAS and copies each listed table;
 * only when every step ends uncancelled does it set BYTES and close the window. Copied rows go
 * through IBTransaction2 in batches, and each batch callback repaints the window, which lets a
 * click on Fechar reach podeFechar and set cancelar_. The run then stops at the next row and
 * closes itself, and aoFechar refreshes the menus, commits both transactions and disconnects from
 * the central database.
 */
#include "USincronizaBanco.h"

#include "ExclusoesCentrais.h"
#include "SincronizaTabela.h"
#include "TextoEmLinha.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/ErrorReport.h"
#include "app/MessageService.h"
#include "app/Shell.h"

#include "fb/FbError.h"
#include "fb/Metadata.h"
#include "fb/Query.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace transfer {

namespace {

// Shown both in Label2 and in the history while TABELAS is refreshed.
const QString kTabelaVerificacao = QStringLiteral("Atualizando: Tabela de Verificação de Pendências");
// The status bar as this window's central connection opens and closes.
const app::PainelReitoria kPainel{QStringLiteral("Reitoria On"), QStringLiteral("Reitoria Off"), true};

} // namespace

// IBTransaction2 is bound to the shell's local database as the window is built, so a shell must
// exist before construction.
TFSincronizaBD::TFSincronizaBD(QWidget *parent)
    : app::ChildWindow(parent)
    , DBReitoria0(kPainel)
    , IBTransaction2(shell().DBLocal0())
{
    setObjectName(QStringLiteral("FSincronizaBD"));
    setWindowTitle(QStringLiteral("Sincroniza Banco de Dados"));

    Label1 = new QLabel(QStringLiteral("Histórico das Operações"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge2 = new QProgressBar(this);
    Gauge2->setObjectName(QStringLiteral("Gauge2"));
    for (QProgressBar *g : {Gauge1, Gauge2}) {
        g->setRange(0, 100);
        g->setValue(0);
    }
    BitBtn1 = new QPushButton(QStringLiteral("Atualizar Tabelas do Sistema"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Label2);
    layout->addWidget(Gauge1);
    layout->addWidget(Gauge2);
    layout->addLayout(botoes);
    resize(560, 420);

    app::connectAction(BitBtn1, &QPushButton::clicked, this, &TFSincronizaBD::BitBtn1Click);
    app::connectAction(BitBtn2, &QPushButton::clicked, this, &TFSincronizaBD::BitBtn2Click);
}

TFSincronizaBD::~TFSincronizaBD()
{
    // Pending copied rows are committed or rolled back before the central connection goes;
    // fechaReitoria does nothing if that connection is already closed.
    IBTransaction2.commitOrRollback();
    fechaReitoria();
}

fb::Transaction &TFSincronizaBD::IBTransaction1()
{
    return DBReitoria0.defaultTransaction();
}

void TFSincronizaBD::BitBtn1Click()
{
    // atualizaTela processes events mid-run, so this button can be clicked again during a run;
    // without this guard a second run would start nested inside the first.
    if (executando_)
        return;
    sincroniza();
}

void TFSincronizaBD::sincroniza()
{
    // Every run starts with fresh flags, so a close requested during an earlier run does not carry
    // over.
    executando_ = true;
    cancelar_ = false;
    fecharAoParar_ = false;
    BitBtn1->setEnabled(false);
    // Called on every way out of the run, success, stop or exception, so the button is never left
    // disabled.
    const auto parado = [this] {
        executando_ = false;
        BitBtn1->setEnabled(true);
        Label2->hide();
    };
    try {
        // Throws SilentAbort after its own message when the central database cannot be reached.
        conecta();
        app::Shell &s = shell();
        s.setPanelText(0, QString());

        QList<Atualiza> lista;
        {
            // The list is read before anything is written; names are trimmed because they are used
            // as identifiers later.
            fb::Query q(DBReitoria0, QStringLiteral("Select * \nFrom GER_ATUALIZA\nWhere ATIVO='S'"));
            q.open();
            for (; !q.eof(); q.next())
                lista.append({q.field(QStringLiteral("NOME_TABELA")).asString().trimmed(),
                              q.field(QStringLiteral("CAMPO")).asString().trimmed(),
                              q.field(QStringLiteral("CHAVE")).asString().trimmed(),
                              q.field(QStringLiteral("DATA")).asDateTime()});
        }
        app::CRIALOG(&shell(), DBReitoria0, 0, QStringLiteral("Início Atualização Tabelas do Sistema."), 2);
        // The range is never 0..0: with an empty list it becomes 0..1, so the bar still shows a
        // plain empty gauge.
        Gauge1->setRange(0, qMax<int>(1, int(lista.size())));
        Gauge1->setValue(0);
        Memo1->clear();

        // These three steps do not check cancelar_ and always run to the end once started; only
        // the TABELAS refresh and the table copies stop early.
        exclusoesCentrais();
        periodos();
        perfis();
        if (!cancelar_)
            camposVerificacao();
        // camposVerificacao can stop early without throwing, leaving cancelar_ set; this check
        // keeps the table copies and BYTES from running after it.
        if (!cancelar_ && tabelasListadas(lista) && !cancelar_) {
            marcaSincronizado();
            Label2->hide();
            Gauge1->setValue(0);
            Gauge2->setValue(0);
            Memo1->appendPlainText(QStringLiteral("Atualização Concluída com Êxito!"));
            app::CRIALOG(&shell(), DBReitoria0, 0, QStringLiteral("Atualização Tabelas do Sistema - concluído com êxito."), 2);
            parado();
            // A successful run closes the window by itself.
            BitBtn2Click();
            return;
        }
        // Stopped at a row boundary: the batches written stay, BYTES does not change.
        parado();
        // The close was refused while the run was going; with executando_ now false, podeFechar
        // lets it through.
        if (fecharAoParar_)
            BitBtn2Click();
    } catch (const app::SilentAbort &) {
        // The message has already been shown, so the exception is only passed on and the central
        // connection is left as it is.
        parado();
        throw;
    } catch (...) {
        parado();
        // The central connection may be gone: the next run opens a new one.
        fechaReitoria();
        throw;
    }
}

void TFSincronizaBD::conecta()
{
    app::Shell &s = shell();
    // The central connection is tried first; the local one is opened only when the central one
    // succeeded.
    DBReitoria0.conecta(s, this);
    if (!DBReitoria0.connected()) {
        s.setPanelText(2, kPainel.off);
        app::message(QStringLiteral("ATENÇÃO!!!\r\rNão foi possível conectar no Banco de Dados da Reitoria\r"
                                    "Certifique-se de que você esteja conectado a Internet e Tente Novamente"),
                     app::Icon::Error, app::Buttons::Ok, app::kAppTitle, this);
        throw app::SilentAbort();
    }
    s.ConectaLocal();
}

void TFSincronizaBD::fechaReitoria()
{
    if (!DBReitoria0.connected())
        return;
    // The status panel is touched only when a shell is available, since this also runs from the
    // destructor.
    if (temShell())
        shell().setPanelText(2, kPainel.off);
    DBReitoria0.descarta();
}

void TFSincronizaBD::exclusoesCentrais()
{
    app::Shell &s = shell();
    // The deletions run in the shell's main local transaction, for the logged-in person.
    aplicaExclusoesCentrais(DBReitoria0, s.DBLocal0(), s.IBTransact(), s.CodPessoaLogada);
}

void TFSincronizaBD::periodos()
{
    app::Shell &s = shell();
    // The call periods, and the two small tables emptied with them, are
    // emptied and refilled from the central rows in one local transaction of
    // their own: whatever cuts the work short (a lost server, an error),
    // the tables keep their rows until the new ones are committed.
    fb::ScopedTransaction tr(s.DBLocal0());
    // The central rows are opened before the local delete, so a failed central query leaves the
    // local table untouched.
    fb::Query central(DBReitoria0, QStringLiteral("Select * From GER_PERIODOXEDITAL"));
    central.open();
    fb::Query apaga(s.DBLocal0(), tr);
    apaga.setSql(QStringLiteral("Delete From GER_PERIODOXEDITAL"));
    apaga.exec();
    fb::Query insere(s.DBLocal0(), tr);
    insere.setSql(QStringLiteral(
        "insert into GER_PERIODOXEDITAL (COD_PERIODOXEDITAL, COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, DT_FIM) values\n"
        " (:COD_PERIODOXEDITAL, :COD_EDITAL, :COD_MODALIDADE, :COD_PERIODO, :DT_INICIO, :DT_FIM)"));
    const QStringList colunas{"COD_PERIODOXEDITAL", "COD_EDITAL", "COD_MODALIDADE", "COD_PERIODO", "DT_INICIO", "DT_FIM"};
    for (; !central.eof(); central.next()) {
        for (const QString &c : colunas)
            insere.setFrom(c, central.field(c));
        insere.exec();
    }
    // Both tables are reloaded inside the same transaction as the periods, so all three change
    // together on commit.
    for (const QString &tabela : {QStringLiteral("GER_EDITALXFINANCIAMENTO"), QStringLiteral("LAT_TIPOPRODUCAO")}) {
        fb::Query linhas(DBReitoria0, QStringLiteral("Select * From ") + tabela);
        linhas.open();
        sincroniza::recarregaTabela(linhas, s.DBLocal0(), tr, tabela);
    }
    tr.commit();
}

void TFSincronizaBD::perfis()
{
    app::Shell &s = shell();
    const QString base = QStringLiteral("Select LOGIN.* From GER_USUARIO USUARIO, GER_LOGIN LOGIN\n"
                                        "Where LOGIN.COD_USUARIO=USUARIO.COD_USUARIO\n");
    // Only the logins of the logged-in person are fetched from the central database.
    fb::Query central(DBReitoria0, base + QStringLiteral("and USUARIO.COD_PESSOA=:CDPESSOA"));
    central.setInt(QStringLiteral("CDPESSOA"), s.CodPessoaLogada);
    central.open();
    fb::Query verifica(s.DBLocal0(), s.IBTransact());
    verifica.setSql(base + QStringLiteral("and USUARIO.COD_PESSOA=:CDPESSOA and LOGIN.COD_LOGIN=:CDLOGIN"));
    fb::Query insere(s.DBLocal0(), s.IBTransact());
    insere.setSql(QStringLiteral("Insert into GER_LOGIN (COD_LOGIN, COD_USUARIO, COD_MODULO, DESCRICAO)\n"
                                 "values (:COD_LOGIN, :COD_USUARIO, :COD_MODULO, :DESCRICAO)"));
    for (; !central.eof(); central.next()) {
        // verifica is reopened for each central login; a login already present locally is skipped
        // and never updated.
        verifica.setInt(QStringLiteral("CDPESSOA"), s.CodPessoaLogada);
        verifica.setFrom(QStringLiteral("CDLOGIN"), central.field(QStringLiteral("COD_LOGIN")));
        verifica.open();
        const bool existe = !verifica.eof();
        verifica.close();
        if (existe)
            continue;
        for (const char *c : {"COD_LOGIN", "COD_USUARIO", "COD_MODULO", "DESCRICAO"})
            insere.setFrom(QLatin1String(c), central.field(QLatin1String(c)));
        insere.exec();
        // Each inserted login is committed on its own, so logins added before a failure stay.
        s.IBTransact().commitRetaining();
    }
}

void TFSincronizaBD::adicionaTotal(int total)
{
    Gauge2->setRange(0, qMax(1, total));
    Gauge2->setValue(0);
    // The total is padded to five digits: 42 is shown as 00042.
    Memo1->appendPlainText(QStringLiteral("Total de Registros a Atualizar: %1\n").arg(total, 5, 10, QLatin1Char('0')));
}

void TFSincronizaBD::mostraTabela(const QString &texto)
{
    Label2->setText(texto);
    Label2->show();
}

void TFSincronizaBD::atualizaTela()
{
    // Lets the window repaint and handle clicks, including the Fechar that requests a stop.
    QCoreApplication::processEvents();
}

void TFSincronizaBD::camposVerificacao()
{
    mostraTabela(kTabelaVerificacao);
    // The count only sizes the gauge; the row callback clamps to it in case more rows arrive than
    // were counted.
    fb::Query conta(DBReitoria0, QStringLiteral("Select count(*) From TABELAS"));
    conta.open();
    const int total = conta.field(0).asInt();
    conta.close();
    Memo1->appendPlainText(kTabelaVerificacao);
    adicionaTotal(total);
    atualizaTela();

    sincroniza::comTabela(QStringLiteral("TABELAS"), [&] {
        fb::Database &local = shell().DBLocal0();
        // The unit separator keeps pairs apart: "AB"+"C" and "A"+"BC" give different keys.
        const auto chave = [](const QString &tabela, const QString &campo) { return tabela + QChar(0x1f) + campo; };
        // The existing local pairs are read once into a set, so each central row is classified
        // without a query of its own.
        QSet<QString> chaves;
        {
            fb::Query q(local, IBTransaction2);
            q.setSql(QStringLiteral("Select NM_TABELA, NM_CAMPO From TABELAS"));
            q.open();
            for (; !q.eof(); q.next())
                chaves.insert(chave(q.field(0).asString(), q.field(1).asString()));
        }
        fb::Query central(DBReitoria0, QStringLiteral("Select * From TABELAS"));
        central.open();
        fb::Query atualiza(local, IBTransaction2), insere(local, IBTransaction2);
        atualiza.setSql(QStringLiteral("Update TABELAS set NM_TABELA=:TABELA1, NM_CAMPO=:CAMPO, NOME=:NOME,\n"
                                       "OBRIGATORIO=:OBR, NM_FORMULARIO=:FORM, DT_ALTERADO=:DATA\n"
                                       "Where NM_CAMPO=:NMCAMPO and NM_TABELA=:TABELA"));
        insere.setSql(QStringLiteral("Insert into TABELAS (NM_TABELA, NM_CAMPO, NOME, OBRIGATORIO, NM_FORMULARIO, DT_ALTERADO)\n"
                                     "values (:TABELA1, :CAMPO, :NOME, :OBR, :FORM, :DATA)"));
        sincroniza::Opcoes op;
        op.loteLinhas = LoteLinhas;
        op.loteMs = LoteMs;
        op.linha = [this](int n) { Gauge2->setValue(qMin(n, Gauge2->maximum())); };
        op.lote = [this](int n) {
            atualizaTela();
            if (AoProgresso)
                AoProgresso(QStringLiteral("TABELAS"), n);
        };
        op.cancelado = [this] { return cancelar_; };
        sincroniza::Lote lote(IBTransaction2, op);
        try {
            for (; !central.eof(); central.next()) {
                const fb::Field tabela = central.field(QStringLiteral("NM_TABELA"));
                const fb::Field campo = central.field(QStringLiteral("NM_CAMPO"));
                const QString k = chave(tabela.asString(), campo.asString());
                const bool existe = chaves.contains(k);
                // A pair already present locally is updated; a new one is inserted.
                fb::Query &q = existe ? atualiza : insere;
                q.setFrom(QStringLiteral("TABELA1"), tabela);
                q.setFrom(QStringLiteral("CAMPO"), campo);
                q.setFrom(QStringLiteral("NOME"), central.field(QStringLiteral("NOME")));
                q.setFrom(QStringLiteral("OBR"), central.field(QStringLiteral("OBRIGATORIO")));
                q.setFrom(QStringLiteral("FORM"), central.field(QStringLiteral("NM_FORMULARIO")));
                q.setFrom(QStringLiteral("DATA"), central.field(QStringLiteral("DT_ALTERADO")));
                if (existe) {
                    // The key is matched on the same table and field just written, so the update
                    // never changes which row it hits.
                    q.setFrom(QStringLiteral("NMCAMPO"), campo);
                    q.setFrom(QStringLiteral("TABELA"), tabela);
                }
                q.exec();
                // Adding the key means a pair repeated in the central rows is updated the second
                // time instead of inserted twice.
                chaves.insert(k);
                // When the batch reports a stop, the loop is left without conclui, so only the
                // batches already committed stay.
                if (!lote.linhaGravada())
                    return;
            }
            lote.conclui();
        } catch (...) {
            // The rows written so far are kept before the error propagates, as the batching
            // promises for any run cut short.
            lote.guardaAteAqui();
            throw;
        }
    });
}

bool TFSincronizaBD::tabelasListadas(const QList<Atualiza> &lista)
{
    fb::Database &local = shell().DBLocal0();
    for (int i = 0; i < lista.size(); ++i) {
        const Atualiza &a = lista[i];
        bool completa = true;
        sincroniza::comTabela(a.tabela, [&] {
            // The names of the row are checked against the local database and
            // reach the statements only as quoted identifiers.
            const sincroniza::NomesLocais nomes = sincroniza::confereNomes(local, IBTransaction2, a.tabela, a.campo, a.chave);
            // Only central rows whose change field is later than the date stored in GER_ATUALIZA
            // are read.
            const QString filtro = QStringLiteral("From %1\nWhere %2 >:DATA")
                                       .arg(fb::quoteIdentifier(nomes.tabela), fb::quoteIdentifier(nomes.campo));
            fb::Query conta(DBReitoria0, QStringLiteral("Select count(*) ") + filtro);
            conta.setDateTime(QStringLiteral("DATA"), a.data);
            conta.open();
            const int total = conta.field(0).asInt();
            conta.close();

            // short texts travel in the rows: a blob read per row costs round trips
            fb::Query central(DBReitoria0);
            abreComTextosEmLinha(central, QStringLiteral("Select *\n") + filtro,
                                           [&a](fb::Query &q) { q.setDateTime(QStringLiteral("DATA"), a.data); });

            mostraTabela(QStringLiteral("Atualizando: ") + a.tabela);
            Memo1->appendPlainText(QStringLiteral("Atualizando Tabela: ") + a.tabela);
            adicionaTotal(total);
            // The table gauge counts tables started: with three tables, the third sets it to 3,
            // its maximum.
            Gauge1->setValue(i + 1);
            atualizaTela();

            sincroniza::Opcoes op;
            op.loteLinhas = LoteLinhas;
            op.loteMs = LoteMs;
            op.linha = [this](int n) {
                // The maximum grows when more rows come than the count found, so the gauge never
                // exceeds it.
                if (n > Gauge2->maximum())
                    Gauge2->setMaximum(n);
                Gauge2->setValue(n);
            };
            op.lote = [this, &a](int n) {
                atualizaTela();
                if (AoProgresso)
                    AoProgresso(a.tabela, n);
            };
            op.cancelado = [this] { return cancelar_; };
            // completa is false when the copy stopped before the last row; the loop then ends and
            // the run is treated as stopped.
            completa = sincroniza::copiaTabela(central, local, IBTransaction2, nomes.tabela, nomes.chave, op);
        });
        if (!completa || cancelar_)
            return false;
    }
    return true;
}

void TFSincronizaBD::marcaSincronizado()
{
    app::Shell &s = shell();
    fb::Query q(s.DBLocal0(), s.IBTransact());
    // Every GER_MODULO row is flagged; this is reached only after all steps completed uncancelled.
    q.setSql(QStringLiteral("update GER_MODULO set BYTES=1"));
    q.exec();
    s.IBTransact().commitRetaining();
}

void TFSincronizaBD::MENUS()
{
    shell().AtualizaMenus();
}

void TFSincronizaBD::BitBtn2Click()
{
    close();
}

bool TFSincronizaBD::podeFechar()
{
    // With no run, closing goes ahead at once.
    if (!executando_)
        return true;
    // Stops at the next row; the window closes once the run has stopped.
    cancelar_ = true;
    // The run sees this flag when it stops and closes the window itself.
    fecharAoParar_ = true;
    return false;
}

void TFSincronizaBD::aoFechar()
{
    app::Shell &s = shell();
    // The permissions come from the local database (not open when the run
    // could not open it).
    if (s.DBLocal0().connected())
        MENUS();
    // Both the central default transaction and the local copy transaction are ended before
    // disconnecting.
    for (fb::Transaction *t : {&IBTransaction1(), &IBTransaction2})
        t->commitOrRollback();
    DBReitoria0.desconecta();
}

} // namespace transfer
