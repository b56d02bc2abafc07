#pragma once

namespace fb {
class Database;
} // namespace fb

namespace transfer {

// The local table of central keys drawn for rows being sent and not yet
// known to be stored centrally (TABELA, COD_LOCAL, COD_IMP). A row's key
// moves from here into its remote-key column in the local transaction that
// follows the central commit.
inline const char *const TabelaReservas = "PROJ_RESERVA_IMP";

// Creates that table in a local database made before it existed.
void garanteReservas(fb::Database &local);

} // namespace transfer
