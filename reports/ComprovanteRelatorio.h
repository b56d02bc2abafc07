#pragma once

#include "print/ComprovantesEnvio.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace reports {

// What the receipt of the report `codRelatorio` shows, read inside the
// report's central transaction (which sees the report just stored), with
// its protocol (type 1, the server time plus one day) registered there.
print::DadosComprovanteRelatorio preparaComprovanteRelatorio(fb::Database &central, fb::Transaction &tr,
                                                              const print::ContextoEnvio &ctx, qint32 codRelatorio);

// Once the report is committed: the activity row of the receipt, the PDF
// "comprovante-relatorio-<project key>.pdf" written and opened. Returns the file.
QString emiteComprovanteRelatorio(fb::Database &central, const print::ContextoEnvio &ctx,
                                  const print::DadosComprovanteRelatorio &d, const print::SaidaComprovante &saida);

} // namespace reports
