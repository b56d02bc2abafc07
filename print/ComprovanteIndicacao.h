#pragma once

#include "Comprovante.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace print {

// What the nomination receipt shows: the plan row the nomination was made
// for, the student and the hours.
struct DadosComprovanteIndicacao {
    QDateTime momento; // the central server time, in the page heading
    int codProjeto = 0;
    QString tituloProjeto;
    QString numEdital;
    QString modalidade;
    QString pesquisador; // the advisor
    QString campus;
    QString tituloPlano;
    QString bolsista; // the student's full name
    QDate inicioAtividades;
    QDate fimAtividades;
    int cargaHoraria = 0;
};

// "INDICAÇÃO DE BOLSISTA": the university's heading with the server time,
// the box of the project, call, advisor, campus, plan and student, and the
// line of the activity period and weekly hours (dates in the workstation's
// short form). Document title "Indicação de Bolsista"; no contact block.
Comprovante comprovanteIndicacao(const DadosComprovanteIndicacao &d);

// "Período de Atividades: <start> a <end>- Carga Horária Semanal Dedicada ao Projeto: <hours> h."
QString linhaPeriodoIndicacao(const DadosComprovanteIndicacao &d);

// The receipt's file in the folder: "comprovante-indicacao-<plan>.pdf"; a
// later nomination of the same plan overwrites it.
QString arquivoComprovanteIndicacao(const QString &pasta, int codPlano);

} // namespace print
