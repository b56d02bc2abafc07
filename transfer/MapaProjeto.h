#pragma once

// The tables of a project as the sending and the receiving copy them,
// described once: both directions walk these descriptions.

#include <span>

namespace transfer::mapa {

// A table whose rows have a central key of their own: the local key, the
// local column that keeps the central key once a central commit stored the
// row, the parent's key, and the central generator that draws new keys.
struct TabelaComChave {
  const char *tabela;
  const char *chave;
  const char *chaveImp;
  const char *pai; // nullptr for the project itself
  const char *gerador;
};

inline constexpr TabelaComChave Projetos{"PROJ_PROJETOS", "COD_PROJETO",
                                         "COD_PROJETO_IMP", nullptr,
                                         "PROJ_COD_PROJETO_GEN"};
inline constexpr TabelaComChave Arquivos{"PROJ_ARQUIVO", "COD_ARQUIVO",
                                         "COD_ARQUIVO_IMP", "COD_PROJETO",
                                         "GEN_PROJ_ARQUIVO"};
inline constexpr TabelaComChave Planos{
    "PROJ_PLANOTRABALHO", "COD_PLANOTRABALHO", "COD_PLANOTRABALHO_IMP",
    "COD_PROJETO", "PROJ_COD_PLANOTRABALHO_GEN"};
inline constexpr TabelaComChave Bolsistas{
    "PROJ_BOLSISTAXPROJETO", "COD_BOLSISTAXPROJETO", "COD_BOLSISTAXPROJETO_IMP",
    "COD_PLANOTRABALHO", "PROJ_COD_BOLSISTAXPROJETO_GEN"};

// The keyed table of this name (nullptr when it has none).
const TabelaComChave *comChave(const char *tabela);

// The lines a direction writes around one table: the transfer-log line and
// the activity row at its start and at its end (nullptr: none).
struct Legendas {
  const char *inicioLog;
  const char *inicioAtividade;
  const char *fimLog;
  const char *fimAtividade;
};

// The stamp of the central server's time in DATAHORA_IMP.
enum class DataHora {
  Nenhuma,
  Ambos,   // stamped by the sending, brought back by the receiving
  SoEnvio, // stamped by the sending, not brought back
};

// A child table replaced whole under its parent (the project, or the
// extension complement): the central rows of the parent deleted and the
// local ones inserted (sending); the local rows of the previous copy
// deleted and the central ones inserted (receiving).
struct TabelaFilha {
  const char *tabela;
  const char
      *colunas; // copied both ways besides the parent's key, ", " between them
  DataHora dataHora;
  Legendas envio;
  Legendas recebimento;
  // Sending: without local rows the central ones stay (the answers of a
  // questionnaire no longer shown).
  bool centralFicaSemLinhas = false;
  // Receiving: the central row's own key, kept locally in this column.
  const char *chaveCentral = nullptr;
  const char *chaveImp = nullptr;
  // Received in a step of its own (the modality, under which the
  // complement and the other rows are received), not with its group.
  bool recebidaAParte = false;
  // Only received (the sending leaves the central rows as they are).
  bool soRecebida = false;
};

// The funding sources, sent and received with the calls.
extern const TabelaFilha Financiamentos;
// The auxiliary rows, in their order (the modality among them when sent).
extern const std::span<const TabelaFilha> Auxiliares;
// The other rows of a project (partners, links, areas, resources,
// participants), in their order.
extern const std::span<const TabelaFilha> Outros;
// The rows under an extension project's complement (COD_PROJETOEXTENSAO).
extern const std::span<const TabelaFilha> LigacoesExtensao;

// The child table of this name in the lists above.
const TabelaFilha &filha(const char *tabela);

} // namespace transfer::mapa
