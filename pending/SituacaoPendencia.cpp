/*
 * Turns an item's raw sending marks and call periods into the texts and deadline the pending list
 * shows. estadoEnvio and textoUltimoEnvio describe an Envio. periodosQueAceitam maps an item's
 * kind to the period codes that take it. prazo picks, among a call's periods, the one that decides
 * the deadline, naming it with nomePeriodo and timing it with tempoRestante. The functions keep no
 * state; the caller supplies the university's time.
 */
#include "SituacaoPendencia.h"

#include <algorithm>

namespace pending {

namespace {

const QString kFormatoDataHora = QStringLiteral("dd/MM/yyyy hh:mm");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QString unidade(qint64 n, const char *singular, const char *plural)
{
    // Singular only for exactly 1: unidade(1, "dia", "dias") gives "1 dia", while 0 or 2 take the
    // plural.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? singular : plural));
}

} // namespace

QString estadoEnvio(const Envio &envio)
{
    // Checked first: a failure newer than the last sending, or with no sending recorded, wins even
    // over the never-sent text.
    if (envio.falhouEm.isValid() && (!envio.enviadoEm.isValid() || envio.falhouEm > envio.enviadoEm))
        return QStringLiteral("Último envio falhou: ") + envio.motivoFalha;
    if (envio.chaveRemota <= 0)
        return QStringLiteral("Nunca enviado");
    // Empty means sent and unchanged. With no sending time, the next line reports a change without
    // a date.
    if (!envio.alterado && envio.enviadoEm.isValid())
        return {};
    if (!envio.enviadoEm.isValid())
        return QStringLiteral("Alterado após o envio");
    return QStringLiteral("Alterado após o envio de ") + envio.enviadoEm.toString(kFormatoDataHora);
}

QString textoUltimoEnvio(const Envio &envio)
{
    if (envio.chaveRemota <= 0 || !envio.enviadoEm.isValid())
        return {};
    QString r = envio.enviadoEm.toString(kFormatoDataHora);
    if (!envio.protocolo.isEmpty())
        r += QStringLiteral(" - protocolo ") + envio.protocolo;
    return r;
}

QList<int> periodosQueAceitam(Tipo tipo, bool jaEnviado, const QString &tipoRelatorio)
{
    const QString t = tipoRelatorio.trimmed().toUpper();
    switch (tipo) {
    case Tipo::Projeto:
    case Tipo::Plano:
        // a project never sent is refused in the pre-qualification
        return jaEnviado ? QList<int>{2, 3, 25, 32, 33} : QList<int>{2, 25, 32, 33};
    case Tipo::Relatorio:
        if (t == u"P")
            return {11, 17};
        if (t == u"F")
            return {12, 18};
        // A blank or unknown report type accepts both pairs.
        return {11, 12, 17, 18};
    case Tipo::Parecer:
        if (t == u"P")
            return {13, 21};
        if (t == u"F")
            return {14, 22};
        return {13, 14, 21, 22};
    case Tipo::Producao:
        return {};
    }
    return {};
}

QString nomePeriodo(int codigo)
{
    switch (codigo) {
    case 2:
        return QStringLiteral("Inscrição de Projetos");
    case 3:
        return QStringLiteral("Pré-Qualificação");
    case 25:
        return QStringLiteral("Renovação de Projetos e Planos de Trabalho");
    case 32:
        return QStringLiteral("Inscrição de Projetos de Extensão");
    case 33:
        return QStringLiteral("Inscrição de Projetos de Pesquisa sem Bolsa");
    case 11:
    case 12:
    case 17:
    case 18:
        return QStringLiteral("Envio de Relatórios");
    case 13:
    case 14:
    case 21:
    case 22:
        return QStringLiteral("Envio de Pareceres");
    case 9:
        return QStringLiteral("Recursos");
    case 31:
        return QStringLiteral("Classificação");
    default:
        return QStringLiteral("Período %1").arg(codigo);
    }
}

QString tempoRestante(qint64 ms)
{
    constexpr qint64 minuto = 60 * 1000;
    constexpr qint64 hora = 60 * minuto;
    constexpr qint64 dia = 24 * hora;
    // Anything under 60 000 ms, negative values included, reads as under a minute.
    if (ms < minuto)
        return QStringLiteral("menos de um minuto");
    // Only the two largest units are shown. 1 day 4 h 30 min (102 600 000 ms) gives dias 1 and
    // horas 4, and reads "1 dia e 4 horas". A zero second unit is left out.
    const qint64 dias = ms / dia;
    const qint64 horas = (ms % dia) / hora;
    const qint64 minutos = (ms % hora) / minuto;
    if (dias > 0)
        return horas > 0 ? unidade(dias, "dia", "dias") + QStringLiteral(" e ") + unidade(horas, "hora", "horas")
                         : unidade(dias, "dia", "dias");
    if (horas > 0)
        return minutos > 0
            ? unidade(horas, "hora", "horas") + QStringLiteral(" e ") + unidade(minutos, "minuto", "minutos")
            : unidade(horas, "hora", "horas");
    return unidade(minutos, "minuto", "minutos");
}

Prazo prazo(const QList<Periodo> &periodos, const QList<int> &codigos, const QDateTime &agora)
{
    Prazo r;
    // Without the university's time no period can be judged, so the result stays closed and
    // carries the fixed text.
    if (!agora.isValid()) {
        r.situacao = QString::fromUtf8(kSemHoraReitoria);
        return r;
    }
    const Periodo *aberto = nullptr;
    const Periodo *proximo = nullptr;
    const Periodo *encerrado = nullptr;
    for (const Periodo &p : periodos) {
        // Periods of other codes, or periods missing a start or an end, take no part.
        if (!codigos.contains(p.codigo) || !p.inicio.isValid() || !p.fim.isValid())
            continue;
        // Among open periods the one ending last wins; among future ones, the one starting first;
        // among past ones, the one that ended last. For example, at 10/03 with open periods ending
        // 15/03 and 20/03, the 20/03 period is shown.
        if (p.inicio <= agora && agora <= p.fim) {
            if (!aberto || p.fim > aberto->fim)
                aberto = &p;
        } else if (p.inicio > agora) {
            if (!proximo || p.inicio < proximo->inicio)
                proximo = &p;
        } else if (!encerrado || p.fim > encerrado->fim) {
            encerrado = &p;
        }
    }
    // Precedence is open, then next, then ended, then none. restanteMs is never negative here,
    // since agora is not after fim.
    if (aberto) {
        r.aberto = true;
        r.periodo = nomePeriodo(aberto->codigo) + QStringLiteral(" até ") + aberto->fim.toString(kFormatoDataHora);
        r.restanteMs = agora.msecsTo(aberto->fim);
        r.situacao = QStringLiteral("encerra em ") + tempoRestante(r.restanteMs);
    } else if (proximo) {
        r.situacao = QStringLiteral("sem período aberto: ") + nomePeriodo(proximo->codigo) + QStringLiteral(" abre em ")
            + proximo->inicio.toString(kFormatoDataHora);
    } else if (encerrado) {
        r.situacao = QStringLiteral("Fora do Prazo desde ") + encerrado->fim.toString(kFormatoData);
    } else {
        r.situacao = QStringLiteral("sem período aberto");
    }
    return r;
}

} // namespace pending
