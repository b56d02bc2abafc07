#pragma once

#include "app/MessageService.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace projects {

// ---- Where a failing check leads -------------------------------------------

// Captions and numbers of the tabs the checks show (the numbers are those the
// navigation tree carries).
inline constexpr auto TituloAbaEdital = "Edital";
inline constexpr auto TituloAbaIdentificacao = "Identificação";
inline constexpr auto TituloAbaDadosBasicos = "Dados Básicos";
inline constexpr auto TituloAbaArquivo = "Arquivo";
inline constexpr auto TituloAbaComiteEtica = "Comitê de Ética";
inline constexpr auto TituloAbaCaracterizacao = "Caracterização";
inline constexpr auto TituloAbaDadosComplementares = "Dados Complementares";

inline constexpr int NumeroAbaEdital = 101;
inline constexpr int NumeroAbaIdentificacao = 102;
inline constexpr int NumeroAbaDadosBasicos = 103;
inline constexpr int NumeroAbaArquivo = 104;
inline constexpr int NumeroAbaComiteEtica = 105;
inline constexpr int NumeroAbaCaracterizacao = 201;
inline constexpr int NumeroAbaDadosComplementares = 202;

// The editor's components that the checks show. The window gives its widgets
// these object names.
namespace componente {
inline constexpr auto TreeEdital = "TreeEdital";               // funding sources
inline constexpr auto BtAddFonteFin = "BtAddFonteFin";         // "Adicionar Fonte Fin."
inline constexpr auto rxEdital = "rxEdital";
inline constexpr auto edTitulo = "edTitulo";
inline constexpr auto rxCampusProjeto = "rxCampusProjeto";
inline constexpr auto edCHSemanal = "edCHSemanal";             // coordinator's weekly hours
inline constexpr auto dtInicio = "dtInicio";
inline constexpr auto dtTermino = "dtTermino";
inline constexpr auto mmResumo = "mmResumo";
inline constexpr auto edPalavrasChave = "edPalavrasChave";
inline constexpr auto feArquivo = "feArquivo";                 // "Anexar Arquivo / Formulário:"
inline constexpr auto gridCEP = "gridCEP";                     // questionnaire grid
inline constexpr auto treeDocumentos = "treeDocumentos";
inline constexpr auto rxAtividade = "rxAtividade";
inline constexpr auto rxLinhaExtensao = "rxLinhaExtensao";
inline constexpr auto rxAreaTematicaPrincipal = "rxAreaTematicaPrincipal";
inline constexpr auto treeDepartamentos = "treeDepartamentos";
inline constexpr auto BtAddDepartamento = "BtAddDepartamento"; // "Adicionar Departamento"
inline constexpr auto clAreaConhecimento = "clAreaConhecimento";
inline constexpr auto clDemaisAreas = "clDemaisAreas";         // "Demais Áreas Temáticas:"
inline constexpr auto edVagasMin = "edVagasMin";
inline constexpr auto edVagasMax = "edVagasMax";
inline constexpr auto edCargaHoraria = "edCargaHoraria";       // event hours
inline constexpr auto edFrequencia = "edFrequencia";           // minimum attendance
} // namespace componente

// ---- Messages ---------------------------------------------------------------

inline constexpr auto MensagemConfirmaComite =
    "Confirma que o projeto não deve ser avaliado pelo Comitê de Ética na Pesquisa?";
inline constexpr auto MensagemSemFontes = "Não há Fontes Financiadoras / Programas de Fomento!";
inline constexpr auto MensagemSemTitulo = "Título do Projeto não preenchido!";
inline constexpr auto MensagemSemCampus = "Campus não preenchido!";
inline constexpr auto MensagemSemCHSemanal =
    "C.H. Semanal do Orientador dedicada ao Projeto não preenchida!";
inline constexpr auto MensagemSemInicio = "Data de Início do Projeto não preenchida!";
inline constexpr auto MensagemSemTermino = "Data de Término do Projeto não preenchida";
inline constexpr auto MensagemSemResumo = "Resumo do Projeto não preenchido!";
inline constexpr auto MensagemSemPalavrasChave = "Não foram lançadas palavras-chave!";
inline constexpr auto MensagemSemArquivoAnexado = "Sem Arquivo/Formulário anexado";
inline constexpr auto MensagemSemEdital = "Edital não Selecionado!";
inline constexpr auto MensagemSemAtividade = "Atividade de Extensão não selecionada!";
inline constexpr auto MensagemSemLinhaExtensao = "Linha de Extensão não selecionada!";
inline constexpr auto MensagemSemAreaPrincipal =
    "Área Temática Principal de Extensão não selecionada!";
inline constexpr auto MensagemSemDepartamento = "Nenhum Departamento de Extensão foi selecionado!";
// The misspelling is the message as users know it.
inline constexpr auto MensagemSemAreaConhecimento =
    "Nenhuma Área de Conhecimento de Extensão foi selecioanda!";
inline constexpr auto MensagemSemDemaisAreas = "Nenhuma das Demais Áreas Temáticas foi selecionada!";
inline constexpr auto MensagemVagasMinZero = "Mínimo de vagas não pode ser zero!";
inline constexpr auto MensagemVagasMaxZero = "Máximo de vagas não pode ser zero!";
inline constexpr auto MensagemVagasMaxMenor =
    "O máximo de vagas não pode ser menor que o mínimo de vagas!";
inline constexpr auto MensagemCargaHorariaZero = "Carga Horária não pode ser zero!";
inline constexpr auto MensagemFrequenciaZero = "Freqüência não pode ser zero!";

// Warnings while editing.
inline constexpr auto MensagemCHSemanalExcedida =
    "Carga Horária ORientador Principal não pode exceder a 40h.";
inline constexpr int LimiteCHSemanal = 40;
inline constexpr auto MensagemTerminoAnterior = "Término do Projeto não pode ser anterior ao início!";
inline constexpr auto MensagemMinimoPalavrasChave =
    "Mínimo de 3(três) palavras-chave são necessárias!";
inline constexpr int MinimoPalavrasChave = 3;

// The modality of extension activities.
inline constexpr int ModalidadeExtensao = 3;

// ---- The values the checks read ----------------------------------------------

// The editor's values as the checks see them; members carry the names of
// the components (or editor values) they come from. Keys of choices are 0
// when nothing is chosen; dates are null/invalid when the field holds no date.
struct DadosValidacao {
    // Editor state.
    int modalidade = 0;          // COD_MODALIDADE (3 = extension activity)
    bool renovacao = false;      // renewal flag: the save skips every check
    QByteArray bufferAnexo;      // attachment buffer (the file already held)

    // "Edital"
    int rxEdital = 0;
    int TreeEdital = 0;          // entries in the funding-source list

    // "Identificação"
    QString edTitulo;
    int rxCampusProjeto = 0;

    // "Dados Básicos"
    QString edCHSemanal;
    QDate dtInicio;
    QDate dtTermino;

    // "Arquivo"
    QString mmResumo;
    QString edPalavrasChave;
    QString feArquivo;           // newly chosen file; empty when none was chosen

    // "Comitê de Ética"
    QStringList CDSCEP;          // RESPOSTA of each questionnaire row ('S'/'N')
    int treeDocumentos = 0;      // entries in the documents of other organs

    // "Caracterização"
    int rxAtividade = 0;
    int rxLinhaExtensao = 0;
    int rxAreaTematicaPrincipal = 0;
    int treeDepartamentos = 0;   // entries in the department list
    QList<bool> clAreaConhecimento; // ticks of the knowledge-area list
    QList<bool> clDemaisAreas;      // ticks of the other-thematic-area list

    // "Dados Complementares"
    int CDSEventos = 0;          // rows of the event-date table
    QString edVagasMin = QStringLiteral("0");
    QString edVagasMax = QStringLiteral("0");
    QString edCargaHoraria = QStringLiteral("0");
    QString edFrequencia = QStringLiteral("0");
};

// ---- Results -----------------------------------------------------------------

// The outcome of a check: success, or the message to show, its icon, the
// component to focus and the tab to show.
struct ResultadoValidacao {
    bool ok = true;
    int passo = 0;               // step of the save validation that failed (0 = none)
    QString mensagem;
    app::Icon icone = app::Icon::None;
    QString foco;                // component name
    QString aba;                 // tab caption
    int numeroAba = 0;           // tab number of the navigation tree
    // The message was the questionnaire question, already asked and refused:
    // the caller only shows the field, without a second message.
    bool jaPerguntado = false;

    explicit operator bool() const { return ok; }
};

// ---- Save validation ---------------------------------------------------------

// True when the save must ask MensagemConfirmaComite: no document of another
// organ and no questionnaire answer 'S'.
bool precisaConfirmarComite(const DadosValidacao &dados);

// Asks the questionnaire question; true for Yes.
using PerguntaComite = std::function<bool(const QString &pergunta)>;

// The checks of "Gravar Dados" in their order; the first failure. With the
// renewal flag set nothing is checked. The question of the first step goes
// through pergunta (a Yes/No box with the exclamation icon); without one the
// question counts as refused.
ResultadoValidacao validaProjeto(const DadosValidacao &dados, const PerguntaComite &pergunta);

// ---- Checks while editing -----------------------------------------------------

// On every change of the coordinator's weekly hours: above 40 warns (the
// value stays; the save does not repeat this).
ResultadoValidacao verificaCHSemanal(const QString &texto);

// On leaving the end date: warns when an end date is set and the start is
// later (the dates stay; the save does not repeat this).
ResultadoValidacao verificaDataTermino(const QDate &inicio, const QDate &termino);

// On leaving the keywords: one or two words (word counter) fail, without
// icon; the action that took the focus away must not happen. Empty passes.
ResultadoValidacao verificaPalavrasChave(const QString &texto);

// ---- Questionnaire grid --------------------------------------------------------

// The answers flip as every 'S'/'N' mark does (app::alternaSN, app::teclaAlternaSN).

// Insert guard of the questionnaire table: an insert is cancelled unless the
// editor itself is filling the table (loading flag).
bool cancelaInsercaoQuestionario(bool carregando);

// ---- Digit-only fields ----------------------------------------------------------

// True for the keys a digit-only field accepts: digits, Backspace, Enter.
bool teclaNumericaAceita(QChar tecla);

// The value a digit-only field keeps on leaving it: "0" when empty after
// trimming blanks (every such field except the coordinator's weekly hours).
QString zeroSeVazio(const QString &texto);

} // namespace projects
