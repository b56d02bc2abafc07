/*
 * Builds the tab for the extension complement: target audiences with a quantity, four event
 * numbers, a complement text and a read-only grid of event dates. Audience entries live in the
 * insertion panel's list as text, quantity and key. Event rows live in the data module's
 * CDSEventos, which carrega fills from the record and preenche copies back. The grid is only a
 * view of that list, and mostraEventos rebuilds it after each add, removal or load.
 */
#include "projects/AbaDadosComplementares.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/FInsEventos.h"
#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace projects {

AbaDadosComplementares::AbaDadosComplementares(TDMDadosProjetos &dm, QWidget *janela, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , janela_(janela)
{
    auto *l = coluna(this, QStringLiteral("TabDadosComplementares"));
    publico = new PainelInsercao(QStringLiteral("treePublico"), QStringLiteral("Público Alvo:"),
                                 QStringLiteral("BtAddPublico"), QStringLiteral("Adicionar Público Alvo"),
                                 QStringLiteral("BtExcPublico"), QStringLiteral("Excluir Público Alvo"), this);
    rxPublicoAlvo = novoCombo(QStringLiteral("rxPublicoAlvo"), publico->painel());
    edQuantidade = digitos(QStringLiteral("edQuantidade"), publico->painel(), 5);
    // Inserting at positions 0 to 3 puts the combo and the quantity, each under its caption, above
    // whatever the panel's layout already holds.
    auto *pl = qobject_cast<QVBoxLayout *>(publico->painel()->layout());
    pl->insertWidget(0, new QLabel(QStringLiteral("Público Alvo"), publico->painel()));
    pl->insertWidget(1, rxPublicoAlvo);
    pl->insertWidget(2, new QLabel(QStringLiteral("Qtde.:"), publico->painel()));
    pl->insertWidget(3, edQuantidade);
    edVagasMin = digitos(QString::fromLatin1(componente::edVagasMin), this, 5);
    edVagasMax = digitos(QString::fromLatin1(componente::edVagasMax), this, 5);
    edCargaHoraria = digitos(QString::fromLatin1(componente::edCargaHoraria), this, 5);
    edFrequencia = digitos(QString::fromLatin1(componente::edFrequencia), this, TamanhoFrequencia);
    mmComplemento = new QPlainTextEdit(this);
    mmComplemento->setObjectName(QStringLiteral("mmComplemento"));
    alturaMinima(mmComplemento, 3);
    gridEventos = grade(QStringLiteral("gridEventos"),
                        {QStringLiteral("Dt. Início"), QStringLiteral("Dt. Término"), QStringLiteral("Local"),
                         QStringLiteral("Tipo de Taxa"), QStringLiteral("Valor")},
                        this);
    // Cells cannot be edited in place; rows change only through the add and delete buttons.
    gridEventos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtAddEvento = botao(QStringLiteral("BtAddEvento"), QStringLiteral("Adicionar Data - Evento"), this);
    BtExcEvento = botao(QStringLiteral("BtExcEvento"), QStringLiteral("Excluir Data - Evento"), this);
    l->addWidget(publico);
    l->addWidget(new QLabel(QStringLiteral(" Eventos "), this));
    rotulado(l, QStringLiteral("Complemento:"), mmComplemento);
    // the event's four numbers side by side, each under its caption
    auto *numeros = new QHBoxLayout;
    // numeros is attached to the tab's layout, and the four columns to numeros, before any field
    // is added, so every nested layout already belongs to the tab.
    l->addLayout(numeros);
    auto *vagasMin = new QVBoxLayout, *vagasMax = new QVBoxLayout;
    auto *horas = new QVBoxLayout, *frequencia = new QVBoxLayout;
    for (QVBoxLayout *n : {vagasMin, vagasMax, horas, frequencia})
        numeros->addLayout(n);
    rotulado(vagasMin, QStringLiteral("Mínimo de Vagas:"), edVagasMin);
    rotulado(vagasMax, QStringLiteral("Máximo de Vagas:"), edVagasMax);
    rotulado(horas, QStringLiteral("Carga Horária:"), edCargaHoraria);
    rotulado(frequencia, QStringLiteral("Freqüência Mínima:"), edFrequencia);
    rotulado(l, QStringLiteral("Datas Do Evento:"), gridEventos);
    auto *botoesEvento = new QHBoxLayout;
    botoesEvento->addWidget(BtAddEvento);
    botoesEvento->addWidget(BtExcEvento);
    botoesEvento->addStretch();
    l->addLayout(botoesEvento);

    // Each new audience starts with quantity "0" and the focus on the type combo.
    app::connectAction(publico->btAdicionar(), &QPushButton::clicked, this, [this] {
        edQuantidade->setText(QStringLiteral("0"));
        rxPublicoAlvo->setFocus();
    });
    app::connectAction(publico, &PainelInsercao::confirmado, this, &AbaDadosComplementares::confirmaPublico);
    app::connectAction(BtAddEvento, &QPushButton::clicked, this, &AbaDadosComplementares::adicionaEvento);
    app::connectAction(BtExcEvento, &QPushButton::clicked, this, &AbaDadosComplementares::excluiEvento);
}

// With no type chosen (key 0 or less), the panel just closes. A quantity that parses to 0 or less,
// including an empty field, warns and returns with the panel still open. A key already in the list
// warns without adding. Otherwise an entry is added, for example key 4 with "12" gives text
// "<type> | Qtde.: 12", value 12 and key 4. In the duplicate and added cases, the combo and
// quantity are cleared and the panel closes.
void AbaDadosComplementares::confirmaPublico()
{
    const int k = chaveCombo(rxPublicoAlvo);
    if (k > 0) {
        const int quantidade = edQuantidade->text().trimmed().toInt();
        if (quantidade <= 0) {
            aviso(QStringLiteral("A quantidade do Público Alvo a ser atingida deve ser maior que 0 (zero)!"), this);
            edQuantidade->setFocus();
            return;
        }
        if (publico->lista()->indiceDaChave(k) >= 0) {
            aviso(QStringLiteral("Tipo de Público já cadastrado!"), this);
            rxPublicoAlvo->setFocus();
        } else {
            publico->lista()->adiciona(rxPublicoAlvo->currentText() + QStringLiteral(" | Qtde.: ")
                                           + edQuantidade->text(),
                                       quantidade, k);
        }
        rxPublicoAlvo->setCurrentIndex(-1);
        edQuantidade->clear();
    }
    publico->fechaPainel();
}

void AbaDadosComplementares::adicionaEvento()
{
    // The dialog is made once, owned by janela_, and reused for later dates. A row is appended
    // only when editaLinha returns true.
    if (!FInsereEventos_)
        FInsereEventos_ = new TFInsereEventos(dm_, janela_);
    LinhaEvento linha;
    if (FInsereEventos_->editaLinha(linha)) {
        dm_.CDSEventos << linha;
        mostraEventos();
    }
}

void AbaDadosComplementares::excluiEvento()
{
    // currentRow is -1 with no selection. Grid rows match CDSEventos one to one, so the same index
    // removes the shown row.
    const int i = gridEventos->currentRow();
    if (i >= 0 && i < dm_.CDSEventos.size()) {
        dm_.CDSEventos.removeAt(i);
        mostraEventos();
    }
}

void AbaDadosComplementares::mostraEventos()
{
    // The row count follows the list, and each cell is rewritten. Invalid dates show as empty, and
    // the value shows only when COD_TIPOTAXA is above 0.
    gridEventos->setRowCount(int(dm_.CDSEventos.size()));
    const QString formato = QStringLiteral("dd/MM/yyyy");
    for (int i = 0; i < dm_.CDSEventos.size(); ++i) {
        const LinhaEvento &e = dm_.CDSEventos.at(i);
        celula(gridEventos, i, 0, e.DT_INICIO.isValid() ? e.DT_INICIO.toString(formato) : QString());
        celula(gridEventos, i, 1, e.DT_FIM.isValid() ? e.DT_FIM.toString(formato) : QString());
        celula(gridEventos, i, 2, e.LOCAL_EVENTO);
        celula(gridEventos, i, 3, e.TAXA);
        celula(gridEventos, i, 4, e.COD_TIPOTAXA > 0 ? textoValorEvento(e.VALOR) : QString());
    }
}

// The audiences are always replaced. When temEvento is false, the event numbers and the complement
// are left as they were.
void AbaDadosComplementares::carrega(const DadosProjeto &d)
{
    publico->lista()->substitui(d.publicos);
    if (d.temEvento) {
        edVagasMin->setText(QString::number(d.vagasMin));
        edVagasMax->setText(QString::number(d.vagasMax));
        edCargaHoraria->setText(QString::number(d.cargaHorariaEvento));
        // The field takes whole percentages; a fraction stored elsewhere is
        // shown with its decimals rather than cut to the field's length.
        const QString texto = d.frequencia == qRound(d.frequencia) ? QString::number(qRound(d.frequencia))
                                                                  : textoDecimal(d.frequencia);
        // For example, 80.0 shows as "80" and the limit stays at 3. A fraction such as 75.5 is
        // shown with textoDecimal, and the limit grows to that text's length.
        edFrequencia->setMaxLength(qMax(TamanhoFrequencia, int(texto.size())));
        edFrequencia->setText(texto);
        mmComplemento->setPlainText(d.complemento);
    }
    // The record's events replace the shared list before the grid is rebuilt from it.
    dm_.CDSEventos = d.eventos;
    mostraEventos();
}

void AbaDadosComplementares::preenche(DadosProjeto &d) const
{
    d.publicos = publico->lista()->entradas();
    // toInt gives 0 for an empty or non-numeric field.
    d.vagasMin = edVagasMin->text().toInt();
    d.vagasMax = edVagasMax->text().toInt();
    d.cargaHorariaEvento = edCargaHoraria->text().toInt();
    d.frequencia = QString(edFrequencia->text()).replace(u',', u'.').toDouble();
    d.complemento = mmComplemento->toPlainText();
    d.eventos = dm_.CDSEventos;
}

void AbaDadosComplementares::preencheValidacao(DadosValidacao &v) const
{
    v.CDSEventos = int(dm_.CDSEventos.size());
    v.edVagasMin = edVagasMin->text();
    v.edVagasMax = edVagasMax->text();
    v.edCargaHoraria = edCargaHoraria->text();
    v.edFrequencia = edFrequencia->text();
}

// Only the audience choices and the grid are refreshed; neither person code is used.
void AbaDadosComplementares::recarregaListas(int codPessoa, int codPessoaLogada)
{
    preencheCombo(rxPublicoAlvo, dm_.publicos());
    mostraEventos();
}

} // namespace projects
