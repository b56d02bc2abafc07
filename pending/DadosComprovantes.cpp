/*
 * Builds the list of a person's receipts. comprovantesDaReitoria reads the protocols and appeals
 * the central database holds for the person. juntaComprovantes merges that list with the receipts
 * kept on this machine, matching by protocol number, and orders the result by moment, newest
 * first. The first function's result is meant as the reitoria argument of the second. When that
 * list is empty, the merge turns the kept receipts alone into lines.
 */
#include "pending/DadosComprovantes.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <algorithm>

namespace pending {

QList<LinhaComprovante> comprovantesDaReitoria(fb::Database &central, fb::Transaction &tr, qint32 pessoa)
{
    QList<LinhaComprovante> r;
    {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral(
            "select P.COD_TIPO, P.NUM_PROTOCOLO, P.DATAHORA, PR.TITULO, "
            "iif(PR.COD_PESSOA = P.COD_PESSOA, 'S', 'N') as COORDENADOR "
            "from GER_PROTOCOLO P left join PROJ_PROJETOS PR on PR.COD_PROJETO = P.COD_PROJETO "
            "where P.COD_PESSOA = :PESSOA and P.ATIVO = 'S' and P.COD_TIPO in (1, 2, 5)"));
        q.setInt(QStringLiteral("PESSOA"), pessoa);
        for (q.open(); !q.eof(); q.next()) {
            LinhaComprovante l;
            // Kinds 2 and 5 map directly. Any other kind (only 1 passes the filter) depends on
            // whether the protocol's person coordinates the project: then it is a candidature,
            // otherwise a report.
            const int tipo = q.field(QStringLiteral("COD_TIPO")).asInt();
            const bool coordenador = q.field(QStringLiteral("COORDENADOR")).asString() == QLatin1String("S");
            l.tipo = tipo == 2   ? QStringLiteral("Projeto")
                     : tipo == 5 ? QStringLiteral("Parecer")
                     : coordenador ? QStringLiteral("Candidatura")
                                   : QStringLiteral("Relatório");
            l.protocolo = q.field(QStringLiteral("NUM_PROTOCOLO")).asString();
            l.momento = q.field(QStringLiteral("DATAHORA")).asDateTime();
            l.titulo = q.field(QStringLiteral("TITULO")).asString();
            l.naReitoria = true;
            r << l;
        }
    }
    {
        // appeals carry no time of their own: the number is the moment
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("select R.NUM_PROTOCOLO, PR.TITULO from PROJ_RECURSOS R join PROJ_PROJETOS PR on "
                                "PR.COD_PROJETO = R.COD_PROJETO where PR.COD_PESSOA = :PESSOA and R.ATIVO = 'S'"));
        q.setInt(QStringLiteral("PESSOA"), pessoa);
        for (q.open(); !q.eof(); q.next()) {
            LinhaComprovante l;
            l.tipo = QStringLiteral("Recurso");
            l.protocolo = q.field(QStringLiteral("NUM_PROTOCOLO")).asString();
            l.titulo = q.field(QStringLiteral("TITULO")).asString();
            l.naReitoria = true;
            r << l;
        }
    }
    return r;
}

QList<LinhaComprovante> juntaComprovantes(const QList<LinhaComprovante> &reitoria,
                                          const QList<print::ComprovanteGuardado> &guardados)
{
    QList<LinhaComprovante> r = reitoria;
    for (const print::ComprovanteGuardado &g : guardados) {
        // A kept receipt takes the first university line with the same non-empty number that is
        // not yet claimed. So two kept receipts with one number fill two university lines of that
        // number, or the second becomes a line of its own.
        auto mesmo = std::find_if(r.begin(), r.end(), [&](const LinhaComprovante &l) {
            return l.naReitoria && !l.protocolo.isEmpty() && l.protocolo == g.protocolo && !l.nestaMaquina;
        });
        if (mesmo != r.end()) {
            mesmo->nestaMaquina = true;
            mesmo->tipoGuardado = g.tipo;
            // University lines without a moment, such as appeals, borrow the kept receipt's moment
            // so the sort below can place them.
            if (!mesmo->momento.isValid())
                mesmo->momento = g.momento;
            if (mesmo->tipo == QLatin1String("Candidatura"))
                mesmo->tipo = g.tipo; // the receipt of a first event sending carries its candidature number
            continue;
        }
        LinhaComprovante l;
        l.tipo = g.tipo;
        l.protocolo = g.protocolo;
        l.momento = g.momento;
        l.titulo = g.titulo;
        l.nestaMaquina = true;
        l.tipoGuardado = g.tipo;
        r << l;
    }
    // stable_sort keeps the input order among lines with equal moments, such as lines that still
    // have no moment.
    std::stable_sort(r.begin(), r.end(),
                     [](const LinhaComprovante &a, const LinhaComprovante &b) { return a.momento > b.momento; });
    return r;
}

} // namespace pending
