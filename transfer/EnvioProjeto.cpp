/*
 * Sends one local project to the central database inside one central transaction per sending.
 * inicia rolls back any earlier transaction, reads the local rows and the key reservations, then
 * in one round trip locks the project's central row, checks its owner and the stored keys, and
 * draws every generator key the sending may need. The ENVIA* steps queue central writes into lote_
 * and local write-backs through depois; conclui sends the last block, commits centrally, then runs
 * the write-backs and commits locally, while desfaz drops what is queued and rolls back. Central
 * keys are reserved and committed locally before their central write, so a repeated attempt reuses
 * them.
 */
#include "transfer/EnvioProjeto.h"
#include "transfer/LoteCentral.h"
#include "transfer/EnvioProjetoPartes.h"
#include "transfer/ReservasChaves.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/MessageService.h"
#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"

#include <QVariant>

namespace transfer {

namespace {

// GDS codes of a row another transaction holds.
constexpr long LockConflict = 335544345;
constexpr long Deadlock = 335544336;
constexpr long UpdateConflict = 335544451;

} // namespace

// The refusal text when the project's central row is held by another transaction, as linhaEmUso
// detects.
QString textoEmUsoNaReitoria(const QString &titulo)
{
    return QStringLiteral("O Projeto: \"%1\" está sendo enviado à Reitoria por outra máquina neste "
                          "momento.\rNada foi enviado. Tente novamente em alguns instantes.")
        .arg(titulo);
}

// True for the lock conflict, deadlock and update conflict codes; inicia turns these into a
// refusal notice instead of letting the error through.
bool linhaEmUso(const fb::Error &e)
{
    return e.gdsCode() == LockConflict || e.gdsCode() == Deadlock || e.gdsCode() == UpdateConflict;
}

namespace envio {

// Reads every row of a query into Linha values that all share the query's column names, so rows
// can be indexed by column name.
QList<Linha> leLinhas(fb::Database &db, fb::Transaction &tr, const QString &sql,
                      const std::function<void(fb::Query &)> &parametros)
{
    fb::Query q(db, tr);
    q.setSql(sql);
    // parametros may be empty, for statements without parameters.
    if (parametros)
        parametros(q);
    q.open();
    QList<Linha> r;
    const QStringList nomes = q.columnNames();
    for (; !q.eof(); q.next()) {
        Linha l;
        l.nomes = nomes;
        for (int i = 0; i < nomes.size(); ++i) {
            const fb::Field f = q.field(i);
            // A null column becomes an invalid QVariant, which toInt() reads as 0 and toString()
            // as empty; the callers rely on that to treat missing keys as 0.
            if (f.isNull()) {
                l.valores << QVariant();
                continue;
            }
            switch (f.kind()) {
            case fb::FieldKind::Integer:
                l.valores << QVariant(f.asInt64());
                break;
            // Decimals are kept as their text, so their exact digits are not passed through a
            // double.
            case fb::FieldKind::Decimal:
                l.valores << QVariant::fromValue(f.asDecimal().toString());
                break;
            case fb::FieldKind::Double:
                l.valores << QVariant(f.asDouble());
                break;
            case fb::FieldKind::Date:
                l.valores << QVariant(f.asDate());
                break;
            case fb::FieldKind::DateTime:
                l.valores << QVariant(f.asDateTime());
                break;
            case fb::FieldKind::Blob:
                l.valores << QVariant(f.isText() ? QVariant(f.asString()) : QVariant(f.asBytes()));
                break;
            default:
                l.valores << QVariant(f.asString());
                break;
            }
        }
        r << l;
    }
    return r;
}

// A value read by leLinhas as the parameter of a central statement.
void poe(fb::Query &q, const QString &nome, const QVariant &v)
{
    poeValor(q, nome, v);
}

} // namespace envio

using envio::Linha;
using envio::leLinhas;
using envio::poe;



// tr_ is constructed here on the central database and lote_ batches statements into it; the local
// database and transaction are the caller's and only referenced.
EnvioProjeto::EnvioProjeto(fb::Database &local, fb::Transaction &trLocal, fb::Database &central, int codPessoa)
    : local_(local)
    , trLocal_(trLocal)
    , db_(central)
    , tr_(central)
    , codPessoa_(codPessoa)
    , lote_(central, tr_)
{
}

// The statements go before the central transaction, which rolls back what
// was not concluded.
EnvioProjeto::~EnvioProjeto() = default;

// Nothing is written without a linhaLog callback; embranco adds an empty line after the text,
// which the calls passing false leave out.
void EnvioProjeto::log(const QString &linha, bool embranco)
{
    if (!linhaLog)
        return;
    linhaLog(linha);
    if (embranco)
        linhaLog(QString());
}

// Empty texts, and every text when no atividade callback is set, record nothing.
void EnvioProjeto::registra(const QString &texto)
{
    if (atividade && !texto.isEmpty())
        atividade(texto);
}

// Goes through geraChaves, so a key drawn at inicia is used before the server is asked; gives 0 if
// the generator text yields nothing.
int EnvioProjeto::geraChave(const char *gerador)
{
    return geraChaves({{gerador, 1}}).value(0);
}

QList<int> EnvioProjeto::geraChaves(const QList<std::pair<const char *, int>> &pedidos)
{
    // Generators live outside transactions: a key drawn is never drawn
    // again. The keys drawn when the sending started are taken first; any
    // generator asked for beyond them gives, in one round trip, the first
    // of as many consecutive keys as asked (0 where none are asked).
    QList<int> chaves(pedidos.size(), 0);
    QStringList colunas;
    for (int i = 0; i < pedidos.size(); ++i) {
        if (pedidos.at(i).second <= 0)
            continue;
        // reserva_ maps a generator name to {next key, keys left}, filled by inicia.
        auto it = reserva_.find(QByteArray(pedidos.at(i).first));
        // A reservation is used only if it still covers the whole request; otherwise it is left
        // untouched and the server is asked. Example: reserved {100, 3} and a request of 2 give
        // 100, leaving {102, 1}.
        if (it != reserva_.end() && it->second >= pedidos.at(i).second) {
            chaves[i] = it->first;
            it->first += pedidos.at(i).second;
            it->second -= pedidos.at(i).second;
            continue;
        }
            // gen_id(G, n) adds n to the generator and returns the new last value, so each column
            // takes n consecutive keys in one round trip.
            colunas << QStringLiteral("gen_id(%1, %2) as C%3")
                           .arg(QLatin1String(pedidos.at(i).first))
                           .arg(pedidos.at(i).second)
                           .arg(i);
    }
    if (colunas.isEmpty())
        return chaves;
    fb::Query &q = central(QStringLiteral("select %1 from RDB$DATABASE").arg(colunas.join(QStringLiteral(", "))));
    q.open();
    // The first key is the returned value minus n plus 1: a generator returning 57 for n 3 gives
    // 55, covering 55, 56 and 57.
    for (int i = 0; i < pedidos.size(); ++i)
        if (pedidos.at(i).second > 0 && chaves.at(i) == 0)
            chaves[i] = q.field(QStringLiteral("C%1").arg(i)).asInt() - pedidos.at(i).second + 1;
    // Closed so the prepared statement can be reopened the next time central is asked for the same
    // text.
    q.close();
    return chaves;
}

// Statements are prepared once per sending and reused by identical text; a reused one is closed
// first so it can be bound and opened again. The returned reference lives as long as preparadas_
// holds it, which inicia, conclui and desfaz empty.
fb::Query &EnvioProjeto::central(const QString &sql)
{
    for (auto &[texto, q] : preparadas_)
        if (texto == sql) {
            if (q->active())
                q->close();
            return *q;
        }
    auto q = std::make_shared<fb::Query>(db_, tr_);
    q->setSql(sql);
    q->prepare();
    preparadas_.append({sql, q});
    return *q;
}

// Writes and commits on the local side at once, with commitRetaining keeping the transaction open,
// unlike depois, which waits for the central commit; parametros is called unconditionally, so it
// must be set.
void EnvioProjeto::gravaLocal(const QString &sql, const std::function<void(fb::Query &)> &parametros)
{
    fb::Query q(local_, trLocal_);
    q.setSql(sql);
    parametros(q);
    q.exec();
    trLocal_.commitRetaining();
}

// Only queued: conclui runs these in order after the central commit, and desfaz or inicia drop
// them; the closure holds this, so the object must outlive conclui.
void EnvioProjeto::depois(const QString &sql, const std::function<void(fb::Query &)> &parametros)
{
    depois_ << [this, sql, parametros] {
        fb::Query q(local_, trLocal_);
        q.setSql(sql);
        parametros(q);
        q.exec();
    };
}

namespace {

// The plans a sending writes: those of the current call that are the
// user's; a plan that has a holder already (listed under the local
// project) is not sent again.
const QString PlanosDoEnvio = QStringLiteral(
    "select COD_PLANOTRABALHO, COD_PLANOTRABALHO_IMP, COD_EDITAL, TITULO, ARQUIVO, COD_PESSOA, "
    "COD_INSTITUICAO from PROJ_PLANOTRABALHO P where P.COD_PROJETO = :P and P.COD_EDITAL = :E "
    "and P.COD_PESSOA = :U and not exists (select 1 from PROJ_BOLSISTAXPROJETO B where "
    "B.COD_PROJETO = P.COD_PROJETO and B.COD_PLANOTRABALHO = P.COD_PLANOTRABALHO) "
    "order by P.COD_PLANOTRABALHO");

// "(k1, k2, ...)" of keys greater than 0; empty when there is none.
QString listaChaves(const QList<int> &chaves)
{
    QStringList l;
    for (int k : chaves)
        if (k > 0)
            l << QString::number(k);
    return l.isEmpty() ? QString() : QStringLiteral("(%1)").arg(l.join(u','));
}

} // namespace

// Reloads the reservation table into reservas_, keyed by the trimmed table name and the local key,
// after garanteReservas has been called on the local database.
void EnvioProjeto::leReservas()
{
    reservas_.clear();
    garanteReservas(local_);
    for (const Linha &r : leLinhas(local_, trLocal_,
                                   QStringLiteral("select TABELA, COD_LOCAL, COD_IMP from %1")
                                       .arg(QLatin1String(TabelaReservas)),
                                   {}))
        reservas_.insert({r["TABELA"].toString().trimmed(), r["COD_LOCAL"].toInt()}, r["COD_IMP"].toInt());
}

// A stored remote key wins; otherwise the reserved key, or 0 when there is neither. Example:
// remote 0 with 812 reserved gives 812.
int EnvioProjeto::chaveConhecida(const mapa::TabelaComChave &t, int local, int remoto) const
{
    return remoto > 0 ? remoto : reservas_.value({QLatin1String(t.tabela), local});
}

// Unlike chaveConhecida this always ends with a key: the stored one, the reserved one, the
// caller's nova, or one drawn from the table's generator, in that order.
int EnvioProjeto::chaveCentral(const mapa::TabelaComChave &t, int local, int remoto, int nova, bool comita)
{
    if (remoto > 0)
        return remoto;
    const QPair<QString, int> chave{QLatin1String(t.tabela), local};
    if (const int reservada = reservas_.value(chave); reservada > 0)
        return reservada;
    if (nova <= 0)
        nova = geraChave(t.gerador);
    // Reserved (committed here) before the central write, so that a
    // repetition after any fault writes the same central row.
    fb::Query q(local_, trLocal_);
    q.setSql(QStringLiteral("update or insert into %1 (TABELA, COD_LOCAL, COD_IMP) values (:T, :L, :K) "
                            "matching (TABELA, COD_LOCAL)")
                 .arg(QLatin1String(TabelaReservas)));
    q.setText(QStringLiteral("T"), chave.first);
    q.setInt(QStringLiteral("L"), local);
    q.setInt(QStringLiteral("K"), nova);
    q.exec();
    // comita false lets a caller reserve many keys and commit them together, as planos and
    // ENVIABOLSISTAS do after their loops.
    if (comita)
        trLocal_.commitRetaining();
    // Cached so later calls in this sending see the reservation without rereading the table.
    reservas_.insert(chave, nova);
    return nova;
}

// Both write-backs are queued with depois, so they happen only after the central commit; until
// then the reservation stays, and a failed sending reuses the same key next time. The reservation
// row is deleted only if reservas_ holds one.
void EnvioProjeto::confirmaChave(const mapa::TabelaComChave &t, bool gravaImp, int local, int chave)
{
    const char *tabela = t.tabela;
    // After the central commit, in the local transaction of the write-backs.
    if (gravaImp)
        depois(QStringLiteral("update %1 set %2 = :K where %3 = :L")
                   .arg(QLatin1String(tabela), QLatin1String(t.chaveImp), QLatin1String(t.chave)),
               [chave, local](fb::Query &q) {
                   q.setInt(QStringLiteral("K"), chave);
                   q.setInt(QStringLiteral("L"), local);
               });
    if (reservas_.contains({QLatin1String(tabela), local}))
        depois(QStringLiteral("delete from %1 where TABELA = :T and COD_LOCAL = :L").arg(QLatin1String(TabelaReservas)),
               [t = QString::fromLatin1(tabela), local](fb::Query &q) {
                   q.setText(QStringLiteral("T"), t);
                   q.setInt(QStringLiteral("L"), local);
               });
}

// Empty when the project row is missing, since value(0) on an empty list gives a default Linha.
QString EnvioProjeto::tituloProjeto()
{
    return leLinhas(local_, trLocal_, QStringLiteral("select TITULO from PROJ_PROJETOS where COD_PROJETO = :P"),
                    [&](fb::Query &l) { l.setInt(QStringLiteral("P"), codProjeto_); })
        .value(0)
        .valores.value(0)
        .toString();
}

void EnvioProjeto::inicia(int codProjeto, int editalAtual)
{
    // A transaction left open by an earlier project is rolled back, and everything queued for it
    // is dropped, before this project's state is set.
    if (tr_.active())
        tr_.rollback();
    preparadas_.clear();
    depois_.clear();
    reserva_.clear();
    lote_.descarta();
    codProjeto_ = codProjeto;
    codPlanoImp_ = 0;
    editalAtual_ = editalAtual;
    leReservas();

    // What the sending will write, and under which central keys: a key
    // stored in a remote-key column was stored centrally once; a reserved
    // one maybe (an earlier attempt may have died after its commit).
    const auto params = [&](fb::Query &q) {
        // Binds only the parameters a statement names, so one binder serves every read below.
        for (const QString &p : q.paramNames()) {
            if (p == QLatin1String("P"))
                q.setInt(p, codProjeto_);
            else if (p == QLatin1String("E"))
                q.setInt(p, editalAtual_);
            else if (p == QLatin1String("U"))
                q.setInt(p, codPessoa_);
        }
    };
    const QList<Linha> projeto = leLinhas(
        local_, trLocal_, QStringLiteral("select COD_PROJETO_IMP, ATIVO from PROJ_PROJETOS where COD_PROJETO = :P"),
        params);
    // A negative or missing stored key counts as 0, never stored.
    const int armazenado = qMax(0, projeto.value(0).valores.value(0).toInt());
    codProjetoImp_ = chaveConhecida(mapa::Projetos, codProjeto_, armazenado);
    // A new project key is drawn only for a project that exists locally, is active and has neither
    // a stored nor a reserved central key.
    const bool projetoNovo = !projeto.isEmpty() && projeto.first()["ATIVO"].toString() == QLatin1String("S")
        && codProjetoImp_ <= 0;

    QList<int> arquivos; // central keys of the project's file rows
    bool arquivoNovo = false;
    {
        const QList<Linha> linhas = leLinhas(
            local_, trLocal_,
            QStringLiteral("select COD_ARQUIVO, COD_ARQUIVO_IMP from PROJ_ARQUIVO where COD_PROJETO = :P order by "
                           "COD_ARQUIVO"),
            params);
        // Every file row's known key goes into the ownership check, but only the first row decides
        // whether a new file key is drawn.
        for (int i = 0; i < linhas.size(); ++i) {
            const int k = chaveConhecida(mapa::Arquivos, linhas.at(i)["COD_ARQUIVO"].toInt(),
                                        linhas.at(i)["COD_ARQUIVO_IMP"].toInt());
            arquivos << k;
            if (i == 0)
                arquivoNovo = k <= 0;
        }
    }
    QList<int> planos;             // central keys of the plans sent
    QList<std::pair<int, QString>> planosArmazenados; // stored ones, with their titles
    int planosNovos = 0;
    for (const Linha &p : leLinhas(local_, trLocal_, PlanosDoEnvio, params)) {
        const int imp = p["COD_PLANOTRABALHO_IMP"].toInt();
        const int k = chaveConhecida(mapa::Planos, p["COD_PLANOTRABALHO"].toInt(), imp);
        planos << k;
        planosNovos += k <= 0 ? 1 : 0;
        // Only plans with a stored key, with their titles, are checked for deletion centrally;
        // reserved-only keys may never have been written.
        if (imp > 0)
            planosArmazenados.append({imp, p["TITULO"].toString()});
    }
    QList<int> bolsistas; // central holder rows a sending deletes or rewrites
    int bolsistasNovos = 0;
    for (const Linha &b : leLinhas(local_, trLocal_,
                                   QStringLiteral("select COD_BOLSISTAXPROJETO, COD_BOLSISTAXPROJETO_IMP from "
                                                  "PROJ_BOLSISTAXPROJETO where COD_PROJETO = :P and ATIVO = 'S'"),
                                   params)) {
        const int reservada = reservas_.value({QLatin1String(mapa::Bolsistas.tabela), b["COD_BOLSISTAXPROJETO"].toInt()});
        // Both the stored and the reserved key join the ownership check; a holder row with a
        // reservation needs no new key, since ENVIABOLSISTAS reuses it.
        bolsistas << b["COD_BOLSISTAXPROJETO_IMP"].toInt() << reservada;
        bolsistasNovos += reservada > 0 ? 0 : 1;
    }
    const auto numero = [&](const QString &sql) {
        return leLinhas(local_, trLocal_, sql, params).value(0).valores.value(0).toInt();
    };
    const QString extensao = QStringLiteral("(select first 1 COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P "
                                            "order by COD_PROJETOEXTENSAO)");
    // At most one extension project counts; events are counted for the first extension row and
    // dates for its first event.
    const int extensoes = numero(QStringLiteral("select count(*) from EXT_PROJETOS where COD_PROJETO = :P")) > 0 ? 1 : 0;
    const int eventos =
        extensoes ? numero(QStringLiteral("select count(*) from EXT_EVENTOS where COD_PROJETOEXTENSAO = ") + extensao) : 0;
    const int datas = extensoes ? numero(QStringLiteral("select count(*) from EXT_DATAEVENTOS where COD_EVENTO = (select "
                                                        "first 1 COD_EVENTO from EXT_EVENTOS where COD_PROJETOEXTENSAO = "
                                                        "%1 order by COD_EVENTO)")
                                             .arg(extensao))
                                : 0;
    // The requests keep a fixed order, their index naming the block's C columns; a count of 0
    // draws nothing.
    const QList<std::pair<const char *, int>> pedidos = {{"PROJ_COD_PROJETO_GEN", projetoNovo ? 1 : 0},
                                                         {"GEN_PROJ_ARQUIVO", arquivoNovo ? 1 : 0},
                                                         {"PROJ_COD_PLANOTRABALHO_GEN", planosNovos},
                                                         {"EXT_COD_PROJETOEXTENSAO_GEN", extensoes},
                                                         {"GEN_EXT_EVENTOS", eventos},
                                                         {"GEN_EXT_DATAEVENTOS", datas},
                                                         {"PROJ_COD_BOLSISTAXPROJETO_GEN", bolsistasNovos}};

    // iniciado_ is set as soon as the central transaction starts; desfaz clears it again on any
    // refusal below.
    tr_.start();
    iniciado_ = true;
    // One round trip: the lock on the project's central row (its sending's
    // until it ends) with its owner, the rows the keys point at, then the
    // server time and every key the record groups may draw.
    QStringList retornos{QStringLiteral("DATA TIMESTAMP"), QStringLiteral("DONO INTEGER"),
                         QStringLiteral("ALHEIO VARCHAR(31)"), QStringLiteral("FALTA BIGINT")},
        corpo;
    // Each table with known keys gets a check that sets ALHEIO to the table name when any listed
    // key points at a row of another central project; IS DISTINCT FROM also flags rows whose
    // project is null.
    const auto alheios = [&](const mapa::TabelaComChave &t, const QList<int> &chaves) {
        const QString lista = listaChaves(chaves);
        if (!lista.isEmpty())
            corpo << QStringLiteral("IF (EXISTS (SELECT 1 FROM %1 WHERE %2 IN %3 AND COD_PROJETO IS DISTINCT FROM "
                                    ":\"K\")) THEN ALHEIO = '%1';")
                         .arg(QLatin1String(t.tabela), QLatin1String(t.chave), lista);
    };
    alheios(mapa::Arquivos, arquivos);
    alheios(mapa::Planos, planos);
    alheios(mapa::Bolsistas, bolsistas);
    // FALTA takes the key of a stored plan whose central row is gone; with several gone, the last
    // one checked wins.
    for (const auto &[k, titulo] : planosArmazenados)
        corpo << QStringLiteral("IF (NOT EXISTS (SELECT 1 FROM PROJ_PLANOTRABALHO WHERE COD_PLANOTRABALHO = %1)) THEN "
                                "FALTA = %1;")
                     .arg(k);
    for (int i = 0; i < pedidos.size(); ++i) {
        if (pedidos.at(i).second <= 0)
            continue;
        retornos << QStringLiteral("C%1 BIGINT").arg(i);
        // GEN_ID(G, n) - n + 1 gives the first of n keys, kept in reserva_ as {first, count}.
        // Example: a generator at 40 asked for 3 returns 43, so the column reads 41.
        corpo << QStringLiteral("C%1 = GEN_ID(%2, %3) - %3 + 1;").arg(i).arg(QLatin1String(pedidos.at(i).first)).arg(pedidos.at(i).second);
    }
    int dono = -1;
    QString alheio;
    int falta = 0;
    try {
        // With K 0 (a project not stored centrally) the FOR loop is skipped and DONO stays -1;
        // WITH LOCK holds the project row until tr_ ends, so a concurrent attempt to lock it can
        // raise one of the linhaEmUso errors handled below.
        fb::Query &q = central(QStringLiteral(
            "EXECUTE BLOCK (K BIGINT = :K, U BIGINT = :U) RETURNS (%1)\nAS\nDECLARE X BIGINT;\nDECLARE P BIGINT;\nBEGIN\n"
            "DONO = -1;\nALHEIO = '';\nFALTA = 0;\n"
            "IF (:\"K\" > 0) THEN\n  FOR SELECT COD_PROJETO, COD_PESSOA FROM PROJ_PROJETOS WHERE COD_PROJETO = :\"K\" "
            "WITH LOCK INTO :\"X\", :\"P\" DO\n"
            "    DONO = IIF(:\"P\" = :\"U\" OR EXISTS (SELECT 1 FROM PROJ_ORIENTADORXPROJETO O WHERE O.COD_PROJETO = "
            ":\"K\" AND O.COD_PESSOA = :\"U\") OR EXISTS (SELECT 1 FROM PROJ_BOLSISTAXPROJETO B WHERE B.COD_PROJETO = "
            ":\"K\" AND B.COD_PESSOA = :\"U\" AND B.ATIVO = 'S'), 1, 0);\n"
            "%2\nDATA = CURRENT_TIMESTAMP;\nSUSPEND;\nEND")
                                   .arg(retornos.join(QStringLiteral(", ")), corpo.join(u'\n')));
        q.setInt(QStringLiteral("K"), codProjetoImp_);
        q.setInt(QStringLiteral("U"), codPessoa_);
        q.open();
        // The server's time, written as DATAHORA_IMP by every step of this sending.
        agora_ = q.field(QStringLiteral("DATA")).asDateTime();
        dono = q.field(QStringLiteral("DONO")).asInt();
        alheio = q.field(QStringLiteral("ALHEIO")).asString().trimmed();
        falta = q.field(QStringLiteral("FALTA")).asInt();
        for (int i = 0; i < pedidos.size(); ++i)
            if (pedidos.at(i).second > 0)
                reserva_.insert(QByteArray(pedidos.at(i).first),
                                {q.field(QStringLiteral("C%1").arg(i)).asInt(), pedidos.at(i).second});
        q.close();
    } catch (const fb::Error &e) {
        // Any other error, or a lock error for a project without a central key, is rethrown as it
        // is; a lock error on a stored project becomes a refusal with the in-use notice.
        if (codProjetoImp_ <= 0 || !linhaEmUso(e))
            throw;
        desfaz();
        throw EnvioRecusado{textoEmUsoNaReitoria(tituloProjeto())};
    }
    // Each refusal rolls back the central transaction before throwing; the generator increments
    // drawn above stay drawn.
    const auto recusa = [this](const QString &motivo) {
        desfaz();
        throw EnvioRecusado{motivo};
    };
    // A stored key with DONO -1 means the central row is gone; a reserved-only key without a row
    // is not refused, since its first write may never have happened.
    if (armazenado > 0 && dono < 0)
        recusa(QStringLiteral("O Projeto: \"%1\" não existe mais na Reitoria (foi excluído).\rNada foi enviado: um "
                              "projeto excluído pela Reitoria não é enviado novamente.")
                   .arg(tituloProjeto()));
    // DONO 0: the row exists, but the person is neither its COD_PESSOA nor listed in
    // PROJ_ORIENTADORXPROJETO or as an active PROJ_BOLSISTAXPROJETO row.
    if (dono == 0 || !alheio.isEmpty())
        recusa(QStringLiteral("O Projeto: \"%1\" não pode ser enviado: as chaves da Reitoria guardadas nesta máquina "
                              "apontam para dados de outro projeto ou de outra pessoa.\rNada foi enviado.")
                   .arg(tituloProjeto()));
    if (falta > 0) {
        QString plano;
        // The missing plan's title for the notice; it stays empty if no stored plan matches.
        for (const auto &[k, titulo] : planosArmazenados)
            if (k == falta)
                plano = titulo;
        recusa(QStringLiteral("O Plano de Trabalho \"%1\" do Projeto: \"%2\" não existe mais na Reitoria (foi "
                              "excluído).\rNada foi enviado: um plano excluído pela Reitoria não é enviado novamente.")
                   .arg(plano, tituloProjeto()));
    }
}

// ---- Project record, calls and funding sources ------------------------------------

void EnvioProjeto::ENVIAPRINCIPAL()
{
    // Only the first active project row is sent; with none, the loop below does nothing, yet the
    // calls, funding sources and file still go.
    const QList<Linha> projetos = leLinhas(
        local_, trLocal_,
        QStringLiteral("select * from PROJ_PROJETOS where COD_PROJETO = :P and ATIVO = 'S'"),
        [&](fb::Query &q) { q.setInt(QStringLiteral("P"), codProjeto_); });
    static const QStringList colunas = {"TITULO", "SUBTITULO", "COD_PESSOA", "COD_INSTITUICAO", "COD_GRUPOPESQUISA",
                                        "COD_LINHAPESQUISA", "COD_AREACONHECIMENTO", "COD_GAREACONHECIMENTO",
                                        "COD_SAREACONHECIMENTO", "DT_INICIO", "DT_TERMINO", "ATIVO", "CARGAHORARIA"};
    for (const Linha &p : projetos.mid(0, 1)) {
        log(QStringLiteral("PROJ_PROJETOS - Enviando Projeto ") + p["TITULO"].toString());
        registra(QStringLiteral("Envio PROJ_PROJETOS"));
        const int remoto = p["COD_PROJETO_IMP"].toInt();
        // Any ALTENV_IMP other than "N", null included, counts as changed.
        const bool alterado = p["ALTENV_IMP"].toString() != QLatin1String("N");
        // The central key is settled, and reserved if new, before the write is queued, so every
        // later step of the sending uses it.
        codProjetoImp_ = chaveCentral(mapa::Projetos, codProjeto_, remoto);
        if (remoto <= 0 || alterado) {
            // with the calls, funding sources and file, in the group's block
            LoteCentral::Valores v{{QStringLiteral("COD_PROJETO"), codProjetoImp_}};
            for (const QString &c : colunas)
                v.append({c, p[c.toLatin1().constData()]});
            // Every row of the sending carries the same server time read in inicia.
            v.append({QStringLiteral("DATAHORA_IMP"), agora_});
            lote_.adiciona(QStringLiteral("update or insert into PROJ_PROJETOS (COD_PROJETO, %1, DATAHORA_IMP) values "
                                          "(:COD_PROJETO, :%2, :DATAHORA_IMP) matching (COD_PROJETO)")
                               .arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))),
                           v);
        } else {
            log(QStringLiteral("PROJ_PROJETOS - Sem alterações para envio"), false);
        }
        // Queued even when nothing changed, so ALTENV_IMP and DATAHORA_IMP are reset after the
        // commit.
        depois(QStringLiteral("update PROJ_PROJETOS set COD_PROJETO_IMP = :K, ALTENV_IMP = 'N', DATAHORA_IMP = :D "
                              "where COD_PROJETO = :P"),
               [k = codProjetoImp_, d = agora_, p = codProjeto_](fb::Query &q) {
                   q.setInt(QStringLiteral("K"), k);
                   q.setDateTime(QStringLiteral("D"), d);
                   q.setInt(QStringLiteral("P"), p);
               });
        // gravaImp false: the update queued above already writes COD_PROJETO_IMP, so only the
        // reservation is cleared.
        confirmaChave(mapa::Projetos, false, codProjeto_, codProjetoImp_);
        log(QStringLiteral("PROJ_PROJETOS - Finalizado Envio Projeto  ") + QString::number(codProjeto_));
        registra(QStringLiteral("Finalizado Envio PRO_PROJETOS"));
    }
    editais();
    financiamentos();
    arquivo();
    // Sends the block this group queued: the project row, calls, funding sources and file,
    // together with the file's check.
    lote_.envia();
}

void EnvioProjeto::editais()
{
    const QList<Linha> linhas =
        leLinhas(local_, trLocal_, QStringLiteral("select distinct COD_EDITAL from PROJ_EDITAL where COD_PROJETO = :P"),
                 [&](fb::Query &q) { q.setInt(QStringLiteral("P"), codProjeto_); });
    // The project's central call rows are replaced wholesale: deleted, then one row per distinct
    // local call, each marked 'S'.
    lote_.adiciona(QStringLiteral("delete from PROJ_EDITAL where COD_PROJETO = :P"), {{"P", codProjetoImp_}});
    log(QStringLiteral("PROJ_EDITAL - Envio Editais de Projetos"));
    registra(QStringLiteral("Envio PROJ_EDITAL"));
    for (const Linha &l : linhas)
        lote_.adiciona(QStringLiteral("insert into PROJ_EDITAL (COD_PROJETO, COD_EDITAL, ATIVO) values (:P, :E, 'S')"),
                       {{"P", codProjetoImp_}, {"E", l["COD_EDITAL"]}});
    log(QStringLiteral("PROJ_EDITAL - Finalizado Envio"));
    registra(QStringLiteral("Finalizado Envio PROJ_EDITAL"));
}

void EnvioProjeto::financiamentos()
{
    substitui(mapa::Financiamentos, "COD_PROJETO", codProjeto_, codProjetoImp_);
}

void EnvioProjeto::substitui(const mapa::TabelaFilha &t, const char *chavePai, int localPai, int centralPai)
{
    const QString tabela = QLatin1String(t.tabela);
    const QString chave = QLatin1String(chavePai);
    // t.colunas is a ", "-separated list whose order is the order of the selected values, so
    // l.valores.at(i) pairs with proprias.at(i).
    const QStringList proprias = QString::fromLatin1(t.colunas).split(QStringLiteral(", "));
    const bool dataHora = t.dataHora != mapa::DataHora::Nenhuma;
    const QList<Linha> linhas = leLinhas(
        local_, trLocal_,
        QStringLiteral("select %1 from %2 where %3 = :PAI").arg(proprias.join(QStringLiteral(", ")), tabela, chave),
        [&](fb::Query &q) { q.setInt(QStringLiteral("PAI"), localPai); });
    // With centralFicaSemLinhas set and no local rows, the central rows are left as they are; in
    // every other case they are deleted and written again.
    if (!t.centralFicaSemLinhas || !linhas.isEmpty())
        lote_.adiciona(QStringLiteral("delete from %1 where %2 = :PAI").arg(tabela, chave), {{"PAI", centralPai}});
    if (t.envio.inicioLog)
        log(envio::texto(t.envio.inicioLog));
    registra(envio::texto(t.envio.inicioAtividade));
    QStringList colunas = proprias;
    colunas.prepend(chave);
    if (dataHora)
        colunas << QStringLiteral("DATAHORA_IMP");
    // Example: colunas COD_PROJETO, A, B give insert into T (COD_PROJETO, A, B) values
    // (:COD_PROJETO, :A, :B).
    const QString insere = QStringLiteral("insert into %1 (%2) values (:%3)")
                               .arg(tabela, colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :")));
    for (const Linha &l : linhas) {
        LoteCentral::Valores v{{chave, centralPai}};
        for (int i = 0; i < proprias.size(); ++i)
            v.append({proprias.at(i), l.valores.at(i)});
        if (dataHora)
            v.append({QStringLiteral("DATAHORA_IMP"), agora_});
        lote_.adiciona(insere, v);
    }
    if (t.envio.fimLog)
        log(envio::texto(t.envio.fimLog));
    registra(envio::texto(t.envio.fimAtividade));
}

// ---- The project's file ------------------------------------------------------------

void EnvioProjeto::arquivo()
{
    const QList<Linha> arquivos = leLinhas(
        local_, trLocal_,
        QStringLiteral("select COD_ARQUIVO, COD_ARQUIVO_IMP, ALTENV_IMP, PALAVRASCHAVE, RESUMO, ARQUIVO_RTF "
                       "from PROJ_ARQUIVO where COD_PROJETO = :P order by COD_ARQUIVO"),
        [&](fb::Query &q) { q.setInt(QStringLiteral("P"), codProjeto_); });
    for (const Linha &a : arquivos) {
        log(QStringLiteral("PROJ_ARQUIVO - Enviando Arquivo de Projeto"));
        registra(QStringLiteral("Envio PROJ_ARQUIVO"));
        const int armazenado = a["COD_ARQUIVO_IMP"].toInt();
        // An unchanged stored file returns from the whole method, not just this row, so later file
        // rows are not looked at.
        if (armazenado > 0 && a["ALTENV_IMP"].toString() == QLatin1String("N")) {
            log(QStringLiteral("PROJ_ARQUIVO - Sem alterações para envio"), false);
            log(QStringLiteral("PROJ_ARQUIVO - Finalizado Envio Arquivo de Projeto"));
            registra(QStringLiteral("Finalizado Envio PROJ_ARQUIVO - Sem Alterações"));
            return;
        }
        const int local = a["COD_ARQUIVO"].toInt();
        // A new key is reserved and committed locally here, before any central write is queued.
        const int remoto = chaveCentral(mapa::Arquivos, local, armazenado);
        // One central file row per project: any other row of the project
        // (left by an older sending) gives way to this one.
        lote_.adiciona(QStringLiteral("delete from PROJ_ARQUIVO where COD_PROJETO = :P and COD_ARQUIVO <> :K"),
                       {{"P", codProjetoImp_}, {"K", remoto}});
        // The document goes with what waits in the group's block, before its check.
        lote_.adiciona(
            QStringLiteral("update or insert into PROJ_ARQUIVO (COD_ARQUIVO, COD_PROJETO, DATAHORA_IMP, PALAVRASCHAVE, "
                           "RESUMO, ARQUIVO_RTF) values (:K, :P, :D, :PALAVRASCHAVE, :RESUMO, :ARQUIVO_RTF) "
                           "matching (COD_ARQUIVO)"),
            {{"K", remoto},
             {"P", codProjetoImp_},
             {"D", agora_},
             {"PALAVRASCHAVE", a["PALAVRASCHAVE"]},
             {"RESUMO", a["RESUMO"]},
             {"ARQUIVO_RTF", a["ARQUIVO_RTF"]}},
            {{QStringLiteral("ARQUIVO_RTF"), QStringLiteral("PROJ_ARQUIVO"), QStringLiteral("ARQUIVO_RTF"),
              QStringLiteral("COD_ARQUIVO"), remoto}});
        // The local update matches by project, so every local file row of the project takes this
        // central key.
        depois(QStringLiteral("update PROJ_ARQUIVO set COD_ARQUIVO_IMP = :K, ALTENV_IMP = 'N', DATAHORA_IMP = :D "
                              "where COD_PROJETO = :P"),
               [remoto, d = agora_, p = codProjeto_](fb::Query &u) {
                   u.setInt(QStringLiteral("K"), remoto);
                   u.setDateTime(QStringLiteral("D"), d);
                   u.setInt(QStringLiteral("P"), p);
               });
        confirmaChave(mapa::Arquivos, false, local, remoto);
        // Checked right after queuing; a bad checksum aborts before the rest of the sending goes
        // out.
        verificaArquivo(remoto);
        log(QStringLiteral("PROJ_ARQUIVO - Finalizado Envio Arquivo de Projeto"));
        registra(QStringLiteral("Finalizado Envio PROJ_ARQUIVO"));
    }
}

void EnvioProjeto::verificaArquivo(int codArquivoImp)
{
    // Asked in the round trip of the block that writes the document.
    const QList<QStringList> crc = lote_.envia(
        QStringLiteral("select case when CRC_MD5 = CRC_BLOB('HEX', 'MD5', ARQUIVO_RTF) then CRC_MD5 else 'ERRO' end "
                       "from PROJ_ARQUIVO where COD_ARQUIVO = :K"),
        {{"K", codArquivoImp}}, {QStringLiteral("CRC VARCHAR(64)")});
    // Only an explicit 'ERRO' fails; no row returned counts as correct.
    const bool erro = !crc.isEmpty() && crc.first().value(0).trimmed() == QLatin1String("ERRO");
    if (!erro)
        return;
    app::message(QStringLiteral("Ocorreu um erro durante o recebeimento do Arquivo. Inicie Novamente!"),
                 app::Icon::Error, app::Buttons::Ok, QStringLiteral("AVISO"));
    log(QStringLiteral("Ocorreu um erro durante o Envio do Arquivo"), false);
    desfaz();
    registra(QStringLiteral("Ocorreu um erro durante o recebimento do Arquivo."));
    // desfaz has rolled back centrally and dropped the write-backs; SilentAbort ends the sending
    // without another notice, the one above already shown.
    throw app::SilentAbort();
}

QList<int> EnvioProjeto::planosComErro(const QList<int> &chaves)
{
    // The stored checksum of each plan's document against the one the
    // server computes from the stored bytes.
    // Asked in the round trip of the block that writes the plans.
    QStringList lista;
    // chaves must hold at least one key for the IN list; planos returns earlier when there is no
    // plan.
    for (int k : chaves)
        lista << QString::number(k);
    const QList<QStringList> crc = lote_.envia(
        QStringLiteral("select COD_PLANOTRABALHO, case when CRC_MD5 = CRC_BLOB('HEX', 'MD5', ARQUIVO) then 'ok' else "
                       "'ERRO' end from PROJ_PLANOTRABALHO where COD_PLANOTRABALHO in (%1)")
            .arg(lista.join(u',')),
        {}, {QStringLiteral("COD_PLANOTRABALHO INTEGER"), QStringLiteral("CRC VARCHAR(4)")});
    QList<int> errados;
    // Collects the central keys whose check reads 'ERRO'; a plan missing from the result does not
    // count as an error.
    for (const QStringList &l : crc)
        if (l.value(1).trimmed() == QLatin1String("ERRO"))
            errados << l.value(0).toInt();
    return errados;
}

// The same abort as verificaArquivo, with the plan table named in the activity text.
void EnvioProjeto::recusaPlano()
{
    app::message(QStringLiteral("Ocorreu um erro durante o recebimento do Arquivo. Inicie Novamente!"),
                 app::Icon::Error, app::Buttons::Ok, QStringLiteral("AVISO"));
    log(QStringLiteral("Ocorreu um erro durante o Envio do Arquivo"), false);
    desfaz();
    registra(QStringLiteral("Ocorreu um erro durante o recebimento do Arquivo. PROJ_PLANOTRABALHO"));
    throw app::SilentAbort();
}

// ---- Work plans ----------------------------------------------------------------------

void EnvioProjeto::ENVIA_PLANO()
{
    // The same call and funding replacement as ENVIAPRINCIPAL, without the project row and file;
    // the plans' block goes at the end.
    editais();
    financiamentos();
    planos();
    lote_.envia();
}

void EnvioProjeto::planos()
{
    const QList<Linha> planos = leLinhas(local_, trLocal_, PlanosDoEnvio, [&](fb::Query &q) {
        q.setInt(QStringLiteral("P"), codProjeto_);
        q.setInt(QStringLiteral("E"), editalAtual_);
        q.setInt(QStringLiteral("U"), codPessoa_);
    });
    if (planos.isEmpty()) {
        log(QStringLiteral("PROJ_PLANOTRABALHO - Não existem Planos de Trabalho a serem enviados"), false);
        return;
    }
    // Every plan is written first (the keys of the plans never sent drawn
    // together, each reserved locally before the central write), then all
    // documents are checked in one question to the server; the transfer
    // log tells plan by plan, as the plans are taken in order.
    int novos = 0;
    // Counts the plans with neither a stored nor a reserved key, so one generator request draws
    // all their keys.
    for (const Linha &p : planos)
        novos += chaveConhecida(mapa::Planos, p["COD_PLANOTRABALHO"].toInt(),
                                p["COD_PLANOTRABALHO_IMP"].toInt()) > 0
            ? 0
            : 1;
    // Example: two new plans with a reservation of {300, 2} take 300 and 301; without a
    // reservation the server is asked once; with none new the result is unused.
    int proximaChave = geraChaves({{"PROJ_COD_PLANOTRABALHO_GEN", novos}}).value(0);
    QList<int> chaves;
    for (const Linha &p : planos) {
        const int local = p["COD_PLANOTRABALHO"].toInt();
        const int armazenado = p["COD_PLANOTRABALHO_IMP"].toInt();
        const int chave =
            chaveCentral(mapa::Planos, local, armazenado,
                         chaveConhecida(mapa::Planos, local, armazenado) > 0 ? 0 : proximaChave++, false);
        // Only plans never stored get COD_PLANOTRABALHO_IMP written back after the commit; stored
        // ones only clear a reservation, if one exists.
        if (armazenado <= 0)
            confirmaChave(mapa::Planos, true, local, chave);
        chaves << chave;
        LoteCentral::Valores valores{{"K", chave}, {"P", codProjetoImp_}};
        for (const char *c : {"COD_EDITAL", "TITULO", "COD_PESSOA", "COD_INSTITUICAO", "ARQUIVO"})
            valores.append({QLatin1String(c), p[c]});
        lote_.adiciona(QStringLiteral("update or insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, "
                                      "COD_EDITAL, TITULO, ARQUIVO, COD_PESSOA, COD_INSTITUICAO) values (:K, :P, "
                                      ":COD_EDITAL, :TITULO, :ARQUIVO, :COD_PESSOA, :COD_INSTITUICAO) "
                                      "matching (COD_PLANOTRABALHO)"),
                       valores,
                       {{QStringLiteral("ARQUIVO"), QStringLiteral("PROJ_PLANOTRABALHO"), QStringLiteral("ARQUIVO"),
                         QStringLiteral("COD_PLANOTRABALHO"), chave}});
    }
    trLocal_.commitRetaining(); // the reservations, before the block that writes the plans goes out
    const QList<int> errados = planosComErro(chaves);
    for (int i = 0; i < planos.size(); ++i) {
        const Linha &p = planos.at(i);
        const QString titulo = p["TITULO"].toString();
        // Here "alterado" means the plan had a stored central key before, not anything read from
        // ALTENV_IMP.
        const bool alterado = p["COD_PLANOTRABALHO_IMP"].toInt() > 0;
        log(QStringLiteral("PROJ_PLANOTRABALHO - Enviando Plano de Trabalho de Bolsista: ") + titulo);
        registra(QStringLiteral("Envio PROJ_PLANOTRABALHO"));
        codPlanoImp_ = chaves.at(i);
        log(alterado ? QStringLiteral("PROJ_PLANOTRABALHO - Enviando alterações para envio")
                     : QStringLiteral("PROJ_PLANOTRABALHO - Enviando Planos de Trabalho"),
            false);
        if (alterado)
            log(QStringLiteral("PROJ_PLANOTRABALHO - Alterações enviadas"), false);
        // A bad plan aborts at its turn in the log, after the plans before it were logged as sent;
        // the rollback in recusaPlano leaves nothing committed centrally.
        if (errados.contains(codPlanoImp_))
            recusaPlano();
        log(QStringLiteral("PROJ_PLANOTRABALHO - Finalizado Envio Plano de Trabalho : ") + titulo);
        registra(QStringLiteral("Finalizado Envio PROJ_PLANOTRABALHO"));
    }
}

// ---- Auxiliary and other records -------------------------------------------------------

void EnvioProjeto::ENVIAAUXILIARES()
{
    // Each table of mapa::Auxiliares is replaced under the project's central key.
    for (const mapa::TabelaFilha &t : mapa::Auxiliares)
        substitui(t, "COD_PROJETO", codProjeto_, codProjetoImp_);
    // sent with what follows: nothing waits for these rows before the commit
}

void EnvioProjeto::ENVIAOUTROS()
{
    for (const mapa::TabelaFilha &t : mapa::Outros)
        substitui(t, "COD_PROJETO", codProjeto_, codProjetoImp_);
    // sent with what follows: nothing waits for these rows before the commit
}

// ---- Scholarship holders -----------------------------------------------------------

void EnvioProjeto::ENVIABOLSISTAS()
{
    log(QStringLiteral("PROJ_BOLSISTAXPROJETO - Enviando Bolsistas"));
    registra(QStringLiteral("Enviando PROJ_BOLSISTAXPROJETO"));
    const QList<Linha> bolsistas = leLinhas(
        local_, trLocal_,
        QStringLiteral("select B.COD_BOLSISTAXPROJETO, B.COD_BOLSISTAXPROJETO_IMP, B.DT_INI_ATIVIDADES, "
                       "B.DT_FIM_ATIVIDADES, B.CARGAHORARIA, B.APROVADO, B.ATIVO, B.COD_PESSOA, "
                       "B.COD_PLANOTRABALHO, P.COD_PLANOTRABALHO_IMP from PROJ_BOLSISTAXPROJETO B left join PROJ_PLANOTRABALHO P on "
                       "P.COD_PLANOTRABALHO = B.COD_PLANOTRABALHO where B.COD_PROJETO = :P and B.ATIVO = 'S' "
                       "order by B.COD_BOLSISTAXPROJETO"),
        [&](fb::Query &q) { q.setInt(QStringLiteral("P"), codProjeto_); });
    for (const Linha &b : bolsistas) {
        const int anterior = b["COD_BOLSISTAXPROJETO_IMP"].toInt();
        const int local = b["COD_BOLSISTAXPROJETO"].toInt();
        // A new central row every time; its key is reserved before the
        // central write, so that a repetition after a failure rewrites the
        // same row instead of adding another.
        const int novo = chaveCentral(mapa::Bolsistas, local, 0, 0, false);
        // Deletes the previous central row and any row left under the reserved key by an earlier
        // failed attempt, then inserts the row afresh.
        lote_.adiciona(QStringLiteral("delete from PROJ_BOLSISTAXPROJETO where COD_BOLSISTAXPROJETO in (:A, :K)"),
                       {{"A", anterior}, {"K", novo}});
        LoteCentral::Valores valores{{"K", novo}, {"P", codProjetoImp_}, {"D", agora_}};
        // the plan's central key, also when it is only reserved (the plan
        // goes in this same sending)
        const int plano = chaveConhecida(mapa::Planos, b["COD_PLANOTRABALHO"].toInt(),
                                         b["COD_PLANOTRABALHO_IMP"].toInt());
        // When no plan key is known, the column's own value is sent as it is, null or not
        // positive.
        valores.append({QStringLiteral("COD_PLANOTRABALHO_IMP"), plano > 0 ? QVariant(plano) : b["COD_PLANOTRABALHO_IMP"]});
        for (const char *c : {"DT_INI_ATIVIDADES", "DT_FIM_ATIVIDADES", "CARGAHORARIA", "APROVADO", "ATIVO", "COD_PESSOA"})
            valores.append({QLatin1String(c), b[c]});
        lote_.adiciona(QStringLiteral(
                           "insert into PROJ_BOLSISTAXPROJETO (COD_BOLSISTAXPROJETO, COD_PROJETO, COD_PLANOTRABALHO, "
                           "DT_INI_ATIVIDADES, DT_FIM_ATIVIDADES, CARGAHORARIA, APROVADO, ATIVO, COD_PESSOA, "
                           "DATAHORA_IMP) values (:K, :P, :COD_PLANOTRABALHO_IMP, :DT_INI_ATIVIDADES, "
                           ":DT_FIM_ATIVIDADES, :CARGAHORARIA, :APROVADO, :ATIVO, :COD_PESSOA, :D)"),
                       valores);
        depois(QStringLiteral("update PROJ_BOLSISTAXPROJETO set DATAHORA_IMP = :D, ALTENV_IMP = 'N' "
                              "where COD_BOLSISTAXPROJETO = :L"),
               [d = agora_, l = local](fb::Query &u) {
                   u.setDateTime(QStringLiteral("D"), d);
                   u.setInt(QStringLiteral("L"), l);
               });
        // gravaImp true: COD_BOLSISTAXPROJETO_IMP takes the new key after the commit, so the next
        // sending deletes this row as its previous one.
        confirmaChave(mapa::Bolsistas, true, local, novo);
        log(QStringLiteral("PROJ_BOLSISTAXPROJETO - Finalizado Envio Bolsistas"));
        registra(QStringLiteral("PROJ_BOLSISTAXPROJETO - Finalizado Envio Bolsistas"));
    }
    trLocal_.commitRetaining(); // the reservations, before the rows go out with the next block
}

// ---- End of a sending --------------------------------------------------------------

void EnvioProjeto::conclui(const std::function<void(LoteCentral &)> &antes,
                           const std::function<void(fb::Database &, fb::Transaction &)> &fim)
{
    // antes can queue final statements into the same block, sent with the rest by envia.
    if (antes)
        antes(lote_);
    lote_.envia();
    // The block and prepared statements are released before fim and the commit; fim works on tr_
    // itself.
    lote_.descarta();
    preparadas_.clear();
    if (fim)
        fim(db_, tr_);
    // The local write-backs run only after the central commit, then a local commit; if the central
    // commit throws, none of them runs.
    tr_.commit();
    iniciado_ = false;
    for (const auto &f : depois_)
        f();
    depois_.clear();
    trLocal_.commitRetaining();
}

// The local transaction and its committed reservations are left untouched, so a repeated sending
// reuses the same central keys.
void EnvioProjeto::desfaz()
{
    preparadas_.clear();
    depois_.clear();
    lote_.descarta();
    iniciado_ = false;
    if (tr_.active())
        tr_.rollback();
}

} // namespace transfer
