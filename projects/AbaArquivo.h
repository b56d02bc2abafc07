#pragma once

#include "projects/AbaProjeto.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace projects {

// "Arquivo": the summary with its word count, the keywords and the project
// file (its dialog and its viewing are the window's, which keeps the
// attachment).
class AbaArquivo : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    explicit AbaArquivo(QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void preencheValidacao(DadosValidacao &v) const override;

    QPlainTextEdit *mmResumo;
    QLabel *lbPalavras;
    QLineEdit *edPalavrasChave;
    QLineEdit *feArquivo;
    QPushButton *BtProcuraArquivo;   // the file dialog of feArquivo
    QPushButton *BtVisualizarArquivo;

private:
    // "Resumo do Projeto:" changed: the word count beside the caption, and
    // the warning while it stays above the limit.
    void resumoMudou();
};

} // namespace projects
