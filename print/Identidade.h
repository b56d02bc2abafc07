#pragma once

#include <QString>
#include <QStringList>

namespace print {

// A sector the receipts name for contact: its title and two mailboxes.
struct Setor {
    QString titulo;
    QStringList emails;
};

// The university that runs the system, as its receipts and listings print
// it: the header (emblem, name, accreditation, maintaining foundation), the
// contact sectors and the seven footer lines of addresses and telephones.
// Read from print/identidade/identidade.ini, built into the program.
struct Identidade {
    QString logo; // an SVG file (or resource) drawn about 25 x 21 mm
    QString nome;
    QString credenciamento;
    QString fundacao;
    Setor pesquisa;
    Setor extensao;
    QStringList rodape;
};

// The identity in use (read once from the built-in configuration).
const Identidade &identidade();

// Reads an identity from an INI file of the shape of the built-in one.
Identidade leIdentidade(const QString &arquivoIni);

} // namespace print
