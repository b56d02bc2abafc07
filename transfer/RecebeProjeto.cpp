/*
 * Copies one central project into the local database, replacing the local copy received before it.
 * `recebe` resets the per-project state (the central key `central_k_`, the new local key `novo_`,
 * the previous local key `anterior_` and the `lidas_` cache of central reads), checks that the
 * central header is active, then runs its steps in a fixed order and commits only after the last
 * one. Most child tables go through `filhos`, which turns a `mapa::TabelaFilha` description into a
 * `Copia`, and `copia`, which runs it: read the central rows, delete the previous local rows,
 * insert the new ones. The header, files, plans, modality, extension complement, situations and
 * grants have steps of their own. A document whose checksum fails after storing ends the receiving
 * through `falhaDeDocumento`, and `recebeComAtividades` wraps the whole run so that the activity
 * rows are recorded either way.
 */
#include "transfer/RecebeProjeto.h"
#include "transfer/DocumentosEmLinhas.h"
#include "transfer/TextoEmLinha.h"
#include "transfer/AtividadesEnvio.h"
#include "transfer/EnvioProjetoPartes.h"
#include "transfer/MapaProjeto.h"

#include "app/Application.h"
#include "app/MessageService.h"
#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QList>
#include <QPair>

namespace transfer {

// One child table copied from the central database: the central select,
// the local delete of the previous copy (by the previous local key), the
// local insert whose parameters take the central columns of the same name
// unless `ajusta` sets them, and the lines and activity rows around it.
struct RecebeProjeto::Copia {
    // The central select. It may name :CDPROJETO and :CDPESSOA; `centrais` binds each one only
    // when the statement names it. Together with the key, the text is also the cache key of the
    // rows read.
    QString selecao;
    QString apaga;                 // empty: nothing deleted first
    // -1 resolves to `anterior_` in `copia`; a resolved key of 0 or less skips the delete. For
    // example, on a first receiving `anterior_` is 0, so nothing is deleted.
    int apagaPor = -1;             // the key of the delete (default: the previous local key)
    // Parameters are filled by name. COD_PROJETO always takes `novo_`, any other name takes the
    // central column of that name, and a name the central row lacks is set null.
    QString insercao;
    // Runs after the by-name fill for every row, so whatever it sets overrides the central value.
    std::function<void(fb::Query &insercao, const envio::Linha &central)> ajusta;
    QString inicioLog, inicioAtividade, fimLog, fimAtividade;
    // 0 means `central_k_`. The extension children set the central complement key here instead.
    int chaveCentral = 0;          // :CDPROJETO of the select
};

namespace {

// Returns the first column of the first row, or 0 when the select finds no row. Callers therefore
// treat 0 as "not found" and test for a positive key.
int umInteiro(fb::Database &db, fb::Transaction &tr, const QString &sql, const QString &nome, int valor)
{
    fb::Query q(db, tr);
    q.setSql(sql);
    q.setInt(nome, valor);
    q.open();
    return q.eof() ? 0 : q.field(0).asInt();
}

} // namespace

// Keeps references, so both databases and the local transaction must outlive this object.
// `codPessoa` filters the plans and binds :CDPESSOA for a non-professor; `professor` also decides
// whether the auxiliary rows are received.
RecebeProjeto::RecebeProjeto(fb::Database &local, fb::Transaction &trLocal, fb::Database &central, int codPessoa,
                             bool professor)
    : local_(local)
    , tr_(trLocal)
    , central_(central)
    , codPessoa_(codPessoa)
    , professor_(professor)
{
}

RecebeProjeto::~RecebeProjeto() = default;

// Writes nothing when no line callback is set or the line is empty, so a caption left empty in a
// description produces no line. `embranco` adds a blank line after the text.
void RecebeProjeto::log(const QString &linha, bool embranco)
{
    if (!linhaLog || linha.isEmpty())
        return;
    linhaLog(linha);
    if (embranco)
        linhaLog(QString());
}

// Like `log`: no callback or an empty text records nothing.
void RecebeProjeto::registra(const QString &texto)
{
    if (atividade && !texto.isEmpty())
        atividade(texto);
}

// Returns a reference into `lidas_`, which `recebe` clears for each project. A cache key looks
// like "Select * From T Where COD_PROJETO=:CDPROJETO#1234", so the same select under a different
// parent key is read separately.
const QList<envio::Linha> &RecebeProjeto::centrais(const QString &selecao, int chave)
{
    // A table read twice in one receiving (the partners and participants,
    // with the complement and again with the other rows) is read once.
    const QString id = selecao + u'#' + QString::number(chave);
    const auto it = lidas_.constFind(id);
    if (it != lidas_.constEnd())
        return *it;
    // The rows are read whole through `envio::leLinhas` on the central default transaction,
    // binding only the parameters the select names.
    return *lidas_.insert(id, envio::leLinhas(central_, central_.defaultTransaction(), selecao, [&](fb::Query &cen) {
        if (cen.paramNames().contains(QStringLiteral("CDPROJETO")))
            cen.setInt(QStringLiteral("CDPROJETO"), chave);
        if (cen.paramNames().contains(QStringLiteral("CDPESSOA")))
            cen.setInt(QStringLiteral("CDPESSOA"), codPessoa_);
    }));
}

// The central rows are read before the local delete, and the insert is prepared once and
// re-executed for each row with its parameters set again.
void RecebeProjeto::copia(const Copia &c)
{
    const QList<envio::Linha> &linhas = centrais(c.selecao, c.chaveCentral ? c.chaveCentral : central_k_);
    // An explicit `apagaPor` of 0 or more replaces the previous local key; `outros` and the
    // complement's partners pass `novo_` so that rows inserted earlier in this same receiving are
    // removed.
    const int apagaPor = c.apagaPor >= 0 ? c.apagaPor : anterior_;
    // Skipped when there is no delete statement (the extension children) or no positive key.
    if (!c.apaga.isEmpty() && apagaPor > 0) {
        fb::Query d(local_, tr_);
        d.setSql(c.apaga);
        d.setInt(QStringLiteral("CDPROJETO"), apagaPor);
        d.exec();
    }
    log(c.inicioLog);
    registra(c.inicioAtividade);
    fb::Query ins(local_, tr_);
    ins.setSql(c.insercao);
    ins.prepare();
    const QStringList params = ins.paramNames();
    for (const envio::Linha &l : linhas) {
        for (const QString &p : params) {
            const qsizetype i = l.nomes.indexOf(p);
            // COD_PROJETO is tested before the column lookup, so the central project key in the
            // row never reaches the local insert.
            if (p == QLatin1String("COD_PROJETO"))
                ins.setInt(p, novo_);
            else if (i >= 0)
                poeValor(ins, p, l.valores.at(i));
            else
                ins.setNull(p);
        }
        // Runs after the loop over the parameters, so its values override the by-name fill.
        if (c.ajusta)
            c.ajusta(ins, l);
        // One insert per central row; no central rows means only the captions are written.
        ins.exec();
    }
    log(c.fimLog);
    registra(c.fimAtividade);
}

// Builds the copy of one described child table under `chavePai`. For example, colunas "A, B" with
// `DataHora::Ambos` and chaveImp "X_IMP" under COD_PROJETO give "INSERT INTO T (COD_PROJETO, A, B,
// DATAHORA_IMP, X_IMP) VALUES (:COD_PROJETO, :A, :B, :DATAHORA_IMP, :X_IMP)".
RecebeProjeto::Copia RecebeProjeto::filhos(const mapa::TabelaFilha &t, const char *chavePai)
{
    const QString tabela = QLatin1String(t.tabela);
    const QString pai = QLatin1String(chavePai);
    QStringList lista = QString::fromLatin1(t.colunas).split(QStringLiteral(", "));
    // Only `Ambos` brings the stamp back; `SoEnvio` and `Nenhuma` leave DATAHORA_IMP out of the
    // insert.
    if (t.dataHora == mapa::DataHora::Ambos)
        lista << QStringLiteral("DATAHORA_IMP");
    if (t.chaveImp)
        lista << QLatin1String(t.chaveImp);
    Copia c;
    // The parent key is always bound as :CDPROJETO, even when the parent is the complement.
    c.selecao = QStringLiteral("Select * From %1 Where %2=:CDPROJETO").arg(tabela, pai);
    // A delete is built only for children of the project; children of the complement get none
    // here.
    if (pai == QLatin1String("COD_PROJETO"))
        c.apaga = QStringLiteral("Delete From %1 Where COD_PROJETO=:CDPROJETO").arg(tabela);
    c.insercao = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:%2, :%4)")
                     .arg(tabela, pai, lista.join(QStringLiteral(", ")), lista.join(QStringLiteral(", :")));
    // The *_IMP column is filled from the central row's own key column (`chaveCentral`), replacing
    // whatever the by-name fill put there.
    if (t.chaveImp)
        c.ajusta = [imp = t.chaveImp, central = t.chaveCentral](fb::Query &ins, const envio::Linha &cen) {
            poeValor(ins, QLatin1String(imp), cen[central]);
        };
    // The receiving captions of the description; the sending ones are not used here.
    c.inicioLog = envio::texto(t.recebimento.inicioLog);
    c.inicioAtividade = envio::texto(t.recebimento.inicioAtividade);
    c.fimLog = envio::texto(t.recebimento.fimLog);
    c.fimAtividade = envio::texto(t.recebimento.fimAtividade);
    return c;
}

// Returns false only when the central project is missing or inactive; any other failure leaves as
// an exception.
bool RecebeProjeto::recebe(int codProjetoCentral)
{
    central_k_ = codProjetoCentral;
    novo_ = 0;
    lidas_.clear();
    semPlano_.clear();
    // Done before the scope opens, so a later rollback cannot reach work from before this project.
    tr_.commitRetaining(); // what came before is not this project's to undo
    // Every step below runs inside this scope, and its commit is reached only after the last step.
    fb::RetainingScope unidade(tr_);
    // The central header, read once: without an active one nothing is received.
    fb::Query cabecalhoCentral(central_, central_.defaultTransaction());
    cabecalhoCentral.setSql(
        QStringLiteral("Select * From PROJ_PROJETOS Where COD_PROJETO=:CDPROJETO and ATIVO='S'"));
    cabecalhoCentral.setInt(QStringLiteral("CDPROJETO"), central_k_);
    cabecalhoCentral.open();
    if (cabecalhoCentral.eof()) {
        log(QStringLiteral("PROJ_PROJETOS - Projeto %1 inativo na Reitoria: não foi recebido").arg(central_k_));
        return false;
    }
    // Read before `cabecalho` deletes the previous header, because `modalidade` and the default
    // deletes of `copia` need that old local key. It is 0 when the project was never received.
    anterior_ = umInteiro(local_, tr_, QStringLiteral("Select COD_PROJETO From PROJ_PROJETOS Where "
                                                      "COD_PROJETO_IMP=:CDPROJETO"),
                          QStringLiteral("CDPROJETO"), central_k_);
    guardaRelatorios();
    // Sets `novo_`, which every later step writes as the local parent key, so it must run before
    // them.
    cabecalho(cabecalhoCentral);
    arquivo();
    // Must precede `bolsistas`, which maps each grant's central plan key to a plan received here
    // under `novo_`.
    planos();
    // Also receives the extension complement and the other rows, once for each central modality
    // row.
    modalidade();
    editais();
    situacoes();
    bolsistas();
    // For a non-professor the auxiliary rows are not received.
    if (professor_)
        auxiliares();
    devolveRelatorios();
    relatorios();
    devolvePareceres();
    pareceres();
    unidade.commit();
    return true;
}

// ---- The steps ----------------------------------------------------------------------

void RecebeProjeto::cabecalho(const fb::Query &cen)
{
    // The title comes from the header already read in `recebe`.
    log(QStringLiteral("PROJ_PROJETOS - Recebendo Projeto ") + cen.field(QStringLiteral("TITULO")).asString());
    registra(QStringLiteral("Recebimento PRO_PROJETOS"));
    {
        // Removes the previous local header by its central key before the new row is inserted.
        fb::Query d(local_, tr_);
        d.setSql(QStringLiteral("Delete From PROJ_PROJETOS Where COD_PROJETO_IMP=:CDPROJETO"));
        d.setInt(QStringLiteral("CDPROJETO"), central_k_);
        d.exec();
    }
    fb::Query ins(local_, tr_);
    ins.setSql(QStringLiteral(
        "INSERT INTO PROJ_PROJETOS (TITULO,SUBTITULO,COD_PESSOA,COD_INSTITUICAO,COD_GRUPOPESQUISA,"
        "COD_LINHAPESQUISA,COD_AREACONHECIMENTO,COD_GAREACONHECIMENTO,COD_SAREACONHECIMENTO,DT_INICIO,"
        "DT_TERMINO,ATIVO,CARGAHORARIA,COD_PROJETO_IMP,ALTENV_IMP,DATAHORA_IMP) values"
        "(:TITULO,:SUBTITULO,:COD_PESSOA,:COD_INSTITUICAO,:COD_GRUPOPESQUISA,:COD_LINHAPESQUISA,"
        ":COD_AREACONHECIMENTO,:COD_GAREACONHECIMENTO,:COD_SAREACONHECIMENTO,:DT_INICIO,:DT_TERMINO,:ATIVO,"
        ":CARGAHORARIA,:COD_PROJETO_IMP,:ALTENV_IMP,:DATAHORA_IMP)"));
    // Only parameters that the central row also has as fields are copied. COD_PROJETO_IMP and
    // ALTENV_IMP are then set explicitly, overriding any central value.
    for (const QString &p : ins.paramNames())
        if (cen.hasField(p))
            ins.setFrom(p, cen.field(p));
    ins.setInt(QStringLiteral("COD_PROJETO_IMP"), central_k_);
    ins.setText(QStringLiteral("ALTENV_IMP"), QStringLiteral("N"));
    ins.exec();
    // The insert gives no COD_PROJETO, so the new local key is read back through the central key
    // just stored. It would be 0 if the row could not be found.
    novo_ = umInteiro(local_, tr_, QStringLiteral("SELECT COD_PROJETO From PROJ_PROJETOS Where COD_PROJETO_IMP=:CDPROJETO"),
                      QStringLiteral("CDPROJETO"), central_k_);
    log(QStringLiteral("PROJ_PROJETOS - Finalizado Recebimento Projeto  ") + QString::number(central_k_));
    registra(QStringLiteral("Finalizado Recebimento PRO_PROJETOS"));
}

void RecebeProjeto::falhaDeDocumento()
{
    // The rollback runs before the message and the throw, so the work rolled back stays undone
    // even if showing the message fails.
    tr_.rollbackRetaining(); // the project as it was, without the document
    app::message(QStringLiteral("Ocorreu um erro durante o recebeimento do Arquivo. Inicie Novamente!"),
                 app::Icon::Error, app::Buttons::Ok, QStringLiteral("AVISO"));
    log(QStringLiteral("Ocorreu um erro durante o Recebimento do Arquivo"), false);
    // A `SilentAbort`, so `recebe` never returns; `recebeComAtividades` still records the
    // activities and rethrows it.
    throw app::SilentAbort();
}

namespace {

// A document read in rows as the parameter of the local insert (null when
// the central row holds none).
void poeDocumento(fb::Query &ins, const QString &parametro, const QHash<qint64, QByteArray> &documentos, qint64 chave)
{
    // Documents are keyed by the central row key. A key absent from the map stores null rather
    // than failing.
    const auto it = documentos.constFind(chave);
    if (it == documentos.constEnd())
        ins.setNull(parametro);
    else
        ins.setBlob(parametro, *it);
}

} // namespace

void RecebeProjeto::arquivo()
{
    // The central rows are read through `selecaoEmLinha`, so RESUMO arrives as a column of the row
    // under the `kLarguraEmLinha` width.
    fb::Query cen(central_, central_.defaultTransaction());
    // the summary travels in the row when it fits
    cen.setSql(selecaoEmLinha(QStringLiteral("Select * From PROJ_ARQUIVO Where COD_PROJETO=:CDPROJETO"),
                              {{QStringLiteral("RESUMO"), kLarguraEmLinha}}));
    cen.setInt(QStringLiteral("CDPROJETO"), central_k_);
    fb::Query ins(local_, tr_);
    ins.setSql(QStringLiteral("INSERT INTO PROJ_ARQUIVO (COD_ARQUIVO,COD_PROJETO,CRC_MD5,COD_ARQUIVO_IMP,"
                              "DATAHORA_IMP,PALAVRASCHAVE,RESUMO,ARQUIVO_RTF, ALTENV_IMP)"
                              "values (:COD_ARQUIVO,:COD_PROJETO,:CRC_MD5,:COD_ARQUIVO_IMP,"
                              ":DATAHORA_IMP,:PALAVRASCHAVE,:RESUMO,:ARQUIVO_RTF,:ALTENV_IMP)"));
    // the documents come cut into rows, all in a few round trips
    const QHash<qint64, QByteArray> documentos =
        leDocumentos(central_, central_.defaultTransaction(), QStringLiteral("PROJ_ARQUIVO"),
                     QStringLiteral("COD_ARQUIVO"), QStringLiteral("ARQUIVO_RTF"),
                     QStringLiteral("COD_PROJETO = :\"CDPROJETO\""), {{QStringLiteral("CDPROJETO"), central_k_}});
    for (cen.open(); !cen.eof(); cen.next()) {
        log(QStringLiteral("PROJ_ARQUIVO - Recebendo Arquivo de Projeto"));
        registra(QStringLiteral("Recebimento PROJ_ARQUIVO"));
        // The central file key drives the delete of the previous local file, the document lookup,
        // COD_ARQUIVO_IMP and the check.
        const int arquivoCentral = cen.field(QStringLiteral("COD_ARQUIVO")).asInt();
        {
            fb::Query d(local_, tr_);
            d.setSql(QStringLiteral("Delete From PROJ_ARQUIVO Where COD_ARQUIVO_IMP=:CDARQUIVO"));
            d.setInt(QStringLiteral("CDARQUIVO"), arquivoCentral);
            d.exec();
        }
        // Set null again for each row because the insert query is reused between rows.
        ins.setNull(QStringLiteral("COD_ARQUIVO"));
        ins.setInt(QStringLiteral("COD_PROJETO"), novo_);
        for (const char *c : {"CRC_MD5", "DATAHORA_IMP", "PALAVRASCHAVE", "RESUMO"})
            poeDe(ins, QLatin1String(c), cen, QLatin1String(c));
        poeDocumento(ins, QStringLiteral("ARQUIVO_RTF"), documentos, arquivoCentral);
        ins.setInt(QStringLiteral("COD_ARQUIVO_IMP"), arquivoCentral);
        ins.setText(QStringLiteral("ALTENV_IMP"), QStringLiteral("N"));
        ins.exec();
        fb::Query v(local_, tr_);
        // Compares the CRC_MD5 copied into the stored row with the MD5 of the blob as stored. Only
        // a found row reading 'ERRO' fails; no row found lets the step go on.
        v.setSql(QStringLiteral("Select Case When (CRC_MD5=CRC_BLOB('HEX','MD5',ARQUIVO_RTF)) then CRC_MD5 else 'ERRO' "
                                "end as CRC From PROJ_ARQUIVO Where COD_ARQUIVO_IMP=:CDARQUIVO and COD_PROJETO=:P"));
        v.setInt(QStringLiteral("CDARQUIVO"), arquivoCentral);
        v.setInt(QStringLiteral("P"), novo_);
        v.open();
        if (!v.eof() && v.field(QStringLiteral("CRC")).asString() == QLatin1String("ERRO"))
            falhaDeDocumento();
        log(QStringLiteral("PROJ_ARQUIVO - Finalizado Recebimento Arquivo de Projeto"));
        registra(QStringLiteral("Finalizado Recebimento PROJ_ARQUIVO"));
    }
}

void RecebeProjeto::planos()
{
    fb::Query cen(central_, central_.defaultTransaction());
    // A professor receives every plan of the project; anyone else only the plans with a grant row
    // for `codPessoa_`.
    cen.setSql(professor_ ? QStringLiteral("Select * From PROJ_PLANOTRABALHO Where COD_PROJETO=:CDPROJETO")
                          : QStringLiteral("Select PLANO.* From PROJ_PLANOTRABALHO PLANO, PROJ_BOLSISTAXPROJETO BOLSA "
                                           "Where PLANO.COD_PROJETO=:CDPROJETO and BOLSA.COD_PESSOA=:CDPESSOA "
                                           "and PLANO.COD_PLANOTRABALHO=BOLSA.COD_PLANOTRABALHO"));
    cen.setInt(QStringLiteral("CDPROJETO"), central_k_);
    if (!professor_)
        cen.setInt(QStringLiteral("CDPESSOA"), codPessoa_);
    fb::Query ins(local_, tr_);
    // the local plan keeps the checksum of its document, as a saved one does
    ins.setSql(QStringLiteral("INSERT INTO PROJ_PLANOTRABALHO (COD_PLANOTRABALHO,COD_PROJETO,COD_EDITAL,TITULO,"
                              "COD_PLANOTRABALHO_IMP,ARQUIVO, COD_PESSOA, COD_INSTITUICAO, CRC_MD5)"
                              "values (:COD_PLANOTRABALHO,:COD_PROJETO,:COD_EDITAL,:TITULO,"
                              ":COD_PLANOTRABALHO_IMP,:ARQUIVO, :COD_PESSOA, :COD_INSTITUICAO, :CRC_MD5)"));
    // The document filter matches the row filter above, so the map holds only the plans that this
    // loop will insert.
    const QHash<qint64, QByteArray> documentos = leDocumentos(
        central_, central_.defaultTransaction(), QStringLiteral("PROJ_PLANOTRABALHO"),
        QStringLiteral("COD_PLANOTRABALHO"), QStringLiteral("ARQUIVO"),
        professor_ ? QStringLiteral("COD_PROJETO = :\"CDPROJETO\"")
                   : QStringLiteral("COD_PROJETO = :\"CDPROJETO\" and COD_PLANOTRABALHO in (select COD_PLANOTRABALHO "
                                    "from PROJ_BOLSISTAXPROJETO where COD_PESSOA = :\"CDPESSOA\")"),
        professor_ ? QList<std::pair<QString, qint64>>{{QStringLiteral("CDPROJETO"), central_k_}}
                   : QList<std::pair<QString, qint64>>{{QStringLiteral("CDPROJETO"), central_k_},
                                                       {QStringLiteral("CDPESSOA"), codPessoa_}});
    for (cen.open(); !cen.eof(); cen.next()) {
        const QString titulo = cen.field(QStringLiteral("TITULO")).asString();
        const int planoCentral = cen.field(QStringLiteral("COD_PLANOTRABALHO")).asInt();
        log(QStringLiteral("PROJ_PLANOTRABALHO - Recebendo Plano de Trabalho de Bolsista: ") + titulo);
        registra(QStringLiteral("Recebimento PROJ_PLANOTRABALHO"));
        {
            fb::Query d(local_, tr_);
            // The previous local plan is found by its central key, whatever local project it
            // belongs to.
            d.setSql(QStringLiteral("Delete From PROJ_PLANOTRABALHO Where COD_PLANOTRABALHO_IMP=:CDPLANO"));
            d.setInt(QStringLiteral("CDPLANO"), planoCentral);
            d.exec();
        }
        ins.setNull(QStringLiteral("COD_PLANOTRABALHO"));
        ins.setInt(QStringLiteral("COD_PROJETO"), novo_);
        for (const char *c : {"COD_EDITAL", "TITULO", "COD_PESSOA", "COD_INSTITUICAO", "CRC_MD5"})
            ins.setFrom(QLatin1String(c), cen.field(QLatin1String(c)));
        poeDocumento(ins, QStringLiteral("ARQUIVO"), documentos, planoCentral);
        ins.setInt(QStringLiteral("COD_PLANOTRABALHO_IMP"), planoCentral);
        ins.exec();
        fb::Query v(local_, tr_);
        // Here the central CRC_MD5 is passed as a parameter and compared with the MD5 of the
        // stored ARQUIVO. The stored checksum column is also copied from the same central field.
        v.setSql(QStringLiteral("Select Case When (:CRC_MD5 = CRC_BLOB('HEX','MD5',ARQUIVO)) then 'OK' else 'ERRO' "
                                "end as CRC From PROJ_PLANOTRABALHO Where COD_PLANOTRABALHO_IMP=:CDPLANO and "
                                "COD_PROJETO=:P"));
        v.setFrom(QStringLiteral("CRC_MD5"), cen.field(QStringLiteral("CRC_MD5")));
        v.setInt(QStringLiteral("CDPLANO"), planoCentral);
        v.setInt(QStringLiteral("P"), novo_);
        v.open();
        // The result is trimmed before it is compared.
        if (!v.eof() && v.field(QStringLiteral("CRC")).asString().trimmed() == QLatin1String("ERRO"))
            falhaDeDocumento();
        log(QStringLiteral("PROJ_PLANOTRABALHO - Finalizado Recebimento Plano de Trabalho do Bolsista: ") + titulo);
        registra(QStringLiteral("Finalizado Recebimento IC_PLANOTRABALHO"));
    }
}

void RecebeProjeto::modalidade()
{
    fb::Query cen(central_, central_.defaultTransaction());
    cen.setSql(QStringLiteral("Select * From PROJ_MODALIDADE Where COD_PROJETO=:CDPROJETO"));
    cen.setInt(QStringLiteral("CDPROJETO"), central_k_);
    // The central rows are opened before the local delete.
    cen.open();
    // The previous modality rows are deleted by the old local key, and only when a previous copy
    // exists.
    if (anterior_ > 0) {
        fb::Query d(local_, tr_);
        d.setSql(QStringLiteral("Delete From PROJ_MODALIDADE Where COD_PROJETO=:CDPROJETO"));
        d.setInt(QStringLiteral("CDPROJETO"), anterior_);
        d.exec();
    }
    const mapa::TabelaFilha &t = mapa::filha("PROJ_MODALIDADE");
    log(envio::texto(t.recebimento.inicioLog));
    registra(envio::texto(t.recebimento.inicioAtividade));
    fb::Query ins(local_, tr_);
    ins.setSql(QStringLiteral("INSERT INTO PROJ_MODALIDADE (COD_PROJETO,COD_MODALIDADE,COD_MODALIDADEXPROJETO_IMP)"
                              "values (:COD_PROJETO,:COD_MODALIDADE,:COD_MODALIDADEXPROJETO_IMP)"));
    // For each central modality row, `extensao` and `outros` run again. With no modality rows,
    // neither the complement nor the other rows are received; with two, they run twice, and the
    // second `outros` replaces the first one's rows through the delete by `novo_`.
    for (; !cen.eof(); cen.next()) {
        ins.setInt(QStringLiteral("COD_PROJETO"), novo_);
        ins.setFrom(QStringLiteral("COD_MODALIDADE"), cen.field(QStringLiteral("COD_MODALIDADE")));
        ins.setFrom(QStringLiteral("COD_MODALIDADEXPROJETO_IMP"), cen.field(QStringLiteral("COD_MODALIDADEXPROJETO")));
        ins.exec();
        extensao();
        outros();
    }
    log(envio::texto(t.recebimento.fimLog));
    registra(envio::texto(t.recebimento.fimAtividade));
}

void RecebeProjeto::extensao()
{
    fb::Query cen(central_, central_.defaultTransaction());
    cen.setSql(QStringLiteral("Select * From EXT_PROJETOS Where COD_PROJETO=:CDPROJETO"));
    cen.setInt(QStringLiteral("CDPROJETO"), central_k_);
    cen.open();
    // The previous complement goes with its links, events, dates and fees,
    // found by the previous local keys.
    {
        fb::Query d(local_, tr_);
        // The delete is keyed by `novo_`, the project being built, so it removes complements
        // inserted by an earlier modality row of this same receiving.
        d.setSql(QStringLiteral("Delete From EXT_PROJETOS Where COD_PROJETO=:CDPROJETO"));
        d.setInt(QStringLiteral("CDPROJETO"), novo_);
        d.exec();
    }
    log(QStringLiteral("EXT_PROJETOS - Recebendo Projetos de Extensão"));
    registra(QStringLiteral("Recebimento EXT_PROJETOS"));
    for (; !cen.eof(); cen.next()) {
        const int complementoCentral = cen.field(QStringLiteral("COD_PROJETOEXTENSAO")).asInt();
        // The local key is drawn from the generator before the insert, so the children below can
        // reference it.
        const int complemento = [this] {
            fb::Query g(local_, tr_);
            g.setSql(QStringLiteral("SELECT GEN_ID(EXT_COD_PROJETOEXTENSAO_GEN, 1) as CODIGO FROM RDB$DATABASE"));
            g.open();
            return g.field(0).asInt();
        }();
        {
            fb::Query ins(local_, tr_);
            ins.setSql(QStringLiteral(
                "INSERT INTO EXT_PROJETOS (COD_PROJETOEXTENSAO, COD_PROJETO,COD_ATIVIDADE,COD_PROGRAMA,"
                "COD_LINHAPROGRAMATICA,COD_AREATEMATICA,ATIVO,COD_PROJETOEXTENSAO_IMP,DATAHORA_IMP)"
                "VALUES (:COD_PROJETOEXTENSAO, :COD_PROJETO,:COD_ATIVIDADE,:COD_PROGRAMA,:COD_LINHAPROGRAMATICA,"
                ":COD_AREATEMATICA,:ATIVO,:COD_PROJETOEXTENSAO_IMP,:DATAHORA_IMP)"));
            for (const QString &p : ins.paramNames())
                if (cen.hasField(p))
                    ins.setFrom(p, cen.field(p));
            ins.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), complemento);
            ins.setInt(QStringLiteral("COD_PROJETO"), novo_);
            ins.setInt(QStringLiteral("COD_PROJETOEXTENSAO_IMP"), complementoCentral);
            ins.exec();
        }
        // Each link table is selected by the central complement key, and `ajusta` replaces the
        // central parent key with the local one. Since `filhos` builds no delete for this parent,
        // nothing is deleted first.
        for (const mapa::TabelaFilha &t : mapa::LigacoesExtensao) {
            Copia c = filhos(t, "COD_PROJETOEXTENSAO");
            c.chaveCentral = complementoCentral;
            c.ajusta = [complemento](fb::Query &ins, const envio::Linha &) {
                ins.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), complemento);
            };
            copia(c);
        }

        // The event, its dates and their fees.
        fb::Query ev(central_, central_.defaultTransaction());
        ev.setSql(selecaoEmLinha(QStringLiteral("Select * From EXT_EVENTOS Where COD_PROJETOEXTENSAO=:CDPROJETO"),
                                 {{QStringLiteral("COMPLEMENTO"), kLarguraEmLinha}}));
        ev.setInt(QStringLiteral("CDPROJETO"), complementoCentral);
        ev.open();
        // Only the first central event returned gives the key whose dates and fees are received; 0
        // when the complement has no event.
        const int eventoCentral = ev.eof() ? 0 : ev.field(QStringLiteral("COD_EVENTO")).asInt();
        log(QStringLiteral("EXT_EVENTOS - Recebendo Eventos de Extensão "));
        registra(QStringLiteral("Recebendo Eventos de Extensão"));
        int evento = 0;
        for (; !ev.eof(); ev.next()) {
            fb::Query ins(local_, tr_);
            ins.setSql(QStringLiteral("INSERT INTO EXT_EVENTOS (COD_PROJETOEXTENSAO, NUM_VAGAS_MIN, NUM_VAGAS_MAX, "
                                      "CARGA_HORARIA, FREQ_MINIMA, COMPLEMENTO) VALUES (:COD_PROJETOEXTENSAO, "
                                      ":NUM_VAGAS_MIN, :NUM_VAGAS_MAX, :CARGA_HORARIA, :FREQ_MINIMA, :COMPLEMENTO)"));
            for (const QString &p : ins.paramNames())
                if (ev.hasField(p))
                    poeDe(ins, p, ev, p);
            ins.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), complemento);
            ins.exec();
            // The local event key is read once, after the first insert, as the lowest COD_EVENTO
            // of the complement. For example, with two central events both are inserted, but all
            // dates attach to the lowest local key.
            if (evento == 0)
                evento = umInteiro(local_, tr_,
                                   QStringLiteral("Select first 1 COD_EVENTO From EXT_EVENTOS Where "
                                                  "COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO order by COD_EVENTO"),
                                   QStringLiteral("COD_PROJETOEXTENSAO"), complemento);
        }
        log(QStringLiteral("EXT_EVENTOS - Finalizado Recebimento"));
        registra(QStringLiteral("Finalizado Recebimento EXT_EVENTOS"));

        fb::Query datas(central_, central_.defaultTransaction());
        datas.setSql(QStringLiteral("Select * From EXT_DATAEVENTOS Where COD_EVENTO=:COD_EVENTO"));
        datas.setInt(QStringLiteral("COD_EVENTO"), eventoCentral);
        datas.open();
        // the fees of every date of the event, read together
        const QList<envio::Linha> taxas =
            eventoCentral > 0 ? envio::leLinhas(central_, central_.defaultTransaction(),
                                                QStringLiteral("Select * From EXT_TAXAEVENTOS Where COD_EVENTO=:COD_EVENTO"),
                                                [&](fb::Query &q) { q.setInt(QStringLiteral("COD_EVENTO"), eventoCentral); })
                              : QList<envio::Linha>();
        log(QStringLiteral("EXT_DATAEVENTOS - Recebendo Datas de Eventos de Extensão "));
        registra(QStringLiteral("Recebendo Datas de Eventos de Extensão"));
        // With no local event (`evento` 0), no date is received.
        for (; evento > 0 && !datas.eof(); datas.next()) {
            fb::Query ins(local_, tr_);
            ins.setSql(QStringLiteral("INSERT INTO EXT_DATAEVENTOS (COD_TIPODATA, COD_EVENTO, DT_INICIO, DT_FIM, "
                                      "LOCAL_EVENTO) VALUES (:COD_TIPODATA, :COD_EVENTO, :DT_INICIO, :DT_FIM, "
                                      ":LOCAL_EVENTO)"));
            for (const QString &p : ins.paramNames())
                if (datas.hasField(p))
                    ins.setFrom(p, datas.field(p));
            ins.setInt(QStringLiteral("COD_EVENTO"), evento);
            ins.exec();
            fb::Query chave(local_, tr_);
            // The new date key is recovered as the largest key of this event and date type; "is
            // not distinct from" also matches a null type.
            chave.setSql(QStringLiteral("Select max(COD_DATAEVENTO) From EXT_DATAEVENTOS Where COD_EVENTO = :COD_EVENTO "
                                        "and COD_TIPODATA is not distinct from :COD_TIPODATA"));
            chave.setInt(QStringLiteral("COD_EVENTO"), evento);
            chave.setFrom(QStringLiteral("COD_TIPODATA"), datas.field(QStringLiteral("COD_TIPODATA")));
            chave.open();
            const int data = chave.field(0).asInt();
            const qint64 dataCentral = datas.field(QStringLiteral("COD_DATAEVENTO")).asInt64();
            log(QStringLiteral("EXT_TAXAEVENTOS - Recebendo Taxas de Eventos de Extensão "));
            registra(QStringLiteral("Recebendo Taxas de Eventos de Extensão"));
            fb::Query it(local_, tr_);
            it.setSql(QStringLiteral("INSERT INTO EXT_TAXAEVENTOS (COD_TIPOTAXA, COD_EVENTO, COD_DATAEVENTO, VALOR) "
                                     "VALUES (:COD_TIPOTAXA, :COD_EVENTO, :COD_DATAEVENTO, :VALOR)"));
            for (const envio::Linha &x : taxas) {
                // Only the fees of the current central date are inserted, each under the local
                // date key just recovered.
                if (x["COD_DATAEVENTO"].toLongLong() != dataCentral)
                    continue;
                poeValor(it, QStringLiteral("COD_TIPOTAXA"), x["COD_TIPOTAXA"]);
                it.setInt(QStringLiteral("COD_EVENTO"), evento);
                it.setInt(QStringLiteral("COD_DATAEVENTO"), data);
                poeValor(it, QStringLiteral("VALOR"), x["VALOR"]);
                it.exec();
            }
            log(QStringLiteral("EXT_TAXAEVENTOS - Finalizado Recebimento"));
            registra(QStringLiteral("Finalizado Recebimento EXT_TAXAEVENTOS"));
        }
        registra(QStringLiteral("Finalizado Recebimento EXT_DATAEVENTOS"));

        // The complement's participants and partners, with lines of their own.
        Copia participantes = filhos(mapa::filha("PROJ_PARTICIPANTES"), "COD_PROJETO");
        Copia parceiros = filhos(mapa::filha("PROJ_PARCERIA"), "COD_PROJETO");
        // Only the activity caption of the partners is replaced; their log lines stay as
        // described.
        parceiros.inicioAtividade = QStringLiteral("Reebendo PROJ_PARCERIA");
        // Each `Copia` is copied for the loop, so setting `apagaPor` leaves the originals
        // unchanged.
        for (Copia c : {participantes, parceiros}) {
            // the rows of the copy being built: they come again below
            c.apagaPor = novo_;
            copia(c);
        }
    }
    log(QStringLiteral("EXT_PROJETOS - Finalizado Recebimento"));
    registra(QStringLiteral("Finalizado Recebimento EXT_PROJETOS"));
}

void RecebeProjeto::outros()
{
    // Every table is deleted by `novo_` before its insert, removing rows left by the complement or
    // by an earlier modality row, so each table ends with one copy of the central rows.
    for (const mapa::TabelaFilha &t : mapa::Outros) {
        Copia c = filhos(t, "COD_PROJETO");
        c.apagaPor = novo_; // the partners received with the complement are received again here
        copia(c);
    }
}

void RecebeProjeto::editais()
{
    Copia c;
    // The central rows are selected with distinct, so repeated central rows are inserted once. The
    // delete takes the default key, the previous local project.
    c.selecao = QStringLiteral("Select distinct(COD_EDITAL), COD_PROJETO, ATIVO From PROJ_EDITAL Where "
                               "COD_PROJETO=:CDPROJETO");
    c.apaga = QStringLiteral("Delete From PROJ_EDITAL Where COD_PROJETO=:CDPROJETO");
    c.insercao = QStringLiteral("INSERT INTO PROJ_EDITAL (COD_PROJETO,COD_EDITAL,ATIVO) values (:COD_PROJETO,:COD_EDITAL,:ATIVO)");
    c.inicioLog = QStringLiteral("PROJ_EDITAL - Recebendo Editais de Projetos");
    c.inicioAtividade = QStringLiteral("Recebimento PROJ_EDITAL");
    c.fimLog = QStringLiteral("PROJ_EDITAL - Finalizado Recebimento");
    c.fimAtividade = QStringLiteral("Finalizado Recebimento PROJ_EDITAL");
    copia(c);

    // The funding sources follow the calls, under the same previous-copy delete.
    copia(filhos(mapa::Financiamentos, "COD_PROJETO"));
}

void RecebeProjeto::situacoes()
{
    // Writes activity rows only; no log line is written for this step.
    registra(QStringLiteral("PROJ_SITUACAOPROJETO - Recebimento Situacao Projetos"));
    fb::Query cen(central_, central_.defaultTransaction());
    // Only active central situations are received.
    cen.setSql(QStringLiteral("Select * From PROJ_SITUACAOPROJETO Where COD_PROJETO=:CDPROJETO and ATIVO='S'"));
    cen.setInt(QStringLiteral("CDPROJETO"), central_k_);
    cen.open();
    // With no active central situation, the local rows are left as they are.
    if (!cen.eof()) {
        // situations are kept under central keys
        fb::Query d(local_, tr_);
        d.setSql(QStringLiteral("Delete  From PROJ_SITUACAOPROJETO Where COD_PROJETO=:CDPROJETO"));
        d.setInt(QStringLiteral("CDPROJETO"), central_k_);
        d.exec();
    }
    fb::Query ins(local_, tr_);
    ins.setSql(QStringLiteral("INSERT INTO PROJ_SITUACAOPROJETO (COD_SITUACAO,COD_PROJETO,COD_PLANOTRABALHO, DT_SITUACAO,"
                              "COD_EDITAL_IC,COD_TIPOSITUACAO,TIPOPROJETO,ATIVO) Values (:COD_SITUACAO,:COD_PROJETO,"
                              ":COD_PLANOTRABALHO,:DT_SITUACAO,:COD_EDITAL_IC,:COD_TIPOSITUACAO,:TIPOPROJETO,:ATIVO)"));
    for (; !cen.eof(); cen.next()) {
        // COD_PROJETO is copied from the central row rather than taken from `novo_`; COD_EDITAL_IC
        // takes the central COD_EDITAL and TIPOPROJETO is always 0.
        for (const char *c : {"COD_SITUACAO", "COD_PROJETO", "COD_PLANOTRABALHO", "DT_SITUACAO", "COD_TIPOSITUACAO", "ATIVO"})
            ins.setFrom(QLatin1String(c), cen.field(QLatin1String(c)));
        ins.setFrom(QStringLiteral("COD_EDITAL_IC"), cen.field(QStringLiteral("COD_EDITAL")));
        ins.setInt(QStringLiteral("TIPOPROJETO"), 0);
        ins.exec();
    }
    registra(QStringLiteral("PROJ_SITUACAOPROJETO - Finalizado Recebimento Situacao Projetos"));
}

void RecebeProjeto::bolsistas()
{
    log(QStringLiteral("PROJ_BOLSISTAXPROJETO - Recebendo Bolsistas"));
    registra(QStringLiteral("Recebimento PROJ_BOLSISTAXPROJETO"));
    fb::Query cen(central_, central_.defaultTransaction());
    // Only active central grants are received.
    cen.setSql(QStringLiteral("Select * From PROJ_BOLSISTAXPROJETO Where COD_PROJETO=:CDPROJETO and ATIVO='S'"));
    cen.setInt(QStringLiteral("CDPROJETO"), central_k_);
    fb::Query ins(local_, tr_);
    ins.setSql(QStringLiteral(
        "INSERT INTO PROJ_BOLSISTAXPROJETO (COD_PROJETO,COD_PLANOTRABALHO,DT_INI_ATIVIDADES,DT_FIM_ATIVIDADES,CARGAHORARIA,"
        "APROVADO,ATIVO,COD_PESSOA,COD_FINANCIAMENTO,DATAHORA_IMP,ALTENV_IMP,COD_BOLSISTAXPROJETO_IMP)"
        "values (:COD_PROJETO,:COD_PLANOTRABALHO,:DT_INI_ATIVIDADES,:DT_FIM_ATIVIDADES,:CARGAHORARIA,:APROVADO,:ATIVO,"
        ":COD_PESSOA,:COD_FINANCIAMENTO,:DATAHORA_IMP,:ALTENV_IMP,:COD_BOLSISTAXPROJETO_IMP)"));
    for (cen.open(); !cen.eof(); cen.next()) {
        // The local plan is looked up by its central key within `novo_`; it is 0 when that plan
        // was not received, for instance when it was filtered out for a non-professor.
        const int plano = umInteiro(local_, tr_,
                                    QStringLiteral("Select COD_PLANOTRABALHO From PROJ_PLANOTRABALHO Where "
                                                   "COD_PLANOTRABALHO_IMP=:CDPLANO and COD_PROJETO = %1")
                                        .arg(novo_),
                                    QStringLiteral("CDPLANO"), cen.field(QStringLiteral("COD_PLANOTRABALHO")).asInt());
        const int chave = cen.field(QStringLiteral("COD_BOLSISTAXPROJETO")).asInt();
        {
            // The previous local grant is found by its central key, whatever local project it
            // belongs to.
            fb::Query d(local_, tr_);
            d.setSql(QStringLiteral("Delete From PROJ_BOLSISTAXPROJETO Where COD_BOLSISTAXPROJETO_IMP=:CDBOLSISTA"));
            d.setInt(QStringLiteral("CDBOLSISTA"), chave);
            d.exec();
        }
        for (const char *c : {"DT_INI_ATIVIDADES", "DT_FIM_ATIVIDADES", "CARGAHORARIA", "APROVADO", "ATIVO", "COD_PESSOA",
                              "COD_FINANCIAMENTO", "DATAHORA_IMP"})
            ins.setFrom(QLatin1String(c), cen.field(QLatin1String(c)));
        ins.setInt(QStringLiteral("COD_PROJETO"), novo_);
        ins.setInt(QStringLiteral("COD_PLANOTRABALHO"), plano);
        ins.setText(QStringLiteral("ALTENV_IMP"), QStringLiteral("N"));
        // The central grant key is kept so that the next receiving can find and delete this row.
        ins.setInt(QStringLiteral("COD_BOLSISTAXPROJETO_IMP"), chave);
        ins.exec();
    }
    log(QStringLiteral("PROJ_BOLSISTAXPROJETO - Finalizado Recebimento Bolsistas"));
    registra(QStringLiteral("PROJ_BOLSISTAXPROJETO - Finalizado Recebimento Bolsistas"));
}

void RecebeProjeto::auxiliares()
{
    // the rows of the previous copy went with it (the cascade of its
    // deletion), the questionnaire answers among them
    for (const mapa::TabelaFilha &t : mapa::Auxiliares)
        if (!t.recebidaAParte)
            copia(filhos(t, "COD_PROJETO"));
}

bool recebeComAtividades(RecebeProjeto &r, AtividadesEnvio &atividades, int codProjetoCentral)
{
    // Each activity text is passed on with 2 as the second argument. The callback captures
    // `atividades` by reference and stays set on `r` after this call returns.
    r.atividade = [&atividades](const QString &texto) { atividades.registra(texto, 2); };
    atividades.junta(true);
    bool recebido = false;
    // The activities are recorded on both paths: in the handler before the rethrow, and after a
    // normal return.
    try {
        recebido = r.recebe(codProjetoCentral);
    } catch (...) {
        // A failure to record is swallowed here, so the exception that ended the receiving is the
        // one rethrown.
        try {
            atividades.grava(); // what was done before the failure stays recorded
        } catch (...) {
            // the connection that failed cannot take them either
        }
        throw;
    }
    atividades.grava();
    return recebido;
}

} // namespace transfer
