// The holders' reports and the advisors' opinions of a received project:
// what this machine wrote and has not sent is set aside before the previous
// copy goes and attached to the received plans afterwards; the university's
// versions of everything else come down with the project.
#include "transfer/RecebeProjeto.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "transfer/TextoEmLinha.h"

#include <algorithm>
#include <utility>

namespace transfer {

namespace {

// A row written here and not sent since: never sent, or changed after its
// sending (the saves set ALTENV_IMP, a sending's time stamp clears it).
const char *const kNaoEnviado = "(coalesce(%1.ALTENV_IMP, 'S') = 'S' or %1.DATAHORA_IMP is null)";

// Puts the alias into every %1 of the condition, so "R" tests R.ALTENV_IMP and R.DATAHORA_IMP. A
// null ALTENV_IMP counts as 'S', so a row without the flag is treated as not sent.
QString naoEnviado(const QString &alias)
{
    return QString::fromLatin1(kNaoEnviado).arg(alias);
}

// Types are compared after trimming and upper-casing on both sides, the kept local rows and the
// central rows, so " final" and "FINAL" name the same report when relatorios() looks for a kept
// version.
QString tipoNormal(const QString &tipo)
{
    return tipo.trimmed().toUpper();
}

} // namespace

// Empties everything left from a previous receiving. Then, only when a previous local copy exists,
// it records that copy's unsent reports and opinions and detaches them. It reads anterior_'s rows,
// so it must run while that copy still exists. The selects must come before the updates, because
// the updates zero the plan and report links the selects read.
void RecebeProjeto::guardaRelatorios()
{
    guardadosRel_.clear();
    guardadosPar_.clear();
    relatoriosLocais_.clear();
    planos_.clear();
    // With no previous copy there is nothing of this machine to keep. The lists stay empty, and
    // every central report and opinion on a received plan is brought.
    if (anterior_ <= 0)
        return;
    {
        fb::Query q(local_, tr_);
        // The left join keeps a report whose plan is gone; its plan key then comes as 0 and its
        // title as null. The coalesces turn absent keys into 0, which is Guardado's "none".
        q.setSql(QStringLiteral("select R.COD_RELATORIO, coalesce(P.COD_PLANOTRABALHO_IMP, 0), P.TITULO, "
                                "coalesce(R.COD_RELATORIO_IMP, 0), coalesce(R.COD_PESSOA, 0), R.TIPORELATORIO "
                                "from PROJ_RELATORIO R left join PROJ_PLANOTRABALHO P on "
                                "P.COD_PLANOTRABALHO = R.COD_PLANOTRABALHO where R.COD_PROJETO = :A and ")
                 + naoEnviado(QStringLiteral("R")));
        q.setInt(QStringLiteral("A"), anterior_);
        for (q.open(); !q.eof(); q.next()) {
            Guardado g;
            g.chave = q.field(0).asInt();
            g.planoCentral = q.field(1).asInt();
            g.plano = q.field(2).asString();
            g.imp = q.field(3).asInt();
            g.pessoa = q.field(4).asInt();
            g.tipo = tipoNormal(q.field(5).asString());
            guardadosRel_ << g;
        }
    }
    {
        fb::Query q(local_, tr_);
        // Opinions also carry their local report key and that report's central key.
        // devolvePareceres() and pareceres() use these to find the report again once local keys
        // have changed.
        q.setSql(QStringLiteral("select PR.COD_PARECERELATORIO, coalesce(P.COD_PLANOTRABALHO_IMP, 0), P.TITULO, "
                                "coalesce(PR.COD_PARECER_IMP, 0), coalesce(PR.COD_AVALIADOR, 0), "
                                "coalesce(PR.COD_RELATORIO, 0), coalesce(R.COD_RELATORIO_IMP, 0) "
                                "from PROJ_PARECERRELATORIO PR left join PROJ_PLANOTRABALHO P on "
                                "P.COD_PLANOTRABALHO = PR.COD_PLANOTRABALHO left join PROJ_RELATORIO R on "
                                "R.COD_RELATORIO = PR.COD_RELATORIO where PR.COD_PROJETO = :A and ")
                 + naoEnviado(QStringLiteral("PR")));
        q.setInt(QStringLiteral("A"), anterior_);
        for (q.open(); !q.eof(); q.next()) {
            Guardado g;
            g.chave = q.field(0).asInt();
            g.planoCentral = q.field(1).asInt();
            g.plano = q.field(2).asString();
            g.imp = q.field(3).asInt();
            g.pessoa = q.field(4).asInt();
            g.relatorio = q.field(5).asInt();
            g.relatorioCentral = q.field(6).asInt();
            guardadosPar_ << g;
        }
    }
    // Out of the way of the cascades that remove the previous copy: the
    // project's and plans' rows, and a report's opinions with it.
    fb::Query u(local_, tr_);
    // The row keeps only its own key (g.chave), and that key is how devolveRelatorios() finds it
    // again.
    u.setSql(QStringLiteral("update PROJ_RELATORIO set COD_PROJETO = 0, COD_PLANOTRABALHO = 0 where COD_RELATORIO = :K"));
    for (const Guardado &g : std::as_const(guardadosRel_)) {
        u.setInt(QStringLiteral("K"), g.chave);
        u.exec();
    }
    fb::Query v(local_, tr_);
    // An opinion is also cut from its report, so removing that report does not take the opinion
    // with it. Its old report link survives only in g.relatorio and g.relatorioCentral.
    v.setSql(QStringLiteral("update PROJ_PARECERRELATORIO set COD_PROJETO = 0, COD_PLANOTRABALHO = 0, COD_RELATORIO = 0 "
                            "where COD_PARECERELATORIO = :K"));
    for (const Guardado &g : std::as_const(guardadosPar_)) {
        v.setInt(QStringLiteral("K"), g.chave);
        v.exec();
    }
}

// Needs the received plans already stored under novo_. It maps each plan's central key to its new
// local key, then reattaches each kept report to the new project and to the plan carrying its old
// plan's central key.
void RecebeProjeto::devolveRelatorios()
{
    // the plans received, by central key
    planos_.clear();
    {
        fb::Query q(local_, tr_);
        // Only plans with a central key enter the map. A plan created here and never sent can
        // therefore never take a kept report.
        q.setSql(QStringLiteral("select COD_PLANOTRABALHO_IMP, COD_PLANOTRABALHO from PROJ_PLANOTRABALHO where "
                                "COD_PROJETO = :P and COD_PLANOTRABALHO_IMP > 0"));
        q.setInt(QStringLiteral("P"), novo_);
        for (q.open(); !q.eof(); q.next())
            planos_.insert(q.field(0).asInt(), q.field(1).asInt());
    }
    fb::Query u(local_, tr_);
    u.setSql(QStringLiteral("update PROJ_RELATORIO set COD_PROJETO = :P, COD_PLANOTRABALHO = :L where COD_RELATORIO = :K"));
    for (const Guardado &g : std::as_const(guardadosRel_)) {
        // Example: a kept report whose plan had central key 57 gets local plan 312 when plan 57
        // came down as 312. When 57 was not received, the value is 0 and the report stays on the
        // project with no plan.
        const int plano = planos_.value(g.planoCentral);
        u.setInt(QStringLiteral("P"), novo_);
        u.setInt(QStringLiteral("L"), plano);
        u.setInt(QStringLiteral("K"), g.chave);
        u.exec();
        // Only a report sent before has a central key to map. Opinions the university holds on
        // that key then land on this kept version.
        if (g.imp > 0)
            relatoriosLocais_.insert(g.imp, g.chave);
        if (plano == 0) {
            semPlano_ << g.plano;
            log(QStringLiteral("PROJ_RELATORIO - Relatório mantido sem Plano de Trabalho: ") + g.plano);
        } else {
            log(QStringLiteral("PROJ_RELATORIO - Mantido o relatório não enviado desta máquina - Plano de Trabalho: ")
                + g.plano);
        }
    }
}

// Reads the project's active central reports in key order. For each report on a received plan, it
// either keeps a matching local unsent version or replaces any row with the same central key by
// the university's row and checks its document. Every report on a received plan ends in
// relatoriosLocais_ (central key to local key), which pareceres() relies on. It depends on planos_
// from devolveRelatorios().
void RecebeProjeto::relatorios()
{
    log(QStringLiteral("PROJ_RELATORIO - Recebendo Relatórios de Bolsistas"));
    registra(QStringLiteral("Recebimento PROJ_RELATORIO"));
    fb::Query cen(central_, central_.defaultTransaction());
    cen.setSql(selecaoEmLinha(QStringLiteral("Select * From PROJ_RELATORIO Where COD_PROJETO=:CDPROJETO and ATIVO='S' "
                                             "Order by COD_RELATORIO"),
                              {{QStringLiteral("RESUMO"), kLarguraEmLinha}}));
    cen.setInt(QStringLiteral("CDPROJETO"), central_k_);
    fb::Query apaga(local_, tr_);
    // Deleting by central key before inserting makes a repeated receiving replace the row instead
    // of adding a second one.
    apaga.setSql(QStringLiteral("Delete From PROJ_RELATORIO Where COD_RELATORIO_IMP=:K"));
    fb::Query ins(local_, tr_);
    // ALTENV_IMP 'N' and a non-null DATAHORA_IMP (the central one, or now) make the new row fail
    // the not-sent test. A later receiving therefore replaces it instead of keeping it.
    ins.setSql(QStringLiteral("INSERT INTO PROJ_RELATORIO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, "
                              "ATIVO, RESUMO, PALAVRAS_CHAVE, ARQUIVO_RTF, CRC_MD5, DATAHORA_IMP, COD_RELATORIO_IMP, "
                              "ALTENV_IMP) values (:COD_PROJETO, :COD_PLANOTRABALHO, :COD_PESSOA, :TIPORELATORIO, :ATIVO, "
                              ":RESUMO, :PALAVRAS_CHAVE, :ARQUIVO_RTF, :CRC_MD5, coalesce(:DATAHORA_IMP, "
                              "current_timestamp), :COD_RELATORIO_IMP, 'N')"));
    fb::Query v(local_, tr_);
    // The local database recomputes the checksum over the stored RTF and compares it with CRC_MD5
    // as received. Looked up by central key, the same select also yields the row's new local key.
    v.setSql(QStringLiteral("Select COD_RELATORIO, Case When (CRC_MD5=CRC_BLOB('HEX','MD5',ARQUIVO_RTF)) then 'OK' "
                            "else 'ERRO' end as CRC From PROJ_RELATORIO Where COD_RELATORIO_IMP=:K"));
    for (cen.open(); !cen.eof(); cen.next()) {
        const int plano = planos_.value(cen.field(QStringLiteral("COD_PLANOTRABALHO")).asInt());
        if (plano == 0)
            continue; // a plan this receiving does not bring
        const int chave = cen.field(QStringLiteral("COD_RELATORIO")).asInt();
        const int planoCentral = cen.field(QStringLiteral("COD_PLANOTRABALHO")).asInt();
        const int pessoa = cen.field(QStringLiteral("COD_PESSOA")).asInt();
        const QString tipo = tipoNormal(cen.field(QStringLiteral("TIPORELATORIO")).asString());
        // the version written here and not sent stays
        const auto guardado = std::find_if(guardadosRel_.cbegin(), guardadosRel_.cend(), [&](const Guardado &g) {
            return g.imp == chave
                || (g.imp == 0 && g.planoCentral == planoCentral && g.pessoa == pessoa && g.tipo == tipo);
        });
        if (guardado != guardadosRel_.cend()) {
            // The university's key now points at the kept report, so opinions received for report
            // 801 hang on it.
            relatoriosLocais_.insert(chave, guardado->chave);
            continue;
        }
        apaga.setInt(QStringLiteral("K"), chave);
        apaga.exec();
        // These columns are copied as they are. Project, plan and central key are set apart
        // because the local keys differ from the central ones.
        for (const char *c : {"COD_PESSOA", "TIPORELATORIO", "ATIVO", "PALAVRAS_CHAVE", "ARQUIVO_RTF", "CRC_MD5",
                              "DATAHORA_IMP"})
            ins.setFrom(QLatin1String(c), cen.field(QLatin1String(c)));
        poeDe(ins, QStringLiteral("RESUMO"), cen, QStringLiteral("RESUMO"));
        ins.setInt(QStringLiteral("COD_PROJETO"), novo_);
        ins.setInt(QStringLiteral("COD_PLANOTRABALHO"), plano);
        ins.setInt(QStringLiteral("COD_RELATORIO_IMP"), chave);
        ins.exec();
        v.setInt(QStringLiteral("K"), chave);
        v.open();
        // A row not found after the insert, or a checksum reported as ERRO, goes to
        // falhaDeDocumento().
        const int local = v.eof() ? 0 : v.field(0).asInt();
        const bool erro = v.eof() || v.field(1).asString().trimmed() == QLatin1String("ERRO");
        v.close();
        if (erro)
            falhaDeDocumento();
        // Records the new local key under the central key for pareceres() and devolvePareceres().
        relatoriosLocais_.insert(chave, local);
    }
    log(QStringLiteral("PROJ_RELATORIO - Finalizado Recebimento"));
    registra(QStringLiteral("Finalizado Recebimento PROJ_RELATORIO"));
}

// Reattaches each kept opinion to the new project and to the received plan of its old plan's
// central key. Its report is the kept local report when that report was also set aside. Otherwise
// it is the local copy, received now, of its report's central key. It reads relatoriosLocais_ as
// relatorios() leaves it.
void RecebeProjeto::devolvePareceres()
{
    fb::Query u(local_, tr_);
    u.setSql(QStringLiteral("update PROJ_PARECERRELATORIO set COD_PROJETO = :P, COD_PLANOTRABALHO = :L, "
                            "COD_RELATORIO = :R where COD_PARECERELATORIO = :K"));
    for (const Guardado &g : std::as_const(guardadosPar_)) {
        const int plano = planos_.value(g.planoCentral);
        // its report: kept here, or the university's version received now
        const bool relatorioGuardado = std::any_of(guardadosRel_.cbegin(), guardadosRel_.cend(),
                                                   [&](const Guardado &r) { return r.chave == g.relatorio; });
        // Example: an opinion on kept report 45 keeps 45. An opinion on a report with central key
        // 801 that was not kept gets relatoriosLocais_[801], or 0 when 801 was not received.
        const int relatorio = relatorioGuardado ? g.relatorio : relatoriosLocais_.value(g.relatorioCentral);
        u.setInt(QStringLiteral("P"), novo_);
        u.setInt(QStringLiteral("L"), plano);
        u.setInt(QStringLiteral("R"), relatorio);
        u.setInt(QStringLiteral("K"), g.chave);
        u.exec();
        // A missing plan or report leaves the opinion attached to the project only, and it is
        // named in the log.
        if (plano == 0 || relatorio == 0)
            log(QStringLiteral("PROJ_PARECERRELATORIO - Parecer mantido sem Relatório - Plano de Trabalho: ") + g.plano);
        else
            log(QStringLiteral("PROJ_PARECERRELATORIO - Mantido o parecer não enviado desta máquina - Plano de "
                               "Trabalho: ")
                + g.plano);
    }
}

// Brings the project's active central opinions, but only those whose plan and report are both
// local now. It skips any opinion matched by a kept local version and otherwise replaces the row
// with the same central key. It uses planos_ and relatoriosLocais_.
void RecebeProjeto::pareceres()
{
    log(QStringLiteral("PROJ_PARECERRELATORIO - Recebendo Pareceres de Relatórios"));
    registra(QStringLiteral("Recebimento PROJ_PARECERRELATORIO"));
    fb::Query cen(central_, central_.defaultTransaction());
    cen.setSql(selecaoEmLinha(QStringLiteral("Select * From PROJ_PARECERRELATORIO Where COD_PROJETO=:CDPROJETO and "
                                             "ATIVO='S' Order by COD_PARECERELATORIO"),
                              {{QStringLiteral("PARECER"), kLarguraEmLinha}}));
    cen.setInt(QStringLiteral("CDPROJETO"), central_k_);
    fb::Query apaga(local_, tr_);
    apaga.setSql(QStringLiteral("Delete From PROJ_PARECERRELATORIO Where COD_PARECER_IMP=:K"));
    fb::Query ins(local_, tr_);
    ins.setSql(QStringLiteral("INSERT INTO PROJ_PARECERRELATORIO (COD_PROJETO, COD_PLANOTRABALHO, COD_RELATORIO, "
                              "COD_AVALIADOR, PARECER, ATIVO, DATAHORA_IMP, COD_PARECER_IMP, ALTENV_IMP) values "
                              "(:COD_PROJETO, :COD_PLANOTRABALHO, :COD_RELATORIO, :COD_AVALIADOR, :PARECER, :ATIVO, "
                              "coalesce(:DATAHORA_IMP, current_timestamp), :COD_PARECER_IMP, 'N')"));
    for (cen.open(); !cen.eof(); cen.next()) {
        const int plano = planos_.value(cen.field(QStringLiteral("COD_PLANOTRABALHO")).asInt());
        const int relatorio = relatoriosLocais_.value(cen.field(QStringLiteral("COD_RELATORIO")).asInt());
        if (plano == 0 || relatorio == 0)
            continue; // on a plan or report this receiving does not bring
        const int chave = cen.field(QStringLiteral("COD_PARECERELATORIO")).asInt();
        const int avaliador = cen.field(QStringLiteral("COD_AVALIADOR")).asInt();
        // A match is the same central key or, for an opinion never sent, the same advisor on a
        // report that maps to the same local report. Example: a kept opinion by advisor 12 on
        // report 801 (local 45) matches central opinion 930 by advisor 12 on report 801. A kept
        // opinion whose report had no central key never matches by advisor.
        const bool guardado = std::any_of(guardadosPar_.cbegin(), guardadosPar_.cend(), [&](const Guardado &g) {
            return g.imp == chave || (g.imp == 0 && g.pessoa == avaliador && g.relatorioCentral > 0
                                      && relatoriosLocais_.value(g.relatorioCentral) == relatorio);
        });
        if (guardado)
            continue; // the version written here and not sent stays
        apaga.setInt(QStringLiteral("K"), chave);
        apaga.exec();
        // Opinions carry no document, so unlike reports no checksum check follows the insert.
        for (const char *c : {"COD_AVALIADOR", "ATIVO", "DATAHORA_IMP"})
            ins.setFrom(QLatin1String(c), cen.field(QLatin1String(c)));
        poeDe(ins, QStringLiteral("PARECER"), cen, QStringLiteral("PARECER"));
        ins.setInt(QStringLiteral("COD_PROJETO"), novo_);
        ins.setInt(QStringLiteral("COD_PLANOTRABALHO"), plano);
        ins.setInt(QStringLiteral("COD_RELATORIO"), relatorio);
        ins.setInt(QStringLiteral("COD_PARECER_IMP"), chave);
        ins.exec();
    }
    log(QStringLiteral("PROJ_PARECERRELATORIO - Finalizado Recebimento"));
    registra(QStringLiteral("Finalizado Recebimento PROJ_PARECERRELATORIO"));
}

} // namespace transfer
