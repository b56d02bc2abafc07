#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace print {

// A piece of a declaration paragraph with its own look.
struct Trecho {
    QString texto; // "\n" is a line break inside the paragraph
    bool negrito = false;
    bool menor = false; // the smaller size of the closing sentence
};

// A paragraph; one without pieces is an empty line.
struct Paragrafo {
    QList<Trecho> trechos;
};

// The formatted declaration of a receipt. A receipt layout keeps its
// template with the placeholders "$data$", "$hora$" and "$protocolo$" and
// fills a fresh copy of it for every receipt, so the template itself never
// changes.
struct Declaracao {
    QList<Paragrafo> paragrafos;

    // A copy with "$data$" as dd/mm/yyyy, "$hora$" as hh:mm:ss and
    // "$protocolo$" as the number, wherever they occur and in any letter case.
    Declaracao preenchida(const QDateTime &momento, const QString &protocolo) const;

    // The text as the reader sees it: paragraphs on lines of their own.
    QString texto() const;
};

// The declarations of the project, scholarship-report and opinion receipts.
const Declaracao &declaracaoProjeto();
const Declaracao &declaracaoRelatorio();
const Declaracao &declaracaoParecer();

} // namespace print
