#pragma once

#include "Comprovante.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace print {

// A receipt that could not be written: the message names the file and why.
class ErroComprovante : public std::runtime_error {
public:
    explicit ErroComprovante(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
        , mensagem_(mensagem)
    {
    }
    const QString &mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// Author of every receipt document.
inline const QString kAutorComprovante = QStringLiteral("Reitoria ZUV");

// The receipt as an A4 PDF (text as text, fonts embedded; one page unless
// its lists go on over more), with
// the receipt's document title and the author "Reitoria ZUV".
QByteArray pdfDoComprovante(const Comprovante &c, const Identidade &id = identidade());

// Writes the receipt to `arquivo`, replacing an earlier one. The document
// goes to a temporary file in the same folder that takes the final name
// only once complete, so a failure leaves no half-written receipt. Throws
// ErroComprovante when the folder is missing or cannot be written.
void gravaPdf(const Comprovante &c, const QString &arquivo, const Identidade &id = identidade());

} // namespace print
