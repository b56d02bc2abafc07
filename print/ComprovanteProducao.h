#pragma once

#include "Comprovante.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace print {

// One kind of production on the receipt: its description and the
// quantities of the three years.
struct LinhaProducao {
    QString descricao;
    int ano1 = 0;
    int ano2 = 0;
    int ano3 = 0;
};

// What the scientific-production receipt shows.
struct DadosComprovanteProducao {
    QString protocolo; // the production protocol (protocoloProducao)
    QString nome;
    QString cpf;
    QString formulario; // "Projetos de Pesquisa (6.1)"
    QDateTime momento;  // the central server time of the sending
    int ano = 0;        // the last of the three years
    QList<LinhaProducao> linhas;
};

// "COMPROVANTE DE ENVIO DE PRODUÇÃO CIENTÍFICA", with the table of the
// three years and the research sector's contact; document title
// "Produção Científica".
Comprovante comprovanteProducao(const DadosComprovanteProducao &d, const Identidade &id = identidade());

// The declaration with its placeholders.
const Declaracao &declaracaoProducao();

} // namespace print
