#pragma once

#include "print/Comprovante.h"
#include "print/Listagem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace fb {
class Query;
}

namespace consult {

// The caption and the closing sentence every consultation listing prints.
inline const QString kAvisoConsulta = QStringLiteral(
    "Estas informações são apenas para simples consulta não servindo, portanto, como documento oficial ou "
    "embasamento legal.");

// A grade with two decimals, as the listings print it ("8,50").
QString nota(double valor);
// A number with two digits ("01").
QString doisDigitos(int valor);

// The result of a plan (RESULTADO_MEDIA_NOTAS_PLANO): its line and its message.
struct ResultadoPlano {
    QString resultado;
    QString mensagem;
};
// Reads the result of the plan of a group, given the group's first row.
using LeResultadoPlano = std::function<ResultadoPlano(const fb::Query &linhaDoGrupo)>;

// The assessment listing from the rows of NOTA_PROJETOS_RESULTADO (open,
// ordered by project, plan and assessor): a page per work plan with its
// heading, a block per assessor (the grade only where EXIBE is 1) and the
// plan's result in the footing. `edital` is the call's text of the heading.
print::Listagem listagemAvaliacao(fb::Query &notas, const QString &edital, const QString &impressao,
                                  const LeResultadoPlano &resultado);

// The classification listing from the rows of CLASSIFICACAO_INDIVIDUAL: a
// page per work plan with its classification; APROVA 'S' shows the mean
// and the position, 'N' and null (a plan not graded yet) hide them, any
// other value leaves them as the row before left them (`mostra` carries
// that state from row to row).
print::Listagem listagemClassificacao(fb::Query &classificacao, const QString &edital, const QString &impressao,
                                      bool &mostra);

// What the appeal receipt shows.
struct DadosRecurso {
    QString protocolo;
    QDateTime momento; // the server's time of the appeal
    QString nome, cpf;
    int versaoModulo = 6, revisaoModulo = 1;
    int codProjeto = 0;
    QString tituloProjeto;
    QString numEdital, modalidade;
    QString descricao;
};

// The receipt "PROTOCOLO DE PEDIDO PARA RECURSO", its declaration filled
// from a fresh copy of its template.
print::Comprovante comprovanteRecurso(const DadosRecurso &d);

} // namespace consult
