/*
 * Builds the scholarship-nomination receipt from its data: the heading moment, a seven-row box and
 * a single declaration paragraph with the activity period. It also gives the PDF path kept for a
 * plan. The receipt sets no lists, tables, contact or barcode, so those parts keep the Comprovante
 * defaults.
 */
#include "ComprovanteIndicacao.h"

#include <QDir>
#include <QLocale>

namespace print {

QString linhaPeriodoIndicacao(const DadosComprovanteIndicacao &d)
{
    // A default-constructed QLocale follows the application's default locale, so the short date
    // form depends on the workstation's settings.
    const QLocale estacao;
    // For a weekly load of 20 the line ends in "Projeto: 20 h.".
    return QStringLiteral("Período de Atividades: ") + estacao.toString(d.inicioAtividades, QLocale::ShortFormat)
        + QStringLiteral(" a ") + estacao.toString(d.fimAtividades, QLocale::ShortFormat)
        + QStringLiteral("- Carga Horária Semanal Dedicada ao Projeto: ") + QString::number(d.cargaHoraria)
        + QStringLiteral(" h.");
}

Comprovante comprovanteIndicacao(const DadosComprovanteIndicacao &d)
{
    Comprovante c;
    c.titulo = QStringLiteral("INDICAÇÃO DE BOLSISTA");
    c.tituloDocumento = QStringLiteral("Indicação de Bolsista");
    // The pattern is fixed and 24-hour whatever the locale; an invalid momento gives an empty
    // string, and so no moment under the header.
    c.momentoCabecalho = d.momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    c.quadro = {{QStringLiteral("Código do Projeto:"), QString::number(d.codProjeto)},
                {QStringLiteral("Projeto:"), d.tituloProjeto},
                {QStringLiteral("Edital:"), d.numEdital + QStringLiteral(" - ") + d.modalidade},
                {QStringLiteral("Orientador:"), d.pesquisador},
                {QStringLiteral("Unidade da ZUV:"), d.campus},
                {QStringLiteral("Plano de Trabalho:"), d.tituloPlano},
                {QStringLiteral("Bolsista Indicado:"), d.bolsista}};
    // The declaration is one paragraph with one run, the period line.
    c.declaracao.paragrafos = {Paragrafo{{Trecho{linhaPeriodoIndicacao(d)}}}};
    return c;
}

QString arquivoComprovanteIndicacao(const QString &pasta, int codPlano)
{
    // For plan 57 this gives "comprovante-indicacao-57.pdf" inside the folder.
    return QDir(pasta).filePath(QStringLiteral("comprovante-indicacao-%1.pdf").arg(codPlano));
}

} // namespace print
