/*
 * Holds the static lists of child tables that a project's sending and receiving walk through, and
 * the lookups over them. Each TabelaFilha entry gives a table name, a comma-separated column list
 * and a DataHora mode. It then gives four send captions and four receive captions, each set a
 * start text and record plus an end text and record, like extensao's log and registra calls. The
 * lists are exposed as the spans Auxiliares, Outros and LigacoesExtensao, beside the single entry
 * Financiamentos. filha() finds any of these eighteen tables by name, while comChave() searches
 * Projetos, Arquivos, Planos and Bolsistas.
 */
#include "transfer/MapaProjeto.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace transfer::mapa {

namespace {

// Members after the receive captions keep their defaults unless written; PROJ_MODALIDADE,
// PROJ_ORIENTADORXPROJETO and PROJ_PROJETOXQUESTIONARIO write some of them. PROJ_MODALIDADE and
// PROJ_ORIENTADORXPROJETO name a key column and its _IMP counterpart, the same pairing as
// EXT_PROJETOS, whose COD_PROJETOEXTENSAO_IMP receives the central key. A null caption becomes
// empty text through texto().
const TabelaFilha auxiliares[] = {
    {"PROJ_CURSOS",
     "COD_CURSO",
     DataHora::Nenhuma,
     {"PROJ_CURSOS - Envio Cursos Vinculados", "Envio PROJ_CURSOS",
      "PROJ_CURSOS - Finalizado Envio", "Finalizado Envio PROJ_CURSOS"},
     {"PROJ_CURSOS - Recebendo Cursos Vinculados", nullptr,
      "PROJ_CURSOS - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_CURSOS"}},
    {"PROJ_OUTROSDOCXPROJETO",
     "COD_OUTROSDOC, NUM_PROTOCOLO",
     DataHora::Ambos,
     {"PROJ_OUTROSDOCXPROJETO - Enviando Documentos Auxiliares",
      "Envio PROJ_OUTROSDOCXPROJETO",
      "PROJ_OUTROSDOCXPROJETO - Finalizado Envio",
      "Finalizado Envio PROJ_OUTROSDOCXPROJETO"},
     {"PROJ_OUTROSDOCXPROJETO - Recebendo Documentos Auxiliares",
      "Recebimento PROJ_OUTROSDOCXPROJETO",
      "PROJ_OUTROSDOCXPROJETO - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_OUTROSDOCXPROJETO"}},
    {"PROJ_MODALIDADE",
     "COD_MODALIDADE",
     DataHora::SoEnvio,
     {"PROJ_MODALIDADE - Enviando Modalidade de Envio", "Envio PROJ_MODALIDADE",
      "PROJ_MODALIDADE - Finalizado Envio", "Finalizado Envio PROJ_MODALIDADE"},
     {"PROJ_MODALIDADE - Recebendo Forma de Envio",
      "Recebimento PROJ_MODALIDADE", "PROJ_MODALIDADE - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_MODALIDADE"},
     false,
     "COD_MODALIDADEXPROJETO",
     "COD_MODALIDADEXPROJETO_IMP",
     true},
    {"PROJ_ORIENTADORXPROJETO",
     "COD_PESSOA, CARGAHORARIA",
     DataHora::Ambos,
     {"PROJ_ORIENTADORXPROJETO - Enviando Orientadores",
      "Envio PROJ_ORIENTADORXPROJETO",
      "PROJ_ORIENTADORXPROJETO - Finalizado Envio",
      "Finalizado Envio PROJ_ORIENTADORXPROJETO"},
     {"PROJ_ORIENTADORXPROJETO - Recebendo Orientadores",
      "Recebimento PROJ_ORIENTADORXPROJETO",
      "PROJ_ORIENTADORXPROJETO - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_ORIENTADORXPROJETO"},
     false,
     "COD_ORIENTADORXPROJ",
     "COD_ORIENTADORXPROJ_IMP"},
    {"PROJ_AUXXPROJETO",
     "COD_AUXILIAR, CARGAHORARIA",
     DataHora::Ambos,
     {"PROJ_AUXXPROJETO - Enviando Auxiliares", "Envio PROJ_AUXXPROJETO",
      "PROJ_AUXXPROJETO - Finalizado Envio",
      "Finalizado Envio PROJ_AUXXPROJETO"},
     {"PROJ_AUXXPROJETO - Recebendo Auxiliares", "Recebimento PROJ_AUXXPROJETO",
      "PROJ_AUXXPROJETO - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_AUXXPROJETO"}},
    {"PROJ_PROJETOXQUESTIONARIO",
     "COD_QUESTIONARIO, RESPOSTA",
     DataHora::SoEnvio,
     {"PROJ_PROJETOXQUESTIONARIO - Enviando CEP",
      "Envio PROJ_PROJETOXQUESTIONARIO",
      "PROJ_PROJETOXQUESTIONARIO - Finalizado Envio",
      "Finalizado Envio PROJ_PROJETOXQUESTIONARIO"},
     {"PROJ_PROJETOXQUESTIONARIO - Recebendo CEP",
      "Recebimento PROJ_PROJETOXQUESTIONARIO",
      "PROJ_PROJETOXQUESTIONARIO - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_PROJETOXQUESTIONARIO"},
     true},
};

// None of these entries sets a field beyond the receive captions. PROJ_VINCULOS has null end
// captions when sending, and PROJ_AREAVINCULADA and PROJ_RECURSOSFINANCEIROS have a null first
// receive caption.
const TabelaFilha outros[] = {
    {"PROJ_PARCERIA",
     "COD_INSTITUICAO, DESCRICAO",
     DataHora::Nenhuma,
     {"PROJ_PARCERIA - Enviando Entidades Parceiras", "Envio PROJ_PARCERIA",
      "PROJ_PARCERIA - Finalizado Envio", "Finalizado Envio PROJ_PARCERIA"},
     {"PROJ_PARCERIA - Recebendo Entidades Parceiras",
      "Recebimento PROJ_PARCERIA", "PROJ_PARCERIA - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_PARCERIA"}},
    {"PROJ_VINCULOS",
     "COD_PROJETOVINCULADO, TITULO, NOME_INSTITUICAO",
     DataHora::Nenhuma,
     {"PROJ_VINCULO - Envio Projetos Vinculados", "Envio PROJ_VINCULO", nullptr,
      nullptr},
     {"PROJ_VINCULO - Recebendo Projetos Vinculados",
      "Recebimento PROJ_VINCULO", "PROJ_VINCULOS - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_VINCULOS"}},
    {"PROJ_AREAVINCULADA",
     "COD_AREAVINCULADA",
     DataHora::Nenhuma,
     {"PROJ_AREAVINCULADA - Envio Projetos Vinculados",
      "Envio PROJ_AREAVINCULADA", "PROJ_AREAVINCULADA - Finalizado Envio",
      "Finalizado Envio PROJ_AREAVINCULADA"},
     {nullptr, "Recebimento PROJ_AREAVINCULADA",
      "PROJ_AREAVINCULADA - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_AREAVINCULADA"}},
    {"PROJ_RECURSOSFINANCEIROS",
     "COD_RECURSO, VALOR",
     DataHora::Nenhuma,
     {"PROJ_RECURSOSFINANCEIROS - Envio Recursos Financeiros",
      "Envio PROJ_RECURSOSFINANCEIROS",
      "PROJ_RECURSOSFINANCEIROS - Finalizado Envio",
      "Finalizado Envio PROJ_RECURSOSFINANCEIROS"},
     {nullptr, "Recebimento PROJ_RECURSOSFINANCEIROS",
      "PROJ_RECURSOSFINANCEIROS - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_RECURSOSFINANCEIROS"}},
    // every project's participants, not only an extension project's
    {"PROJ_PARTICIPANTES",
     "COD_PESSOA, NOME_PARTICIPANTE, COD_TIPOPARTICIPANTE, CARGA_HORARIA",
     DataHora::Nenhuma,
     {"PROJ_PARTICIPANTES - Envio Participantes do Projeto",
      "Envio PROJ_PARTICIPANTES", "PROJ_PARTICIPANTES - Finalizado Envio",
      "Finalizado Envio PROJ_PARTICIPANTES"},
     {"PROJ_PARTICIPANTES - Recebendo Participantes do Projeto", nullptr,
      "PROJ_PARTICIPANTES - Finalizado Recebimento",
      "Finalizado Recebimento PROJ_PARTICIPANTES"}},
};

// extensao walks these in this order and passes each entry not flagged soRecebida to substitui().
// Its central delete list names the five sent tables here one by one, so it covers only those
// five.
const TabelaFilha ligacoesExtensao[] = {
    {"EXT_PROJETOXAREACONHECIMENTO",
     "COD_AREACONHECIMENTO",
     DataHora::Nenhuma,
     {"EXT_PROJETOXAREACONHECIMENTO - Enviando Área Conhecimento Extensão ",
      nullptr, "EXT_PROJETOXAREACONHECIMENTO - Finalizado Envio",
      "Finalizado Envio EXT_PROJETOXAREACONHECIMENTO"},
     {"EXT_PROJETOXAREACONHECIMENTO - Recebendo Área Conhecimento Extensão ",
      "Recebimento EXT_PROJETOXAREACONHECIMENTO",
      "EXT_PROJETOXAREACONHECIMENTO - Finalizado Recebimento",
      "Finalizado Recebimento EXT_PROJETOXAREACONHECIMENTO"}},
    {"EXT_PROJETOXAREATEMATICA",
     "COD_AREATEMATICA",
     DataHora::Nenhuma,
     {"EXT_PROJETOXAREATEMATICA - Enviando Áreas Temáticas Extensão ",
      "Enviando EXT_PROJETOXAREATEMATICA",
      "EXT_PROJETOXAREATEMATICA - Finalizado Envio",
      "Finalizado Envio EXT_PROJETOXAREATEMATICA"},
     {"EXT_PROJETOXAREATEMATICA - Recebendo Áreas Temáticas Extensão ",
      "Recebimento EXT_PROJETOXAREATEMATICA",
      "EXT_PROJETOXAREATEMATICA - Finalizado Recebimento",
      "Finalizado Recebimento EXT_PROJETOXAREATEMATICA"}},
    // further activity kinds: received, never sent
    {"EXT_PROJETOXATIVIDADE",
     "COD_ATIVIDADE",
     DataHora::Nenhuma,
     {nullptr, nullptr, nullptr, nullptr},
     {"EXT_PROJETOXATIVIDADE - Recebendo Atividades de Extensão ",
      "Recebimento EXT_PROJETOXATIVIDADE",
      "EXT_PROJETOXATIVIDADE - Finalizado Recebimento",
      "Finalizado Recebimento EXT_PROJETOXATIVIDADE"},
     false,
     nullptr,
     nullptr,
     false,
     true},
    {"EXT_PROJETOXINSTITUICAO",
     "COD_INSTITUICAO",
     DataHora::Nenhuma,
     {"EXT_PROJETOXINSTITUICAO - Enviando Instituições Parceiras ",
      "Enviando EXT_PROJETOXINSTITUICAO", nullptr, nullptr},
     {"EXT_PROJETOXINSTITUICAO - Recebendo Instituições Parceiras ",
      "Recebimento EXT_PROJETOXINSTITUICAO",
      "EXT_PROJETOXINSTITUICAO - Finalizado Recebimento",
      "Finalizado Recebimento EXT_PROJETOXINSTITUICAO"}},
    {"EXT_PROJETOXPUBLICO",
     "COD_PUBLICO, QUANTIDADE",
     DataHora::Nenhuma,
     {"EXT_PROJETOXPUBLICO - Enviando Tipos de Público ",
      "Enviando Tipos de Público", "EXT_PROJETOXPUBLICO - Finalizado Envio",
      "Finalizado Envio EXT_PROJETOXPUBLICO"},
     {"EXT_PROJETOXPUBLICO - Recebendo Tipos de Público ",
      "Recebimento Tipos de Público",
      "EXT_PROJETOXPUBLICO - Finalizado Recebimento",
      "Finalizado Recebimento EXT_PROJETOXPUBLICO"}},
    {"EXT_PROJETOXDEPARTAMENTO",
     "COD_DEPARTAMENTO",
     DataHora::Nenhuma,
     {nullptr, "Enviando Departamentos",
      "EXT_PROJETOXDEPARTAMENTO - Finalizado Envio",
      "Finalizado Envio EXT_PROJETOXDEPARTAMENTO"},
     {"EXT_PROJETOXDEPARTAMENTO - Recebendo Departamentos Extensão ",
      "Recebimento EXT_PROJETOXDEPARTAMENTO",
      "EXT_PROJETOXDEPARTAMENTO - Finalizado Recebimento",
      "Finalizado Recebimento EXT_PROJETOXDEPARTAMENTO"}},
};

} // namespace

// Financiamentos is in none of the three spans, so loops over Auxiliares, Outros or
// LigacoesExtensao never see it; filha() tests it before them.
const TabelaFilha Financiamentos = {
    "PROJ_FINANCIAMENTO",
    "COD_FINANCIAMENTO, COD_EDITAL, EDITAL",
    DataHora::Nenhuma,
    {"PROJ_FINANCIAMENTO - Envio Fontes Financiadores",
     "Envio PROJ_FINANCIAMENTO", "PROJ_FINANCIAMENTO - Finalizado Envio",
     "Finalizado Envio PROJ_FINANCIAMENTO"},
    {"PROJ_FINANCIAMENTO - Recebendo Fontes Financiadores de Projetos",
     "Recebimento PROJ_FINANCIAMENTO",
     "PROJ_FINANCIAMENTO - Finalizado Recebimento",
     "Finalizado Recebimento PROJ_FINANCIAMENTO"}};

// The spans view arrays with static storage in the unnamed namespace, so they stay valid for the
// whole run; their sizes, 6, 5 and 6, come from the arrays.
const std::span<const TabelaFilha> Auxiliares{auxiliares};
const std::span<const TabelaFilha> Outros{outros};
const std::span<const TabelaFilha> LigacoesExtensao{ligacoesExtensao};

// Linear search by exact, case-sensitive name; an unknown name yields nullptr. tabela must be a
// non-null C string, since strcmp reads it.
const TabelaComChave *comChave(const char *tabela) {
  for (const TabelaComChave *t : {&Projetos, &Arquivos, &Planos, &Bolsistas})
    if (std::strcmp(t->tabela, tabela) == 0)
      return t;
  return nullptr;
}

// Unlike comChave(), an unknown name throws std::logic_error instead of returning null. The names
// are unique across Financiamentos and the three lists, so the search order never changes which
// entry is found.
const TabelaFilha &filha(const char *tabela) {
  if (std::strcmp(Financiamentos.tabela, tabela) == 0)
    return Financiamentos;
  for (std::span<const TabelaFilha> lista :
       {Auxiliares, Outros, LigacoesExtensao})
    for (const TabelaFilha &t : lista)
      if (std::strcmp(t.tabela, tabela) == 0)
        return t;
  // This is reached only when nothing matches; for example, filha("PROJ_X") throws with the text
  // "tabela filha desconhecida: PROJ_X".
  throw std::logic_error(std::string("tabela filha desconhecida: ") + tabela);
}

} // namespace transfer::mapa
