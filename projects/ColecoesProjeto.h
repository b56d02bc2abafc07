#pragma once

#include <QString>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace projects {

struct SubRegistros;

// The project's lists of sub-records (documents, team, partners, links,
// resources and the extension complement's choices) are each described once:
// the select that loads it, the local routine that stores it and which of the
// routine's parameters take the row's key, value and text. Loading and saving
// walk these descriptions instead of one hand-written loop per list.

// The local routines the lists are stored through.
enum class RotinaColecao { Documentos, Participantes, Vinculos, Extensao };

// Loads every described list of the project (and, when codProjetoExtensao
// is positive, of its extension complement) into s.
void carregaColecoes(fb::Database &db, fb::Transaction &tr, SubRegistros &s, int codProjeto, int codProjetoExtensao);

// Stores, through the routine, every described list it takes, in the order
// the sending relies on; dono is the project's key (the complement's for
// Extensao). The caller owns the transaction.
void gravaColecoes(fb::Database &db, fb::Transaction &tr, RotinaColecao rotina, int dono, const SubRegistros &s);

} // namespace projects
