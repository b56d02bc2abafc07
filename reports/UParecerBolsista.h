#pragma once

#include "reports/EditorRelatorio.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace reports {

// "Parecer Relatório de Bolsista": the advisor reads the reports of his
// scholarship holders (abstract, keywords and document, read-only), writes
// his opinion on each, saves it on this machine and sends it within the
// call's opinion period.
class TFParecerBolsista : public EditorRelatorio {
    Q_OBJECT

public:
    explicit TFParecerBolsista(QWidget *parent = nullptr);
    ~TFParecerBolsista() override;

    // What an opinion must do, beside the editor.
    static const QStringList Orientacao;

    // Page "Parecer".
    QPlainTextEdit *mmParecer = nullptr;
    QPlainTextEdit *mmOrientacao = nullptr;
    // Page "Relatório".
    QPlainTextEdit *mmResumo = nullptr;
    QLineEdit *edPalavrasChave = nullptr;
    QPushButton *BtVisualizar = nullptr;

    // The save button: the opinion of the current row, as plain text.
    bool GRAVA_PARECER();
    void Visualizar();
    void Enviar();

protected:
    void carregaLinha() override;
    bool grava() override { return GRAVA_PARECER(); }

private:
    void parecerAlterado();
};

} // namespace reports
