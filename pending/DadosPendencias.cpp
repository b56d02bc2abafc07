/*
 * Collects what a person has in the local database that the university does not hold as it is
 * here. lePendencias first reads the calls and their periods once. It then runs one query per kind
 * (projects, plans, reports, opinions), each filtered with the shared SQL conditions above. One
 * lambda turns every row into a Pendencia, attaching the call number, the sending state, the
 * deadline computed by SituacaoPendencia and the sending command. What this machine recorded of
 * each sending overlays the database marks, and those records alone decide whether the scientific
 * production is listed. resumoPendencias then condenses the list into the main window's line.
 */
#include "pending/DadosPendencias.h"

#include "app/RegistroEnvios.h"
#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QHash>


namespace pending {

namespace {

// The projects the person answers for: his own and those he advises.
const char *const kDoPesquisador =
    "(P.COD_PESSOA = :PESSOA or exists(select 1 from PROJ_ORIENTADORXPROJETO O "
    "where O.COD_PROJETO = P.COD_PROJETO and O.COD_PESSOA = :PESSOA))";

// Not held by the university as it is here: never sent, or saved after the
// last sending.
QString naoEnviado(const QString &a, const QString &chave)
{
    // With a = "P" and chave = "COD_PROJETO_IMP" this yields: coalesce(P.COD_PROJETO_IMP, 0) <= 0
    // or coalesce(P.ALTENV_IMP, 'S') <> 'N' or P.DATAHORA_IMP is null. A missing change mark
    // counts as changed, and a row with no sending time is kept too. The aliased table must have
    // ALTENV_IMP and DATAHORA_IMP columns.
    return QStringLiteral("(coalesce(%1.%2, 0) <= 0 or coalesce(%1.ALTENV_IMP, 'S') <> 'N' or %1.DATAHORA_IMP is null)")
        .arg(a, chave);
}

// A call's number and the periods that may take items, keyed by call code in leEditais.
struct Edital {
    QString numero;
    QList<Periodo> periodos;
};

// The calls of the local database with their periods; an inactive call has
// none that would take anything.
QHash<int, Edital> leEditais(fb::Database &local, fb::Transaction &t)
{
    QHash<int, Edital> r;
    fb::Query e(local, t);
    e.setSql(QStringLiteral("select COD_EDITAL, NUM_EDITAL, coalesce(ATIVO, 'S') ATIVO from GER_EDITAL"));
    // Read first so the period loop can drop periods of inactive calls. A period whose call is not
    // in GER_EDITAL also reads as inactive, since value() gives false for a missing key.
    QHash<int, bool> ativo;
    for (e.open(); !e.eof(); e.next()) {
        const int cod = e.field(QStringLiteral("COD_EDITAL")).asInt();
        // Every call gets an entry here, even one with no periods; its number is trimmed for
        // display.
        r[cod].numero = e.field(QStringLiteral("NUM_EDITAL")).asString().trimmed();
        ativo[cod] = e.field(QStringLiteral("ATIVO")).asString() == u"S";
    }
    fb::Query p(local, t);
    p.setSql(QStringLiteral("select COD_EDITAL, COD_PERIODO, DT_INICIO, DT_FIM from GER_PERIODOXEDITAL"));
    for (p.open(); !p.eof(); p.next()) {
        const int cod = p.field(QStringLiteral("COD_EDITAL")).asInt();
        if (!ativo.value(cod))
            continue;
        r[cod].periodos.append({p.field(QStringLiteral("COD_PERIODO")).asInt(),
                                p.field(QStringLiteral("DT_INICIO")).asDateTime(),
                                p.field(QStringLiteral("DT_FIM")).asDateTime()});
    }
    return r;
}

QString tipoRelatorioTexto(const QString &tipo)
{
    // Blanks and case are ignored, so " p" gives Relatório Parcial. Anything but P or F, empty
    // included, gives the plain label.
    const QString t = tipo.trimmed().toUpper();
    if (t == u"P")
        return QStringLiteral("Relatório Parcial");
    if (t == u"F")
        return QStringLiteral("Relatório Final");
    return QStringLiteral("Relatório");
}

} // namespace

QString comandoDeEnvio(Tipo tipo)
{
    // Projects and plans share one window. A value outside the switch returns an empty command.
    switch (tipo) {
    case Tipo::Projeto:
    case Tipo::Plano:
        return QStringLiteral("GerarRecibo1");
    case Tipo::Relatorio:
        return QStringLiteral("RelatriodeBolsista1");
    case Tipo::Parecer:
        return QStringLiteral("ParecerRelatrioBolsista1");
    case Tipo::Producao:
        return QStringLiteral("ProduoCientfica1");
    }
    return {};
}

QList<Pendencia> lePendencias(fb::Database &local, fb::Transaction &t, int pessoa, const QDateTime &agora)
{
    // Read once here and shared by every row below. A call code not among them yields an empty
    // number and no periods.
    const QHash<int, Edital> editais = leEditais(local, t);
    QList<Pendencia> r;
    const auto acrescenta = [&](Tipo tipo, const QString &tipoTexto, const QString &titulo, int edital,
                                const Envio &envio, const QList<int> &codigos, int chave) {
        Pendencia p;
        p.chave = chave;
        p.tipo = tipo;
        p.tipoTexto = tipoTexto;
        p.titulo = titulo;
        p.codEdital = edital;
        p.numEdital = editais.value(edital).numero;
        p.envio = envio;
        p.estado = estadoEnvio(envio);
        // The deadline is judged only among the call's periods whose codes appear in codigos, at
        // the university's time agora.
        p.prazo = prazo(editais.value(edital).periodos, codigos, agora);
        p.comando = comandoDeEnvio(tipo);
        r.append(p);
    };
    // what this machine recorded of each item's sendings
    const QHash<QString, QHash<int, app::registro::Registro>> registros = app::registro::le(local);
    const auto envio = [&](fb::Query &q, const QString &tipo) {
        // The brace order must follow Envio's field order: the IMP key, whether ALT is anything
        // but 'N', and DATAHORA_IMP. Every query passed here needs those columns plus CHAVE.
        Envio e{q.field(QStringLiteral("IMP")).asInt(), q.field(QStringLiteral("ALT")).asString() != u"N",
                q.field(QStringLiteral("DATAHORA_IMP")).asDateTime()};
        const QHash<int, app::registro::Registro> doTipo = registros.value(tipo);
        const auto g = doTipo.constFind(q.field(QStringLiteral("CHAVE")).asInt());
        // A recorded sending adds its protocol and last failure; without a record those fields
        // keep Envio's defaults.
        if (g != doTipo.constEnd()) {
            e.protocolo = g->protocolo;
            e.falhouEm = g->falhouEm;
            e.motivoFalha = g->motivo;
        }
        return e;
    };

    fb::Query projetos(local, t);
    // The call is the highest code linked in PROJ_EDITAL. Rows are ordered by title and then by
    // key, so equal titles keep a fixed order.
    projetos.setSql(QStringLiteral("select P.COD_PROJETO CHAVE, P.TITULO, coalesce(P.COD_PROJETO_IMP, 0) IMP, coalesce(P.ALTENV_IMP, 'S') ALT, "
                                   "P.DATAHORA_IMP, (select max(E.COD_EDITAL) from PROJ_EDITAL E "
                                   "where E.COD_PROJETO = P.COD_PROJETO) COD_EDITAL "
                                   "from PROJ_PROJETOS P where coalesce(P.ATIVO, 'S') = 'S' and %1 and %2 "
                                   "order by P.TITULO, P.COD_PROJETO")
                        .arg(QLatin1String(kDoPesquisador), naoEnviado(QStringLiteral("P"), QStringLiteral("COD_PROJETO_IMP"))));
    projetos.setInt(QStringLiteral("PESSOA"), pessoa);
    for (projetos.open(); !projetos.eof(); projetos.next()) {
        const Envio e = envio(projetos, app::registro::kProjeto);
        // A project already sent (remote key above zero) is offered one more period code than a
        // project never sent; see periodosQueAceitam.
        acrescenta(Tipo::Projeto, QStringLiteral("Projeto"), projetos.field(QStringLiteral("TITULO")).asString(),
                   projetos.field(QStringLiteral("COD_EDITAL")).asInt(), e,
                   periodosQueAceitam(Tipo::Projeto, e.chaveRemota > 0), projetos.field(QStringLiteral("CHAVE")).asInt());
    }

    // A plan travels with its project; only whether it ever went shows here.
    fb::Query planos(local, t);
    // A plan stays pending only while it has no remote key of its own. It gets an empty Envio, and
    // its project's remote key decides the periods it may use.
    planos.setSql(QStringLiteral("select T.COD_PROJETO CHAVE, T.TITULO, coalesce(T.COD_EDITAL, 0) COD_EDITAL, "
                                 "coalesce(P.COD_PROJETO_IMP, 0) PROJETO_IMP "
                                 "from PROJ_PLANOTRABALHO T join PROJ_PROJETOS P on P.COD_PROJETO = T.COD_PROJETO "
                                 "where coalesce(T.ATIVO, 'S') = 'S' and coalesce(P.ATIVO, 'S') = 'S' "
                                 "and coalesce(T.COD_PLANOTRABALHO_IMP, 0) <= 0 and %1 "
                                 "order by T.TITULO, T.COD_PLANOTRABALHO")
                      .arg(QLatin1String(kDoPesquisador)));
    planos.setInt(QStringLiteral("PESSOA"), pessoa);
    for (planos.open(); !planos.eof(); planos.next())
        acrescenta(Tipo::Plano, QStringLiteral("Plano de Trabalho"), planos.field(QStringLiteral("TITULO")).asString(),
                   planos.field(QStringLiteral("COD_EDITAL")).asInt(), Envio{},
                   periodosQueAceitam(Tipo::Plano, planos.field(QStringLiteral("PROJETO_IMP")).asInt() > 0),
                   planos.field(QStringLiteral("CHAVE")).asInt());

    fb::Query relatorios(local, t);
    relatorios.setSql(QStringLiteral("select R.COD_RELATORIO CHAVE, R.TIPORELATORIO, coalesce(R.COD_RELATORIO_IMP, 0) IMP, "
                                     "coalesce(R.ALTENV_IMP, 'S') ALT, R.DATAHORA_IMP, T.TITULO, "
                                     "coalesce(T.COD_EDITAL, 0) COD_EDITAL "
                                     "from PROJ_RELATORIO R join PROJ_PLANOTRABALHO T "
                                     "on T.COD_PLANOTRABALHO = R.COD_PLANOTRABALHO "
                                     "where R.COD_PESSOA = :PESSOA and coalesce(R.ATIVO, 'S') = 'S' and %1 "
                                     "order by T.TITULO, R.TIPORELATORIO, R.COD_RELATORIO")
                          .arg(naoEnviado(QStringLiteral("R"), QStringLiteral("COD_RELATORIO_IMP"))));
    relatorios.setInt(QStringLiteral("PESSOA"), pessoa);
    for (relatorios.open(); !relatorios.eof(); relatorios.next()) {
        const QString tipo = relatorios.field(QStringLiteral("TIPORELATORIO")).asString();
        // The report type both names the line and narrows the periods to the pair for that type.
        acrescenta(Tipo::Relatorio, tipoRelatorioTexto(tipo), relatorios.field(QStringLiteral("TITULO")).asString(),
                   relatorios.field(QStringLiteral("COD_EDITAL")).asInt(), envio(relatorios, app::registro::kRelatorio),
                   periodosQueAceitam(Tipo::Relatorio, true, tipo), relatorios.field(QStringLiteral("CHAVE")).asInt());
    }

    fb::Query pareceres(local, t);
    // These are the opinions the person gives as evaluator (COD_AVALIADOR), not his own reports.
    // The grantee is left-joined, so an opinion with no person row still shows.
    pareceres.setSql(QStringLiteral("select PR.COD_PARECERELATORIO CHAVE, R.TIPORELATORIO, coalesce(PR.COD_PARECER_IMP, 0) IMP, "
                                    "coalesce(PR.ALTENV_IMP, 'S') ALT, PR.DATAHORA_IMP, T.TITULO, "
                                    "coalesce(T.COD_EDITAL, 0) COD_EDITAL, coalesce(G.NOMECOMPLETO, '') BOLSISTA "
                                    "from PROJ_PARECERRELATORIO PR "
                                    "join PROJ_RELATORIO R on R.COD_RELATORIO = PR.COD_RELATORIO "
                                    "join PROJ_PLANOTRABALHO T on T.COD_PLANOTRABALHO = R.COD_PLANOTRABALHO "
                                    "left join GER_PESSOA G on G.COD_PESSOA = R.COD_PESSOA "
                                    "where PR.COD_AVALIADOR = :PESSOA and coalesce(PR.ATIVO, 'S') = 'S' and %1 "
                                    "order by T.TITULO, BOLSISTA, PR.COD_PARECERELATORIO")
                         .arg(naoEnviado(QStringLiteral("PR"), QStringLiteral("COD_PARECER_IMP"))));
    pareceres.setInt(QStringLiteral("PESSOA"), pessoa);
    for (pareceres.open(); !pareceres.eof(); pareceres.next()) {
        const QString bolsista = pareceres.field(QStringLiteral("BOLSISTA")).asString().trimmed();
        QString titulo = pareceres.field(QStringLiteral("TITULO")).asString();
        // A title T and grantee N give "T - Bolsista: N"; a blank name leaves the title unchanged.
        if (!bolsista.isEmpty())
            titulo += QStringLiteral(" - Bolsista: ") + bolsista;
        acrescenta(Tipo::Parecer, QStringLiteral("Parecer"), titulo, pareceres.field(QStringLiteral("COD_EDITAL")).asInt(),
                   envio(pareceres, app::registro::kParecer),
                   periodosQueAceitam(Tipo::Parecer, true, pareceres.field(QStringLiteral("TIPORELATORIO")).asString()),
                   pareceres.field(QStringLiteral("CHAVE")).asInt());
    }

    // The scientific production has no sending mark of its own: what this
    // machine recorded of its changes and sendings decides. A production
    // never changed here since the records began is not listed.
    const QHash<int, app::registro::Registro> producoes = registros.value(app::registro::kProducao);
    const auto producao = producoes.constFind(pessoa);
    // Listed only when a change was recorded and either nothing was sent yet or the change is
    // later than the last recorded sending. For example, changed at 10:00 and sent at 09:00 is
    // listed; sent at 11:00 is not.
    if (producao != producoes.constEnd() && producao->alteradoEm.isValid()
        && (!producao->enviadoEm.isValid() || producao->alteradoEm > producao->enviadoEm)) {
        Envio e;
        // The person's code stands as the remote key once a sending was recorded. Before the first
        // sending, estadoEnvio reads the item as never sent, unless a failure was recorded.
        e.chaveRemota = producao->enviadoEm.isValid() ? pessoa : 0;
        e.enviadoEm = producao->enviadoEm;
        e.protocolo = producao->protocolo;
        e.falhouEm = producao->falhouEm;
        e.motivoFalha = producao->motivo;
        Pendencia p;
        p.tipo = Tipo::Producao;
        p.tipoTexto = QStringLiteral("Produção Científica");
        p.titulo = QStringLiteral("Produção Científica - Currículo");
        p.envio = e;
        p.estado = estadoEnvio(e);
        // No call applies, so the item counts as open but has no call number. resumoPendencias
        // skips it when picking the call to name, since that choice requires numEdital.
        p.prazo.aberto = true;
        p.prazo.situacao = QStringLiteral("sem prazo");
        p.comando = comandoDeEnvio(Tipo::Producao);
        p.chave = pessoa;
        r.append(p);
    }
    return r;
}

QString resumoPendencias(const QList<Pendencia> &pendencias)
{
    if (pendencias.isEmpty())
        return {};
    // Singular and plural differ in both words, hence two texts: 1 gives "1 item não enviado", 3
    // gives "3 itens não enviados".
    QString r = pendencias.size() == 1 ? QStringLiteral("1 item não enviado")
                                       : QStringLiteral("%1 itens não enviados").arg(pendencias.size());
    const Pendencia *primeira = nullptr;
    for (const Pendencia &p : pendencias)
        if (p.prazo.aberto && !p.numEdital.isEmpty() && (!primeira || p.prazo.restanteMs < primeira->prazo.restanteMs))
            primeira = &p;
    if (primeira)
        r += QStringLiteral("; o Edital %1 %2").arg(primeira->numEdital, primeira->prazo.situacao);
    return r;
}

} // namespace pending
