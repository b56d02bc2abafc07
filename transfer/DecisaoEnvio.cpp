/*
 * Reads the central database's facts about one listed project in a single select, then turns them
 * into a sending decision without further queries. leFatosEnvio binds the project's central key,
 * the person and the local call, and maps null columns to empty text or 0. decideEnvio dispatches
 * on the operation the permission row names; the two eligibility operations go to decidePeriodo,
 * which checks the periods at the server's day and then the pending issue and pre-qualification
 * rules. Every refusal comes back with passo left at Passo::Nada.
 */
#include "transfer/DecisaoEnvio.h"

#include "fb/Database.h"
#include "fb/Query.h"

namespace transfer {

namespace {

// Matched against ProjetoListado::tipoProjeto: a project of this kind is decided like one
// implemented centrally (cdSituacao 0), getting Passo::SomentePlanos instead of Completo.
const QString TipoGuardaChuva = QStringLiteral("Projeto \"Guarda-Chuva\"");

// Everything the decision asks of the central database, as one select: the
// first permission row, the call's periods against the server's day, the
// report period, the pending issues and the pre-qualification.
const QString Fatos = QStringLiteral(
    "select current_timestamp as AGORA, E.NUM_EDITAL as NUM_EDITAL_LOCAL, "
    "iif(cast(current_timestamp as date) between E.DT_INI_INSC and E.DT_FIM_INSC, 1, 0) as INSCRICAO, "
    "iif(cast(current_timestamp as date) between E.DT_INI_CPQUAL and E.DT_FIM_CPQUAL, 1, 0) as PREQUALIFICACAO, "
    "V.TEM as V_TEM, V.COD_EDITAL as V_EDITAL, V.NUM_EDITAL as V_NUM, V.COD_PERIODO as V_PERIODO, "
    "V.PERIODO as V_NOME, V.FUNCAO as V_FUNCAO, V.TIPO as V_TIPO, "
    "R.TEM as R_TEM, R.COD_EDITAL as R_EDITAL, R.NUM_EDITAL as R_NUM, R.COD_MODALIDADE as R_MODALIDADE, "
    "R.TIPOREL as R_TIPO, "
    "iif(exists (select 1 from GER_PENDENCIAS P where P.COD_PESSOA = :U and P.COD_TIPOPENDENCIA = 1 and "
    "P.ATIVO = 'S'), 1, 0) as PENDENTE, "
    "(select first 1 G.NOMECOMPLETO from GER_PENDENCIAS P join GER_PESSOA G on G.COD_PESSOA = P.COD_PESSOA where "
    "P.COD_PESSOA = :U and P.COD_TIPOPENDENCIA = 1 and P.ATIVO = 'S') as PESQUISADOR, "
    "iif(exists (select 1 from GER_PROTOCOLO P where P.COD_PROJETO = :K and P.COD_TIPO = 1 and exists (select 1 "
    "from GER_EDITAL Q where cast(P.DATAHORA as date) between Q.DT_INI_INSC and Q.DT_FIM_INSC and "
    "(cast(current_timestamp as date) between Q.DT_INI_INSC and Q.DT_FIM_INSC or cast(current_timestamp as date) "
    "between Q.DT_INI_CPQUAL and Q.DT_FIM_CPQUAL))), 1, 0) as PREQUALIFICADO "
    "from RDB$DATABASE "
    "left join GER_EDITAL E on E.COD_EDITAL = :E "
    "left join (select first 1 distinct 1 as TEM, X.COD_EDITAL, X.NUM_EDITAL, X.COD_PERIODO, X.PERIODO, X.FUNCAO, "
    "X.TIPO from VERIFICA_PERMISSAO_EDITAL(:K, :U, :E) X) V on 1 = 1 "
    "left join (select first 1 1 as TEM, Y.COD_EDITAL, Y.NUM_EDITAL, Y.COD_MODALIDADE, Y.TIPOREL from "
    "ENV_PARECER_RELATORIO(:K) Y) R on 1 = 1");

} // namespace

// The select runs from RDB$DATABASE with left joins on one-row subqueries, so it gives exactly one
// row even when the call, permission or report rows are missing; those columns then come back
// null.
FatosEnvio leFatosEnvio(fb::Database &central, const ProjetoListado &projeto, int editalLocal, int pessoa)
{
    fb::Query q(central, central.defaultTransaction());
    q.setSql(Fatos);
    q.setInt(QStringLiteral("K"), projeto.codProjetoImp);
    q.setInt(QStringLiteral("U"), pessoa);
    q.setInt(QStringLiteral("E"), editalLocal);
    q.open();
    FatosEnvio f;
    f.editalLocal = editalLocal;
    f.agora = q.field(QStringLiteral("AGORA")).asDateTime();
    // Null columns read as empty text and 0, so an absent joined row reads as V_TEM or R_TEM 0 and
    // the matching optional stays empty.
    const auto texto = [&](const char *c) {
        const fb::Field v = q.field(QLatin1String(c));
        return v.isNull() ? QString() : v.asString();
    };
    const auto inteiro = [&](const char *c) {
        const fb::Field v = q.field(QLatin1String(c));
        return v.isNull() ? 0 : v.asInt();
    };
    f.numEditalLocal = texto("NUM_EDITAL_LOCAL");
    // Both periods are computed from the server's current date; with no call row the between tests
    // compare against nulls, iif gives 0, and both read as false.
    f.inscricao = inteiro("INSCRICAO") == 1;
    f.preQualificacao = inteiro("PREQUALIFICACAO") == 1;
    // funcao is trimmed because decideEnvio matches it by exact text.
    if (inteiro("V_TEM") == 1)
        f.permissao = Permissao{inteiro("V_EDITAL"), texto("V_NUM"),   inteiro("V_PERIODO"),
                                texto("V_NOME"),     texto("V_FUNCAO").trimmed(), texto("V_TIPO")};
    if (inteiro("R_TEM") == 1)
        f.relatorio = PeriodoRelatorio{inteiro("R_EDITAL"), texto("R_NUM"), inteiro("R_MODALIDADE"), texto("R_TIPO")};
    // A pending issue whose person has no name still yields a single space, so pendencia is
    // non-empty and decidePeriodo refuses with Recusa::Pendencia.
    if (inteiro("PENDENTE") == 1)
        f.pendencia = texto("PESQUISADOR").isEmpty() ? QStringLiteral(" ") : texto("PESQUISADOR");
    f.preQualificado = inteiro("PREQUALIFICADO") == 1;
    return f;
}

namespace {

// The sending context as the permission row sets it.
Decisao daPermissao(const FatosEnvio &fatos)
{
    Decisao d;
    // Without a permission row every context field keeps its default of 0 or empty.
    if (const std::optional<Permissao> &p = fatos.permissao) {
        d.codEdital = p->codEdital;
        d.numEdital = p->numEdital;
        d.codPeriodo = p->codPeriodo;
        d.tipoRelatorio = p->tipo;
        d.periodoPermissao = p->periodo;
    }
    return d;
}

} // namespace

// Example: funcao "ENVIAEXTENSAO" goes to decidePeriodo with tipo 3; "ENVIAPARECER" refuses with
// PeriodoRelatorios; any unlisted name, say "X", gives Passo::PorNome with funcao "X" for the
// window to run.
Decisao decideEnvio(const ProjetoListado &projeto, const FatosEnvio &fatos)
{
    Decisao d = daPermissao(fatos);
    if (!fatos.permissao) {
        d.recusa = Recusa::SemPermissao; // nothing is run; the project still counts as handled
        return d;
    }
    const QString &funcao = fatos.permissao->funcao;
    if (funcao == QLatin1String("ENVIAIC"))
        return decidePeriodo(projeto, fatos, 1);
    if (funcao == QLatin1String("ENVIAEXTENSAO"))
        return decidePeriodo(projeto, fatos, 3);
    if (funcao == QLatin1String("MENSAGEM")) {
        d.recusa = Recusa::NaoPreQualificado;
    } else if (funcao == QLatin1String("ENVIARELATORIO") || funcao == QLatin1String("ENVIAPARECER")) {
        d.recusa = Recusa::PeriodoRelatorios;
    } else {
        d.passo = Passo::PorNome;
        d.funcao = funcao;
    }
    return d;
}

Decisao decidePeriodo(const ProjetoListado &projeto, const FatosEnvio &fatos, int tipo)
{
    Decisao d = daPermissao(fatos);
    d.tipo = tipo;
    // The period check, at the server's clock, on the project's call here.
    d.codEdital = fatos.editalLocal;
    // A call key of 0 or less means no call was found on this machine; the decision stops before
    // any period is looked at.
    if (fatos.editalLocal <= 0) {
        d.recusa = Recusa::SemEdital;
        return d;
    }
    // Inscription takes precedence: when both periods hold the server's day, periodo is 1.
    if (fatos.inscricao) {
        d.periodo = 1;
    } else if (fatos.preQualificacao) {
        d.periodo = 2;
    } else {
        // Outside both periods, an open report period (codEdital not 0) gives period 3 and a
        // refusal toward the report windows; its type, number and modality are copied even when
        // codEdital is 0, though the result is then ForaDoPrazo.
        if (const std::optional<PeriodoRelatorio> &r = fatos.relatorio) {
            d.tipoRelatorio = r->tipoRelatorio;
            d.numEdital = r->numEdital;
            d.modalidade = r->codModalidade;
            if (r->codEdital != 0) {
                d.codEdital = r->codEdital;
                d.periodo = 3;
                d.recusa = Recusa::PeriodoRelatorios; // served by the report and opinion windows
                return d;
            }
        }
        d.recusa = Recusa::ForaDoPrazo;
        return d;
    }
    // The table of situations.
    const bool comoImplantado = projeto.cdSituacao == 0 || projeto.tipoProjeto == TipoGuardaChuva;
    // The pending issue is checked only once a period is open, so a project outside every period
    // is told ForaDoPrazo rather than Pendencia.
    if (!fatos.pendencia.isEmpty()) {
        d.recusa = Recusa::Pendencia;
        return d;
    }
    // In pre-qualification, a project neither implemented centrally nor of the TipoGuardaChuva
    // kind and with no central key is refused as new; any other project still needs a candidature
    // protocol that counts.
    if (d.periodo == 2) {
        if (!comoImplantado && projeto.codProjetoImp <= 0) {
            d.recusa = Recusa::ProjetoNovoPreQual;
            return d;
        }
        if (!fatos.preQualificado) {
            d.recusa = Recusa::NaoPreQualificado; // told why, for every kind of project
            return d;
        }
    }
    // Example: in the inscription period with no pending issue, cdSituacao 0 gives SomentePlanos,
    // while cdSituacao 1 with an ordinary kind gives Completo.
    d.passo = comoImplantado ? Passo::SomentePlanos : Passo::Completo;
    return d;
}

} // namespace transfer
