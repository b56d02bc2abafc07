/*
 * Sends a project's local reports or opinions to the central database and records the outcome back
 * in the local one. Each sending starts with VERIFICADATAS, which reconnects to the central base,
 * asks which call periods admit the user and project, and stores the call, period, modality and
 * report type in members that the later queries and contexto() read, so it must run first. A
 * report is sent in one central transaction checked by the checksum the procedure returns; then
 * the local row takes the central key and time and a receipt file is written. Opinions go one per
 * central transaction, followed by a single protocol listing what was sent and which reports still
 * lack an opinion; `comprovantes` gathers the receipt files of the last sending.
 */
#include "reports/UDMEnvio.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/RegistroEnvios.h"
#include "app/Shell.h"
#include "app/UConfirma.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "print/ComprovantesEnvio.h"

#include <QList>
#include <QWidget>

namespace reports {

namespace {

// The periods in which each kind is sent.
const QList<int> PeriodosRelatorio = {11, 12, 17, 18};
const QList<int> PeriodosParecer = {13, 14, 21, 22};
// Periods in which an opinion goes only on a report to be redone.
const QList<int> PeriodosRefazer = {21, 22};

// A nullable blob column read as its bytes, passed on unchanged.
void poeBlob(fb::Query &q, const QString &nome, const QByteArray &bytes, bool nulo)
{
    // The flag comes from isNull at reading, so a null column is sent as null rather than as
    // whatever bytes asBytes returned for it.
    if (nulo)
        q.setNull(nome);
    else
        q.setBlob(nome, bytes);
}

} // namespace

// A local report as the sending reads it.
struct TDMEnvio::Relatorio {
    // codRelatorio is the local key; the central keys read as 0 through coalesce while the local
    // row has none.
    int codRelatorio = 0;
    int codRelatorioImp = 0;
    int codPlanoImp = 0;
    int codPessoa = 0;
    QString ativo;
    QByteArray arquivo;
    bool semArquivo = true;
    QByteArray resumo;
    bool semResumo = true;
    QString crcMd5;
    QString palavrasChave;
};

// Parented to the editor widget, so the module is deleted with it.
TDMEnvio::TDMEnvio(app::Shell &shell, QWidget *editor)
    : QObject(editor)
    , shell_(shell)
    , editor_(editor)
{
}

TDMEnvio::~TDMEnvio() = default;

void TDMEnvio::passo(const QString &nome)
{
    // aoPasso is optional; without it the named steps ("relatorio", "protocolo", "confirmado")
    // pass silently.
    if (aoPasso)
        aoPasso(nome);
}

print::ContextoEnvio TDMEnvio::contexto() const
{
    // Starts from the logged user's context and adds the call, period and modality found by
    // VERIFICADATAS, so it reflects the last check.
    print::ContextoEnvio ctx = print::ContextoEnvio::doUsuario(shell_);
    ctx.codProjeto = codProjetoImp;
    ctx.codEdital = editalAtual;
    ctx.codPeriodo = periodoAtual;
    ctx.numEdital = numEdital;
    ctx.modalidade = modalidade;
    return ctx;
}

void TDMEnvio::conecta()
{
    // configured anew at every period check
    DBReitoria.desconecta();
    DBReitoria.conecta(shell_, editor_);
}

void TDMEnvio::desconecta()
{
    DBReitoria.desconecta();
}

// ---- The period ----------------------------------------------------------------------

bool TDMEnvio::VERIFICADATAS(int codEdital, int codProjetoImp_, int tipo)
{
    app::Shell &s = shell_;
    // Cleared before anything else, so every path that does not reach the success return leaves
    // the sending refused.
    permitido = false;
    codProjetoImp = codProjetoImp_;
    conecta();
    // tipo 1 selects the report periods; any other value the opinion periods.
    const QList<int> &periodos = tipo == 1 ? PeriodosRelatorio : PeriodosParecer;

    struct Permissao {
        int edital = 0, periodo = 0, modalidade = 0;
        QString tipo, numero, nomeModalidade, funcao;
    };
    QList<Permissao> todas;
    {
        fb::Query q(DBReitoria);
        // Ordered by period, so the loop below takes the lowest matching period.
        q.setSql(QStringLiteral("Select distinct * From VERIFICA_PERMISSAO_EDITAL(:CDPROJETO, :COD_PESSOA, :COD_EDITAL) "
                                "Order by COD_PERIODO"));
        q.setInt(QStringLiteral("CDPROJETO"), codProjetoImp);
        q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
        q.setInt(QStringLiteral("COD_EDITAL"), codEdital);
        for (q.open(); !q.eof(); q.next()) {
            Permissao p;
            p.edital = q[QStringLiteral("COD_EDITAL")].asInt();
            p.periodo = q[QStringLiteral("COD_PERIODO")].asInt();
            p.modalidade = q[QStringLiteral("COD_MODALIDADE")].asInt();
            p.tipo = q[QStringLiteral("TIPO")].asString().trimmed();
            p.numero = q[QStringLiteral("NUM_EDITAL")].asString();
            p.nomeModalidade = q[QStringLiteral("MODALIDADE")].asString();
            p.funcao = q[QStringLiteral("FUNCAO")].asString().trimmed();
            todas << p;
        }
    }
    Permissao atual;
    bool achou = false;
    // The first row whose period belongs to this kind wins: rows for periods 13 and 17 with tipo 1
    // choose 17.
    for (const Permissao &p : todas)
        if (periodos.contains(p.periodo)) {
            atual = p;
            achou = true;
            break;
        }
    // These members are set even when the sending is refused; with no match they become 0 and
    // empty strings.
    editalAtual = atual.edital;
    tipoRelatorio = atual.tipo;
    numEdital = atual.numero;
    periodoAtual = atual.periodo;
    modalidade = atual.modalidade;
    // A matching row whose FUNCAO is "MENSAGEM" still refuses the sending, but its call is the one
    // named in the notice.
    permitido = achou && atual.funcao != QLatin1String("MENSAGEM");
    if (permitido)
        return true;

    // The call's number and modality are the same on every row: the notice
    // names them even when no period of this kind was found at all.
    const Permissao aviso = achou || todas.isEmpty() ? atual : todas.first();
    s.Confirmado = false;
    app::TFConfirma::avisar({QStringLiteral("Atenção!"), QString(), QStringLiteral("Para o EDITAL ") + aviso.numero, QString(),
                        aviso.nomeModalidade, QString(),
                        tipo == 1 ? QStringLiteral("O período de Envio de Relatórios está fora de Prazo.")
                                  : QStringLiteral("O período de Envio de Pareceres está fora de Prazo.")},
                       QStringLiteral("Fora do Prazo !"), editor_);
    s.Confirmado = false;
    // Logged on the central connection with project 0 and level 1.
    app::CRIALOG(&shell_, DBReitoria, 0,
                 QStringLiteral("Para o Edital \"") + aviso.numero
                     + QStringLiteral("\" o período para envio está Fora do Prazo!"),
                 1);
    return false;
}

// ---- Reports -------------------------------------------------------------------------

void TDMEnvio::ENVIARELATORIO(int codEdital, int codPessoa, int codProjetoImp_, int codProjeto)
{
    // The previous receipts are dropped first, so a refused period leaves the list empty.
    comprovantes.clear();
    if (!VERIFICADATAS(codEdital, codProjetoImp_, 1))
        return;
    app::Shell &s = shell_;
    // The waiting panel lives for the rest of the function, including an exit by exception.
    app::PainelAguarde aguarde(shell_, QStringLiteral("Aguarde Enviando Projetos"), editor_);
    QList<Relatorio> relatorios;
    {
        // Read through the main window's local transaction; only plans of the call found by the
        // check and reports of its type are taken.
        fb::Query q(s.DBLocal0(), s.IBTransact());
        q.setSql(QStringLiteral(
            "Select R.COD_RELATORIO, coalesce(R.COD_RELATORIO_IMP, 0) as COD_RELATORIO_IMP, R.COD_PESSOA, R.ATIVO, "
            "R.ARQUIVO_RTF, R.RESUMO, R.CRC_MD5, R.PALAVRAS_CHAVE, "
            "coalesce(PL.COD_PLANOTRABALHO_IMP, 0) as COD_PLANOTRABALHO_IMP "
            "From PROJ_RELATORIO R Join PROJ_PLANOTRABALHO PL on PL.COD_PLANOTRABALHO = R.COD_PLANOTRABALHO "
            "and PL.COD_EDITAL = :COD_EDITAL "
            "Where R.COD_PROJETO = :COD_PROJETO and R.COD_PESSOA = :COD_PESSOA and trim(R.TIPORELATORIO) = :TIPO "
            "Order by R.COD_RELATORIO"));
        q.setInt(QStringLiteral("COD_EDITAL"), editalAtual);
        q.setInt(QStringLiteral("COD_PROJETO"), codProjeto);
        q.setInt(QStringLiteral("COD_PESSOA"), codPessoa);
        q.setText(QStringLiteral("TIPO"), tipoRelatorio);
        for (q.open(); !q.eof(); q.next()) {
            Relatorio r;
            r.codRelatorio = q[QStringLiteral("COD_RELATORIO")].asInt();
            r.codRelatorioImp = q[QStringLiteral("COD_RELATORIO_IMP")].asInt();
            r.codPlanoImp = q[QStringLiteral("COD_PLANOTRABALHO_IMP")].asInt();
            r.codPessoa = q[QStringLiteral("COD_PESSOA")].asInt();
            r.ativo = q[QStringLiteral("ATIVO")].asString();
            r.semArquivo = q[QStringLiteral("ARQUIVO_RTF")].isNull();
            r.arquivo = q[QStringLiteral("ARQUIVO_RTF")].asBytes();
            r.semResumo = q[QStringLiteral("RESUMO")].isNull();
            r.resumo = q[QStringLiteral("RESUMO")].asBytes();
            r.crcMd5 = q[QStringLiteral("CRC_MD5")].asString();
            r.palavrasChave = q[QStringLiteral("PALAVRAS_CHAVE")].asString();
            relatorios << r;
        }
    }
    // Reports go one by one, each in its own central transaction; a checksum failure throws
    // SilentAbort from enviaRelatorio, which ends the loop with the earlier reports already sent
    // and recorded.
    for (const Relatorio &r : relatorios) {
        // a plan the university does not know cannot hold a report there
        if (r.codPlanoImp <= 0)
            continue;
        enviaRelatorio(r);
    }
}

void TDMEnvio::enviaRelatorio(const Relatorio &r)
{
    app::Shell &s = shell_;
    const print::ContextoEnvio ctx = contexto();
    print::DadosComprovanteRelatorio recibo;
    QDateTime agora;
    {
        fb::ScopedTransaction tr(DBReitoria);
        QString crcArq, crc;
        {
            fb::Query q(DBReitoria, tr);
            q.setSql(QStringLiteral(
                "Select * From INS_UPD_RELATORIOBOLSISTA(:COD_RELATORIO, :COD_PROJETO, :COD_PLANO, :COD_PESSOA, "
                ":RESUMO, :ARQUIVO_RTF, :CRC_MD5, :TIPORELATORIO, :ATIVO, :PALAVRAS_CHAVE)"));
            // 0 for a report never sent; otherwise the central key from an earlier sending, passed
            // back to the procedure.
            q.setInt(QStringLiteral("COD_RELATORIO"), r.codRelatorioImp);
            q.setInt(QStringLiteral("COD_PROJETO"), codProjetoImp);
            q.setInt(QStringLiteral("COD_PLANO"), r.codPlanoImp);
            q.setInt(QStringLiteral("COD_PESSOA"), r.codPessoa);
            poeBlob(q, QStringLiteral("RESUMO"), r.resumo, r.semResumo);
            poeBlob(q, QStringLiteral("ARQUIVO_RTF"), r.arquivo, r.semArquivo);
            q.setText(QStringLiteral("CRC_MD5"), r.crcMd5);
            q.setText(QStringLiteral("TIPORELATORIO"), tipoRelatorio);
            q.setText(QStringLiteral("ATIVO"), r.ativo);
            q.setText(QStringLiteral("PALAVRAS_CHAVE"), r.palavrasChave);
            q.open();
            // Kept in the member, which the receipt preparation and the local update below read.
            codRelatorioImp = q[QStringLiteral("COD_RELATORIO_IMP")].asInt();
            crcArq = q[QStringLiteral("CRC_ARQ")].asString();
            crc = q[QStringLiteral("CRC")].asString();
        }
        passo(QStringLiteral("relatorio"));
        // The file checksum the procedure returns must equal the local CRC_MD5, both trimmed; any
        // difference rolls back and stops the whole sending.
        if (crcArq.trimmed() != r.crcMd5.trimmed()) {
            // nothing of this report stays centrally; the local row keeps
            // the key it had
            tr.rollback();
            app::message(QStringLiteral("Erro de consistência do arquivo! Cancelando Envio, tente novamente."),
                         app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, editor_);
            app::CRIALOG(&shell_, DBReitoria, codProjetoImp,
                         QStringLiteral("ERRO!!! Término Envio Relatório Projeto: ") + QString::number(codProjetoImp)
                             + QStringLiteral(" CRC: ") + crc.trimmed(),
                         1);
            throw app::SilentAbort();
        }
        // Prepared inside the same central transaction before the commit; its `momento` becomes
        // the DATAHORA_IMP written locally and the registry time.
        recibo = print::preparaComprovanteRelatorio(DBReitoria, tr, ctx, codRelatorioImp);
        agora = recibo.momento;
        passo(QStringLiteral("protocolo"));
        tr.commit();
    }
    passo(QStringLiteral("confirmado"));

    // The central report is whole: its key and time here.
    fb::Transaction &local = s.IBTransact();
    {
        // The local update is committed at once, before the registry entry and the receipt are
        // written.
        fb::RetainingScope unidade(local);
        fb::Query u(s.DBLocal0(), local);
        u.setSql(QStringLiteral("Update PROJ_RELATORIO Set COD_RELATORIO_IMP = :COD_RELATORIO_IMP, "
                                "TIPORELATORIO = :TIPORELATORIO, DATAHORA_IMP = :DATAHORA_IMP "
                                "Where COD_RELATORIO = :COD_RELATORIO"));
        u.setInt(QStringLiteral("COD_RELATORIO_IMP"), codRelatorioImp);
        u.setText(QStringLiteral("TIPORELATORIO"), tipoRelatorio);
        u.setDateTime(QStringLiteral("DATAHORA_IMP"), agora);
        u.setInt(QStringLiteral("COD_RELATORIO"), r.codRelatorio);
        u.exec();
        unidade.commit();
    }

    app::registro::enviado(shell_, app::registro::kRelatorio, r.codRelatorio, agora, recibo.protocolo);
    // The folder and opener come from `saida`, which the editor sets.
    const print::SaidaComprovante destino = print::saidaComprovante(shell_, saida.pasta, saida.abre);
    comprovantes << print::emiteComprovanteRelatorio(DBReitoria, ctx, recibo, destino).arquivo;
    app::CRIALOG(&shell_, DBReitoria, 0, QStringLiteral("PROJ_RELATORIO - Finalizado envio Relatório"), 2);
}

// ---- Opinions ------------------------------------------------------------------------

bool TDMEnvio::VERIFICAREFAZER(int codRelatorioImp_)
{
    // Looks for an active evaluation with SITUACAO 'R' and type '1' on this central report in the
    // current call. Only in PeriodosRefazer does the answer matter: period 21 with no such row
    // gives false and the opinion is skipped, while period 13 always gives true.
    fb::Query q(DBReitoria);
    q.setSql(QStringLiteral("Select first 1 COD_AVALIACAO From PROJ_AVALIACAO Where COD_RELATORIO = :COD_RELATORIO "
                            "and COD_EDITAL = :COD_EDITAL and SITUACAO = 'R' and TIPOAVALIACAO = '1' and ATIVO = 'S'"));
    q.setInt(QStringLiteral("COD_RELATORIO"), codRelatorioImp_);
    q.setInt(QStringLiteral("COD_EDITAL"), editalAtual);
    q.open();
    const bool refazer = !q.eof();
    return PeriodosRefazer.contains(periodoAtual) ? refazer : true;
}

void TDMEnvio::ENVIAPARECER(int codEdital, int codPessoa, int codProjetoImp_, int codProjeto)
{
    // Opinions are selected by project only.
    Q_UNUSED(codPessoa);
    comprovantes.clear();
    if (!VERIFICADATAS(codEdital, codProjetoImp_, 2))
        return;
    app::Shell &s = shell_;
    app::PainelAguarde aguarde(shell_, QStringLiteral("Aguarde Enviando Projetos"), editor_);
    // The central time is read once: every opinion's DATAHORA_IMP, the registry entries and the
    // protocol share it.
    const QDateTime inicio = app::DATAHORA(DBReitoria);
    QStringList itens;

    struct Parecer {
        int codParecer = 0, codParecerImp = 0, avaliador = 0, relatorioImp = 0, planoImp = 0;
        QByteArray texto;
        bool semTexto = true;
        QString ativo, bolsista, tituloPlano;
    };
    QList<Parecer> pareceres;
    QString tituloProjeto;
    {
        fb::Query q(s.DBLocal0(), s.IBTransact());
        q.setSql(QStringLiteral(
            "Select PR.COD_PARECERELATORIO, coalesce(PR.COD_PARECER_IMP, 0) as COD_PARECER_IMP, PR.COD_AVALIADOR, "
            "PR.PARECER, PR.ATIVO, coalesce(R.COD_RELATORIO_IMP, 0) as COD_RELATORIO_IMP, P.COD_PROJETO_IMP, "
            "coalesce(PL.COD_PLANOTRABALHO_IMP, 0) as COD_PLANOTRABALHO_IMP, G.NOMECOMPLETO, "
            "P.TITULO as TITULO_PROJETO, PL.TITULO as TITULO_PLANO "
            "From PROJ_PARECERRELATORIO PR "
            "Join PROJ_RELATORIO R on R.COD_RELATORIO = PR.COD_RELATORIO and trim(R.TIPORELATORIO) = :TIPO "
            "Join PROJ_PROJETOS P on P.COD_PROJETO = PR.COD_PROJETO "
            "Join PROJ_PLANOTRABALHO PL on PL.COD_PLANOTRABALHO = PR.COD_PLANOTRABALHO "
            "and PL.COD_EDITAL = :COD_EDITAL and PL.COD_PROJETO = PR.COD_PROJETO "
            "Left Join GER_PESSOA G on G.COD_PESSOA = R.COD_PESSOA "
            "Where PR.COD_PROJETO = :COD_PROJETO Order by PR.COD_PARECERELATORIO"));
        q.setText(QStringLiteral("TIPO"), tipoRelatorio);
        q.setInt(QStringLiteral("COD_EDITAL"), editalAtual);
        q.setInt(QStringLiteral("COD_PROJETO"), codProjeto);
        for (q.open(); !q.eof(); q.next()) {
            Parecer p;
            p.codParecer = q[QStringLiteral("COD_PARECERELATORIO")].asInt();
            p.codParecerImp = q[QStringLiteral("COD_PARECER_IMP")].asInt();
            p.avaliador = q[QStringLiteral("COD_AVALIADOR")].asInt();
            p.semTexto = q[QStringLiteral("PARECER")].isNull();
            p.texto = q[QStringLiteral("PARECER")].asBytes();
            p.ativo = q[QStringLiteral("ATIVO")].asString();
            p.relatorioImp = q[QStringLiteral("COD_RELATORIO_IMP")].asInt();
            p.planoImp = q[QStringLiteral("COD_PLANOTRABALHO_IMP")].asInt();
            p.bolsista = q[QStringLiteral("NOMECOMPLETO")].asString();
            p.tituloPlano = q[QStringLiteral("TITULO_PLANO")].asString();
            // Every row belongs to the project filtered by COD_PROJETO, so the last value read is
            // that project's title; with no rows it stays empty.
            tituloProjeto = q[QStringLiteral("TITULO_PROJETO")].asString();
            pareceres << p;
        }
    }
    app::CRIALOG(&shell_, DBReitoria, 0, QStringLiteral("Enviando PROJ_PARECERRELATORIO"), 2);

    QList<int> enviados; // local keys of the opinions the university now holds
    for (const Parecer &p : pareceres) {
        // an opinion is on a report the university holds
        if (p.relatorioImp <= 0 || !VERIFICAREFAZER(p.relatorioImp))
            continue;
        int chave = 0;
        {
            // Each opinion commits in its own transaction, so an exception on a later one leaves
            // the earlier ones sent.
            fb::ScopedTransaction tr(DBReitoria);
            fb::Query q(DBReitoria, tr);
            q.setSql(QStringLiteral("Select * From INS_UPD_PARECER(:COD_PARECER, :COD_PROJETO, :COD_PLANOTRABALHO, "
                                    ":COD_PESSOA, :COD_RELATORIO, :PARECER, :ATIVO)"));
            q.setInt(QStringLiteral("COD_PARECER"), p.codParecerImp);
            q.setInt(QStringLiteral("COD_PROJETO"), codProjetoImp);
            q.setInt(QStringLiteral("COD_PLANOTRABALHO"), p.planoImp);
            q.setInt(QStringLiteral("COD_PESSOA"), p.avaliador);
            q.setInt(QStringLiteral("COD_RELATORIO"), p.relatorioImp);
            poeBlob(q, QStringLiteral("PARECER"), p.texto, p.semTexto);
            q.setText(QStringLiteral("ATIVO"), p.ativo);
            q.open();
            chave = q[QStringLiteral("COD_PARECER_IMP")].asInt();
            q.close();
            tr.commit();
        }
        // Each sent opinion adds a line to the protocol.
        itens << QStringLiteral(" Enviado Parecer do Relatório do Plano de Trabalho - \"") + p.tituloPlano.toUpper()
                     + QStringLiteral("\" - Bolsista: ") + p.bolsista;
        fb::Transaction &local = s.IBTransact();
        {
            fb::RetainingScope unidade(local);
            fb::Query u(s.DBLocal0(), local);
            u.setSql(QStringLiteral("Update PROJ_PARECERRELATORIO Set COD_PARECER_IMP = :COD_PARECER_IMP, "
                                    "DATAHORA_IMP = :DATAHORA_IMP Where COD_PARECERELATORIO = :COD_PARECERELATORIO"));
            u.setInt(QStringLiteral("COD_PARECER_IMP"), chave);
            // The start time of the sending, not the moment of this commit.
            u.setDateTime(QStringLiteral("DATAHORA_IMP"), inicio);
            u.setInt(QStringLiteral("COD_PARECERELATORIO"), p.codParecer);
            u.exec();
            unidade.commit();
        }
        // Counted only after the local row holds its central key; these get the registry entries
        // below.
        enviados << p.codParecer;
    }

    // The reports of the project that still wait for an opinion.
    {
        // Reports of the logged user's project, of the current type, active, with no active
        // opinion on them centrally.
        fb::Query q(DBReitoria);
        q.setSql(QStringLiteral(
            "Select P.TITULO, G.NOMECOMPLETO From PROJ_RELATORIO R "
            "Join PROJ_PLANOTRABALHO PL on PL.COD_PLANOTRABALHO = R.COD_PLANOTRABALHO "
            "Join PROJ_PROJETOS P on P.COD_PROJETO = PL.COD_PROJETO "
            "Left Join GER_PESSOA G on G.COD_PESSOA = R.COD_PESSOA "
            "Where P.COD_PESSOA = :COD_PESSOA and P.COD_PROJETO = :COD_PROJETO and PL.COD_EDITAL = :COD_EDITAL "
            "and R.ATIVO = 'S' and trim(R.TIPORELATORIO) = :TIPO and not exists (Select 1 From PROJ_PARECERRELATORIO "
            "PA Where PA.COD_RELATORIO = R.COD_RELATORIO and PA.ATIVO = 'S') Order by P.TITULO, R.COD_RELATORIO"));
        q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
        q.setInt(QStringLiteral("COD_PROJETO"), codProjetoImp);
        q.setInt(QStringLiteral("COD_EDITAL"), editalAtual);
        q.setText(QStringLiteral("TIPO"), tipoRelatorio);
        QStringList faltam;
        for (q.open(); !q.eof(); q.next())
            faltam << QStringLiteral("NÃO EXISTE Parecer para Relatório do Projeto - ")
                          + q[QStringLiteral("TITULO")].asString() + QStringLiteral(" - Bolsista: ")
                          + q[QStringLiteral("NOMECOMPLETO")].asString();
        q.close();
        // Each missing opinion also goes to the protocol and is logged on the local project code
        // with level 1.
        for (const QString &f : faltam) {
            itens << f;
            app::CRIALOG(&shell_, DBReitoria, codProjeto, f, 1);
        }
    }

    // One protocol for the whole sending, issued even when no opinion was sent; its protocol
    // number goes to every registry entry.
    const print::SaidaComprovante destino = print::saidaComprovante(shell_, saida.pasta, saida.abre);
    const print::ResultadoComprovante recibo =
        print::PROTOCOLOPARECER(DBReitoria, contexto(), inicio, tituloProjeto, itens, destino);
    comprovantes << recibo.arquivo;
    for (int codParecer : enviados)
        app::registro::enviado(shell_, app::registro::kParecer, codParecer, inicio, recibo.protocoloEnvio);
    app::CRIALOG(&shell_, DBReitoria, 0, QStringLiteral("Finalizado Envio PROJ_PARECERRELATORIO"), 2);
}

} // namespace reports
