/*
 * Declares the identification tab as an AbaProjeto with public field widgets. The data module is
 * held by reference, so it must outlive the tab.
 */
#pragma once

#include "projects/AbaProjeto.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace projects {

class TDMDadosProjetos;

// "Identificação": the title, the subtitle and the project's campus.
class AbaIdentificacao : public QWidget, public AbaProjeto {
    Q_OBJECT

public:
    AbaIdentificacao(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void carrega(const DadosProjeto &d) override;
    void preenche(DadosProjeto &d) const override;
    void preencheValidacao(DadosValidacao &v) const override;
    void recarregaListas(int codPessoa, int codPessoaLogada) override;

    QLineEdit *edTitulo;
    QLineEdit *edSubtitulo;
    QComboBox *rxCampusProjeto;

private:
    TDMDadosProjetos &dm_;
};

} // namespace projects
