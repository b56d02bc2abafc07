/*
 * Builds the scientific-production receipt. A fixed declaration with $data$, $hora$ and
 * $protocolo$ placeholders is filled from the sending moment and the protocol. A four-row box
 * names the protocol, the person and the form. A single table gives quantities for three
 * consecutive years ending at the given year, and the research sector is the contact. The receipt
 * sets no barcode and no "Autenticidade".
 */
#include "ComprovanteProducao.h"

namespace print {

namespace {

// Wraps a text into a paragraph of one run, for the declaration's single-run paragraphs.
Paragrafo paragrafo(const QString &texto)
{
    return Paragrafo{{Trecho{texto}}};
}

} // namespace

const Declaracao &declaracaoProducao()
{
    // The declaration is built once, on the first call, and shared. preenchida is called on this
    // const object, so the placeholders here are never replaced. The empty Paragrafo{} entries put
    // blank lines between the texts.
    static const Declaracao d{
        {paragrafo(QStringLiteral(
             "O sistema de recepção de Produção Científica da Reitoria registra que, em $data$ às $hora$, o "
             "formulário identificado acima foi recebido e reconhecido no Sistema de Projetos ZUV por meio do número "
             "de protocolo $protocolo$.")),
         Paragrafo{},
         Paragrafo{{Trecho{QStringLiteral("Atenção"), true},
                    Trecho{QStringLiteral(": Toda a sua Produção Científica na Reitoria acaba de ser substituída pela "
                                          "atual.")}}},
         Paragrafo{},
         paragrafo(QStringLiteral("O solicitante é inteiramente responsável pela veracidade das informações")),
         Paragrafo{},
         paragrafo(QStringLiteral("enviadas para o Sistema de Projetos ZUV")),
         Paragrafo{},
         paragrafo(QStringLiteral("As informações cadastradas devem estar de acordo com o C.V. Lattes - CNPq."))}};
    return d;
}

Comprovante comprovanteProducao(const DadosComprovanteProducao &d, const Identidade &id)
{
    Comprovante c;
    c.titulo = QStringLiteral("COMPROVANTE DE ENVIO DE PRODUÇÃO CIENTÍFICA");
    c.tituloDocumento = QStringLiteral("Produção Científica");
    // Captions begin with two blanks, which the box prints as they are.
    c.quadro = {{QStringLiteral("  Número do protocolo"), d.protocolo},
                {QStringLiteral("  Solicitante"), d.nome},
                {QStringLiteral("  CPF"), d.cpf},
                {QStringLiteral("  Formulário"), d.formulario}};
    c.declaracao = declaracaoProducao().preenchida(d.momento, d.protocolo);
    Tabela t;
    // For ano 2024 the headings read "Descrição", "2022", "2023", "P.C. 2024"; ano1..ano3 of each
    // row follow this order.
    t.colunas = {QStringLiteral("Descrição"), QString::number(d.ano - 2), QString::number(d.ano - 1),
                 QStringLiteral("P.C. ") + QString::number(d.ano)};
    // Three widths for four columns: the last column takes the rest of the line.
    t.larguras = {120, 22, 22};
    // An empty linhas gives a table with headings only; the table is always added.
    for (const LinhaProducao &l : d.linhas)
        t.linhas << QStringList{l.descricao, QString::number(l.ano1), QString::number(l.ano2), QString::number(l.ano3)};
    c.tabelas << t;
    c.contato = id.pesquisa;
    return c;
}

} // namespace print
