/*
 * Builds the financial-resources tab, whose grid mirrors the data module's CDSRecursos, the table
 * carrega and preenche exchange with DadosProjeto. A row is typed in a panel that takes the grid's
 * place. adicionaRecurso opens the panel and marks a row as pending. confirmaRecurso appends only
 * a chosen kind with a non-zero value, and it closes the panel either way.
 */
#include "projects/AbaRecursos.h"

#include "app/Application.h"

#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace projects {

namespace {

double valorDigitado(const QLineEdit *e)
{
    return QString(e->text()).replace(u',', u'.').toDouble();
}

} // namespace

AbaRecursos::AbaRecursos(TDMDadosProjetos &dm, QWidget *parent)
    : AbaComGrade(parent)
    , dm_(dm)
{
    auto *l = coluna(this, QStringLiteral("TabRecursos"));
    gridRecursos = grade(QStringLiteral("gridRecursos"), {QStringLiteral("Tipo de Recurso"), QStringLiteral("Valor")}, this);
    pnRecurso = new QWidget(this);
    pnRecurso->setObjectName(QStringLiteral("pnRecurso"));
    auto *pl = new QVBoxLayout(pnRecurso);
    rxRecursos = novoCombo(QStringLiteral("rxRecursos"), pnRecurso);
    edValorRecurso = novoEdit(QStringLiteral("edValorRecurso"), pnRecurso);
    // Up to 13 integer digits and at most two decimals after one comma or period, so no thousands
    // separators reach valorDigitado; "1234,56" is accepted, "1.234,56" is not.
    edValorRecurso->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,13}([,.]\\d{0,2})?")), edValorRecurso));
    BtConfirmaRecurso = botao(QStringLiteral("BtConfirmaRecurso"), QStringLiteral("Confirmar"), pnRecurso);
    rotulado(pl, QStringLiteral("Recursos Financeiros:"), rxRecursos);
    rotulado(pl, QStringLiteral("Valor"), edValorRecurso);
    pl->addWidget(BtConfirmaRecurso, 0, Qt::AlignRight);
    pl->addStretch();
    pnRecurso->hide();
    BtAddRecurso = botao(QStringLiteral("BtAddRecurso"), QStringLiteral("Adicionar Recurso"), this);
    BtExcRecurso = botao(QStringLiteral("BtExcRecurso"), QStringLiteral("Excluir Recurso"), this);
    rotulado(l, QStringLiteral("Recursos Financeiros:"), gridRecursos);
    l->addWidget(pnRecurso);
    l->addWidget(BtAddRecurso, 0, Qt::AlignLeft);
    l->addWidget(BtExcRecurso, 0, Qt::AlignLeft);

    defineInsercao(pnRecurso, gridRecursos);
    app::connectAction(BtAddRecurso, &QPushButton::clicked, this, &AbaRecursos::adicionaRecurso);
    app::connectAction(BtConfirmaRecurso, &QPushButton::clicked, this, &AbaRecursos::confirmaRecurso);
    app::connectAction(BtExcRecurso, &QPushButton::clicked, this, &AbaRecursos::excluiRecurso);
}

void AbaRecursos::mostraRecursos()
{
    gridRecursos->setRowCount(int(dm_.CDSRecursos.size()));
    for (int i = 0; i < dm_.CDSRecursos.size(); ++i) {
        celula(gridRecursos, i, 0, dm_.CDSRecursos.at(i).RECURSO);
        celula(gridRecursos, i, 1, textoDecimal(dm_.CDSRecursos.at(i).VALOR));
    }
}

void AbaRecursos::adicionaRecurso()
{
    recursoPendente_ = true;
    // No kind is preselected, so confirming without choosing one adds nothing.
    rxRecursos->setCurrentIndex(-1);
    edValorRecurso->clear();
    abreInsercao();
    rxRecursos->setFocus();
}

void AbaRecursos::confirmaRecurso()
{
    // a row needs its kind and a value
    const int k = chaveCombo(rxRecursos);
    const double valor = valorDigitado(edValorRecurso);
    // recursoPendente_ keeps a confirm without a prior add from appending; a zero value such as
    // "0,00" is dropped without a message.
    if (recursoPendente_ && k > 0 && valor != 0) {
        // The kind's text is stored beside its key, so the grid can show it without looking the
        // key up again.
        dm_.CDSRecursos << LinhaRecurso{k, rxRecursos->currentText(), valor};
        mostraRecursos();
    }
    recursoPendente_ = false;
    fechaInsercao();
}

void AbaRecursos::excluiRecurso()
{
    const int i = gridRecursos->currentRow();
    // Without a valid selected row nothing is removed.
    if (i >= 0 && i < dm_.CDSRecursos.size()) {
        dm_.CDSRecursos.removeAt(i);
        mostraRecursos();
    }
}

void AbaRecursos::carrega(const DadosProjeto &d)
{
    dm_.CDSRecursos = d.recursos;
    mostraRecursos();
}

void AbaRecursos::preenche(DadosProjeto &d) const
{
    d.recursos = dm_.CDSRecursos;
}

void AbaRecursos::recarregaListas(int codPessoa, int codPessoaLogada)
{
    preencheCombo(rxRecursos, dm_.recursos());
    mostraRecursos();
}

} // namespace projects
