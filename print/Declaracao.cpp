/*
 * Builds the fixed declaration templates of the three receipt kinds from paragraphs of styled
 * pieces and fills their placeholders. Each template is a function-local static built on its first
 * call and handed out by const reference. preenchida replaces the placeholders in a copy, and
 * texto flattens the pieces into plain lines.
 */
#include "Declaracao.h"

namespace print {

namespace {

// A paragraph that starts with a tab, in the normal size.
Paragrafo normal(const QString &texto)
{
    // A single piece with the default look: not bold, normal size.
    return Paragrafo{{Trecho{u'\t' + texto}}};
}

Paragrafo vazio()
{
    return Paragrafo{};
}

// The closing sentence: smaller, "Atenção" in bold.
Paragrafo atencao(const QString &resto)
{
    // The leading tab is also in the smaller size, so the whole sentence shares one size.
    return Paragrafo{{Trecho{QStringLiteral("\t"), false, true},
                      Trecho{QStringLiteral("Atenção"), true, true},
                      Trecho{resto, false, true}}};
}

// The three lines of the project and report declarations.
Paragrafo recepcao(const QString &projetos)
{
    // The "\n" inside the text breaks lines within this one paragraph; the placeholders are left
    // for preenchida.
    return normal(QStringLiteral("O sistema de recepção de ") + projetos
                  + QStringLiteral(" da Reitoria registra que, em $data$ às $hora$, o\n"
                                   "formulário identificado acima foi recebido e reconhecido por meio do protocolo "
                                   "de envio número: \n"
                                   "$protocolo$."));
}

} // namespace

Declaracao Declaracao::preenchida(const QDateTime &momento, const QString &protocolo) const
{
    // The replacements run on a copy, so the static template keeps its placeholders for the next
    // receipt.
    Declaracao copia = *this;
    const QString data = momento.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = momento.toString(QStringLiteral("hh:mm:ss"));
    for (Paragrafo &p : copia.paragrafos) {
        for (Trecho &t : p.trechos) {
            t.texto.replace(QStringLiteral("$data$"), data, Qt::CaseInsensitive);
            t.texto.replace(QStringLiteral("$hora$"), hora, Qt::CaseInsensitive);
            // For example, protocolo "123" replaces both "$protocolo$" and "$PROTOCOLO$".
            t.texto.replace(QStringLiteral("$protocolo$"), protocolo, Qt::CaseInsensitive);
        }
    }
    return copia;
}

QString Declaracao::texto() const
{
    QStringList linhas;
    for (const Paragrafo &p : paragrafos) {
        QString linha;
        for (const Trecho &t : p.trechos)
            linha += t.texto;
        linhas << linha;
    }
    // An empty paragraph gives an empty line: paragraphs [A], [] and [B] come out as "A\n\nB".
    return linhas.join(u'\n');
}

const Declaracao &declaracaoProjeto()
{
    // Built once, on the first call; later calls return the same object.
    static const Declaracao d{{
        recepcao(QStringLiteral("Projetos ")),
        vazio(),
        vazio(),
        atencao(QStringLiteral(":   A validade das informações constantes no Projeto são de inteira "
                               "responsabilidade do do Professor.")),
    }};
    return d;
}

const Declaracao &declaracaoRelatorio()
{
    static const Declaracao d{{
        recepcao(QStringLiteral("Projetos")),
        vazio(),
        vazio(),
        atencao(QStringLiteral(":   A validade das informações constantes no Relatório são de inteira "
                               "responsabilidade do Bolsista.")),
    }};
    return d;
}

const Declaracao &declaracaoParecer()
{
    static const Declaracao d{{
        normal(QStringLiteral("O sistema de recepção de Projetos de Pesquisa da Reitoria registra que, em $data$ às "
                              "$hora$, o formulário identificado acima foi recebido e reconhecido no TALVO por meio "
                              "do número de protocolo $protocolo$.")),
        vazio(),
        normal(QStringLiteral("Na Listagem abaixo segue a descrição dos itens enviados que constam deste protocolo.")),
        vazio(),
        atencao(QStringLiteral(":   O(s) Parecer(es) é(são)  de inteira responsabilidade do Orientador.")),
    }};
    return d;
}

} // namespace print
