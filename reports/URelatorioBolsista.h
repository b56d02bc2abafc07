#pragma once

#include "reports/EditorRelatorio.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace reports {

// "Relatório de Bolsista": the scholarship holder writes the reports on his
// work plans (abstract, keywords and an attached document), saves them on
// this machine and sends them within the call's report period; the
// advisor's opinion on each report shows read-only.
class TFRelatorioBolsista : public EditorRelatorio {
    Q_OBJECT

public:
    explicit TFRelatorioBolsista(QWidget *parent = nullptr);
    ~TFRelatorioBolsista() override;

    // Page "Relatório".
    QPlainTextEdit *mmResumo = nullptr;
    QLineEdit *edPalavrasChave = nullptr;
    QPushButton *BtAnexar = nullptr;
    QLineEdit *edArquivo = nullptr;
    QPushButton *BtVisualizar = nullptr;
    // Page "Parecer".
    QPlainTextEdit *mmParecer = nullptr;

    // "Gravar Relatório": the current row, after its checks.
    bool GRAVA_RELATORIO();
    void Anexar();
    void Visualizar();
    void Enviar();

protected:
    void carregaLinha() override;
    bool grava() override { return GRAVA_RELATORIO(); }

private:
    void resumoAlterado();
    void palavrasChaveAlteradas();
    void avisa(const QString &texto);
};

} // namespace reports
