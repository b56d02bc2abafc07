// The state in words of an item and the period that would take it, judged
// at a given university time.
#include "pending/DadosPendencias.h"
#include "pending/SituacaoPendencia.h"

#include <QTest>

using namespace pending;

Q_DECLARE_METATYPE(pending::Envio)
Q_DECLARE_METATYPE(QList<pending::Periodo>)

namespace {

// Parses "yyyy-MM-dd hh:mm:ss" text into a local QDateTime; text that does not match gives an
// invalid QDateTime, which prazo treats as an unread university time (see the row with
// QDateTime()).
QDateTime dh(const char *texto)
{
    return QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

class TstSituacaoPendencia : public QObject {
    Q_OBJECT

private slots:
    // Each row is an Envio built as {key, flag, send time} and the text estadoEnvio should give
    // for it; an empty expected QString means nothing is pending.
    void estado_data()
    {
        QTest::addColumn<Envio>("envio");
        QTest::addColumn<QString>("esperado");
        // With key 0 and no send time the text is "Nunca enviado" even though the flag is set.
        QTest::newRow("nunca enviado") << Envio{0, true, {}} << QStringLiteral("Nunca enviado");
        // a key of 0 is never sent whatever the flag says
        QTest::newRow("chave 0, marcado enviado") << Envio{0, false, dh("2025-03-02 10:30:00")}
                                                  << QStringLiteral("Nunca enviado");
        // A nonzero key, a clear flag and a send time is the only row here with no text, so only
        // this combination counts as sent and unchanged.
        QTest::newRow("enviado e não alterado") << Envio{700, false, dh("2025-03-02 10:30:00")} << QString();
        // The send time is shown to the minute with the seconds cut off, not rounded: 10:30:59
        // prints as 10:30.
        QTest::newRow("alterado após o envio") << Envio{700, true, dh("2025-03-02 10:30:59")}
                                               << QStringLiteral("Alterado após o envio de 02/03/2025 10:30");
        // A nonzero key with no send time reads as altered even with the flag clear, and the text
        // then carries no date.
        QTest::newRow("chave sem hora de envio") << Envio{700, false, {}} << QStringLiteral("Alterado após o envio");
    }
    void estado()
    {
        QFETCH(Envio, envio);
        QFETCH(QString, esperado);
        QCOMPARE(estadoEnvio(envio), esperado);
    }

    // Columns: the periods on offer, the period codes the item accepts, the university time, then
    // the three Prazo fields expected (open flag, period label, situation text).
    void prazoPelaHora_data()
    {
        QTest::addColumn<QList<Periodo>>("periodos");
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("situacao");

        // Period code 2 runs from 01/03 00:00 to 15/03 18:00; most rows below move only the time
        // against it.
        const QList<Periodo> inscricao{{2, dh("2025-03-01 00:00:00"), dh("2025-03-15 18:00:00")}};
        // Codes a project that was never sent accepts; the rows show this list takes 2 and 25 but
        // not 3.
        const QList<int> projetoNovo = periodosQueAceitam(Tipo::Projeto, false);
        const QString ate = QStringLiteral("Inscrição de Projetos até 15/03/2025 18:00");
        // From 13/03 14:00 to 15/03 18:00 is 52 hours, shown as 2 days and 4 hours.
        QTest::newRow("aberto") << inscricao << projetoNovo << dh("2025-03-13 14:00:00") << true << ate
                                << QStringLiteral("encerra em 2 dias e 4 horas");
        // Exactly 24 hours left gives "1 dia", with the zero hours left out.
        QTest::newRow("véspera do último dia") << inscricao << projetoNovo << dh("2025-03-14 18:00:00") << true << ate
                                               << QStringLiteral("encerra em 1 dia");
        // With no whole day left only hours are shown: 00:00 to 18:00 is 18 hours.
        QTest::newRow("início do último dia") << inscricao << projetoNovo << dh("2025-03-15 00:00:00") << true << ate
                                              << QStringLiteral("encerra em 18 horas");
        // 16:55 to 18:00 is 65 minutes; below a day the minutes appear beside the hours.
        QTest::newRow("último dia, minutos") << inscricao << projetoNovo << dh("2025-03-15 16:55:00") << true << ate
                                             << QStringLiteral("encerra em 1 hora e 5 minutos");
        // bounds included, as the university compares them
        QTest::newRow("no último instante") << inscricao << projetoNovo << dh("2025-03-15 18:00:00") << true << ate
                                            << QStringLiteral("encerra em menos de um minuto");
        // One second past the end the period is closed, the label is empty and the text gives only
        // the end date.
        QTest::newRow("um segundo depois") << inscricao << projetoNovo << dh("2025-03-15 18:00:01") << false << QString()
                                           << QStringLiteral("Fora do Prazo desde 15/03/2025");
        // One second before the start nothing is open, yet the period that will accept the item is
        // named with its opening time.
        QTest::newRow("antes de abrir") << inscricao << projetoNovo << dh("2025-02-28 23:59:59") << false << QString()
                                        << QStringLiteral("sem período aberto: Inscrição de Projetos abre em 01/03/2025 00:00");
        // An empty period list gives the bare "sem período aberto", with no future period to
        // mention.
        QTest::newRow("sem período") << QList<Periodo>{} << projetoNovo << dh("2025-03-13 14:00:00") << false << QString()
                                     << QStringLiteral("sem período aberto");
        // An invalid time gives its own text and a closed state, even though a valid time on that
        // day would fall inside period 2.
        QTest::newRow("hora da Reitoria não lida") << inscricao << projetoNovo << QDateTime() << false << QString()
                                                   << QStringLiteral("hora da Reitoria não lida");

        // a project never sent is not taken in the pre-qualification; a sent one is
        const QList<Periodo> preQualificacao{{3, dh("2025-03-01 00:00:00"), dh("2025-03-15 18:00:00")}};
        // Period 3 covers the time but is not among the accepted codes, so it is ignored entirely:
        // not open and not named as past or future.
        QTest::newRow("pré-qualificação, projeto novo")
            << preQualificacao << projetoNovo << dh("2025-03-13 14:00:00") << false << QString()
            << QStringLiteral("sem período aberto");
        // Passing true for a project already sent adds code 3, so the same period now counts and
        // is open.
        QTest::newRow("pré-qualificação, projeto enviado")
            << preQualificacao << periodosQueAceitam(Tipo::Projeto, true) << dh("2025-03-13 14:00:00") << true
            << QStringLiteral("Pré-Qualificação até 15/03/2025 18:00") << QStringLiteral("encerra em 2 dias e 4 horas");

        // reports and opinions by the type of the report
        const QList<Periodo> parciais{{11, dh("2025-03-01 00:00:00"), dh("2025-03-20 00:00:00")},
                                      {13, dh("2025-02-01 00:00:00"), dh("2025-03-10 23:59:59")}};
        // Type "P" takes period 11, which runs until 20/03 00:00: 13/03 14:00 plus 6 days is 19/03
        // 14:00, then 10 more hours.
        QTest::newRow("relatório parcial") << parciais << periodosQueAceitam(Tipo::Relatorio, true, QStringLiteral("P"))
                                           << dh("2025-03-13 14:00:00") << true
                                           << QStringLiteral("Envio de Relatórios até 20/03/2025 00:00")
                                           << QStringLiteral("encerra em 6 dias e 10 horas");
        // Type "F" gets neither 11 nor 13 here; otherwise the closed period 13 would have given a
        // "Fora do Prazo" text.
        QTest::newRow("relatório final") << parciais << periodosQueAceitam(Tipo::Relatorio, true, QStringLiteral("F"))
                                         << dh("2025-03-13 14:00:00") << false << QString()
                                         << QStringLiteral("sem período aberto");
        // An opinion on a "P" report takes period 13 and not 11; its only accepted period ended on
        // 10/03, so it is reported as past due instead of "sem período aberto".
        QTest::newRow("parecer fora do prazo") << parciais << periodosQueAceitam(Tipo::Parecer, true, QStringLiteral("P"))
                                               << dh("2025-03-13 14:00:00") << false << QString()
                                               << QStringLiteral("Fora do Prazo desde 10/03/2025");

        // two periods open: the one that ends last
        const QList<Periodo> dois{{2, dh("2025-03-01 00:00:00"), dh("2025-03-14 00:00:00")},
                                  {25, dh("2025-03-01 00:00:00"), dh("2025-03-30 12:00:00")}};
        // Both 2 and 25 are accepted and open; 25 ends later and wins: 13/03 14:00 to 30/03 12:00
        // is 16 days and 22 hours.
        QTest::newRow("dois abertos") << dois << projetoNovo << dh("2025-03-13 14:00:00") << true
                                      << QStringLiteral("Renovação de Projetos e Planos de Trabalho até 30/03/2025 12:00")
                                      << QStringLiteral("encerra em 16 dias e 22 horas");
    }
    // Checks all three fields of the Prazo that prazo returns, so an open flag that disagrees with
    // the texts also fails.
    void prazoPelaHora()
    {
        QFETCH(QList<Periodo>, periodos);
        QFETCH(QList<int>, codigos);
        QFETCH(QDateTime, agora);
        QFETCH(bool, aberto);
        QFETCH(QString, periodo);
        QFETCH(QString, situacao);
        const Prazo p = prazo(periodos, codigos, agora);
        QCOMPARE(p.situacao, situacao);
        QCOMPARE(p.periodo, periodo);
        QCOMPARE(p.aberto, aberto);
    }

    // Durations are in milliseconds; the rows show that leftover seconds never appear and that at
    // most two units are named.
    void tempo_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("esperado");
        constexpr qint64 min = 60 * 1000, h = 60 * min, d = 24 * h;
        QTest::newRow("zero") << qint64(0) << QStringLiteral("menos de um minuto");
        QTest::newRow("59 s") << 59 * qint64(1000) << QStringLiteral("menos de um minuto");
        QTest::newRow("1 min") << min << QStringLiteral("1 minuto");
        // The 59 seconds beyond 2 hours are dropped, and a zero minute part is left out of the
        // text.
        QTest::newRow("2 h") << 2 * h + 59 * 1000 << QStringLiteral("2 horas");
        QTest::newRow("1 d 1 h") << d + h + 30 * min << QStringLiteral("1 dia e 1 hora");
        // With days present the 59 minutes are dropped rather than rounded up to 5 hours.
        QTest::newRow("2 d 4 h") << 2 * d + 4 * h + 59 * min << QStringLiteral("2 dias e 4 horas");
    }
    void tempo()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, esperado);
        // Checks the wording alone, apart from prazo.
        QCOMPARE(tempoRestante(ms), esperado);
    }

    // The line after a login: how many items, and the call whose open
    // period ends first (not the first listed, not one without a call).
    void resumo()
    {
        // Code 2 ends 15/03 18:00, about 2 days after the time used; the short list's code 11 ends
        // 13/03 20:00, 6 hours after it.
        const QList<Periodo> periodos{{2, dh("2025-03-01 00:00:00"), dh("2025-03-15 18:00:00")}};
        const QList<Periodo> curto{{11, dh("2025-03-01 00:00:00"), dh("2025-03-13 20:00:00")}};
        const QDateTime agora = dh("2025-03-13 14:00:00");
        // Builds an item with only the call number and the Prazo for one accepted code filled in,
        // so resumoPendencias sees nothing else.
        const auto item = [&](const QString &edital, const QList<Periodo> &ps, int codigo) {
            Pendencia p;
            p.numEdital = edital;
            p.prazo = prazo(ps, {codigo}, agora);
            return p;
        };
        // An empty list gives an empty line.
        QCOMPARE(resumoPendencias({}), QString());
        // One item uses the singular, and with no open period no call is named.
        QCOMPARE(resumoPendencias({item(QStringLiteral("006/2025"), {}, 2)}), QStringLiteral("1 item não enviado"));
        // The second item ends first but has no call number, so it is passed over; of the other
        // two, 005/2024 ends in 6 hours, before 001/2025 in 2 days, though it is listed last.
        QCOMPARE(resumoPendencias({item(QStringLiteral("001/2025 - PIBIC"), periodos, 2), item(QString(), curto, 11),
                                   item(QStringLiteral("005/2024"), curto, 11)}),
                 QStringLiteral("3 itens não enviados; o Edital 005/2024 encerra em 6 horas"));
    }
};

// Runs the tests under a QCoreApplication, with no windowing needed.
QTEST_GUILESS_MAIN(TstSituacaoPendencia)
#include "tst_situacaopendencia.moc"
