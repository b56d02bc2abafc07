/*
 * A dialog that edits one event-date row. editaLinha loads the row into the fields and runs the
 * dialog modally, and gravaLinha writes the fields back only when Inserir accepts. The choice
 * lists are refilled from the data module on each show, and the row's keys are kept in tipoData_
 * and tipoTaxa_ so they can be chosen again after the refill. An event filter on the six fields
 * turns Enter into a move to the next field and checks the end date when focus leaves Data
 * Término. The chosen date type decides whether the fee type and value count.
 */
#include "projects/FInsEventos.h"

#include "app/Application.h"

#include "app/MessageService.h"
#include "projects/CamposAba.h"
#include "projects/PainelInsercao.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace projects {

namespace {

// Built once on first use and shared by the parsing and formatting of fee values.
const QLocale &brasil()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

QDateTime dataHoraDoCampo(const QLineEdit *campo)
{
    const QDate d = dataDoCampo(campo);
    // A field without a valid date gives a null date-time, which mostraData shows as an empty
    // field; a valid date is taken at midnight.
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

void mostraData(QLineEdit *campo, const QDateTime &valor)
{
    campo->setText(valor.isValid() ? textoData(valor.date()) : QString());
}

double valorDoTexto(const QString &texto)
{
    bool ok = false;
    // Parses with Brazilian separators after trimming: "1.234,50" gives 1234.5, and text that does
    // not parse gives 0.
    const double v = brasil().toDouble(texto.trimmed(), &ok);
    return ok ? v : 0;
}

} // namespace

QString textoValorEvento(double valor)
{
    // 'f' keeps the locale's thousands separator: "1.234,50".
    return brasil().toString(valor, 'f', 2);
}

TFInsereEventos::TFInsereEventos(TDMDadosProjetos &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("FInsereEventos"));
    setWindowTitle(QStringLiteral("Dados de Eventos de Extensão"));
    setModal(true);

    // Created in the order Tab and Enter follow.
    rxTipoData = novoCombo(QStringLiteral("rxTipoData"), this);
    dtInicio = novaData(QStringLiteral("dtInicio"), this);
    dtTermino = novaData(QStringLiteral("dtTermino"), this);
    edLocal = novoEdit(QStringLiteral("edLocal"), this, 100);
    rxTipoTaxa = novoCombo(QStringLiteral("rxTipoTaxa"), this);
    edValor = novoEdit(QStringLiteral("edValor"), this);
    edValor->setAlignment(Qt::AlignRight);
    // Accepts 0 to 999999999.99 with two decimals in the Brazilian locale, so the decimal mark is
    // a comma.
    auto *validador = new QDoubleValidator(0, 999999999.99, 2, edValor);
    validador->setNotation(QDoubleValidator::StandardNotation);
    validador->setLocale(brasil());
    edValor->setValidator(validador);
    BtInserir = new QPushButton(QStringLiteral("Inserir Dado do Evento"), this);
    BtInserir->setObjectName(QStringLiteral("BtInserir"));
    // Enter only walks the fields: no button answers it.
    BtInserir->setAutoDefault(false);
    BtInserir->setDefault(false);

    auto *grade = new QGridLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    grade->setSizeConstraint(QLayout::SetFixedSize);
    auto rotulo = [this, grade](const QString &texto, QWidget *campo, int linha, int coluna) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(campo);
        grade->addWidget(l, linha, coluna);
    };
    rotulo(QStringLiteral("Tipo de Data/\nPeríodo"), rxTipoData, 0, 0);
    grade->addWidget(rxTipoData, 0, 1, 1, 3);
    rotulo(QStringLiteral("Data Início:"), dtInicio, 1, 0);
    grade->addWidget(dtInicio, 1, 1);
    rotulo(QStringLiteral("Data Término:"), dtTermino, 1, 2);
    grade->addWidget(dtTermino, 1, 3);
    rotulo(QStringLiteral("Local:"), edLocal, 2, 0);
    grade->addWidget(edLocal, 2, 1, 1, 3);
    rotulo(QStringLiteral("Tipo de Taxa:/\nValor"), rxTipoTaxa, 3, 0);
    grade->addWidget(rxTipoTaxa, 3, 1, 1, 2);
    grade->addWidget(edValor, 3, 3);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtInserir);
    grade->addLayout(botoes, 4, 0, 1, 4);
    grade->setColumnMinimumWidth(1, 110);
    grade->setColumnMinimumWidth(3, 110);
    rxTipoData->setMinimumWidth(320);

    // Only these six fields are filtered, so the Enter handling and the end-date check apply to
    // them and not to the button.
    for (QWidget *campo : std::initializer_list<QWidget *>{rxTipoData, dtInicio, dtTermino, edLocal, rxTipoTaxa, edValor})
        campo->installEventFilter(this);

    app::connectAction(rxTipoData, &QComboBox::currentIndexChanged, this, [this] {
        // Tracks the chosen key so a later refill of the lists can choose it again; a new date
        // type also switches the fee fields on or off.
        tipoData_ = chaveCombo(rxTipoData);
        atualizaTaxa();
    });
    app::connectAction(rxTipoTaxa, &QComboBox::currentIndexChanged, this, [this] { tipoTaxa_ = chaveCombo(rxTipoTaxa); });
    // Rewrites the value in the locale's format when the user leaves it: "1234,5" becomes
    // "1.234,50".
    app::connectAction(edValor, &QLineEdit::editingFinished, this,
            [this] { edValor->setText(textoValorEvento(valorDoTexto(edValor->text()))); });
    app::connectAction(BtInserir, &QPushButton::clicked, this, &TFInsereEventos::inserir);
}

bool TFInsereEventos::editaLinha(LinhaEvento &linha)
{
    // linha_ points at the caller's row only while exec runs, so that inserir can write into it.
    linha_ = &linha;
    carregaCampos(linha);
    const bool gravou = exec() == QDialog::Accepted;
    linha_ = nullptr;
    return gravou;
}

void TFInsereEventos::carregaCampos(const LinhaEvento &linha)
{
    selecionaChave(rxTipoData, linha.COD_TIPODATA);
    selecionaChave(rxTipoTaxa, linha.COD_TIPOTAXA);
    // The lists may not hold the keys yet: they are chosen again once read.
    tipoData_ = linha.COD_TIPODATA;
    tipoTaxa_ = linha.COD_TIPOTAXA;
    mostraData(dtInicio, linha.DT_INICIO);
    mostraData(dtTermino, linha.DT_FIM);
    edLocal->setText(linha.LOCAL_EVENTO);
    edValor->setText(textoValorEvento(linha.VALOR));
    atualizaTaxa();
    rxTipoData->setFocus();
}

void TFInsereEventos::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    // Spontaneous shows come from the window system, such as restoring a minimized window; only
    // the show that exec triggers refills the lists.
    if (!ev->spontaneous())
        carregaListas();
}

void TFInsereEventos::carregaListas()
{
    // The keys are read before refilling because choosing rows fires the index-change handlers,
    // which rewrite tipoData_ and tipoTaxa_; a key missing from the new list leaves its box empty.
    const int tipoData = tipoData_;
    const int tipoTaxa = tipoTaxa_;
    preencheCombo(rxTipoData, dm_.tiposDatas());
    preencheCombo(rxTipoTaxa, dm_.tiposTaxas());
    selecionaChave(rxTipoData, tipoData);
    selecionaChave(rxTipoTaxa, tipoTaxa);
    atualizaTaxa();
}

bool TFInsereEventos::cobraTaxa() const
{
    // With no date type chosen the key is 0, so the fee is offered.
    return chaveCombo(rxTipoData) != TipoDataSemTaxa;
}

void TFInsereEventos::atualizaTaxa()
{
    // The fee fields keep what was typed; a row without fee stores none.
    const bool taxa = cobraTaxa();
    rxTipoTaxa->setEnabled(taxa);
    edValor->setEnabled(taxa);
}

bool TFInsereEventos::verificaTermino()
{
    const QDate inicio = dataDoCampo(dtInicio);
    const QDate termino = dataDoCampo(dtTermino);
    // Only two valid dates with the start after the end fail; an empty or invalid field on either
    // side passes.
    if (!termino.isValid() || !inicio.isValid() || inicio <= termino)
        return true;
    // A check that arrives while the warning is still open fails without showing a second message.
    if (avisando_)
        return false;
    avisando_ = true;
    app::message(QString::fromUtf8(MensagemTerminoEventoAnterior), app::Icon::Warning, app::Buttons::Ok,
                 QString(), this);
    avisando_ = false;
    dtTermino->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFInsereEventos::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(ev);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
            return QDialog::eventFilter(obj, ev);
        auto *campo = static_cast<QWidget *>(obj);
        // the next control in tab order that can take the focus
        for (QWidget *w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain()) {
            // A candidate must take Tab focus, be shown and enabled, have no focus proxy and
            // belong to this dialog; if the loop wraps back to the field, the focus stays where it
            // is.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()
                && w->window() == this) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        // Enter is consumed even when no field follows, so the dialog never sees it and never
        // accepts on it.
        return true;
    }
    if (obj == dtTermino && ev->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(ev)->reason();
        // Switching windows or opening a popup does not leave the field; a
        // click on "Inserir Dado do Evento" checks in the button itself, so
        // that the click neither goes through nor warns twice.
        const bool paraOBotao = motivo == Qt::MouseFocusReason && QApplication::focusWidget() == BtInserir;
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && !paraOBotao)
            verificaTermino();
    }
    return QDialog::eventFilter(obj, ev);
}

void TFInsereEventos::inserir()
{
    // The end date is checked first, which covers a click that moved the focus straight from Data
    // Término to this button.
    if (!verificaTermino())
        return;
    // Without a date type the row is dropped.
    if (chaveCombo(rxTipoData) <= 0) {
        reject();
        return;
    }
    // Outside editaLinha, linha_ is null and the dialog only closes.
    if (linha_)
        gravaLinha(*linha_);
    accept();
}

void TFInsereEventos::gravaLinha(LinhaEvento &linha) const
{
    linha.COD_TIPODATA = chaveCombo(rxTipoData);
    // The row also keeps the chosen text for the grid.
    linha.DATA = rxTipoData->currentText();
    linha.DT_INICIO = dataHoraDoCampo(dtInicio);
    linha.DT_FIM = dataHoraDoCampo(dtTermino);
    linha.LOCAL_EVENTO = edLocal->text();
    const bool taxa = cobraTaxa();
    // Date type TipoDataSemTaxa stores fee type 0, no fee text and value 0, whatever the disabled
    // fields still show: a typed "150,00" is saved as 0.
    const bool comTipoTaxa = taxa && chaveCombo(rxTipoTaxa) > 0;
    linha.COD_TIPOTAXA = comTipoTaxa ? chaveCombo(rxTipoTaxa) : 0;
    linha.TAXA = comTipoTaxa ? rxTipoTaxa->currentText() : QString();
    linha.VALOR = taxa ? valorDoTexto(edValor->text()) : 0;
}

} // namespace projects
