#pragma once

// The central database of the nomination tests: the demonstration
// university with the demo's projects (data/demo/demo-projetos.sql), in
// which joao's project 40 has two plans at the Câmpus Central granted
// scholarships (plan 40 with Beatriz nominated for 12 hours, plan 41 with
// nobody) and call 002 is in its nomination period.

#include "AppFixture.h"
#include "Executa.h"
#include "TestDatabases.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

namespace indicacao {

inline constexpr int kJoao = 1;
inline constexpr int kBeatriz = 11;   // student of the Câmpus Central
inline constexpr int kAnaLeticia = 13; // student of the Câmpus Central
inline constexpr int kIris = 14;      // student of the Câmpus Jardim Botânico
inline constexpr int kProjeto = 40;
inline constexpr int kPlanoIndicado = 40;
inline constexpr int kPlanoLivre = 41;

inline const QString kTituloProjeto = QStringLiteral("Hortas escolares e segurança alimentar no Vale Verde");
inline const QString kTituloPlanoIndicado = QStringLiteral("Levantamento das hortas das escolas municipais");
inline const QString kTituloPlanoLivre = QStringLiteral("Oficinas de alimentação saudável com as famílias");

using testsupport::executa;

// Closes the nomination period of call 002 (it ended yesterday).
inline QString fechaPeriodo()
{
    return QStringLiteral("update GER_PERIODOXEDITAL set DT_FIM = CURRENT_TIMESTAMP - 1 where COD_PERIODO = 35");
}

} // namespace indicacao
