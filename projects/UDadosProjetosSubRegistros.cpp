// The project editor's sub-record lists: what each "Confirmar" adds, the
// resources and work-plan grids, the event dates, the questionnaire and the
// candidate projects to link.
#include "projects/UDadosProjetos.h"

#include "projects/AbaDadosProjeto.h"
#include "projects/AbaDoEdital.h"
#include "projects/AbaExtensao.h"
#include "projects/Anexos.h"
#include "projects/FInsEventos.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/Validacao.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "fb/Database.h"
#include "platform/Folders.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace projects;

namespace {

// Shows texto with a single Ok button, parented to pai. The icon defaults to Warning; callers pass
// None for the participant-type and keyword notices and Error for an empty attachment.
void aviso(const QString &texto, QWidget *pai, app::Icon icone = app::Icon::Warning)
{
    app::message(texto, icone, app::Buttons::Ok, QString(), pai);
}

// Trims the field and reads it as an integer. Any text QString::toInt cannot read, including an
// empty field or "12h", gives 0, so a workload that is shown as typed can be stored as 0.
int horas(const QLineEdit *e)
{
    return e->text().trimmed().toInt();
}

// Formats with Brazilian Portuguese grouping and two decimals, e.g. 1234.5 becomes "1.234,50".
QString textoValor(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// Works on a copy, so the field text is untouched. Commas become dots so "150,00" parses as 150. A
// value typed with a grouping dot, such as "1.234,50", becomes "1.234.50", which fails to parse
// and gives 0.
double valorDigitado(const QLineEdit *e)
{
    return QString(e->text()).replace(u',', u'.').toDouble();
}

// QTableWidget takes ownership of the new item and deletes any item already in the cell, so the
// grids can be refilled in place without clearing.
void item(QTableWidget *g, int linha, int coluna, const QString &texto)
{
    g->setItem(linha, coluna, new QTableWidgetItem(texto));
}

} // namespace

// Connects the editor's insertion panels. Each PainelInsercao emits confirmado; the handler reads
// the panel's combo or fields, uses the list's indiceDaChave to refuse a key already listed, and
// calls adiciona(text, number, key). The number carries a workload or quantity, or 0. Most
// handlers then call fechaPainel. The method also connects the resource panel, the questionnaire
// grid and the main thematic area, then calls ligaPlanos and ligaEventos.
void TFDadosProjetos::ligaSubRegistros()
{
    // Funding sources: only with an edital chosen.
    PainelInsercao *fontes = abaEdital_->fontes;
    // Returning false keeps the funding panel from opening until the edital combo holds a positive
    // key.
    fontes->antesDeAbrir = [this] {
        if (chaveCombo(abaEdital_->rxEdital) > 0)
            return true;
        aviso(QStringLiteral("Selecione o Edital!"), this);
        abaEdital_->rxEdital->setFocus();
        return false;
    };
    connect(fontes, &PainelInsercao::confirmado, this, [this, fontes] {
        QComboBox *c = abaEdital_->rxFinanciamento;
        const int k = chaveCombo(c);
        // A key of 0 or less means nothing was chosen, so the panel just closes without adding
        // anything.
        if (k > 0) {
            // indiceDaChave gives -1 for an absent key. On a duplicate, the combo keeps its choice
            // and takes focus so the user can change it.
            if (fontes->lista()->indiceDaChave(k) >= 0) {
                aviso(QStringLiteral("Financiamento já cadastrado para esse Edital"), this);
                c->setFocus();
            } else {
                // Funding rows carry no number (0); the source's key identifies the row.
                fontes->lista()->adiciona(c->currentText(), 0, k);
                c->setCurrentIndex(-1);
            }
        }
        fontes->fechaPainel();
    });

    // Documents of other organs.
    PainelInsercao *docs = abaComiteEtica_->documentos;
    connect(docs, &PainelInsercao::confirmado, this, [this, docs] {
        QLineEdit *num = abaComiteEtica_->edNumDocumento;
        QComboBox *orgao = abaComiteEtica_->rxDocOrgaos;
        // An empty document number closes the panel with nothing added. A number without an organ
        // warns and returns before fechaPainel, so the panel stays open for correction.
        if (!num->text().isEmpty()) {
            if (chaveCombo(orgao) <= 0) {
                aviso(QStringLiteral("Selecione o Órgão Emissor!"), this);
                orgao->setFocus();
                return;
            }
            // Rows are not looked up with indiceDaChave here, so the same organ key may appear on
            // several documents. The stored key is the organ's.
            docs->lista()->adiciona(QStringLiteral("Doc. Nº: ") + num->text() + QStringLiteral(" | Órgão Emissor: ")
                                        + orgao->currentText(),
                                    0, chaveCombo(orgao));
            num->clear();
            orgao->setCurrentIndex(-1);
        }
        docs->fechaPainel();
    });

    // Other advisors.
    PainelInsercao *orient = abaEquipe_->orientadores;
    // Opening the panel presets the workload to "0", so an untouched field still yields a readable
    // number.
    connect(orient->btAdicionar(), &QPushButton::clicked, this, [this] {
        abaEquipe_->edCHOrientador->setText(QStringLiteral("0"));
        abaEquipe_->rxOrientadores->setFocus();
    });
    connect(orient, &PainelInsercao::confirmado, this, [this, orient] {
        QComboBox *c = abaEquipe_->rxOrientadores;
        QLineEdit *ch = abaEquipe_->edCHOrientador;
        const int k = chaveCombo(c);
        if (k > 0) {
            if (orient->lista()->indiceDaChave(k) >= 0) {
                aviso(QStringLiteral("Orientador já cadastrado!"), this);
                c->setFocus();
                // After a duplicate warning, only the workload is cleared; the advisor combo keeps
                // the repeated choice.
                ch->clear();
            } else {
                // The workload appears in the row text exactly as typed and is also stored as the
                // row's number through horas; e.g. "12" stores 12, while "12h" shows as typed but
                // stores 0.
                orient->lista()->adiciona(c->currentText() + QStringLiteral(" | C.H.: ") + ch->text(), horas(ch), k);
                c->setCurrentIndex(-1);
                ch->clear();
            }
        }
        orient->fechaPainel();
    });

    // Auxiliaries.
    PainelInsercao *aux = abaEquipe_->auxiliares;
    connect(aux->btAdicionar(), &QPushButton::clicked, this,
            [this] { abaEquipe_->edCHAuxiliar->setText(QStringLiteral("0")); });
    connect(aux, &PainelInsercao::confirmado, this, [this, aux] {
        QComboBox *c = abaEquipe_->rxAuxiliares;
        QLineEdit *ch = abaEquipe_->edCHAuxiliar;
        const int k = chaveCombo(c);
        if (k > 0) {
            if (aux->lista()->indiceDaChave(k) >= 0) {
                aviso(QStringLiteral("Auxiliar já cadastrado!"), this);
                c->setFocus();
                ch->clear();
            } else {
                aux->lista()->adiciona(c->currentText() + QStringLiteral(" | C.H.: ") + ch->text(), horas(ch), k);
                c->setCurrentIndex(-1);
                ch->clear();
            }
        }
        aux->fechaPainel();
    });

    // Other participants.
    PainelInsercao *part = abaEquipe_->participantes;
    connect(part->btAdicionar(), &QPushButton::clicked, this,
            [this] { abaEquipe_->edCHParticipante->setText(QStringLiteral("0")); });
    connect(part, &PainelInsercao::confirmado, this, [this, part] {
        QLineEdit *nome = abaEquipe_->edNomeParticipante;
        QComboBox *tipo = abaEquipe_->rxTipoParticipante;
        QLineEdit *ch = abaEquipe_->edCHParticipante;
        // Participants are free-typed names, so no key lookup is done. The stored key is the
        // participant type, which must be chosen. A missing type returns with the panel open; a
        // blank name just closes it.
        if (!nome->text().trimmed().isEmpty()) {
            if (chaveCombo(tipo) <= 0) {
                aviso(QStringLiteral("É preciso selecionar o tipo de Participante!"), this, app::Icon::None);
                tipo->setFocus();
                return;
            }
            part->lista()->adiciona(nome->text() + QStringLiteral(" | ") + tipo->currentText()
                                        + QStringLiteral(" | C.H.: ") + ch->text(),
                                    horas(ch), chaveCombo(tipo));
            nome->clear();
            tipo->setCurrentIndex(-1);
            ch->clear();
        }
        part->fechaPainel();
    });

    // Partner entities.
    PainelInsercao *ent = abaParcerias_->entidades;
    connect(ent, &PainelInsercao::confirmado, this, [this, ent] {
        QLineEdit *nome = abaParcerias_->edEntidade;
        // Entities carry neither a number nor a key (both 0), so repeated names are accepted. The
        // name field is cleared even when blank.
        if (!nome->text().trimmed().isEmpty())
            ent->lista()->adiciona(nome->text(), 0, 0);
        nome->clear();
        ent->fechaPainel();
    });

    // Lookup lists with a duplicate check that resets the choice.
    auto porChave = [this](PainelInsercao *p, QComboBox *c, const QString &duplicado) {
        connect(p, &PainelInsercao::confirmado, this, [this, p, c, duplicado] {
            const int k = chaveCombo(c);
            if (k > 0) {
                if (p->lista()->indiceDaChave(k) >= 0) {
                    aviso(duplicado, this);
                    c->setFocus();
                } else {
                    p->lista()->adiciona(c->currentText(), 0, k);
                }
                c->setCurrentIndex(-1);
            }
            p->fechaPainel();
        });
    };
    porChave(abaVinculos_->orgaos, abaVinculos_->rxVincOrgaos, QStringLiteral("Área/Setor já cadastrado!"));
    porChave(abaVinculos_->cursos, abaVinculos_->rxVincCursos, QStringLiteral("Curso já cadastrado!"));
    porChave(abaCaracterizacao_->departamentos, abaCaracterizacao_->rxDepartamento,
             QStringLiteral("Departamento já cadastrado!"));

    // Target audiences.
    PainelInsercao *pub = abaDadosComplementares_->publico;
    connect(pub->btAdicionar(), &QPushButton::clicked, this, [this] {
        abaDadosComplementares_->edQuantidade->setText(QStringLiteral("0"));
        abaDadosComplementares_->rxPublicoAlvo->setFocus();
    });
    connect(pub, &PainelInsercao::confirmado, this, [this, pub] {
        QComboBox *c = abaDadosComplementares_->rxPublicoAlvo;
        QLineEdit *qt = abaDadosComplementares_->edQuantidade;
        const int k = chaveCombo(c);
        if (k > 0) {
            // The quantity is checked before the duplicate lookup. A zero, negative or unreadable
            // quantity warns and returns with the panel open. The parsed value becomes the row's
            // number, e.g. "30" stores 30.
            const int quantidade = qt->text().trimmed().toInt();
            if (quantidade <= 0) {
                aviso(QStringLiteral("A quantidade do Público Alvo a ser atingida deve ser maior que 0 (zero)!"), this);
                qt->setFocus();
                return;
            }
            if (pub->lista()->indiceDaChave(k) >= 0) {
                aviso(QStringLiteral("Tipo de Público já cadastrado!"), this);
                c->setFocus();
            } else {
                pub->lista()->adiciona(c->currentText() + QStringLiteral(" | Qtde.: ") + qt->text(), quantidade, k);
            }
            c->setCurrentIndex(-1);
            qt->clear();
        }
        pub->fechaPainel();
    });

    // Linked projects: panels of their own, outside the insertion mechanism.
    PainelInsercao *proj = abaVinculos_->projetos;
    // The standard panel never opens for linked projects. adicionaVincProjeto shows the dedicated
    // candidate panel instead, and returning false stops the default one.
    proj->antesDeAbrir = [this] {
        adicionaVincProjeto();
        return false;
    };
    connect(abaVinculos_->BtConfirmaVincProjeto, &QPushButton::clicked, this, [this, proj] {
        QComboBox *c = abaVinculos_->rxProjetoVinculo;
        const int i = c->currentIndex();
        // adicionaVincProjeto fills the combo from CDSProjetos in the same order, so the combo
        // index is also the row index in CDSProjetos. The bounds check skips -1, which means no
        // selection.
        if (i >= 0 && i < dm_->CDSProjetos.size()) {
            const LinhaProjeto &candidato = dm_->CDSProjetos.at(i);
            // Candidates are matched on COD_PROJETO, and the row shows the project title.
            if (proj->lista()->indiceDaChave(candidato.COD_PROJETO) >= 0) {
                aviso(QStringLiteral("Projeto já cadastrado!"), this);
                c->setFocus();
            } else {
                proj->lista()->adiciona(candidato.TITULO, 0, candidato.COD_PROJETO);
            }
            c->setCurrentIndex(-1);
        }
        // This handler ends with mostraPainelProjetos(nullptr) whether a row was added, refused as
        // a duplicate, or nothing was chosen.
        abaVinculos_->mostraPainelProjetos(nullptr);
    });
    connect(abaVinculos_->BtAddOutraInst, &QPushButton::clicked, this, [this] {
        abaVinculos_->mostraPainelProjetos(abaVinculos_->pnOutraInst);
        abaVinculos_->edTituloOutraInst->setFocus();
    });
    connect(abaVinculos_->BtConfirmaOutraInst, &QPushButton::clicked, this, [this, proj] {
        QLineEdit *titulo = abaVinculos_->edTituloOutraInst;
        QLineEdit *inst = abaVinculos_->edInstituicaoOutra;
        // Projects of other institutions have no local key. They are stored with key 0 and never
        // checked for duplicates. An empty title adds nothing, but both fields are still cleared.
        if (!titulo->text().isEmpty())
            proj->lista()->adiciona(titulo->text() + QStringLiteral(" - ") + inst->text(), 0, 0);
        titulo->clear();
        inst->clear();
        abaVinculos_->mostraPainelProjetos(nullptr);
    });

    // Resources: a new row edited in the panel over the grid.
    connect(abaRecursos_->BtAddRecurso, &QPushButton::clicked, this, [this] {
        // recursoPendente_ records that the panel was opened through Add. Confirm appends only
        // while it is set and clears it unconditionally, so a confirm not preceded by Add adds
        // nothing.
        recursoPendente_ = true;
        abaRecursos_->rxRecursos->setCurrentIndex(-1);
        abaRecursos_->edValorRecurso->clear();
        // abreInsercao hides the grid behind the panel and locks save, close and tab navigation
        // until fechaInsercao runs.
        abreInsercao(abaRecursos_->pnRecurso, abaRecursos_->gridRecursos, 109);
        abaRecursos_->rxRecursos->setFocus();
    });
    connect(abaRecursos_->BtConfirmaRecurso, &QPushButton::clicked, this, [this] {
        const int k = chaveCombo(abaRecursos_->rxRecursos);
        const double valor = valorDigitado(abaRecursos_->edValorRecurso);
        // A resource needs a positive key and a nonzero value. For example, "150,00" parses to 150
        // and is appended, "abc" parses to 0 and is dropped, and negative values pass.
        if (recursoPendente_ && k > 0 && valor != 0) {
            // The row goes into dm_'s list first; the grid is then rebuilt from that list, so the
            // two stay in the same order.
            dm_->CDSRecursos << LinhaRecurso{k, abaRecursos_->rxRecursos->currentText(), valor};
            mostraRecursos();
        }
        recursoPendente_ = false;
        fechaInsercao(abaRecursos_->pnRecurso, abaRecursos_->gridRecursos);
    });
    connect(abaRecursos_->BtExcRecurso, &QPushButton::clicked, this, [this] {
        const int i = abaRecursos_->gridRecursos->currentRow();
        // mostraRecursos rebuilds the grid from CDSRecursos, so currentRow indexes the data
        // directly. A value of -1 (no selection) is ignored.
        if (i >= 0 && i < dm_->CDSRecursos.size()) {
            dm_->CDSRecursos.removeAt(i);
            mostraRecursos();
        }
    });

    // Questionnaire: a click or a key in the answer column flips the answer.
    QTableWidget *cep = abaComiteEtica_->gridCEP;
    // Cells cannot be edited in place. Answers change only through respostaCEP, reached by a click
    // in column 1 or by keys that pass through this window's eventFilter.
    cep->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cep->installEventFilter(this);
    connect(cep, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 1)
            respostaCEP(linha);
    });
    connect(cep, &QTableWidget::currentCellChanged, this, [this](int linha) {
        // Shows the current question's observation, read-only. An out-of-range row, such as -1
        // when the grid empties, clears the text.
        abaComiteEtica_->mmObsCEP->setPlainText(linha >= 0 && linha < dm_->CDSCEP.size() ? dm_->CDSCEP.at(linha).OBS
                                                                                         : QString());
    });
    abaComiteEtica_->mmObsCEP->setReadOnly(true);

    // Every change of the main thematic area rebuilds the list of other areas without it.
    connect(abaCaracterizacao_->rxAreaTematicaPrincipal, &QComboBox::currentIndexChanged, this,
            &TFDadosProjetos::areaPrincipalMudou);

    ligaPlanos();
    ligaEventos();
}

// Flips one question's answer in CDSCEP through alternaResposta and redraws the whole
// questionnaire from the data. It then puts the current cell back on that row's answer column so
// the observation and key handling stay on the same question. Out-of-range rows and a disabled
// grid are ignored, so answers cannot change while the grid is disabled.
void TFDadosProjetos::respostaCEP(int linha)
{
    if (linha < 0 || linha >= dm_->CDSCEP.size() || !abaComiteEtica_->gridCEP->isEnabled())
        return;
    LinhaCEP &l = dm_->CDSCEP[linha];
    l.RESPOSTA = alternaResposta(l.RESPOSTA);
    abaComiteEtica_->mostraQuestionario(dm_->CDSCEP);
    abaComiteEtica_->gridCEP->setCurrentCell(linha, 1);
}

void TFDadosProjetos::areaPrincipalMudou()
{
    // With no main area chosen (key 0 or less), the other-areas list is left exactly as it was.
    const int principal = chaveCombo(abaCaracterizacao_->rxAreaTematicaPrincipal);
    if (principal <= 0)
        return;
    ListaOpcoes demais;
    // For example, with areas 1, 2 and 3 and main area 2, only 1 and 3 are passed to
    // recarregaDemaisAreas.
    for (const OpcaoLista &o : dm_->areasTematicas())
        if (o.chave != principal)
            demais << o;
    abaCaracterizacao_->recarregaDemaisAreas(demais);
}

// Swaps the list for the edit panel and records painelAberto and the page resolved from numeroAba
// in abaPainel. It then disables save, close and the tab tree so the user must finish in the
// panel. It must be paired with fechaInsercao on the same panel, which re-enables everything.
void TFDadosProjetos::abreInsercao(QWidget *painel, QWidget *lista, int numeroAba)
{
    lista->hide();
    painel->show();
    painelAberto = true;
    abaPainel = paginaDoNumero(numeroAba);
    BtGravar_->setEnabled(false);
    BtFechar_->setEnabled(false);
    treeAbas_->setEnabled(false);
    // Only direct children of the panel's parent are disabled. Buttons inside the panel belong to
    // the panel, so its own confirm stays usable.
    for (QPushButton *b : painel->parentWidget()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        b->setEnabled(false);
}

void TFDadosProjetos::fechaInsercao(QWidget *painel, QWidget *lista)
{
    lista->show();
    painel->hide();
    painelAberto = false;
    abaPainel = nullptr;
    BtGravar_->setEnabled(true);
    BtFechar_->setEnabled(true);
    treeAbas_->setEnabled(true);
    // Every direct-child button is re-enabled, whatever state it had before abreInsercao.
    for (QPushButton *b : painel->parentWidget()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        b->setEnabled(true);
}

void TFDadosProjetos::mostraRecursos()
{
    QTableWidget *g = abaRecursos_->gridRecursos;
    // Setting the row count first creates the cells that setItem fills and drops rows left over
    // from a longer list.
    g->setRowCount(int(dm_->CDSRecursos.size()));
    for (int i = 0; i < dm_->CDSRecursos.size(); ++i) {
        item(g, i, 0, dm_->CDSRecursos.at(i).RECURSO);
        item(g, i, 1, textoValor(dm_->CDSRecursos.at(i).VALOR));
    }
}

// ---- Work plans -----------------------------------------------------------------

void TFDadosProjetos::ligaPlanos()
{
    AbaPlanos *a = abaPlanos_;
    // The path is set only through the browse button, so the field is read-only.
    a->feArquivoPlano->setReadOnly(true);
    a->gridPlanos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(a->BtAddPlano, &QPushButton::clicked, this, [this, a] {
        abreInsercao(a->pnPlano, a->gridPlanos, 110);
        // planoNovo_ set with planoEditado_ at -1 makes confirmaPlano append instead of replacing
        // a row.
        planoNovo_ = true;
        planoEditado_ = -1;
        a->edTituloPlano->clear();
        a->feArquivoPlano->clear();
        a->edTituloPlano->setFocus();
        // Defaults to the first campus whenever any campus is loaded.
        if (a->rxCampusPlano->count() > 0)
            a->rxCampusPlano->setCurrentIndex(0);
    });
    connect(a->BtAltPlano, &QPushButton::clicked, this, &TFDadosProjetos::alteraPlano);
    connect(a->BtExcPlano, &QPushButton::clicked, this, &TFDadosProjetos::excluiPlano);
    connect(a->BtVisualizaPlano, &QPushButton::clicked, this, &TFDadosProjetos::visualizaPlano);
    connect(a->BtConfirmaPlano, &QPushButton::clicked, this, &TFDadosProjetos::confirmaPlano);
    connect(a->BtProcuraArquivoPlano, &QPushButton::clicked, this, [this, a] {
        const QString nome = app::MessageService::instance().openFileName(
            this, QString::fromLatin1(TituloProcuraArquivo), platform::suiteFolder(),
            QString::fromLatin1(FiltroArquivosRtfDoc));
        // Only the cleaned name is stored here; the file is read and checked later, in
        // confirmaPlano, through verificaAnexo.
        if (!nome.isEmpty())
            a->feArquivoPlano->setText(nomeSemAspas(nome));
    });
}

// Rebuilds the plan grid in list order, so grid row i is plan i for alteraPlano, excluiPlano and
// visualizaPlano. Viewing is enabled only while at least one plan exists.
void TFDadosProjetos::mostraPlanos()
{
    QTableWidget *g = abaPlanos_->gridPlanos;
    g->setRowCount(int(dm_->CDSPlanoTrabalho.size()));
    for (int i = 0; i < dm_->CDSPlanoTrabalho.size(); ++i) {
        const LinhaPlanoTrabalho &p = dm_->CDSPlanoTrabalho.at(i);
        item(g, i, 0, p.TITULO);
        item(g, i, 1, p.NUM_EDITAL);
        item(g, i, 2, p.ORIENTADOR);
    }
    abaPlanos_->BtVisualizaPlano->setEnabled(!dm_->CDSPlanoTrabalho.isEmpty());
}

void TFDadosProjetos::confirmaPlano()
{
    AbaPlanos *a = abaPlanos_;
    app::Shell *shell = app::Shell::instance();
    // A blank title works as cancel: it resets the edit state and closes the panel without saving.
    if (a->edTituloPlano->text().trimmed().isEmpty()) {
        a->edTituloPlano->clear();
        a->feArquivoPlano->clear();
        planoNovo_ = false;
        planoEditado_ = -1;
        fechaInsercao(a->pnPlano, a->gridPlanos);
        return;
    }
    LinhaPlanoTrabalho linha;
    // When editing, the stored row is the starting point, so fields absent from the panel, such as
    // COD_PLANO, COD_IMP, NUM_EDITAL and the earlier ARQUIVO, are kept. A new plan starts as "N",
    // takes the current edital text and uses the logged-in person as COD_ORIENTADOR.
    if (!planoNovo_ && planoEditado_ >= 0 && planoEditado_ < dm_->CDSPlanoTrabalho.size())
        linha = dm_->CDSPlanoTrabalho.at(planoEditado_);
    else {
        linha.IMPLEMENTADO = QStringLiteral("N");
        linha.NUM_EDITAL = abaEdital_->rxEdital->currentText();
        linha.COD_ORIENTADOR = shell->CodPessoaLogada;
    }
    linha.TITULO = a->edTituloPlano->text();
    // The advisor name is refreshed from the logged-in person on each confirm, even when editing a
    // plan whose COD_ORIENTADOR is someone else.
    linha.ORIENTADOR = dm_->nomePessoa(shell->CodPessoaLogada);
    const int campus = chaveCombo(a->rxCampusPlano);
    // A missing campus warns and returns with the panel open and the edit state kept, so the user
    // can pick a campus and confirm again.
    if (campus <= 0) {
        aviso(QStringLiteral("Campus do SubProjeto/PTB é necessário!"), this);
        a->rxCampusPlano->setFocus();
        return;
    }
    linha.COD_CAMPUS = campus;
    const QString arquivo = a->feArquivoPlano->text();
    // A newly chosen file is checked and read into conteudo. An empty file warns with Error and
    // other problems with Warning, and only a format problem moves focus to the file field. With
    // no new file, an edited plan keeps its stored contents, while a new plan without one is
    // refused.
    if (!arquivo.isEmpty()) {
        QByteArray conteudo;
        const ProblemaAnexo problema = verificaAnexo(arquivo, TipoAnexo::PlanoTrabalho, &conteudo);
        if (problema != ProblemaAnexo::Nenhum) {
            aviso(mensagemProblemaAnexo(problema), this,
                  problema == ProblemaAnexo::Vazio ? app::Icon::Error : app::Icon::Warning);
            if (problema == ProblemaAnexo::Formato)
                a->feArquivoPlano->setFocus();
            return;
        }
        linha.ARQUIVO = conteudo;
    } else if (linha.ARQUIVO.isEmpty()) {
        aviso(QStringLiteral("Arquivo de SubProjeto/PTB é necessário!"), this);
        a->feArquivoPlano->setFocus();
        return;
    }
    // New plans are appended; otherwise the row chosen in alteraPlano is replaced at
    // planoEditado_.
    if (planoNovo_ || planoEditado_ < 0)
        dm_->CDSPlanoTrabalho << linha;
    else
        dm_->CDSPlanoTrabalho[planoEditado_] = linha;
    planoNovo_ = false;
    planoEditado_ = -1;
    a->edTituloPlano->clear();
    a->feArquivoPlano->clear();
    mostraPlanos();
    fechaInsercao(a->pnPlano, a->gridPlanos);
}

void TFDadosProjetos::alteraPlano()
{
    AbaPlanos *a = abaPlanos_;
    const int i = a->gridPlanos->currentRow();
    if (i < 0 || i >= dm_->CDSPlanoTrabalho.size())
        return;
    const LinhaPlanoTrabalho &p = dm_->CDSPlanoTrabalho.at(i);
    app::Shell *shell = app::Shell::instance();
    // The permission answer is fetched for every call, but it only matters when the project has an
    // imported code.
    const QVariantMap r = dm_->alteracaoPermitida(codProjeto, codProjetoImp, p.COD_PLANO, codPessoa);
    if (codProjetoImp != 0) {
        const int codigo = r.value(QStringLiteral("COD_ALTERACAO")).toInt();
        // COD_ALTERACAO 0 refuses the change. Codes 1 and 2 allow only the plan's own advisor. Any
        // other code returns silently without opening the panel. When codProjetoImp is 0, editing
        // is always allowed.
        if (codigo == 0 || ((codigo == 1 || codigo == 2) && p.COD_ORIENTADOR != shell->CodPessoaLogada)) {
            aviso(QStringLiteral("Plano não pode ser Alterado!"), this);
            return;
        }
        if (codigo != 1 && codigo != 2)
            return;
    }
    abreInsercao(a->pnPlano, a->gridPlanos, 110);
    planoNovo_ = false;
    planoEditado_ = i;
    a->edTituloPlano->setText(p.TITULO);
    selecionaChave(a->rxCampusPlano, p.COD_CAMPUS);
    // The file field starts empty; leaving it empty on confirm keeps the stored file.
    a->feArquivoPlano->clear();
    a->edTituloPlano->setFocus();
}

void TFDadosProjetos::excluiPlano()
{
    const int i = abaPlanos_->gridPlanos->currentRow();
    if (dm_->CDSPlanoTrabalho.isEmpty() || i < 0 || i >= dm_->CDSPlanoTrabalho.size())
        return;
    const LinhaPlanoTrabalho &p = dm_->CDSPlanoTrabalho.at(i);
    // Plans with a nonzero COD_IMP are refused. A positive COD_PLANO is also removed through
    // dm_->excluiPlano before the row leaves the in-memory list. Otherwise only the list changes.
    // No confirmation is asked.
    if (p.COD_IMP != 0) {
        aviso(QStringLiteral("Projetos já enviados a Reitoria não podem ser excluídos localmente! \r"
                             "Entre em contato com a Reitoria"),
              this);
        return;
    }
    if (p.COD_PLANO > 0) {
        dm_->excluiPlano(p.COD_PLANO);
    }
    dm_->CDSPlanoTrabalho.removeAt(i);
    mostraPlanos();
}

void TFDadosProjetos::visualizaPlano()
{
    app::Shell *shell = app::Shell::instance();
    // The wait panel lives until the method returns. It is removed early so it does not sit behind
    // the no-attachment message.
    app::PainelAguarde aguarde(QStringLiteral("Aguarde ..."), this);
    const int i = abaPlanos_->gridPlanos->currentRow();
    const QByteArray arquivo =
        i >= 0 && i < dm_->CDSPlanoTrabalho.size() ? dm_->CDSPlanoTrabalho.at(i).ARQUIVO : QByteArray();
    if (arquivo.isEmpty()) {
        aguarde.remove();
        aviso(QString::fromUtf8(MensagemSemAnexo), this);
        return;
    }
    const QString temporario = arquivoVisualizacaoPlano(codPessoa);
    // If writing the temporary file fails, a warning is shown and ExecFile still runs on the same
    // path.
    if (!gravaArquivoVisualizacao(temporario, arquivo))
        aviso(QString::fromUtf8(MensagemVisualizacaoAberta), this);
    shell->ExecFile(temporario);
}

// ---- Event dates ------------------------------------------------------------------

void TFDadosProjetos::ligaEventos()
{
    connect(abaDadosComplementares_->BtAddEvento, &QPushButton::clicked, this, [this] {
        // The dialog is created on first use and reused afterwards. Its parent is this window, so
        // Qt deletes it with the window.
        if (!FInsereEventos_)
            FInsereEventos_ = new TFInsereEventos(*dm_, this);
        LinhaEvento linha;
        // A row is appended and the grid redrawn only when editaLinha returns true.
        if (FInsereEventos_->editaLinha(linha)) {
            dm_->CDSEventos << linha;
            mostraEventos();
        }
    });
    connect(abaDadosComplementares_->BtExcEvento, &QPushButton::clicked, this, [this] {
        const int i = abaDadosComplementares_->gridEventos->currentRow();
        if (i >= 0 && i < dm_->CDSEventos.size()) {
            dm_->CDSEventos.removeAt(i);
            mostraEventos();
        }
    });
}

void TFDadosProjetos::mostraEventos()
{
    QTableWidget *g = abaDadosComplementares_->gridEventos;
    g->setRowCount(int(dm_->CDSEventos.size()));
    const QString formato = QStringLiteral("dd/MM/yyyy");
    for (int i = 0; i < dm_->CDSEventos.size(); ++i) {
        const LinhaEvento &e = dm_->CDSEventos.at(i);
        // Invalid dates show as blank cells.
        item(g, i, 0, e.DT_INICIO.isValid() ? e.DT_INICIO.toString(formato) : QString());
        item(g, i, 1, e.DT_FIM.isValid() ? e.DT_FIM.toString(formato) : QString());
        item(g, i, 2, e.LOCAL_EVENTO);
        item(g, i, 3, e.TAXA);
        // The value shows only when COD_TIPOTAXA is positive; e.g. a row with type 0 shows an
        // empty value cell even if VALOR is set.
        item(g, i, 4, e.COD_TIPOTAXA > 0 ? textoValorEvento(e.VALOR) : QString());
    }
}

// ---- Candidate projects to link ------------------------------------------------------

void TFDadosProjetos::adicionaVincProjeto()
{
    // Candidates are fetched only when CDSProjetos is empty and the user agrees; later openings
    // reuse the loaded list. If the user declines, the panel opens with an empty combo.
    if (dm_->CDSProjetos.isEmpty()
        && app::ask(QStringLiteral("Atenção!!\rÉ Necessário conexão com o Servidor da Reitoria para atualizar os "
                                   "registros de Projetos Existentes\rpara vincular ao Projeto editado"),
                    QString(), this))
        buscaCandidatos();
    QComboBox *c = abaVinculos_->rxProjetoVinculo;
    {
        // The blocker keeps clear and addItem from firing index-change handlers. The combo ends
        // with no selection, so confirming without a choice adds nothing.
        const QSignalBlocker b(c);
        c->clear();
        for (const LinhaProjeto &p : dm_->CDSProjetos)
            c->addItem(p.TITULO, p.COD_PROJETO);
        c->setCurrentIndex(-1);
    }
    abaVinculos_->mostraPainelProjetos(abaVinculos_->pnVincProjeto);
    c->setFocus();
}

void TFDadosProjetos::buscaCandidatos()
{
    app::Shell *shell = app::Shell::instance();
    fb::Database &reitoria = dm_->DBReitoria();
    // Connects to the other database only when not already connected.
    if (!reitoria.connected()) {
        app::INICIABD(reitoria, QStringLiteral("BD_REITORIA"));
        app::AguardeConectandoReitoria(reitoria, this);
        // If ModuloInativo is 1 after the connection wait, the main window is closed and
        // app::SilentAbort is thrown. The caller's remaining steps, such as refilling the combo,
        // then do not run.
        if (shell->ModuloInativo == 1) {
            shell->closeMainWindow();
            throw app::SilentAbort();
        }
    }
    app::PainelAguarde aguarde(QStringLiteral("Aguarde ..."), this);
    // Loads the candidates for this person and imported project while the wait panel is shown.
    dm_->buscaCandidatos(codPessoa, codProjetoImp);
}
