// The project editor's toolbar operations: saving, altering, renewing,
// deleting and cancelling, the search page and the opening of a project.
#include "projects/UDadosProjetos.h"

#include "app/Application.h"

#include "projects/AbaArquivo.h"
#include "projects/AbaCaracterizacao.h"
#include "projects/AbaComiteEtica.h"
#include "projects/AbaDadosBasicos.h"
#include "projects/AbaDadosComplementares.h"
#include "projects/AbaDoEdital.h"
#include "projects/AbaEquipe.h"
#include "projects/AbaIdentificacao.h"
#include "projects/AbaParcerias.h"
#include "projects/AbaPlanos.h"
#include "projects/AbaRecursos.h"
#include "projects/AbaVinculos.h"
#include "projects/Anexos.h"
#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/Validacao.h"

#include "text/GuardaTexto.h"
#include "app/MessageService.h"
#include "app/Shell.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace projects {

namespace {

const QString Aguarde = QStringLiteral("Aguarde ...");

} // namespace

// ---- Helpers of the operations ------------------------------------------------

bool TFDadosProjetos::tiraFoco()
{
    // The focus leaving a field runs its exit checks through eventFilter and saidaDeCampo, and a
    // refused exit sets saidaRecusada_. The flag is cleared first so that a refusal left over from
    // an earlier exit does not count. The return value then tells the toolbar operations whether
    // the field let the focus go.
    saidaRecusada_ = false;
    if (QWidget *f = focusWidget())
        f->clearFocus();
    return !saidaRecusada_;
}

int TFDadosProjetos::tipoAtividade() const
{
    // Reads the "TIPO" extra of the chosen activity and returns the code of its first character.
    // For example, "E" gives 'E', while an empty value, with no activity chosen, gives 0.
    const QString tipo = extraCombo(abaCaracterizacao_->rxAtividade, QStringLiteral("TIPO")).toString();
    return tipo.isEmpty() ? 0 : tipo.at(0).unicode();
}

void TFDadosProjetos::MostraCampo(const QString &componente, int numeroAba)
{
    // The tab is selected before the focus is set, so the component is on a visible page when it
    // takes the focus.
    SelecionaNo(numeroAba);
    if (QWidget *w = findChild<QWidget *>(componente)) {
        // Components are found by object name in any depth of children. A name that matches no
        // widget leaves only the tab shown.
        if (qobject_cast<QPushButton *>(w) && w->objectName().startsWith(QLatin1String("BtAdd")))
            return; // the add buttons are only shown
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTableWidget *>(w) || qobject_cast<QListWidget *>(w))
            w->setFocus(Qt::OtherFocusReason);
    }
}

void TFDadosProjetos::mostraFalha(const ResultadoValidacao &r)
{
    // When the validation already asked the user a question through its ask callback, no second
    // message is shown, but the field is still brought into view.
    if (!r.jaPerguntado)
        app::message(r.mensagem, r.icone, app::Buttons::Ok, QString(), this);
    MostraCampo(r.foco, r.numeroAba);
}

DadosValidacao TFDadosProjetos::dadosValidacao() const
{
    // The window's own values go in first, then each tab adds the values it holds, in the order of
    // abasProjeto_.
    DadosValidacao v;
    v.modalidade = modalidade;
    v.renovacao = estadoEditor_.renovacao();
    v.bufferAnexo = bufferAnexo;
    for (const AbaProjeto *aba : abasProjeto_)
        aba->preencheValidacao(v);
    return v;
}

DadosProjeto TFDadosProjetos::dadosProjeto() const
{
    DadosProjeto d;
    d.codProjeto = codProjeto;
    d.codProjetoExtensao = codProjetoExtensao;
    d.codPessoa = codPessoa;
    d.codPessoaLogada = shell().CodPessoaLogada;
    d.modalidade = modalidade;
    d.renovacao = estadoEditor_.renovacao();
    // The attachment starts as the stored buffer; gravar replaces it with the bytes of a newly
    // chosen file.
    d.arquivo = bufferAnexo;
    for (const AbaProjeto *aba : abasProjeto_)
        aba->preenche(d);
    return d;
}

QVariantMap TFDadosProjetos::linhaAtual() const
{
    const int i = linhaBuscaAtual();
    // With no search rows this is an empty map, so its values read as 0 or as an empty string.
    return i < 0 ? QVariantMap() : busca_.at(i);
}

int TFDadosProjetos::linhaBuscaAtual() const
{
    if (busca_.isEmpty() || !gridLocaliza_)
        return -1;
    const int i = gridLocaliza_->currentRow();
    // A current row of -1, or one past the list, falls back to row 0. For example, with 3 rows and
    // no current row, row 0 is used. As long as there are rows, some row is always returned.
    return i >= 0 && i < busca_.size() ? i : 0;
}

void TFDadosProjetos::ajustaPelaBusca()
{
    if (busca_.isEmpty())
        return;
    const QVariantMap l = linhaAtual();
    // The row's ALTERAR value picks the buttons: 0 allows only renewing, 1 and 2 allow altering,
    // and 3 allows none of the three. Any other value leaves the buttons as mostraEstado set them,
    // so this must run after mostraEstado.
    const int alterar = l.value(QStringLiteral("ALTERAR")).toInt();
    const bool renovar = l.value(QStringLiteral("RENOVAR")).toString() == QLatin1String("S");
    switch (alterar) {
    case 0:
        BtRenovar_->setEnabled(true);
        BtAlterar_->setEnabled(false);
        BtExcluir_->setEnabled(false);
        break;
    case 1:
    case 2:
        BtRenovar_->setEnabled(false);
        BtAlterar_->setEnabled(true);
        // A row marked RENOVAR "S" cannot be deleted. Otherwise the delete button keeps the state
        // mostraEstado gave it.
        if (renovar)
            BtExcluir_->setEnabled(false);
        break;
    case 3:
        BtRenovar_->setEnabled(false);
        BtAlterar_->setEnabled(false);
        BtExcluir_->setEnabled(false);
        break;
    default:
        break;
    }
}

void TFDadosProjetos::RecarregaListasLeve()
{
    // The choices of the project on screen survive the reload: an altered
    // project is saved with the edital, activity and programme it had.
    abaEdital_->recarregaEditais(true);
    recarregaMantendo(abaCaracterizacao_->rxProgramaExtensao, dm_->programas());
    // The activity list depends on the search row: a row with an edital, say COD_EDITAL 12, lists
    // type "B". A row without one, or no row at all, lists type "E".
    const bool comEdital = linhaAtual().value(QStringLiteral("COD_EDITAL")).toInt() != 0;
    recarregaMantendo(abaCaracterizacao_->rxAtividade,
                      dm_->atividadesDoTipo(comEdital ? QStringLiteral("B") : QStringLiteral("E")));
}

// ---- Save --------------------------------------------------------------------

void TFDadosProjetos::Gravar()
{
    // A field whose exit check refuses the focus stops the save before anything is read.
    if (!tiraFoco())
        return;
    gravar();
}

bool TFDadosProjetos::gravar()
{
    // The wait panel is taken down before each message, so it does not stay over the dialog.
    app::PainelAguarde aguarde(Aguarde, this);
    // A character the database cannot hold is named before anything is
    // written, with everything typed kept on screen.
    for (QWidget *grupo : {static_cast<QWidget *>(PgDados_), static_cast<QWidget *>(pgExtensao_)}) {
        QString caractere;
        if (QWidget *campo = text::campoComCaractereInvalido(grupo, &caractere)) {
            aguarde.remove();
            app::message(text::mensagemCaractereInvalido(text::rotuloDoCampo(campo), caractere), app::Icon::Warning,
                         app::Buttons::Ok, QString(), this);
            // The page is found by walking up to the widget that carries the tab-number property,
            // and its tab is shown before the field is focused.
            QWidget *pagina = campo;
            while (pagina && !pagina->property(NumeroAba).isValid())
                pagina = pagina->parentWidget();
            if (pagina)
                SelecionaNo(pagina->property(NumeroAba).toInt());
            campo->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // An extension activity saved without a modality takes the extension modality. This happens
    // before dadosValidacao and dadosProjeto read modalidade.
    if (tipoAtividade() == 'E' && modalidade == 0)
        modalidade = ModalidadeExtensao;

    // A renewal skips both the validation and the edital rule.
    if (!estadoEditor_.renovacao()) {
        const ResultadoValidacao r = validaProjeto(dadosValidacao(), [this](const QString &pergunta) {
            return app::ask(pergunta, QString(), this);
        });
        if (!r) {
            aguarde.remove();
            mostraFalha(r);
            return false;
        }
        // A project of an edital keeps its edital: without it the save would
        // drop the funding sources and plans.
        if (modalidade != ModalidadeExtensao && chaveCombo(abaEdital_->rxEdital) <= 0) {
            aguarde.remove();
            app::message(QString::fromUtf8(MensagemSemEdital), app::Icon::Warning, app::Buttons::Ok, QString(), this);
            MostraCampo(QString::fromLatin1(componente::rxEdital), NumeroAbaEdital);
            return false;
        }
    }

    DadosProjeto d = dadosProjeto();
    const QString escolhido = abaArquivo_->feArquivo->text();
    // The chosen file is read at save time, not when it was picked. A renewal ignores the chosen
    // file and keeps the stored buffer.
    if (!escolhido.isEmpty() && !estadoEditor_.renovacao()) {
        QFile f(escolhido);
        if (!f.open(QIODevice::ReadOnly)) {
            aguarde.remove();
            // a file gone since it was chosen is told apart from one held open
            const ProblemaAnexo problema =
                QFileInfo::exists(escolhido) ? ProblemaAnexo::Leitura : ProblemaAnexo::Inexistente;
            app::message(mensagemProblemaAnexo(problema, escolhido), app::Icon::Warning, app::Buttons::Ok, QString(),
                         this);
            MostraCampo(QString::fromLatin1(componente::feArquivo), NumeroAbaArquivo);
            return false;
        }
        d.arquivo = f.readAll();
    }

    // The project's codes and plans are read back from d after this call.
    dm_->gravaProjeto(d);

    // After a save the file field is emptied and the buffer holds the saved bytes, so
    // VisualizaArquivo shows them from the buffer.
    if (!estadoEditor_.renovacao()) {
        abaArquivo_->feArquivo->clear();
        bufferAnexo = d.arquivo;
    }
    codProjeto = d.codProjeto;
    codProjetoExtensao = d.codProjetoExtensao;
    dm_->CDSPlanoTrabalho = d.planos;
    abaPlanos_->mostraPlanos();

    estadoEditor_.gravou();
    mostraEstado();
    // An activity of a type other than 'E' goes to tab 100. For example, 'B' gives 100, an 'E'
    // activity with a key above 0 gives 102, and no activity at all gives 100.
    const int tipo = tipoAtividade();
    if (tipo != 0 && tipo != 'E')
        SelecionaNo(100);
    else
        SelecionaNo(chaveCombo(abaCaracterizacao_->rxAtividade) > 0 ? 102 : 100);

    // The search follows the saved project, so that its rules apply to it.
    if (!busca_.isEmpty() || tituloBusca_ == QLatin1String("%")) {
        // Busca selects row 0, and the loop then moves the grid to the saved project's row.
        // Without a blocker, this updates the search labels. ajustaPelaBusca then applies that
        // row's rules over what mostraEstado set.
        Busca(tituloBusca_);
        for (int i = 0; i < busca_.size(); ++i)
            if (busca_.at(i).value(QStringLiteral("COD_PROJETO")).toInt() == codProjeto)
                gridLocaliza_->setCurrentCell(i, 0);
        ajustaPelaBusca();
    }
    return true;
}

// ---- Alter, renew, delete, cancel --------------------------------------------------

void TFDadosProjetos::Alterar()
{
    if (!tiraFoco())
        return;
    painelAberto = false;
    // The edital key is read before RecarregaListasLeve reloads the edital list, so that
    // mostraEdital can show it again afterwards.
    const int edital = chaveCombo(abaEdital_->rxEdital);
    RecarregaListasLeve();
    abaEdital_->mostraEdital(edital); // the project's edital stays chosen when still open
    // Tab 1 of the main group is open only for the extension modality here. An extension activity
    // opens it further down.
    PgPrincipal_->setTabEnabled(1, modalidade == ModalidadeExtensao);
    const bool extensao = tipoAtividade() == 'E' && chaveCombo(abaCaracterizacao_->rxAtividade) > 0;
    if (codProjetoImp != 0)
        dm_->alteracaoPermitida(codProjeto, codProjetoImp, 0, codPessoa);
    QVariantMap l;
    if (codProjetoImp != 0) {
        try {
            l = linhaAtual();
        } catch (...) {
            return; // the state reached so far stays
        }
    }
    // Without codProjetoImp the row is not read, so the mode is chosen with an empty RENOVAR and a
    // project type of 0.
    estadoEditor_.alterar(codProjetoImp, l.value(QStringLiteral("RENOVAR")).toString(),
                          l.value(QStringLiteral("COD_TIPO_PROJETO")).toInt());
    mostraEstado();
    // In the plans-only mode just the plans page, tab 110, is shown.
    if (estadoEditor_.modo() == Estado::SomentePlanos) {
        SelecionaNo(110);
        return;
    }
    // The whole project open for editing.
    if (extensao)
        PgPrincipal_->setTabEnabled(1, true);
    SelecionaNo(extensao ? 102 : 100);
}

void TFDadosProjetos::Renovar()
{
    if (!tiraFoco())
        return;
    painelAberto = false;
    estadoEditor_.renovar();
    mostraEstado();
    const QVariantMap l = linhaAtual();
    // Both editals come from the search row: the renewal edital is shown, and the funding sources
    // are replaced by those the project's grant holders had under the edital the project had.
    const int edital = l.value(QStringLiteral("COD_EDITAL")).toInt();
    const int editalRenovacao = l.value(QStringLiteral("COD_EDITAL_RENOVACAO")).toInt();
    RecarregaListasLeve();
    abaEdital_->mostraEdital(editalRenovacao);
    abaEdital_->fontes->lista()->substitui(dm_->fontesDosBolsistas(codProjeto, edital));
    SelecionaNo(110);
}

void TFDadosProjetos::Excluir()
{
    if (!tiraFoco())
        return;
    // The question comes before the permission check, so the refusal message follows a "yes".
    if (!app::ask(QStringLiteral("Deseja excluir o projeto?"), QString(), this))
        return;
    if (!projects::EstadoEditor::exclusaoLocalPermitida(codProjetoImp)) {
        app::message(QStringLiteral("Projetos já enviados a Reitoria não podem ser excluídos localmente! \r"
                                    "Entre em contato com a Reitoria"),
                     app::Icon::Warning, app::Buttons::Ok, QString(), this);
        return;
    }
    // The form is cleared and the state closed only after the database delete returns.
    dm_->excluiProjeto(codProjeto);
    LimpaForm();
    painelAberto = false;
    estadoEditor_.fechouProjeto();
    mostraEstado();
}

void TFDadosProjetos::Cancelar()
{
    if (!tiraFoco())
        return;
    // When the user chooses to save and the save fails, nothing else runs: the mode, the tabs and
    // the typed values stay as they were.
    if (app::ask(QStringLiteral("Deseja gravar as alterações antes de prosseguir?"), QString(), this)) {
        if (!gravar())
            return;
    } else {
        // Discarding closes the project, re-enables every tab of the three groups and clears the
        // form. Both branches then end on tab 100.
        estadoEditor_.fechouProjeto();
        mostraEstado();
        for (QTabWidget *t : {PgPrincipal_, PgDados_, pgExtensao_})
            for (int i = 0; i < t->count(); ++i)
                t->setTabEnabled(i, true);
        PgPrincipal_->setCurrentIndex(0);
        PgDados_->setCurrentIndex(0);
        LimpaForm();
        RecarregaListasLeve();
        painelAberto = false;
    }
    SelecionaNo(100);
}

// ---- Search and opening ------------------------------------------------------------

void TFDadosProjetos::criaLocalizar()
{
    auto *l = new QVBoxLayout(TabLocalizar_);
    l->addWidget(new QLabel(QStringLiteral("Busca por Título de Projeto:"), TabLocalizar_));
    edBusca_ = new QLineEdit(TabLocalizar_);
    edBusca_->setObjectName(QStringLiteral("edBusca"));
    l->addWidget(edBusca_);
    auto *corpo = new QHBoxLayout;
    // A one-column grid of titles with the filter of this window installed. Through eventFilter, a
    // printable key or Enter on the grid opens the current project.
    gridLocaliza_ = new QTableWidget(0, 1, TabLocalizar_);
    gridLocaliza_->setObjectName(QStringLiteral("gridLocaliza"));
    gridLocaliza_->setHorizontalHeaderLabels({QStringLiteral("Título do Projeto")});
    gridLocaliza_->horizontalHeader()->setStretchLastSection(true);
    gridLocaliza_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLocaliza_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridLocaliza_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLocaliza_->installEventFilter(this);
    corpo->addWidget(gridLocaliza_, 1);
    auto *rotulos = new QVBoxLayout;
    // Adds a caption label and, under it, a named empty label, and returns the empty one to be
    // filled per row.
    auto rotulo = [&](const QString &texto, const QString &nome) {
        rotulos->addWidget(new QLabel(texto, TabLocalizar_));
        auto *lb = new QLabel(TabLocalizar_);
        lb->setObjectName(nome);
        rotulos->addWidget(lb);
        return lb;
    };
    lbBuscaModalidade_ = rotulo(QStringLiteral("Modalidade:"), QStringLiteral("lbBuscaModalidade"));
    lbBuscaSituacao_ = rotulo(QStringLiteral("Situação:"), QStringLiteral("lbBuscaSituacao"));
    lbBuscaTipo_ = rotulo(QStringLiteral("Tipo de Projeto:"), QStringLiteral("lbBuscaTipo"));
    rotulos->addStretch();
    corpo->addLayout(rotulos);
    l->addLayout(corpo, 1);

    // textEdited fires only on the user's typing, so each keystroke reruns the search with the
    // text typed.
    app::connectAction(edBusca_, &QLineEdit::textEdited, this, [this](const QString &t) { Busca(t); });
    app::connectAction(gridLocaliza_, &QTableWidget::cellDoubleClicked, this, [this] { AbreProjeto(); });
    // Each row change shows that row's modality, sending state and project type. With no rows the
    // three labels are emptied.
    app::connectAction(gridLocaliza_, &QTableWidget::currentCellChanged, this, [this] {
        const QVariantMap l = linhaAtual();
        lbBuscaModalidade_->setText(l.value(QStringLiteral("MODALIDADE")).toString());
        lbBuscaSituacao_->setText(l.value(QStringLiteral("ENVIO")).toString());
        lbBuscaTipo_->setText(l.value(QStringLiteral("TIPO_PROJETO")).toString());
    });
    app::connectAction(BtLocalizar_, &QToolButton::clicked, this, &TFDadosProjetos::Localizar);
}

void TFDadosProjetos::Localizar()
{
    if (!tiraFoco())
        return;
    pnArvore_->show();
    pnAbas_->show();
    imgFundo_->hide();
    PgPrincipal_->setCurrentWidget(TabLocalizar_);
    edBusca_->setEnabled(true);
    edBusca_->setReadOnly(false);
    gridLocaliza_->setEnabled(true);
    habilitaEnvio(false);
    edBusca_->setFocus();
    // "%" lists every project of the logged-in user, as the search page opens.
    Busca(QStringLiteral("%"));
}

void TFDadosProjetos::Busca(const QString &titulo)
{
    // The title is kept so that gravar can run the same search again after saving.
    tituloBusca_ = titulo;
    app::Shell *shell = &this->shell();
    busca_ = dm_->localizaProjetos(titulo, shell->CodPessoaLogada);
    {
        // The blocker keeps the row rebuild and the selection of row 0 silent. The single emit
        // after it refreshes the labels once, even when there are no rows.
        const QSignalBlocker b(gridLocaliza_);
        gridLocaliza_->setRowCount(int(busca_.size()));
        for (int i = 0; i < busca_.size(); ++i)
            gridLocaliza_->setItem(i, 0,
                                   new QTableWidgetItem(busca_.at(i).value(QStringLiteral("TITULO")).toString()));
        if (!busca_.isEmpty())
            gridLocaliza_->setCurrentCell(0, 0);
    }
    emit gridLocaliza_->currentCellChanged(0, 0, -1, -1);
}

void TFDadosProjetos::AbreProjeto()
{
    // Without search rows there is nothing to open.
    if (busca_.isEmpty())
        return;
    const QVariantMap l = linhaAtual();
    auto num = [&](const char *c) { return l.value(QLatin1String(c)).toInt(); };

    // Editor state.
    codProjeto = num("COD_PROJETO");
    codProjetoImp = num("COD_PROJETO_IMP");
    modalidade = num("COD_MODALIDADE");
    codPessoa = num("COD_PESSOA");
    codTipoProjeto = num("COD_TIPO_PROJETO");
    codProjetoExtensao = num("COD_PROJETOEXTENSAO");
    painelAberto = false;
    estadoEditor_.setRenovacao(false);

    // The lists for the project's person, then every tab from the project.
    LimpaForm();
    // The codes are set before the lists reload, since the lists follow the project's person. The
    // form is cleared first so that nothing of the previous project remains.
    RecarregaListas();
    const DadosProjeto d = dm_->carregaProjeto(l);
    bufferAnexo = d.arquivo;
    for (AbaProjeto *aba : abasProjeto_)
        aba->carrega(d);

    // Texts longer than their fields show from their first words.
    for (QTabWidget *t : {PgDados_, pgExtensao_})
        for (QLineEdit *e : t->findChildren<QLineEdit *>())
            e->setCursorPosition(0);

    // View state, with the search row's rules.
    pnArvore_->show();
    pnAbas_->show();
    imgFundo_->hide();
    estadoEditor_.abriu();
    mostraEstado();
    edBusca_->setEnabled(true);
    // While a project is open the search text cannot be edited, but the grid still changes rows.
    edBusca_->setReadOnly(true);
    gridLocaliza_->setEnabled(true);
    // Set again from the row after the form was cleared and the tabs loaded, so the row's value
    // holds whatever those steps did to it.
    modalidade = num("COD_MODALIDADE");
    ajustaPelaBusca();

    // The extension tab.
    const bool extensao = tipoAtividade() == 'E' && modalidade == ModalidadeExtensao;
    PgPrincipal_->setTabEnabled(1, extensao);
    SelecionaNo(extensao ? 102 : 100);
}

} // namespace projects
