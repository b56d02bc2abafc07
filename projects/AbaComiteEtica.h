#pragma once

#include "projects/AbaProjeto.h"

#include "projects/UDMDadosProjetos.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace projects {

class PainelInsercao;

// "Comitê de Ética": the questionnaire of the data module's CDSCEP, whose
// answers a click or a key in their column flips, with the observation of
// the question on screen; and the documents of other organs.
class AbaComiteEtica : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    AbaComiteEtica(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void preencheValidacao(DadosValidacao &v) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;
    // Shows the questionnaire of the data module's CDSCEP.
    void mostraQuestionario(const QList<LinhaCEP> &cep);

    QTableWidget *gridCEP;
    QPlainTextEdit *mmObsCEP;
    PainelInsercao *documentos;  // treeDocumentos
    QLineEdit *edNumDocumento;
    QComboBox *rxDocOrgaos;

protected:
    // The keys of the answer column.
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void alternaResposta(int linha);
    void confirmaDocumento();

    TDMDadosProjetos &dm_;
};

} // namespace projects
