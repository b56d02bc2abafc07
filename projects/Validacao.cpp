/*
 * Validates the project form from a plain snapshot, DadosValidacao, without touching widgets.
 * validaProjeto runs numbered checks in a fixed order and stops at the first failure. It returns a
 * ResultadoValidacao holding the step, message, icon, component to focus and tab to show; a
 * default-constructed result is returned when nothing fails. The verifica functions check one
 * field at a time and report step 0. The ethics step can ask the user through the PerguntaComite
 * callback before failing.
 */
#include "projects/Validacao.h"

#include "projects/Anexos.h"
#include "text/ContaPalavras.h"

#include <Qt>

#include <algorithm>

namespace projects {

namespace {

// Builds a failed result carrying the step number, the message and icon, and the UTF-8 names of
// the component and tab with its number. Single-field checks pass step 0.
ResultadoValidacao falha(int passo, const QString &mensagem, const char *foco, const char *aba,
                         int numeroAba, app::Icon icone = app::Icon::Warning)
{
    ResultadoValidacao r;
    r.ok = false;
    r.passo = passo;
    r.mensagem = mensagem;
    r.icone = icone;
    r.foco = QString::fromUtf8(foco);
    r.aba = QString::fromUtf8(aba);
    r.numeroAba = numeroAba;
    return r;
}

QString texto(const char *s) { return QString::fromUtf8(s); }

// Digit-only fields hold digits; an empty field reads as zero.
int inteiro(const QString &valor)
{
    // Text toInt cannot read, such as "12a", also gives 0, so the callers treat it like an empty
    // field.
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The attendance as loaded ("0,00") or typed ("75"); unreadable reads as zero.
double decimal(const QString &valor)
{
    QString t = valor.trimmed();
    // For example, "75,5" reads as 75.5. A value with a grouping dot, such as "1.234,5", becomes
    // "1.234.5" and reads as 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok ? n : 0.0;
}

bool algumMarcado(const QList<bool> &marcas)
{
    // An empty list gives false, so a group with no boxes loaded fails its check.
    return std::any_of(marcas.cbegin(), marcas.cend(), [](bool m) { return m; });
}

} // namespace

bool precisaConfirmarComite(const DadosValidacao &dados)
{
    // Confirmation is needed only when no documents of other organs are listed and no "S" is found
    // in CDSCEP.
    if (dados.treeDocumentos > 0)
        return false;
    return !dados.CDSCEP.contains(QStringLiteral("S"));
}

ResultadoValidacao validaProjeto(const DadosValidacao &d, const PerguntaComite &pergunta)
{
    using namespace componente;
    // Renewals skip every check.
    if (d.renovacao)
        return {};

    // 1. The ethics questionnaire.
    if (precisaConfirmarComite(d)) {
        const QString questao = texto(MensagemConfirmaComite);
        // A missing callback counts as a refusal. jaPerguntado is set on both paths.
        if (!pergunta || !pergunta(questao)) {
            ResultadoValidacao r = falha(1, questao, gridCEP, TituloAbaComiteEtica, NumeroAbaComiteEtica);
            r.jaPerguntado = true;
            return r;
        }
    }

    // Non-extension modalities must have funding sources (step 2) and stop after step 13.
    // Extension projects skip step 2 but continue through steps 14 to 24.
    const bool extensao = d.modalidade == ModalidadeExtensao;

    if (!extensao && d.TreeEdital <= 0)
        return falha(2, texto(MensagemSemFontes), BtAddFonteFin, TituloAbaEdital, NumeroAbaEdital);
    if (d.edTitulo.isEmpty())
        return falha(3, texto(MensagemSemTitulo), edTitulo, TituloAbaIdentificacao, NumeroAbaIdentificacao);
    if (d.rxCampusProjeto <= 0)
        return falha(4, texto(MensagemSemCampus), rxCampusProjeto, TituloAbaIdentificacao,
                     NumeroAbaIdentificacao);
    if (d.edCHSemanal.isEmpty())
        return falha(5, texto(MensagemSemCHSemanal), edCHSemanal, TituloAbaDadosBasicos,
                     NumeroAbaDadosBasicos);
    if (!d.dtInicio.isValid())
        return falha(6, texto(MensagemSemInicio), dtInicio, TituloAbaDadosBasicos, NumeroAbaDadosBasicos);
    if (!d.dtTermino.isValid())
        return falha(7, texto(MensagemSemTermino), dtTermino, TituloAbaDadosBasicos, NumeroAbaDadosBasicos);
    if (d.mmResumo.isEmpty())
        return falha(8, texto(MensagemSemResumo), mmResumo, TituloAbaArquivo, NumeroAbaArquivo);
    if (d.edPalavrasChave.isEmpty())
        return falha(9, texto(MensagemSemPalavrasChave), edPalavrasChave, TituloAbaArquivo,
                     NumeroAbaArquivo);

    // 10 to 12. A project that keeps the attachment it already had passes;
    // a newly chosen file must follow the file rules.
    if (d.feArquivo.isEmpty()) {
        if (d.bufferAnexo.isEmpty())
            return falha(10, texto(MensagemSemArquivoAnexado), feArquivo, TituloAbaArquivo, NumeroAbaArquivo);
    } else {
        if (!extensaoAnexoAceita(d.feArquivo))
            return falha(11, mensagemProblemaAnexo(ProblemaAnexo::Formato), feArquivo, TituloAbaArquivo,
                         NumeroAbaArquivo);
        if (anexoExcedeTamanho(d.feArquivo))
            return falha(12, mensagemProblemaAnexo(ProblemaAnexo::Tamanho), feArquivo, TituloAbaArquivo,
                         NumeroAbaArquivo);
    }

    // Modality 0 fails here, after steps 2 to 12 have already run for it.
    if (d.modalidade == 0)
        return falha(13, texto(MensagemSemEdital), rxEdital, TituloAbaEdital, NumeroAbaEdital);
    if (!extensao)
        return {};

    if (d.rxAtividade <= 0)
        return falha(14, texto(MensagemSemAtividade), rxAtividade, TituloAbaCaracterizacao,
                     NumeroAbaCaracterizacao);
    if (d.rxLinhaExtensao <= 0)
        return falha(15, texto(MensagemSemLinhaExtensao), rxLinhaExtensao, TituloAbaCaracterizacao,
                     NumeroAbaCaracterizacao);
    if (d.rxAreaTematicaPrincipal <= 0)
        return falha(16, texto(MensagemSemAreaPrincipal), rxAreaTematicaPrincipal,
                     TituloAbaCaracterizacao, NumeroAbaCaracterizacao);
    if (d.treeDepartamentos <= 0)
        return falha(17, texto(MensagemSemDepartamento), BtAddDepartamento, TituloAbaCaracterizacao,
                     NumeroAbaCaracterizacao);
    if (!algumMarcado(d.clAreaConhecimento))
        return falha(18, texto(MensagemSemAreaConhecimento), clAreaConhecimento,
                     TituloAbaCaracterizacao, NumeroAbaCaracterizacao);
    if (!algumMarcado(d.clDemaisAreas))
        return falha(19, texto(MensagemSemDemaisAreas), clDemaisAreas, TituloAbaCaracterizacao,
                     NumeroAbaCaracterizacao);

    // 20 to 24. The event numbers count only once event dates were entered.
    if (d.CDSEventos <= 0)
        return {};
    // For example, min 10 and max 5 fails at step 22, while min 10 and max 10 passes.
    const int vagasMin = inteiro(d.edVagasMin);
    const int vagasMax = inteiro(d.edVagasMax);
    if (vagasMin == 0)
        return falha(20, texto(MensagemVagasMinZero), edVagasMin, TituloAbaDadosComplementares,
                     NumeroAbaDadosComplementares);
    if (vagasMax == 0)
        return falha(21, texto(MensagemVagasMaxZero), edVagasMax, TituloAbaDadosComplementares,
                     NumeroAbaDadosComplementares);
    if (vagasMax < vagasMin)
        return falha(22, texto(MensagemVagasMaxMenor), edVagasMax, TituloAbaDadosComplementares,
                     NumeroAbaDadosComplementares);
    if (inteiro(d.edCargaHoraria) == 0)
        return falha(23, texto(MensagemCargaHorariaZero), edCargaHoraria, TituloAbaDadosComplementares,
                     NumeroAbaDadosComplementares);
    // The negated comparison fails any value that is not above zero; unreadable text reads as 0
    // and fails too.
    if (!(decimal(d.edFrequencia) > 0.0))
        return falha(24, texto(MensagemFrequenciaZero), edFrequencia, TituloAbaDadosComplementares,
                     NumeroAbaDadosComplementares);
    return {};
}

ResultadoValidacao verificaCHSemanal(const QString &valor)
{
    // Empty text passes here because step 5 of validaProjeto covers it; unreadable text reads as 0
    // and passes.
    if (!valor.isEmpty() && inteiro(valor) > LimiteCHSemanal)
        return falha(0, texto(MensagemCHSemanalExcedida), componente::edCHSemanal, TituloAbaDadosBasicos,
                     NumeroAbaDadosBasicos);
    return {};
}

ResultadoValidacao verificaDataTermino(const QDate &inicio, const QDate &termino)
{
    // Fails only when both dates are valid and the start is after the end; equal dates pass.
    if (termino.isValid() && inicio.isValid() && inicio > termino)
        return falha(0, texto(MensagemTerminoAnterior), componente::dtTermino, TituloAbaDadosBasicos,
                     NumeroAbaDadosBasicos);
    return {};
}

ResultadoValidacao verificaPalavrasChave(const QString &valor)
{
    const int palavras = text::contaPalavras(valor);
    // Zero words pass, leaving emptiness to step 9. Counts from 1 up to MinimoPalavrasChave minus
    // 1 fail with no icon.
    if (palavras >= 1 && palavras < MinimoPalavrasChave)
        return falha(0, texto(MensagemMinimoPalavrasChave), componente::edPalavrasChave, TituloAbaArquivo,
                     NumeroAbaArquivo, app::Icon::None);
    return {};
}

bool cancelaInsercaoQuestionario(bool carregando)
{
    return !carregando;
}

bool teclaNumericaAceita(QChar tecla)
{
    // Accepts digits, backspace and carriage return; any other key, including a minus sign or a
    // comma, is refused.
    return (tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9')) || tecla == QLatin1Char('\b')
        || tecla == QLatin1Char('\r');
}

QString zeroSeVazio(const QString &valor)
{
    // Whitespace-only text becomes "0"; any other text is returned as given, untrimmed.
    return valor.trimmed().isEmpty() ? QStringLiteral("0") : valor;
}

} // namespace projects
