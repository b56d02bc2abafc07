/*
 * Builds the widgets of the project editor's tabs: identification, basic data, file, ethics
 * committee, team, partnerships, links, resources and plans. Helpers in an unnamed namespace build
 * the pieces the tabs share: a named column layout, a field under its caption, fields placed
 * inside an insertion panel, a digits-only edit, a table that selects whole rows, and a named
 * button. Most tabs only lay out widgets, and their extra entry panels start hidden. Four tabs
 * also have behavior here: the group choice refreshes lines and sub-areas, the summary's words are
 * counted, the ethics questionnaire fills its grid, and the link tab switches which of its panels
 * is shown.
 */
#include "projects/AbaDadosProjeto.h"

#include "projects/ContaPalavras.h"
#include "projects/PainelInsercao.h"
#include "projects/Validacao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace projects {

namespace {

// Constructing the QVBoxLayout with w installs it as w's layout, so callers add to it directly.
QVBoxLayout *coluna(QWidget *w, const QString &nome)
{
    w->setObjectName(nome);
    return new QVBoxLayout(w);
}

// The caption's parent is the layout's widget, which for a nested layout is the widget of the
// layout above it. The caption goes directly above the field.
void rotulado(QVBoxLayout *l, const QString &rotulo, QWidget *campo)
{
    l->addWidget(new QLabel(rotulo, l->parentWidget()));
    l->addWidget(campo);
}

// Fields of an insertion panel, above its "Confirmar".
void noPainel(PainelInsercao *p, const QString &rotulo, QWidget *campo)
{
    auto *l = qobject_cast<QVBoxLayout *>(p->painel()->layout());
    // For example, with four items the label goes to 2 and the field to 3, which pushes the
    // stretch and "Confirmar" to 4 and 5. A second call then counts 6 and inserts at 4, so fields
    // appear in call order.
    const int pos = l->count() - 2; // before the stretch and "Confirmar"
    // The field is moved from the tab into the panel before it is laid out there.
    campo->setParent(p->painel());
    l->insertWidget(pos, new QLabel(rotulo, p->painel()));
    l->insertWidget(pos + 1, campo);
}

// \d* accepts only digits, and an empty text too, so clearing the field stays allowed. The
// validator is owned by the edit, and each field starts at "0".
QLineEdit *digitos(const QString &nome, QWidget *parent, int maximo)
{
    QLineEdit *e = novoEdit(nome, parent, maximo);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    e->setText(QStringLiteral("0"));
    return e;
}

// Starts with no rows, one column per caption, whole-row selection and the last column stretched
// to the table's width.
QTableWidget *grade(const QString &nome, const QStringList &colunas, QWidget *parent)
{
    auto *g = new QTableWidget(0, int(colunas.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

QPushButton *botao(const QString &nome, const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

} // namespace

// Title and subtitle each take up to 200 characters.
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

AbaDadosBasicos::AbaDadosBasicos(TDMDadosProjetos &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    auto *l = coluna(this, QStringLiteral("TabDadosBasicos"));
    edCHSemanal = digitos(QString::fromLatin1(componente::edCHSemanal), this, 2);
    // The hours start blank rather than at digitos' "0".
    edCHSemanal->clear();
    dtInicio = novaData(QString::fromLatin1(componente::dtInicio), this);
    dtTermino = novaData(QString::fromLatin1(componente::dtTermino), this);
    rxGrupoPesquisa = novoCombo(QStringLiteral("rxGrupoPesquisa"), this);
    lbTipoGrupo = new QLabel(this);
    lbTipoGrupo->setObjectName(QStringLiteral("lbTipoGrupo"));
    lbGArea = new QLabel(this);
    lbGArea->setObjectName(QStringLiteral("lbGArea"));
    lbArea = new QLabel(this);
    lbArea->setObjectName(QStringLiteral("lbArea"));
    rxLinhaPesquisa = novoCombo(QStringLiteral("rxLinhaPesquisa"), this);
    rxSubArea = novoCombo(QStringLiteral("rxSubArea"), this);
    rotulado(l, QStringLiteral("C.H. Semanal do Orientador dedicada ao Projeto:"), edCHSemanal);
    rotulado(l, QStringLiteral("Data Início Projeto"), dtInicio);
    rotulado(l, QStringLiteral("Data Término Projeto"), dtTermino);
    rotulado(l, QStringLiteral("Grupo de Pesquisa"), rxGrupoPesquisa);
    rotulado(l, QStringLiteral("Tipo do Grupo de Pesquisa: "), lbTipoGrupo);
    rotulado(l, QStringLiteral("Grande Área de Conhecimento"), lbGArea);
    rotulado(l, QStringLiteral("Área do Conhecimento"), lbArea);
    rotulado(l, QStringLiteral("Linha de Pesquisa"), rxLinhaPesquisa);
    rotulado(l, QStringLiteral("Sub-Área do Conhecimento"), rxSubArea);
    l->addStretch();
    // The int of currentIndexChanged is dropped, since escolheGrupo takes no arguments and reads
    // the index itself.
    connect(rxGrupoPesquisa, &QComboBox::currentIndexChanged, this, &AbaDadosBasicos::escolheGrupo);
}

// pessoa_ is stored for escolheGrupo. grupos_ is kept in the same order as the combo's items, the
// lines are loaded with group key 0, and the sub-areas are emptied until a group is chosen.
void AbaDadosBasicos::recarregaGrupos(int pessoa, bool somenteAtivos)
{
    pessoa_ = pessoa;
    grupos_ = dm_.gruposPesquisa(pessoa, somenteAtivos);
    preencheCombo(rxGrupoPesquisa, grupos_);
    preencheCombo(rxLinhaPesquisa, dm_.linhasPesquisa(0, pessoa));
    preencheCombo(rxSubArea, {});
}

void AbaDadosBasicos::escolheGrupo()
{
    const int i = rxGrupoPesquisa->currentIndex();
    // With no group chosen, the method returns and the labels keep whatever text they had.
    if (i < 0 || i >= grupos_.size())
        return;
    const OpcaoLista &g = grupos_.at(i);
    lbTipoGrupo->setText(g.extra(QStringLiteral("TIPO")).toString());
    lbGArea->setText(g.extra(QStringLiteral("GAREACONHECIMENTO")).toString());
    lbArea->setText(g.extra(QStringLiteral("AREACONHECIMENTO")).toString());
    for (QLabel *lb : {lbTipoGrupo, lbGArea, lbArea})
        lb->show();
    // Lines are filtered by the group's key and pessoa_; sub-areas by the group's CODIGO extra
    // read as a string.
    preencheCombo(rxLinhaPesquisa, dm_.linhasPesquisa(g.chave, pessoa_));
    preencheCombo(rxSubArea, dm_.subAreas(g.extra(QStringLiteral("CODIGO")).toString()));
}

AbaArquivo::AbaArquivo(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabArquivo"));
    mmResumo = new QPlainTextEdit(this);
    mmResumo->setObjectName(QString::fromLatin1(componente::mmResumo));
    lbPalavras = new QLabel(this);
    lbPalavras->setObjectName(QStringLiteral("lbPalavras"));
    edPalavrasChave = novoEdit(QString::fromLatin1(componente::edPalavrasChave), this, 200);
    feArquivo = novoEdit(QString::fromLatin1(componente::feArquivo), this);
    BtProcuraArquivo = botao(QStringLiteral("BtProcuraArquivo"), QStringLiteral("..."), this);
    BtProcuraArquivo->setToolTip(QStringLiteral("Procurar Arquivo"));
    BtVisualizarArquivo = botao(QStringLiteral("BtVisualizarArquivo"), QStringLiteral("Visualizar Arquivo"), this);
    auto *legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel(QStringLiteral("Resumo do Projeto:"), this));
    legenda->addWidget(lbPalavras);
    legenda->addStretch();
    l->addLayout(legenda);
    l->addWidget(mmResumo);
    rotulado(l, QStringLiteral("Palavras-Chave (mínimo 3 - separadas por vírgula):"), edPalavrasChave);
    l->addWidget(new QLabel(QStringLiteral("Anexar Arquivo / Formulário:"), this));
    auto *arquivo = new QHBoxLayout;
    // Stretch factor 1 gives the path field all the width the browse button does not use.
    arquivo->addWidget(feArquivo, 1);
    arquivo->addWidget(BtProcuraArquivo);
    l->addLayout(arquivo);
    l->addWidget(BtVisualizarArquivo, 0, Qt::AlignLeft);
    // Every change to the summary recounts its words.
    connect(mmResumo, &QPlainTextEdit::textChanged, this, &AbaArquivo::resumoMudou);
}

// The label shows the current count. While the summary stays over the limit, each further change
// shows the message again.
void AbaArquivo::resumoMudou()
{
    const int palavras = contaPalavras(mmResumo->toPlainText());
    lbPalavras->setText(rotuloPalavras(palavras));
    if (resumoExcedeLimite(palavras))
        app::message(QString::fromUtf8(MensagemResumoExcedido), app::Icon::None, app::Buttons::Ok, QString(), this);
}

AbaComiteEtica::AbaComiteEtica(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabComiteEtica"));
    // The answer column has an empty caption.
    gridCEP = grade(QString::fromLatin1(componente::gridCEP), {QStringLiteral("O Projeto envolve"), QString()}, this);
    // The question column takes the spare width, and the answer column shrinks to fit its tick.
    gridCEP->horizontalHeader()->setStretchLastSection(false);
    gridCEP->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gridCEP->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    gridCEP->setWordWrap(true);
    mmObsCEP = new QPlainTextEdit(this);
    mmObsCEP->setObjectName(QStringLiteral("mmObsCEP"));
    documentos = new PainelInsercao(QString::fromLatin1(componente::treeDocumentos),
                                    QStringLiteral("Documentos de Outros Órgãos (ex. Comitê de Ética)"),
                                    QStringLiteral("BtAddDocumento"), QStringLiteral("Adicionar Documento"),
                                    QStringLiteral("BtExcDocumento"), QStringLiteral("Excluir Documento"), this);
    edNumDocumento = novoEdit(QStringLiteral("edNumDocumento"), this, 40);
    rxDocOrgaos = novoCombo(QStringLiteral("rxDocOrgaos"), this);
    // The number and the issuing organ appear in the panel in this order, above its "Confirmar".
    noPainel(documentos, QStringLiteral("Documentos de Outros Órgãos:"), edNumDocumento);
    noPainel(documentos, QStringLiteral("Órgão Emissor"), rxDocOrgaos);
    rotulado(l, QStringLiteral("Questões do Comitê de Ética na Pesquisa (CEP)"), gridCEP);
    l->addWidget(mmObsCEP);
    l->addWidget(documentos);
}

// Each call rebuilds every row. For example, a RESPOSTA of "S" gives a checked answer; any other
// text, such as "N", gives an unchecked one. Without ItemIsUserCheckable, a click does not toggle
// the tick on its own.
void AbaComiteEtica::mostraQuestionario(const QList<LinhaCEP> &cep)
{
    gridCEP->setRowCount(int(cep.size()));
    for (int i = 0; i < cep.size(); ++i) {
        auto *pergunta = new QTableWidgetItem(cep.at(i).DESCRICAO);
        pergunta->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        gridCEP->setItem(i, 0, pergunta);
        // the answer as a tick: checked for 'S'; flipped by the editor only
        auto *resposta = new QTableWidgetItem;
        resposta->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        resposta->setCheckState(cep.at(i).RESPOSTA == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
        gridCEP->setItem(i, 1, resposta);
    }
    // The first question is made current only when the list is not empty and no row is current
    // yet, so a refresh that keeps a current row leaves it alone.
    if (!cep.isEmpty() && gridCEP->currentRow() < 0)
        gridCEP->setCurrentCell(0, 0);
}

AbaEquipe::AbaEquipe(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabEquipe"));
    lbCoordenador = new QLabel(this);
    lbCoordenador->setObjectName(QStringLiteral("lbCoordenador"));
    rotulado(l, QStringLiteral("Orientador/Coordenador do Projeto"), lbCoordenador);

    // Each team panel pairs a choice with a two-digit weekly hours field, placed in the panel in
    // the order of the noPainel calls.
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

    // A participant is typed by name, up to 150 characters, rather than chosen from a list.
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
}

AbaParcerias::AbaParcerias(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabParcerias"));
    entidades = new PainelInsercao(QStringLiteral("treeEntidades"), QStringLiteral("Entidades Parceiras:"),
                                   QStringLiteral("BtAddEntidade"), QStringLiteral("Adicionar Entidade"),
                                   QStringLiteral("BtExcEntidade"), QStringLiteral("Excluir Entidade"), this);
    edEntidade = novoEdit(QStringLiteral("edEntidade"), this, 150);
    noPainel(entidades, QStringLiteral("Entidade Parceira:"), edEntidade);
    l->addWidget(entidades);
}

// The project-link panel gets two extra entry panels: one for a project from the list, one for a
// project of another institution. Both are hidden at first.
AbaVinculos::AbaVinculos(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabVinculos"));
    projetos = new PainelInsercao(QStringLiteral("treeVincProjetos"), QStringLiteral("Vinculação com outros Projetos:"),
                                  QStringLiteral("BtAddVincProjeto"), QStringLiteral("Adicionar Projeto"),
                                  QStringLiteral("BtExcVincProjeto"), QStringLiteral("Excluir Projeto"), this);
    pnVincProjeto = new QWidget(projetos);
    pnVincProjeto->setObjectName(QStringLiteral("pnVincProjeto"));
    rxProjetoVinculo = novoCombo(QStringLiteral("rxProjetoVinculo"), pnVincProjeto);
    BtConfirmaVincProjeto = botao(QStringLiteral("BtConfirmaVincProjeto"), QStringLiteral("Confirmar"), pnVincProjeto);
    auto *lp = new QVBoxLayout(pnVincProjeto);
    rotulado(lp, QStringLiteral("Título do Projeto"), rxProjetoVinculo);
    lp->addWidget(BtConfirmaVincProjeto, 0, Qt::AlignRight);
    pnOutraInst = new QWidget(projetos);
    pnOutraInst->setObjectName(QStringLiteral("pnOutraInst"));
    edTituloOutraInst = novoEdit(QStringLiteral("edTituloOutraInst"), pnOutraInst, 150);
    edInstituicaoOutra = novoEdit(QStringLiteral("edInstituicaoOutra"), pnOutraInst, 50);
    BtConfirmaOutraInst = botao(QStringLiteral("BtConfirmaOutraInst"), QStringLiteral("Confirmar"), pnOutraInst);
    auto *lo = new QVBoxLayout(pnOutraInst);
    rotulado(lo, QStringLiteral("Título do Projeto"), edTituloOutraInst);
    rotulado(lo, QStringLiteral("Instituição do Projeto"), edInstituicaoOutra);
    lo->addWidget(BtConfirmaOutraInst, 0, Qt::AlignRight);
    // The panel's own layout is used as a QVBoxLayout. Inserting right after the list view puts
    // the two entry panels between the list and the rest of the panel.
    auto *lvp = qobject_cast<QVBoxLayout *>(projetos->layout());
    const int posLista = lvp->indexOf(projetos->view());
    lvp->insertWidget(posLista + 1, pnVincProjeto);
    lvp->insertWidget(posLista + 2, pnOutraInst);
    pnVincProjeto->hide();
    pnOutraInst->hide();
    // addWidget puts this button at the end of the panel's layout, below everything it already
    // holds.
    BtAddOutraInst = botao(QStringLiteral("BtAddOutraInst"), QStringLiteral("Ad. Projetos outras Inst."), projetos);
    BtAddOutraInst->setToolTip(QStringLiteral("Adicionar Projeto não existente"));
    lvp->addWidget(BtAddOutraInst, 0, Qt::AlignLeft);
    orgaos = new PainelInsercao(QStringLiteral("treeVincOrgaos"), QStringLiteral("Vínculação com órgãos/setores da ZUV:"),
                                QStringLiteral("BtAddVincOrgao"), QStringLiteral("Adicionar Órgão/Setor"),
                                QStringLiteral("BtExcVincOrgao"), QStringLiteral("Excluir Órgão/Setor"), this);
    rxVincOrgaos = novoCombo(QStringLiteral("rxVincOrgaos"), this);
    // An empty caption is passed, so these panels show the combo under a blank label.
    noPainel(orgaos, QString(), rxVincOrgaos);
    cursos = new PainelInsercao(QStringLiteral("treeVincCursos"), QStringLiteral("Vínculo com Cursos da ZUV:"),
                                QStringLiteral("BtAddVincCurso"), QStringLiteral("Adicionar Curso"),
                                QStringLiteral("BtExcVincCurso"), QStringLiteral("Excluir Curso"), this);
    rxVincCursos = novoCombo(QStringLiteral("rxVincCursos"), this);
    noPainel(cursos, QString(), rxVincCursos);
    l->addWidget(projetos);
    l->addWidget(orgaos);
    l->addWidget(cursos);
}

// For example, passing pnOutraInst shows only that panel and hides the list. Passing nullptr hides
// both panels and shows the list again. Any other widget hides all three.
void AbaVinculos::mostraPainelProjetos(QWidget *painel)
{
    for (QWidget *w : {pnVincProjeto, pnOutraInst})
        w->setVisible(w == painel);
    projetos->view()->setVisible(painel == nullptr);
}

AbaRecursos::AbaRecursos(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabRecursos"));
    gridRecursos = grade(QStringLiteral("gridRecursos"), {QStringLiteral("Tipo de Recurso"), QStringLiteral("Valor")}, this);
    pnRecurso = new QWidget(this);
    pnRecurso->setObjectName(QStringLiteral("pnRecurso"));
    auto *pl = new QVBoxLayout(pnRecurso);
    rxRecursos = novoCombo(QStringLiteral("rxRecursos"), pnRecurso);
    edValorRecurso = novoEdit(QStringLiteral("edValorRecurso"), pnRecurso);
    // The whole text must match: up to 13 integer digits, then an optional comma or dot with up to
    // 2 decimals. For example, "1500,75" and "1500." are accepted, while "1,234" is not.
    edValorRecurso->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,13}([,.]\\d{0,2})?")), edValorRecurso));
    BtConfirmaRecurso = botao(QStringLiteral("BtConfirmaRecurso"), QStringLiteral("Confirmar"), pnRecurso);
    rotulado(pl, QStringLiteral("Recursos Financeiros:"), rxRecursos);
    rotulado(pl, QStringLiteral("Valor"), edValorRecurso);
    pl->addWidget(BtConfirmaRecurso, 0, Qt::AlignRight);
    // The entry panel stays hidden until something shows it.
    pnRecurso->hide();
    BtAddRecurso = botao(QStringLiteral("BtAddRecurso"), QStringLiteral("Adicionar Recurso"), this);
    BtExcRecurso = botao(QStringLiteral("BtExcRecurso"), QStringLiteral("Excluir Recurso"), this);
    rotulado(l, QStringLiteral("Recursos Financeiros:"), gridRecursos);
    l->addWidget(pnRecurso);
    l->addWidget(BtAddRecurso, 0, Qt::AlignLeft);
    l->addWidget(BtExcRecurso, 0, Qt::AlignLeft);
}

AbaPlanos::AbaPlanos(QWidget *parent)
    : QWidget(parent)
{
    auto *l = coluna(this, QStringLiteral("TabPlanos"));
    gridPlanos = grade(QStringLiteral("gridPlanos"),
                       {QStringLiteral("Título"), QStringLiteral("Edital"), QStringLiteral("Orientador")}, this);
    // Plans cannot be edited in the grid. The title column takes the spare width, and edital and
    // orientador shrink to their contents.
    gridPlanos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPlanos->horizontalHeader()->setStretchLastSection(false);
    gridPlanos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gridPlanos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    gridPlanos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    BtAddPlano = botao(QStringLiteral("BtAddPlano"), QStringLiteral("Adicionar SubProjeto/PTB"), this);
    BtAltPlano = botao(QStringLiteral("BtAltPlano"), QStringLiteral("Alterar Subprojeto/PTB"), this);
    BtExcPlano = botao(QStringLiteral("BtExcPlano"), QStringLiteral("Excluir Subprojeto/PTB"), this);
    BtVisualizaPlano =
        botao(QStringLiteral("BtVisualizaPlano"), QStringLiteral("Visualiza Arquivo - Subprojeto/PTB"), this);
    pnPlano = new QWidget(this);
    pnPlano->setObjectName(QStringLiteral("pnPlano"));
    auto *pl = new QVBoxLayout(pnPlano);
    edTituloPlano = novoEdit(QStringLiteral("edTituloPlano"), pnPlano, 200);
    edTituloPlano->setToolTip(QStringLiteral("Título do Plano de Trabalho de Bolsista / SubProjeto"));
    rxCampusPlano = novoCombo(QStringLiteral("rxCampusPlano"), pnPlano);
    rxCampusPlano->setToolTip(QStringLiteral("Câmpus onde o Plano de Trabalho será Implementado"));
    feArquivoPlano = novoEdit(QStringLiteral("feArquivoPlano"), pnPlano);
    BtProcuraArquivoPlano = botao(QStringLiteral("BtProcuraArquivoPlano"), QStringLiteral("..."), pnPlano);
    BtProcuraArquivoPlano->setToolTip(QStringLiteral("Procurar Arquivo"));
    BtConfirmaPlano = botao(QStringLiteral("BtConfirmaPlano"), QStringLiteral("Confirmar"), pnPlano);
    rotulado(pl, QStringLiteral("Título do Subprojeto/PTB:"), edTituloPlano);
    rotulado(pl, QStringLiteral("Campus onde será Implementado:"), rxCampusPlano);
    pl->addWidget(new QLabel(QStringLiteral("Anexar Arquivo:"), pnPlano));
    auto *arquivoPlano = new QHBoxLayout;
    arquivoPlano->addWidget(feArquivoPlano, 1);
    arquivoPlano->addWidget(BtProcuraArquivoPlano);
    pl->addLayout(arquivoPlano);
    pl->addWidget(BtConfirmaPlano, 0, Qt::AlignRight);
    // The entry panel starts hidden. The four buttons are stacked, left-aligned, below it.
    pnPlano->hide();
    l->addWidget(gridPlanos);
    l->addWidget(pnPlano);
    for (QPushButton *b : {BtAddPlano, BtAltPlano, BtExcPlano, BtVisualizaPlano})
        l->addWidget(b, 0, Qt::AlignLeft);
}

} // namespace projects
