#pragma once

#include "projects/AbaProjeto.h"

#include "projects/UDMDadosProjetos.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace projects {

// "Dados Básicos": the coordinator's weekly hours (warned above the limit as
// they are typed), the dates, and the research group, whose choice shows its
// type and areas and rebuilds the lines and sub-areas.
class AbaDadosBasicos : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    AbaDadosBasicos(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void preencheValidacao(DadosValidacao &v) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;
    void recarregaGrupos(int pessoa, bool somenteAtivos);
    void escolheGrupo();

    QLineEdit *edCHSemanal;
    QLineEdit *dtInicio;
    QLineEdit *dtTermino;
    QComboBox *rxGrupoPesquisa;
    QLabel *lbTipoGrupo;
    QLabel *lbGArea;
    QLabel *lbArea;
    QComboBox *rxLinhaPesquisa;
    QComboBox *rxSubArea;

private:
    void horasMudaram(const QString &texto);

    TDMDadosProjetos &dm_;
    ListaOpcoes grupos_;
    int pessoa_ = 0;
};

} // namespace projects
