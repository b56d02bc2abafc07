/*
 * Sends the project's extension data to the central database through the batch lote_. Every
 * central extension record of the project is deleted with the rows under it; then the first local
 * extension row, all of its events, and the dates and fees of its first event are inserted under
 * freshly drawn central keys. Reads run on the local database in trLocal_, while every central
 * write is only queued in lote_ until that batch is sent. The local row learns its central key
 * through a statement handed to depois(), and the sent link tables of mapa::LigacoesExtensao go
 * through substitui() with the local and the new key.
 */
#include "transfer/EnvioProjetoPartes.h"

#include "fb/Database.h"
#include "fb/Query.h"

namespace transfer {

using envio::Linha;
using envio::leLinhas;
using envio::poe;

// ---- Extension data ------------------------------------------------------------------

void EnvioProjeto::ENVIAEXT()
{
    extensao(); // its rows go with the next block (at the latest the commit's)
}

// The central deletes are queued even when the project has no local extension, so the central copy
// then ends with none.
void EnvioProjeto::extensao()
{
    const QList<Linha> extensoes = leLinhas(
        local_, trLocal_,
        QStringLiteral("select COD_PROJETOEXTENSAO, COD_ATIVIDADE, COD_PROGRAMA, COD_LINHAPROGRAMATICA, "
                       "COD_AREATEMATICA, ATIVO from EXT_PROJETOS where COD_PROJETO = :P order by COD_PROJETOEXTENSAO"),
        [&](fb::Query &q) { q.setInt(QStringLiteral("P"), codProjeto_); });
    // Every central extension record of the project goes, with everything
    // under it, whatever key the local row remembers.
    const QString dosAntigos = QStringLiteral("(select X.COD_PROJETOEXTENSAO from EXT_PROJETOS X where X.COD_PROJETO = :P)");
    const QString eventosAntigos =
        QStringLiteral("(select V.COD_EVENTO from EXT_EVENTOS V where V.COD_PROJETOEXTENSAO in %1)").arg(dosAntigos);
    // Children are deleted first because each subquery finds its rows through the project's
    // EXT_PROJETOS rows; deleting EXT_PROJETOS earlier would leave the old fees, dates, events and
    // links behind. EXT_PROJETOXATIVIDADE is not in this list.
    for (const QString &sql :
         {QStringLiteral("delete from EXT_TAXAEVENTOS where COD_EVENTO in %1").arg(eventosAntigos),
          QStringLiteral("delete from EXT_DATAEVENTOS where COD_EVENTO in %1").arg(eventosAntigos),
          QStringLiteral("delete from EXT_EVENTOS where COD_PROJETOEXTENSAO in %1").arg(dosAntigos),
          QStringLiteral("delete from EXT_PROJETOXAREACONHECIMENTO where COD_PROJETOEXTENSAO in %1").arg(dosAntigos),
          QStringLiteral("delete from EXT_PROJETOXAREATEMATICA where COD_PROJETOEXTENSAO in %1").arg(dosAntigos),
          QStringLiteral("delete from EXT_PROJETOXINSTITUICAO where COD_PROJETOEXTENSAO in %1").arg(dosAntigos),
          QStringLiteral("delete from EXT_PROJETOXPUBLICO where COD_PROJETOEXTENSAO in %1").arg(dosAntigos),
          QStringLiteral("delete from EXT_PROJETOXDEPARTAMENTO where COD_PROJETOEXTENSAO in %1").arg(dosAntigos),
          QStringLiteral("delete from EXT_PROJETOS where COD_PROJETO = :P")}) {
        // Every statement binds P to the central project key codProjetoImp_, while the select
        // above used the local codProjeto_.
        lote_.adiciona(sql, {{"P", codProjetoImp_}});
    }
    log(QStringLiteral("EXT_PROJETOS - Enviando Projetos de Extensão"));
    registra(QStringLiteral("Envio EXT_PROJETOS"));
    if (extensoes.isEmpty())
        return;
    // Only the lowest-keyed local extension row is sent; any further rows are ignored.
    const Linha &e = extensoes.first();
    const int local = e["COD_PROJETOEXTENSAO"].toInt();
    // The local event and its dates are read now, so that every central
    // key the extension step needs is drawn in one go.
    const QList<Linha> eventos = leLinhas(
        local_, trLocal_,
        QStringLiteral("select COD_EVENTO, NUM_VAGAS_MIN, NUM_VAGAS_MAX, CARGA_HORARIA, FREQ_MINIMA, COMPLEMENTO "
                       "from EXT_EVENTOS where COD_PROJETOEXTENSAO = :E order by COD_EVENTO"),
        [&](fb::Query &q) { q.setInt(QStringLiteral("E"), local); });
    // Dates are read only for the first event, and all of them are later attached to that event's
    // central key; the 0 is never used, because an empty event list reads no dates.
    const int eventoLocal = eventos.isEmpty() ? 0 : eventos.first()["COD_EVENTO"].toInt();
    const QList<Linha> datas =
        eventos.isEmpty()
            ? QList<Linha>()
            : leLinhas(local_, trLocal_,
                       QStringLiteral("select COD_DATAEVENTO, COD_TIPODATA, DT_INICIO, DT_FIM, LOCAL_EVENTO from "
                                      "EXT_DATAEVENTOS where COD_EVENTO = :V order by COD_DATAEVENTO"),
                       [&](fb::Query &q) { q.setInt(QStringLiteral("V"), eventoLocal); });
    // Keys are drawn in one round: one for the extension, one per event and one per date. Later
    // events and dates take the next integers after the returned key, so for three dates and a
    // returned key of 700 the dates get 700, 701 and 702.
    const QList<int> chaves = geraChaves({{"EXT_COD_PROJETOEXTENSAO_GEN", 1},
                                          {"GEN_EXT_EVENTOS", int(eventos.size())},
                                          {"GEN_EXT_DATAEVENTOS", int(datas.size())}});
    const int novo = chaves.at(0);
    int chaveEvento = chaves.at(1), chaveData = chaves.at(2);
    {
        // DATAHORA_IMP gets agora_; the other columns are copied with the type they were read
        // with.
        LoteCentral::Valores v{{"K", novo}, {"P", codProjetoImp_}, {"D", agora_}};
        for (const char *c : {"COD_ATIVIDADE", "COD_PROGRAMA", "COD_LINHAPROGRAMATICA", "COD_AREATEMATICA", "ATIVO"})
            v.append({QLatin1String(c), e[c]});
        lote_.adiciona(QStringLiteral(
                           "insert into EXT_PROJETOS (COD_PROJETOEXTENSAO, COD_PROJETO, COD_ATIVIDADE, COD_PROGRAMA, "
                           "COD_LINHAPROGRAMATICA, COD_AREATEMATICA, ATIVO, DATAHORA_IMP) values (:K, :P, :COD_ATIVIDADE, "
                           ":COD_PROGRAMA, :COD_LINHAPROGRAMATICA, :COD_AREATEMATICA, :ATIVO, :D)"),
                       v);
    }
    // The local row's COD_PROJETOEXTENSAO_IMP receives the new central key through a statement
    // given to depois(); the lambda captures novo and local by value, so it does not depend on
    // this function's locals.
    depois(QStringLiteral("update EXT_PROJETOS set COD_PROJETOEXTENSAO_IMP = :K where COD_PROJETOEXTENSAO = :L"),
           [novo, local](fb::Query &q) {
               q.setInt(QStringLiteral("K"), novo);
               q.setInt(QStringLiteral("L"), local);
           });

    // Link tables flagged soRecebida, such as EXT_PROJETOXATIVIDADE, are skipped; every other one
    // is handed to substitui() with the local key and novo.
    for (const mapa::TabelaFilha &t : mapa::LigacoesExtensao)
        if (!t.soRecebida)
            substitui(t, "COD_PROJETOEXTENSAO", local, novo);

    // The event, its dates and their fees.
    log(QStringLiteral("EXT_EVENTOS - Enviando Eventos de Extensão "));
    registra(QStringLiteral("Enviando Eventos de Extensão"));
    // This is the central key of the first event, the one whose dates were read; later events get
    // keys but no dates.
    int eventoCentral = 0;
    for (const Linha &v : eventos) {
        const int k = chaveEvento++;
        if (eventoCentral == 0)
            eventoCentral = k;
        LoteCentral::Valores valores{{"K", k}, {"E", novo}};
        for (const char *c : {"NUM_VAGAS_MIN", "NUM_VAGAS_MAX", "CARGA_HORARIA", "FREQ_MINIMA", "COMPLEMENTO"})
            valores.append({QLatin1String(c), v[c]});
        lote_.adiciona(QStringLiteral("insert into EXT_EVENTOS (COD_EVENTO, COD_PROJETOEXTENSAO, NUM_VAGAS_MIN, "
                                      "NUM_VAGAS_MAX, CARGA_HORARIA, FREQ_MINIMA, COMPLEMENTO) values (:K, :E, "
                                      ":NUM_VAGAS_MIN, :NUM_VAGAS_MAX, :CARGA_HORARIA, :FREQ_MINIMA, :COMPLEMENTO)"),
                       valores);
    }
    log(QStringLiteral("EXT_EVENTO - Finalizado Envio"));
    registra(QStringLiteral("Finalizado Envio EXT_EVENTO"));
    // Without an event no dates were read, so the date and fee captions are not logged.
    if (eventos.isEmpty())
        return;
    log(QStringLiteral("EXT_DATAEVENTOS - Enviando Datas de Eventos de Extensão "));
    registra(QStringLiteral("Enviando Datas de Eventos de Extensão"));
    for (const Linha &d : datas) {
        const int k = chaveData++;
        // V is the first event's central key, because every date in datas came from that single
        // event.
        LoteCentral::Valores valores{{"K", k}, {"V", eventoCentral}};
        for (const char *c : {"COD_TIPODATA", "DT_INICIO", "DT_FIM", "LOCAL_EVENTO"})
            valores.append({QLatin1String(c), d[c]});
        lote_.adiciona(QStringLiteral("insert into EXT_DATAEVENTOS (COD_DATAEVENTO, COD_TIPODATA, COD_EVENTO, "
                                      "DT_INICIO, DT_FIM, LOCAL_EVENTO) values (:K, :COD_TIPODATA, :V, :DT_INICIO, "
                                      ":DT_FIM, :LOCAL_EVENTO)"),
                       valores);
        // Fees are looked up per local date by the local event and date keys, then inserted under
        // eventoCentral and the new date key k. With dates keyed 700 and 701, the second date's
        // fees go in with D = 701.
        const QList<Linha> taxas = leLinhas(
            local_, trLocal_,
            QStringLiteral("select COD_TIPOTAXA, VALOR from EXT_TAXAEVENTOS where COD_EVENTO = :V and "
                           "COD_DATAEVENTO = :D"),
            [&](fb::Query &t) {
                t.setInt(QStringLiteral("V"), eventoLocal);
                // poe() binds the date key with the type that leLinhas read it as.
                poe(t, QStringLiteral("D"), d["COD_DATAEVENTO"]);
            });
        log(QStringLiteral("EXT_TAXAEVENTOS - Enviando Taxas de Eventos de Extensão "));
        registra(QStringLiteral("Enviando Taxas de Eventos de Extensão"));
        for (const Linha &x : taxas)
            lote_.adiciona(QStringLiteral("insert into EXT_TAXAEVENTOS (COD_TIPOTAXA, COD_EVENTO, COD_DATAEVENTO, "
                                          "VALOR) values (:COD_TIPOTAXA, :V, :D, :VALOR)"),
                           {{"COD_TIPOTAXA", x["COD_TIPOTAXA"]}, {"V", eventoCentral}, {"D", k}, {"VALOR", x["VALOR"]}});
        log(QStringLiteral("EXT_TAXAEVENTOS - Finalizado Envio"));
        registra(QStringLiteral("Finalizado Envio EXT_TAXAEVENTOS"));
    }
    log(QStringLiteral("EXT_DATAEVENTOS - Finalizado Envio"));
    registra(QStringLiteral("Finalizado Envio EXT_DATAEVENTOS"));
}

} // namespace transfer
