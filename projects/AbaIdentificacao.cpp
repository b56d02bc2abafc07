#include "projects/AbaIdentificacao.h"

#include "projects/CamposAba.h"
#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace projects {

AbaIdentificacao::AbaIdentificacao(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabIdentificacao"));
    edTitulo = novoEdit(QString::fromLatin1(componente::edTitulo), this, 200);
    edSubtitulo = novoEdit(QStringLiteral("edSubtitulo"), this, 200);
    rxCampusProjeto = novoCombo(QString::fromLatin1(componente::rxCampusProjeto), this);
    rxCampusProjeto->setToolTip(QStringLiteral("Câmpus da ZUV "));
    rotulado(l, QStringLiteral("Título do Projeto"), edTitulo);
    rotulado(l, QStringLiteral("Subtítulo do Projeto"), edSubtitulo);
    rotulado(l, QStringLiteral("Campus"), rxCampusProjeto);
    l->addStretch();
}

} // namespace projects
