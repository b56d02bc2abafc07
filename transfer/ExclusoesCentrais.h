#pragma once

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace transfer {

// Applies the deletions the central database ordered for the person
// (PROJ_EXCLUIDOS): ACAO 1 deletes the local project of that central key,
// ACAO 2 the local plan (also when the key is only reserved on this
// machine); any other action is ignored. Each deletion is
// committed as it is made.
void aplicaExclusoesCentrais(fb::Database &central, fb::Database &local, fb::Transaction &trLocal, int codPessoa);

} // namespace transfer
