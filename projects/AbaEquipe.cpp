/*
 * Runs the team tab: a label for the coordinator and three insertion panels for other advisors,
 * auxiliaries and remaining participants. Clicking a panel's add button resets its hours field to
 * "0". On confirmado, the chosen person, or the typed participant, is appended to the panel's list
 * as text ending in "| C.H.: hours". Each entry also stores the hours as a number and a key.
 * Advisors and auxiliaries are refused when their key is already listed, while participants need a
 * type instead. recarregaListas fills the choices for the given person, and carrega and preenche
 * copy the three lists to and from DadosProjeto.
 */
#include "projects/AbaEquipe.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace projects {

namespace {

// Reads trimmed text as an integer, so " 12 " gives 12, while empty or non-numeric text gives 0
// through QString::toInt.
int horas(const QLineEdit *e)
{
    return e->text().trimmed().toInt();
}

} // namespace

AbaEquipe::AbaEquipe(TDMDadosProjetos &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    auto *l = coluna(this, QStringLiteral("TabEquipe"));
    lbCoordenador = new QLabel(this);
    lbCoordenador->setObjectName(QStringLiteral("lbCoordenador"));
    rotulado(l, QStringLiteral("Orientador/Coordenador do Projeto"), lbCoordenador);

    orientadores = new PainelInsercao(QStringLiteral("TreeOrientadores"),
                                      QStringLiteral("Outros Orientadores e/ou Professores (se houver)"),
                                      QStringLiteral("BtAddOrientador"), QStringLiteral("Adicionar Orientador"),
                                      QStringLiteral("BtExcOrientador"), QStringLiteral("Excluir Orientador"), this);
    rxOrientadores = novoCombo(QStringLiteral("rxOrientadores"), this);
    edCHOrientador = digitos(QStringLiteral("edCHOrientador"), this, 2);
    noPainel(orientadores, QStringLiteral("Outros Orientadores:"), rxOrientadores);
    noPainel(orientadores, QStringLiteral("CH Sem. dedicada ao Projeto:"), edCHOrientador);

    auxiliares = new PainelInsercao(QStringLiteral("TreeAuxiliares"),
                                    QStringLiteral("Auxiliar(es) Técnico e/ou Administrativo"),
                                    QStringLiteral("BtAddAuxiliar"), QStringLiteral("Adiconar Auxiliar"),
                                    QStringLiteral("BtExcAuxiliar"), QStringLiteral("Excluir Auxiliar"), this);
    rxAuxiliares = novoCombo(QStringLiteral("rxAuxiliares"), this);
    edCHAuxiliar = digitos(QStringLiteral("edCHAuxiliar"), this, 2);
    noPainel(auxiliares, QStringLiteral("Auxiliar Técnico e/ou Administrativo"), rxAuxiliares);
    noPainel(auxiliares, QStringLiteral("CH Sem. dedicada ao Projeto:"), edCHAuxiliar);

    participantes = new PainelInsercao(QStringLiteral("treeParticipantes"), QStringLiteral("Demais Participantes:"),
                                       QStringLiteral("BtAddParticipante"), QStringLiteral("Adicionar Participante"),
                                       QStringLiteral("BtExcParticipante"), QStringLiteral("Excluir Participante"),
                                       this);
    rxTipoParticipante = novoCombo(QStringLiteral("rxTipoParticipante"), this);
    edNomeParticipante = novoEdit(QStringLiteral("edNomeParticipante"), this, 150);
    edCHParticipante = digitos(QStringLiteral("edCHParticipante"), this, 2);
    noPainel(participantes, QStringLiteral("Nome:"), edNomeParticipante);
    noPainel(participantes, QStringLiteral("Tipo Participante:"), rxTipoParticipante);
    noPainel(participantes, QStringLiteral("CH Sem. dedicada ao Projeto:"), edCHParticipante);

    l->addWidget(orientadores);
    l->addWidget(auxiliares);
    l->addWidget(participantes);

    // Each panel opens with no hours typed.
    app::connectAction(orientadores->btAdicionar(), &QPushButton::clicked, this, [this] {
        edCHOrientador->setText(QStringLiteral("0"));
        rxOrientadores->setFocus();
    });
    // The same routine serves advisors and auxiliaries. Each lambda passes its own panel, widgets
    // and duplicate message.
    app::connectAction(orientadores, &PainelInsercao::confirmado, this, [this] {
        confirmaPessoa(orientadores, rxOrientadores, edCHOrientador, QStringLiteral("Orientador já cadastrado!"));
    });
    app::connectAction(auxiliares->btAdicionar(), &QPushButton::clicked, this,
            [this] { edCHAuxiliar->setText(QStringLiteral("0")); });
    app::connectAction(auxiliares, &PainelInsercao::confirmado, this, [this] {
        confirmaPessoa(auxiliares, rxAuxiliares, edCHAuxiliar, QStringLiteral("Auxiliar já cadastrado!"));
    });
    app::connectAction(participantes->btAdicionar(), &QPushButton::clicked, this,
            [this] { edCHParticipante->setText(QStringLiteral("0")); });
    app::connectAction(participantes, &PainelInsercao::confirmado, this, &AbaEquipe::confirmaParticipante);
}

void AbaEquipe::confirmaPessoa(PainelInsercao *p, QComboBox *escolha, QLineEdit *ch, const QString &duplicado)
{
    const int k = chaveCombo(escolha);
    if (k > 0) {
        // The duplicate test uses the person's key, so the same person can never appear twice in
        // one panel.
        if (p->lista()->indiceDaChave(k) >= 0) {
            aviso(duplicado, this);
            escolha->setFocus();
            ch->clear();
        } else {
            // For example, combo text T with hours "4" becomes the entry "T | C.H.: 4", stored
            // with value 4 and the person's key.
            p->lista()->adiciona(escolha->currentText() + QStringLiteral(" | C.H.: ") + ch->text(), horas(ch), k);
            escolha->setCurrentIndex(-1);
            ch->clear();
        }
    }
    // The panel closes whether a person was added, refused as a duplicate or never chosen.
    p->fechaPainel();
}

void AbaEquipe::confirmaParticipante()
{
    // With an empty or blank name, nothing is added and the panel just closes.
    if (!edNomeParticipante->text().trimmed().isEmpty()) {
        if (chaveCombo(rxTipoParticipante) <= 0) {
            aviso(QStringLiteral("É preciso selecionar o tipo de Participante!"), this, app::Icon::None);
            rxTipoParticipante->setFocus();
            // Returning early skips fechaPainel, so the panel stays open for a type to be chosen,
            // unlike the refusal in confirmaPessoa.
            return;
        }
        participantes->lista()->adiciona(edNomeParticipante->text() + QStringLiteral(" | ")
                                             + rxTipoParticipante->currentText() + QStringLiteral(" | C.H.: ")
                                             + edCHParticipante->text(),
                                         horas(edCHParticipante), chaveCombo(rxTipoParticipante));
        edNomeParticipante->clear();
        rxTipoParticipante->setCurrentIndex(-1);
        edCHParticipante->clear();
    }
    participantes->fechaPainel();
}

void AbaEquipe::carrega(const DadosProjeto &d)
{
    // The coordinator's name is looked up from the project's codPessoa rather than taken from the
    // stored data.
    lbCoordenador->setText(dm_.nomePessoa(d.codPessoa));
    orientadores->lista()->substitui(d.orientadores);
    auxiliares->lista()->substitui(d.auxiliares);
    participantes->lista()->substitui(d.participantes);
}

void AbaEquipe::preenche(DadosProjeto &d) const
{
    d.orientadores = orientadores->lista()->entradas();
    d.auxiliares = auxiliares->lista()->entradas();
    d.participantes = participantes->lista()->entradas();
}

void AbaEquipe::recarregaListas(int codPessoa, int codPessoaLogada)
{
    // Only codPessoa is used. It selects the coordinator's name and the advisors offered, while
    // auxiliaries and participant types do not depend on it.
    lbCoordenador->setText(dm_.nomePessoa(codPessoa));
    preencheCombo(rxOrientadores, dm_.orientadores(codPessoa));
    preencheCombo(rxAuxiliares, dm_.auxiliares());
    preencheCombo(rxTipoParticipante, dm_.tiposParticipantes());
}

} // namespace projects
