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
#include "projects/RtfTexto.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/Validacao.h"

#include "app/GuardaTexto.h"
#include "app/MessageService.h"
#include "app/Shell.h"

#include <QComboBox>
#include <QFile>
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

QDate dataDoCampo(const QLineEdit *e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

QString textoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QList<int> marcados(const QListWidget *cl, const QHash<QString, int> &chaves)
{
    QList<int> r;
    for (int i = 0; i < cl->count(); ++i)
        if (cl->item(i)->checkState() == Qt::Checked)
            r << chaves.value(cl->item(i)->text());
    return r;
}

QList<bool> marcas(const QListWidget *cl)
{
    QList<bool> r;
    for (int i = 0; i < cl->count(); ++i)
        r << (cl->item(i)->checkState() == Qt::Checked);
    return r;
}

void marca(QListWidget *cl, const QHash<QString, int> &chaves, const QList<int> &keys)
{
    for (int i = 0; i < cl->count(); ++i)
        cl->item(i)->setCheckState(keys.contains(chaves.value(cl->item(i)->text())) ? Qt::Checked : Qt::Unchecked);
}

void preencheLista(EntryList *lista, const QList<Entrada> &entradas)
{
    lista->limpa();
    for (const Entrada &e : entradas)
        lista->adiciona(e);
}

} // namespace

// ---- Helpers of the operations ------------------------------------------------

bool TFDadosProjetos::tiraFoco()
{
    saidaRecusada_ = false;
    if (QWidget *f = focusWidget())
        f->clearFocus();
    return !saidaRecusada_;
}

int TFDadosProjetos::tipoAtividade() const
{
    const QString tipo = extraCombo(abaCaracterizacao_->rxAtividade, QStringLiteral("TIPO")).toString();
    return tipo.isEmpty() ? 0 : tipo.at(0).unicode();
}

void TFDadosProjetos::MostraCampo(const QString &componente, int numeroAba)
{
    SelecionaNo(numeroAba);
    if (QWidget *w = findChild<QWidget *>(componente)) {
        if (qobject_cast<QPushButton *>(w) && w->objectName().startsWith(QLatin1String("BtAdd")))
            return; // the add buttons are only shown
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTableWidget *>(w) || qobject_cast<QListWidget *>(w))
            w->setFocus(Qt::OtherFocusReason);
    }
}

void TFDadosProjetos::mostraFalha(const ResultadoValidacao &r)
{
    if (!r.jaPerguntado)
        app::message(r.mensagem, r.icone, app::Buttons::Ok, QString(), this);
    MostraCampo(r.foco, r.numeroAba);
}

DadosValidacao TFDadosProjetos::dadosValidacao() const
{
    DadosValidacao v;
    v.modalidade = modalidade;
    v.renovacao = estadoEditor_.renovacao();
    v.bufferAnexo = bufferAnexo;
    v.rxEdital = chaveCombo(abaEdital_->rxEdital);
    v.TreeEdital = abaEdital_->fontes->lista()->count();
    v.edTitulo = abaIdentificacao_->edTitulo->text();
    v.rxCampusProjeto = chaveCombo(abaIdentificacao_->rxCampusProjeto);
    v.edCHSemanal = abaDadosBasicos_->edCHSemanal->text();
    v.dtInicio = dataDoCampo(abaDadosBasicos_->dtInicio);
    v.dtTermino = dataDoCampo(abaDadosBasicos_->dtTermino);
    v.mmResumo = abaArquivo_->mmResumo->toPlainText();
    v.edPalavrasChave = abaArquivo_->edPalavrasChave->text();
    v.feArquivo = abaArquivo_->feArquivo->text();
    for (const LinhaCEP &l : dm_->CDSCEP)
        v.CDSCEP << l.RESPOSTA;
    v.treeDocumentos = abaComiteEtica_->documentos->lista()->count();
    v.rxAtividade = chaveCombo(abaCaracterizacao_->rxAtividade);
    v.rxLinhaExtensao = chaveCombo(abaCaracterizacao_->rxLinhaExtensao);
    v.rxAreaTematicaPrincipal = chaveCombo(abaCaracterizacao_->rxAreaTematicaPrincipal);
    v.treeDepartamentos = abaCaracterizacao_->departamentos->lista()->count();
    v.clAreaConhecimento = marcas(abaCaracterizacao_->clAreaConhecimento);
    v.clDemaisAreas = marcas(abaCaracterizacao_->clDemaisAreas);
    v.CDSEventos = int(dm_->CDSEventos.size());
    v.edVagasMin = abaDadosComplementares_->edVagasMin->text();
    v.edVagasMax = abaDadosComplementares_->edVagasMax->text();
    v.edCargaHoraria = abaDadosComplementares_->edCargaHoraria->text();
    v.edFrequencia = abaDadosComplementares_->edFrequencia->text();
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
    d.titulo = abaIdentificacao_->edTitulo->text();
    d.subtitulo = abaIdentificacao_->edSubtitulo->text();
    d.codInstituicao = chaveCombo(abaIdentificacao_->rxCampusProjeto);
    QComboBox *grupo = abaDadosBasicos_->rxGrupoPesquisa;
    d.codGrupoPesquisa = chaveCombo(grupo);
    d.codAreaConhecimento = extraCombo(grupo, QStringLiteral("COD_AREACONHECIMENTO")).toInt();
    d.codGAreaConhecimento = extraCombo(grupo, QStringLiteral("COD_GAREACONHECIMENTO")).toInt();
    d.codLinhaPesquisa = chaveCombo(abaDadosBasicos_->rxLinhaPesquisa);
    d.codSAreaConhecimento = chaveCombo(abaDadosBasicos_->rxSubArea);
    d.inicio = dataDoCampo(abaDadosBasicos_->dtInicio);
    d.termino = dataDoCampo(abaDadosBasicos_->dtTermino);
    d.cargaHoraria = abaDadosBasicos_->edCHSemanal->text();
    d.resumo = abaArquivo_->mmResumo->toPlainText();
    d.arquivo = bufferAnexo;
    d.palavrasChave = abaArquivo_->edPalavrasChave->text();
    d.codEdital = chaveCombo(abaEdital_->rxEdital);
    d.numEdital = abaEdital_->rxEdital->currentText();
    d.editalExterno = abaEdital_->edEditalExterno->text();
    d.fontes = abaEdital_->fontes->lista()->entradas();
    d.questionario = dm_->CDSCEP;
    d.documentos = abaComiteEtica_->documentos->lista()->entradas();
    d.orientadores = abaEquipe_->orientadores->lista()->entradas();
    d.auxiliares = abaEquipe_->auxiliares->lista()->entradas();
    d.participantes = abaEquipe_->participantes->lista()->entradas();
    d.entidades = abaParcerias_->entidades->lista()->entradas();
    d.vincOrgaos = abaVinculos_->orgaos->lista()->entradas();
    d.vincProjetos = abaVinculos_->projetos->lista()->entradas();
    d.vincCursos = abaVinculos_->cursos->lista()->entradas();
    d.recursos = dm_->CDSRecursos;
    d.planos = dm_->CDSPlanoTrabalho;
    d.codAtividade = chaveCombo(abaCaracterizacao_->rxAtividade);
    d.codPrograma = chaveCombo(abaCaracterizacao_->rxProgramaExtensao);
    d.codLinhaProgramatica = chaveCombo(abaCaracterizacao_->rxLinhaExtensao);
    d.codAreaTematica = chaveCombo(abaCaracterizacao_->rxAreaTematicaPrincipal);
    d.demaisAreas = marcados(abaCaracterizacao_->clDemaisAreas, abaCaracterizacao_->chavesDemaisAreas);
    d.areasConhecimento =
        marcados(abaCaracterizacao_->clAreaConhecimento, abaCaracterizacao_->chavesAreaConhecimento);
    d.departamentos = abaCaracterizacao_->departamentos->lista()->entradas();
    d.publicos = abaDadosComplementares_->publico->lista()->entradas();
    d.vagasMin = abaDadosComplementares_->edVagasMin->text().toInt();
    d.vagasMax = abaDadosComplementares_->edVagasMax->text().toInt();
    d.cargaHorariaEvento = abaDadosComplementares_->edCargaHoraria->text().toInt();
    d.frequencia = QString(abaDadosComplementares_->edFrequencia->text()).replace(u',', u'.').toDouble();
    d.complemento = abaDadosComplementares_->mmComplemento->toPlainText();
    d.eventos = dm_->CDSEventos;
    return d;
}

QVariantMap TFDadosProjetos::linhaAtual() const
{
    const int i = linhaBuscaAtual();
    return i < 0 ? QVariantMap() : busca_.at(i);
}

int TFDadosProjetos::linhaBuscaAtual() const
{
    if (busca_.isEmpty() || !gridLocaliza_)
        return -1;
    const int i = gridLocaliza_->currentRow();
    return i >= 0 && i < busca_.size() ? i : 0;
}

void TFDadosProjetos::ajustaPelaBusca()
{
    if (busca_.isEmpty())
        return;
    const QVariantMap l = linhaAtual();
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
    const bool comEdital = linhaAtual().value(QStringLiteral("COD_EDITAL")).toInt() != 0;
    recarregaMantendo(abaCaracterizacao_->rxAtividade,
                      dm_->atividadesDoTipo(comEdital ? QStringLiteral("B") : QStringLiteral("E")));
}

// ---- Save --------------------------------------------------------------------

void TFDadosProjetos::Gravar()
{
    if (!tiraFoco())
        return;
    gravar();
}

bool TFDadosProjetos::gravar()
{
    app::PainelAguarde aguarde(Aguarde, this);
    // A character the database cannot hold is named before anything is
    // written, with everything typed kept on screen.
    for (QWidget *grupo : {static_cast<QWidget *>(PgDados_), static_cast<QWidget *>(pgExtensao_)}) {
        QString caractere;
        if (QWidget *campo = app::campoComCaractereInvalido(grupo, &caractere)) {
            aguarde.remove();
            app::message(app::mensagemCaractereInvalido(app::rotuloDoCampo(campo), caractere), app::Icon::Warning,
                         app::Buttons::Ok, QString(), this);
            QWidget *pagina = campo;
            while (pagina && !pagina->property(NumeroAba).isValid())
                pagina = pagina->parentWidget();
            if (pagina)
                SelecionaNo(pagina->property(NumeroAba).toInt());
            campo->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    if (tipoAtividade() == 'E' && modalidade == 0)
        modalidade = ModalidadeExtensao;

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
    if (!escolhido.isEmpty() && !estadoEditor_.renovacao()) {
        QFile f(escolhido);
        if (!f.open(QIODevice::ReadOnly)) {
            aguarde.remove();
            app::message(QString::fromUtf8(MensagemArquivoAberto), app::Icon::Warning, app::Buttons::Ok, QString(),
                         this);
            MostraCampo(QString::fromLatin1(componente::feArquivo), NumeroAbaArquivo);
            return false;
        }
        d.arquivo = f.readAll();
    }

    dm_->gravaProjeto(d);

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
    const int tipo = tipoAtividade();
    if (tipo != 0 && tipo != 'E')
        SelecionaNo(100);
    else
        SelecionaNo(chaveCombo(abaCaracterizacao_->rxAtividade) > 0 ? 102 : 100);

    // The search follows the saved project, so that its rules apply to it.
    if (!busca_.isEmpty() || tituloBusca_ == QLatin1String("%")) {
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
    const int edital = chaveCombo(abaEdital_->rxEdital);
    RecarregaListasLeve();
    abaEdital_->mostraEdital(edital); // the project's edital stays chosen when still open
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
    estadoEditor_.alterar(codProjetoImp, l.value(QStringLiteral("RENOVAR")).toString(),
                          l.value(QStringLiteral("COD_TIPO_PROJETO")).toInt());
    mostraEstado();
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
    const int edital = l.value(QStringLiteral("COD_EDITAL")).toInt();
    const int editalRenovacao = l.value(QStringLiteral("COD_EDITAL_RENOVACAO")).toInt();
    RecarregaListasLeve();
    abaEdital_->mostraEdital(editalRenovacao);
    preencheLista(abaEdital_->fontes->lista(), dm_->fontesDosBolsistas(codProjeto, edital));
    SelecionaNo(110);
}

void TFDadosProjetos::Excluir()
{
    if (!tiraFoco())
        return;
    if (!app::ask(QStringLiteral("Deseja excluir o projeto?"), QString(), this))
        return;
    if (!projects::EstadoEditor::exclusaoLocalPermitida(codProjetoImp)) {
        app::message(QStringLiteral("Projetos já enviados a Reitoria não podem ser excluídos localmente! \r"
                                    "Entre em contato com a Reitoria"),
                     app::Icon::Warning, app::Buttons::Ok, QString(), this);
        return;
    }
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
    if (app::ask(QStringLiteral("Deseja gravar as alterações antes de prosseguir?"), QString(), this)) {
        if (!gravar())
            return;
    } else {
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

    app::connectAction(edBusca_, &QLineEdit::textEdited, this, [this](const QString &t) { Busca(t); });
    app::connectAction(gridLocaliza_, &QTableWidget::cellDoubleClicked, this, [this] { AbreProjeto(); });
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
    Busca(QStringLiteral("%"));
}

void TFDadosProjetos::Busca(const QString &titulo)
{
    tituloBusca_ = titulo;
    app::Shell *shell = &this->shell();
    busca_ = dm_->localizaProjetos(titulo, shell->CodPessoaLogada);
    {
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
    if (busca_.isEmpty())
        return;
    QVariantMap l = linhaAtual();
    l.insert(dm_->textoDoProjeto(l.value(QStringLiteral("COD_PROJETO")).toInt()));
    auto num = [&](const char *c) { return l.value(QLatin1String(c)).toInt(); };
    auto txt = [&](const char *c) { return l.value(QLatin1String(c)).toString(); };

    // 1. Editor state.
    codProjeto = num("COD_PROJETO");
    codProjetoImp = num("COD_PROJETO_IMP");
    modalidade = num("COD_MODALIDADE");
    codPessoa = num("COD_PESSOA");
    codTipoProjeto = num("COD_TIPO_PROJETO");
    codProjetoExtensao = num("COD_PROJETOEXTENSAO");
    painelAberto = false;
    estadoEditor_.setRenovacao(false);

    // 2. Lists for the project's person.
    LimpaForm();
    RecarregaListas();

    // 3-4. Edital and funding sources.
    const int edital = num("COD_EDITAL");
    abaEdital_->mostraEditalDoProjeto(edital);
    const SubRegistros s = dm_->carregaSubRegistros(codProjeto, codProjetoImp, edital, codProjetoExtensao);
    preencheLista(abaEdital_->fontes->lista(), s.fontes);
    abaEdital_->edEditalExterno->setText(s.editalExterno);

    // 5. Identification and basic data.
    abaIdentificacao_->edTitulo->setText(txt("TITULO"));
    abaIdentificacao_->edSubtitulo->setText(txt("SUBTITULO"));
    preencheCombo(abaIdentificacao_->rxCampusProjeto, dm_->campusDoProjeto(num("COD_INSTITUICAO")));
    selecionaChave(abaIdentificacao_->rxCampusProjeto, num("COD_INSTITUICAO"));
    abaDadosBasicos_->edCHSemanal->setText(txt("CARGAHORARIA"));
    abaDadosBasicos_->dtInicio->setText(textoData(l.value(QStringLiteral("DT_INICIO")).toDate()));
    abaDadosBasicos_->dtTermino->setText(textoData(l.value(QStringLiteral("DT_TERMINO")).toDate()));

    // 6. Group, line and sub-area.
    abaDadosBasicos_->recarregaGrupos(codPessoa, false);
    selecionaChave(abaDadosBasicos_->rxGrupoPesquisa, num("COD_GRUPOPESQUISA"));
    selecionaChave(abaDadosBasicos_->rxLinhaPesquisa, num("COD_LINHAPESQUISA"));
    selecionaChave(abaDadosBasicos_->rxSubArea, num("COD_SAREACONHECIMENTO"));

    // 7-8. Summary, keywords and document.
    const QString resumo = txt("RESUMO");
    if (resumo.startsWith(QLatin1String("{\\rtf"))) {
        bool ok = false;
        const QString texto = rtfParaTexto(resumo.toLatin1(), &ok);
        if (ok)
            abaArquivo_->mmResumo->setPlainText(texto);
    } else {
        abaArquivo_->mmResumo->setPlainText(resumo);
    }
    abaArquivo_->edPalavrasChave->setText(txt("PALAVRASCHAVE"));
    bufferAnexo = l.value(QStringLiteral("ARQUIVO_RTF")).toByteArray();

    // 9-11. Questionnaire, documents, coordinator.
    if (!s.questionario.isEmpty()) {
        carregando = true;
        dm_->CDSCEP = s.questionario;
        carregando = false;
    }
    abaComiteEtica_->mostraQuestionario(dm_->CDSCEP);
    preencheLista(abaComiteEtica_->documentos->lista(), s.documentos);
    abaEquipe_->lbCoordenador->setText(dm_->nomePessoa(codPessoa));

    // 12. Team, partners, links, resources, plans, extension complement.
    preencheLista(abaEquipe_->orientadores->lista(), s.orientadores);
    preencheLista(abaEquipe_->auxiliares->lista(), s.auxiliares);
    preencheLista(abaEquipe_->participantes->lista(), s.participantes);
    preencheLista(abaParcerias_->entidades->lista(), s.entidades);
    preencheLista(abaVinculos_->orgaos->lista(), s.vincOrgaos);
    preencheLista(abaVinculos_->projetos->lista(), s.vincProjetos);
    preencheLista(abaVinculos_->cursos->lista(), s.vincCursos);
    dm_->CDSRecursos = s.recursos;
    abaRecursos_->mostraRecursos();
    dm_->CDSPlanoTrabalho = s.planos;
    abaPlanos_->mostraPlanos();

    const int atividade = num("COD_ATIVIDADE");
    preencheCombo(abaCaracterizacao_->rxAtividade, dm_->atividadeDoProjeto(atividade));
    selecionaChave(abaCaracterizacao_->rxAtividade, atividade);
    preencheCombo(abaCaracterizacao_->rxProgramaExtensao, dm_->programaDoProjeto(num("COD_PROGRAMA")));
    selecionaChave(abaCaracterizacao_->rxProgramaExtensao, num("COD_PROGRAMA"));
    selecionaChave(abaCaracterizacao_->rxLinhaExtensao, num("COD_LINHAPROGRAMATICA"));
    selecionaChave(abaCaracterizacao_->rxAreaTematicaPrincipal, num("COD_AREATEMATICA"));
    abaCaracterizacao_->areaPrincipalMudou();
    marca(abaCaracterizacao_->clAreaConhecimento, abaCaracterizacao_->chavesAreaConhecimento, s.areasConhecimento);
    marca(abaCaracterizacao_->clDemaisAreas, abaCaracterizacao_->chavesDemaisAreas, s.demaisAreas);
    preencheLista(abaCaracterizacao_->departamentos->lista(), s.departamentos);
    preencheLista(abaDadosComplementares_->publico->lista(), s.publicos);
    if (s.temEvento) {
        abaDadosComplementares_->edVagasMin->setText(QString::number(s.vagasMin));
        abaDadosComplementares_->edVagasMax->setText(QString::number(s.vagasMax));
        abaDadosComplementares_->edCargaHoraria->setText(QString::number(s.cargaHorariaEvento));
        // The field takes whole percentages; a fraction stored elsewhere
        // is shown with its decimals rather than cut to the field's length.
        QLineEdit *frequencia = abaDadosComplementares_->edFrequencia;
        const QString texto = s.frequencia == qRound(s.frequencia) ? QString::number(qRound(s.frequencia))
                                                                  : textoDecimal(s.frequencia);
        frequencia->setMaxLength(qMax(3, int(texto.size())));
        frequencia->setText(texto);
        abaDadosComplementares_->mmComplemento->setPlainText(s.complemento);
    }
    dm_->CDSEventos = s.eventos;
    abaDadosComplementares_->mostraEventos();

    // Texts longer than their fields show from their first words.
    for (QTabWidget *t : {PgDados_, pgExtensao_})
        for (QLineEdit *e : t->findChildren<QLineEdit *>())
            e->setCursorPosition(0);

    // 13. View state, with the search row's rules.
    pnArvore_->show();
    pnAbas_->show();
    imgFundo_->hide();
    estadoEditor_.abriu();
    mostraEstado();
    edBusca_->setEnabled(true);
    edBusca_->setReadOnly(true);
    gridLocaliza_->setEnabled(true);
    modalidade = num("COD_MODALIDADE");
    ajustaPelaBusca();

    // 14. The extension tab.
    const bool extensao = tipoAtividade() == 'E' && modalidade == ModalidadeExtensao;
    PgPrincipal_->setTabEnabled(1, extensao);
    SelecionaNo(extensao ? 102 : 100);
}

} // namespace projects
