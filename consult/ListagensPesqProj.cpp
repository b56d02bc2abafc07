/*
 * Turns query results for project and work plan consultations into printable listings, and turns
 * appeal data into a protocol receipt. Both listings walk their query row by row and open a new
 * group whenever COD_PLANO changes, so they expect rows sorted by plan; each group carries a
 * heading taken from the row that opens it, plus one block per row. The evaluation listing asks a
 * callback supplied by the caller for each plan's result footer. The classification listing keeps
 * its show or hide decision in a flag owned by the caller, which carries over from row to row. The
 * receipt fills a shared declaration template with the moment and the protocol number.
 */
#include "consult/ListagensPesqProj.h"

#include "fb/Query.h"

#include <QLocale>

namespace consult {

// The locale is built once and then reused; the value is formatted with a comma and two decimals,
// so 7.5 becomes "7,50".
QString nota(double valor)
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(valor, 'f', 2);
}

// Pads with zeros to at least two digits: 3 gives "03", while 123 stays "123".
QString doisDigitos(int valor)
{
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}

namespace {

QString texto(const fb::Query &q, const char *coluna)
{
    return q.field(QLatin1String(coluna)).asString();
}

int inteiro(const fb::Query &q, const char *coluna)
{
    const fb::Field f = q.field(QLatin1String(coluna));
    // A null column reads as 0, so a missing COD_PLANO or EXIBE counts as 0.
    return f.isNull() ? 0 : f.asInt();
}

QString textoLongo(const fb::Query &q, const char *coluna)
{
    QString t = texto(q, coluna);
    // CRLF has to be replaced before lone CR; in the other order each CRLF would become two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// The heading of a plan's page, as both listings print it.
QList<print::LinhaListagem> cabecalhoPlano(const fb::Query &q, const QString &edital)
{
    return {{QStringLiteral("Código do Projeto:"), texto(q, "COD_PROJETO")},
            {QStringLiteral("Projeto:"), texto(q, "TITULO_PROJETO")},
            {QStringLiteral("Edital:"), edital},
            {QStringLiteral("Orientador:"), texto(q, "PESQUISADOR")},
            {QStringLiteral("Unidade da ZUV:"), texto(q, "CAMPUS")},
            {QStringLiteral("Plano de Trabalho:"), texto(q, "TITULO_PLANO")}};
}

} // namespace

print::Listagem listagemAvaliacao(fb::Query &notas, const QString &edital, const QString &impressao,
                                  const LeResultadoPlano &resultado)
{
    print::Listagem l;
    l.titulo = QStringLiteral("Resultado da Avaliação de Projetos e Planos de Trabalho");
    l.tituloDocumento = l.titulo;
    l.impressao = impressao;
    int plano = -1;
    for (; !notas.eof(); notas.next()) {
        const int p = inteiro(notas, "COD_PLANO");
        // Checking isEmpty makes the first row open a group even if its COD_PLANO happens to equal
        // the starting value of -1.
        if (l.grupos.isEmpty() || p != plano) {
            plano = p;
            print::GrupoListagem g;
            g.cabecalho = cabecalhoPlano(notas, edital);
            // The callback runs once per plan, on the row that opens the group. The footer is the
            // result line flagged true, the message, two empty lines and the fixed notice.
            const ResultadoPlano r = resultado(notas);
            g.rodape = {{QString(), r.resultado, true}, {QString(), r.mensagem}, {}, {}, {QString(), kAvisoConsulta}};
            l.grupos << g;
        }
        QList<print::LinhaListagem> b{
            {QString(), QStringLiteral("Parecer do Avaliador Nº ") + doisDigitos(inteiro(notas, "COD_AVAL")), true},
            {QString(), texto(notas, "PRIORIDADE")},
            {QString(), texto(notas, "AVALIACAO")}};
        // The adjusted grade is shown only when EXIBE is 1, so a null EXIBE hides it.
        if (inteiro(notas, "EXIBE") == 1)
            b << print::LinhaListagem{QStringLiteral("Nota da Avaliação: "),
                                      nota(notas.field(QStringLiteral("NOTA_AJUSTADA")).asDouble())};
        b << print::LinhaListagem{QString(), textoLongo(notas, "PARECER")};
        // Blocks always go to the last group, which is the one opened for the current plan.
        l.grupos.last().blocos << b;
    }
    return l;
}

print::Listagem listagemClassificacao(fb::Query &classificacao, const QString &edital, const QString &impressao,
                                      bool &mostra)
{
    print::Listagem l;
    l.titulo = QStringLiteral("Classificação dos Planos de Trabalho");
    l.tituloDocumento = l.titulo;
    l.impressao = impressao;
    int plano = -1;
    for (; !classificacao.eof(); classificacao.next()) {
        const int p = inteiro(classificacao, "COD_PLANO");
        if (l.grupos.isEmpty() || p != plano) {
            plano = p;
            l.grupos << print::GrupoListagem{cabecalhoPlano(classificacao, edital), {}, {}};
        }
        // A plan without grades yet (APROVA null) has no mean nor position.
        const fb::Field campoAprova = classificacao.field(QStringLiteral("APROVA"));
        const QString aprova = campoAprova.asString().trimmed();
        // A null APROVA or "N" hides the mean and position, and "S" shows them. Any other value
        // keeps the previous row's choice, or the caller's starting value on the first row, and
        // the caller's variable ends with the last row's choice.
        if (campoAprova.isNull() || aprova == u"N")
            mostra = false;
        else if (aprova == u"S")
            mostra = true;
        QList<print::LinhaListagem> b{{QString(), texto(classificacao, "CLASSIFICACAO"), true}};
        if (mostra) {
            b << print::LinhaListagem{QStringLiteral("Média Final: "),
                                      nota(classificacao.field(QStringLiteral("MEDIA_FINAL")).asDouble())}
              << print::LinhaListagem{QStringLiteral("Posição: "),
                                      doisDigitos(inteiro(classificacao, "ORDEM")) + QStringLiteral("º")};
        }
        l.grupos.last().blocos << b;
    }
    return l;
}

namespace {

// The template of the appeal declaration, with its placeholders.
const print::Declaracao &declaracaoRecurso()
{
    // The template is built once and shared by every receipt; preenchida replaces $data$, $hora$
    // and $protocolo$.
    static const print::Declaracao d{{
        print::Paragrafo{{print::Trecho{QStringLiteral(
            "\tO sistema de recepção de Projetos  da Reitoria registra que, em $data$ às $hora$, o\n"
            "formulário identificado acima foi recebido e reconhecido por meio do protocolo  número: \n"
            "$protocolo$.")}}},
        print::Paragrafo{},
        print::Paragrafo{{print::Trecho{QStringLiteral("\t")}, print::Trecho{QStringLiteral("Atenção"), true},
                          print::Trecho{QStringLiteral(": Caso seja enviado mais de um pedido de recurso para o "
                                                       "mesmo projeto no mesmo Edital o último recurso será o "
                                                       "válido.")}}},
    }};
    return d;
}

} // namespace

print::Comprovante comprovanteRecurso(const DadosRecurso &d)
{
    print::Comprovante c;
    c.titulo = QStringLiteral("PROTOCOLO DE PEDIDO PARA RECURSO");
    c.tituloDocumento = QStringLiteral("Protocolo de Pedido para Recurso");
    c.quadro = {
        {QStringLiteral("  Número do protocolo"), d.protocolo},
        {QStringLiteral("  Solicitante"), d.nome},
        {QStringLiteral("  CPF"), d.cpf},
        {QStringLiteral("  Formulário"),
         QStringLiteral("TALVO Versão(%1.%2)").arg(d.versaoModulo).arg(d.revisaoModulo)},
        {QStringLiteral("  Código - Título do Projeto"),
         QStringLiteral("%1").arg(d.codProjeto, 4, 10, QLatin1Char('0')) + QStringLiteral(" - ") + d.tituloProjeto},
        {QStringLiteral("  Edital"), d.numEdital + QStringLiteral(" - ") + d.modalidade},
    };
    c.declaracao = declaracaoRecurso().preenchida(d.momento, d.protocolo);
    QString descricao = d.descricao;
    // CRLF is turned into LF so that splitting on LF leaves no trailing CR on the appeal's lines.
    descricao.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    c.listas << print::Lista{QStringLiteral("Recurso"), descricao.split(u'\n')};
    return c;
}

} // namespace consult
