/*
 * Builds the work-plan tab and keeps its grid in step with the data module's CDSPlanoTrabalho,
 * which serves as both the working table and what carrega and preenche exchange with DadosProjeto.
 * Adding or altering opens an insertion panel in the grid's place. planoNovo_ and planoEditado_
 * tell confirmaPlano whether to append a row or overwrite one, and encerraEdicao resets them. A
 * confirmed plan needs a title, a campus and either a newly chosen file or one already in the row.
 * Altering a plan of a sent project is gated by the data module's rule, and a plan with a COD_IMP
 * is never deleted here.
 */
#include "projects/AbaPlanos.h"

#include "app/Application.h"

#include "projects/Anexos.h"
#include "projects/CamposAba.h"
#include "projects/DadosProjeto.h"

#include "app/MessageService.h"
#include "app/Shell.h"
#include "platform/Folders.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace projects {

AbaPlanos::AbaPlanos(TDMDadosProjetos &dm, QWidget *janela, QWidget *parent)
    : AbaComGrade(parent)
    , dm_(dm)
    , janela_(janela)
{
    auto *l = coluna(this, QStringLiteral("TabPlanos"));
    gridPlanos = grade(QStringLiteral("gridPlanos"),
                       {QStringLiteral("Título"), QStringLiteral("Edital"), QStringLiteral("Orientador")}, this);
    // Cells are never edited in place; every change goes through the panel and confirmaPlano.
    gridPlanos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPlanos->horizontalHeader()->setStretchLastSection(false);
    // The title column takes the spare width while the edital and supervisor columns fit their
    // contents.
    gridPlanos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    gridPlanos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    gridPlanos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    BtAddPlano = botao(QStringLiteral("BtAddPlano"), QStringLiteral("Adicionar SubProjeto/PTB"), this);
    BtAltPlano = botao(QStringLiteral("BtAltPlano"), QStringLiteral("Alterar Subprojeto/PTB"), this);
    BtExcPlano = botao(QStringLiteral("BtExcPlano"), QStringLiteral("Excluir Subprojeto/PTB"), this);
    BtVisualizaPlano =
        botao(QStringLiteral("BtVisualizaPlano"), QStringLiteral("Visualiza Arquivo - Subprojeto/PTB"), this);
    BtVisualizaPlano->setToolTip(QStringLiteral("Visualiza Subprojeto/PTB"));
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
    pl->addStretch();
    // The panel starts hidden; defineInsercao pairs it with the grid so abreInsercao and
    // fechaInsercao swap the two.
    pnPlano->hide();
    l->addWidget(gridPlanos);
    l->addWidget(pnPlano);
    for (QPushButton *b : {BtAddPlano, BtAltPlano, BtExcPlano, BtVisualizaPlano})
        l->addWidget(b, 0, Qt::AlignLeft);

    defineInsercao(pnPlano, gridPlanos);
    feArquivoPlano->setReadOnly(true); // the file comes through its dialog
    app::connectAction(BtAddPlano, &QPushButton::clicked, this, &AbaPlanos::adicionaPlano);
    app::connectAction(BtAltPlano, &QPushButton::clicked, this, &AbaPlanos::alteraPlano);
    app::connectAction(BtExcPlano, &QPushButton::clicked, this, &AbaPlanos::excluiPlano);
    app::connectAction(BtVisualizaPlano, &QPushButton::clicked, this, &AbaPlanos::visualizaPlano);
    app::connectAction(BtConfirmaPlano, &QPushButton::clicked, this, &AbaPlanos::confirmaPlano);
    app::connectAction(BtProcuraArquivoPlano, &QPushButton::clicked, this, &AbaPlanos::procuraArquivoPlano);
}

void AbaPlanos::mostraPlanos()
{
    // Setting the row count to the table size first also drops the stale rows left after a
    // deletion.
    gridPlanos->setRowCount(int(dm_.CDSPlanoTrabalho.size()));
    for (int i = 0; i < dm_.CDSPlanoTrabalho.size(); ++i) {
        const LinhaPlanoTrabalho &p = dm_.CDSPlanoTrabalho.at(i);
        celula(gridPlanos, i, 0, p.TITULO);
        celula(gridPlanos, i, 1, p.NUM_EDITAL);
        celula(gridPlanos, i, 2, p.ORIENTADOR);
    }
    // Viewing is disabled only for an empty table; with rows but no selection it stays enabled,
    // and visualizaPlano then warns that there is no attachment.
    BtVisualizaPlano->setEnabled(!dm_.CDSPlanoTrabalho.isEmpty());
}

void AbaPlanos::adicionaPlano()
{
    abreInsercao();
    // planoNovo_ true with planoEditado_ -1 makes confirmaPlano append instead of overwriting.
    planoNovo_ = true;
    planoEditado_ = -1;
    edTituloPlano->clear();
    feArquivoPlano->clear();
    edTituloPlano->setFocus();
    // A new plan starts with the first campus chosen when the list has any; an empty list leaves
    // no campus, which confirmaPlano refuses.
    if (rxCampusPlano->count() > 0)
        rxCampusPlano->setCurrentIndex(0);
}

void AbaPlanos::procuraArquivoPlano()
{
    const QString nome = app::MessageService::instance().openFileName(
        this, QString::fromLatin1(TituloProcuraArquivo), platform::suiteFolder(),
        QString::fromLatin1(FiltroArquivosRtfDoc));
    // An empty name, as from a cancelled dialog, leaves the field as it was; only the path is
    // stored here, and the file is read on confirmation.
    if (!nome.isEmpty())
        feArquivoPlano->setText(nomeSemAspas(nome));
}

// Leaves the campus combo and the panel's visibility untouched; callers close the panel
// themselves.
void AbaPlanos::encerraEdicao()
{
    edTituloPlano->clear();
    feArquivoPlano->clear();
    planoNovo_ = false;
    planoEditado_ = -1;
}

void AbaPlanos::confirmaPlano()
{
    app::Shell *shell = app::Shell::of(janela_);
    if (edTituloPlano->text().trimmed().isEmpty()) {
        // without a title the panel closes and nothing changes
        encerraEdicao();
        fechaInsercao();
        return;
    }
    LinhaPlanoTrabalho linha;
    // An edited row starts as a copy of the stored one, so what the panel doesn't show (its file
    // content, keys and COD_ORIENTADOR) carries over.
    if (!planoNovo_ && planoEditado_ >= 0 && planoEditado_ < dm_.CDSPlanoTrabalho.size())
        linha = dm_.CDSPlanoTrabalho.at(planoEditado_);
    else {
        // A new plan starts not implemented, under the project's current edital, with the
        // logged-in user as supervisor.
        linha.IMPLEMENTADO = QStringLiteral("N");
        linha.NUM_EDITAL = projeto().numEdital;
        linha.COD_ORIENTADOR = shell->CodPessoaLogada;
    }
    linha.TITULO = edTituloPlano->text();
    // The supervisor name is taken from the logged-in user even for an altered plan, while
    // COD_ORIENTADOR keeps its stored value.
    linha.ORIENTADOR = dm_.nomePessoa(shell->CodPessoaLogada);
    const int campus = chaveCombo(rxCampusPlano);
    // Checks run after the row is built but before anything is stored, so a failed check returns
    // with the panel open and the typed values intact.
    if (campus <= 0) {
        aviso(QStringLiteral("Campus do SubProjeto/PTB é necessário!"), this);
        rxCampusPlano->setFocus();
        return;
    }
    linha.COD_CAMPUS = campus;
    const QString arquivo = feArquivoPlano->text();
    // A newly chosen file replaces the stored content. An empty file is reported with an error
    // icon and other problems with a warning; focus goes back to the file field only for a format
    // problem.
    if (!arquivo.isEmpty()) {
        QByteArray conteudo;
        const ProblemaAnexo problema = verificaAnexo(arquivo, TipoAnexo::PlanoTrabalho, &conteudo);
        if (problema != ProblemaAnexo::Nenhum) {
            aviso(mensagemProblemaAnexo(problema, arquivo), this,
                  problema == ProblemaAnexo::Vazio ? app::Icon::Error : app::Icon::Warning);
            if (problema == ProblemaAnexo::Formato)
                feArquivoPlano->setFocus();
            return;
        }
        linha.ARQUIVO = conteudo;
    } else if (linha.ARQUIVO.isEmpty()) {
        aviso(QStringLiteral("Arquivo de SubProjeto/PTB é necessário!"), this);
        feArquivoPlano->setFocus();
        return;
    }
    // The appended row has no COD_PLANO yet, which is how excluiPlano tells it apart from a saved
    // plan.
    if (planoNovo_ || planoEditado_ < 0)
        dm_.CDSPlanoTrabalho << linha;
    else
        dm_.CDSPlanoTrabalho[planoEditado_] = linha;
    // Flags are cleared and the grid redrawn before the panel closes, so the grid shows the change
    // when it reappears.
    encerraEdicao();
    mostraPlanos();
    fechaInsercao();
}

void AbaPlanos::alteraPlano()
{
    const int i = gridPlanos->currentRow();
    if (i < 0 || i >= dm_.CDSPlanoTrabalho.size())
        return;
    const LinhaPlanoTrabalho &p = dm_.CDSPlanoTrabalho.at(i);
    app::Shell *shell = app::Shell::of(janela_);
    const ProjetoDosPlanos proj = projeto();
    // The rule is queried for every plan, but its answer is only read for a sent project
    // (codProjetoImp nonzero); plans of an unsent project are always opened.
    const QVariantMap r = dm_.alteracaoPermitida(proj.codProjeto, proj.codProjetoImp, p.COD_PLANO, proj.codPessoa);
    if (proj.codProjetoImp != 0) {
        // a sent project: only the plans the rule lets this user alter
        const int codigo = r.value(QStringLiteral("COD_ALTERACAO")).toInt();
        if (codigo == 0 || ((codigo == 1 || codigo == 2) && p.COD_ORIENTADOR != shell->CodPessoaLogada)) {
            aviso(QStringLiteral("Plano não pode ser Alterado!"), this);
            return;
        }
        if (codigo != 1 && codigo != 2)
            return;
    }
    abreInsercao();
    planoNovo_ = false;
    planoEditado_ = i;
    edTituloPlano->setText(p.TITULO);
    selecionaChave(rxCampusPlano, p.COD_CAMPUS);
    // The file field starts empty, so confirming without picking a file keeps the stored content.
    feArquivoPlano->clear();
    edTituloPlano->setFocus();
}

void AbaPlanos::excluiPlano()
{
    const int i = gridPlanos->currentRow();
    if (dm_.CDSPlanoTrabalho.isEmpty() || i < 0 || i >= dm_.CDSPlanoTrabalho.size())
        return;
    const LinhaPlanoTrabalho &p = dm_.CDSPlanoTrabalho.at(i);
    if (p.COD_IMP != 0) {
        aviso(QStringLiteral("Projetos já enviados a Reitoria não podem ser excluídos localmente! \r"
                             "Entre em contato com a Reitoria"),
              this);
        return;
    }
    // A plan with a database key is also passed to the data module's excluiPlano; one never saved
    // (COD_PLANO 0) only leaves the working table.
    if (p.COD_PLANO > 0) {
        dm_.excluiPlano(p.COD_PLANO);
    }
    dm_.CDSPlanoTrabalho.removeAt(i);
    mostraPlanos();
}

void AbaPlanos::visualizaPlano()
{
    app::Shell *shell = app::Shell::of(janela_);
    // The wait panel is removed explicitly only on the empty-file path, before the warning
    // appears.
    app::PainelAguarde aguarde(QStringLiteral("Aguarde ..."), janela_);
    const int i = gridPlanos->currentRow();
    // No selection or an out-of-range row yields an empty array, which is reported as having no
    // attachment.
    const QByteArray arquivo =
        i >= 0 && i < dm_.CDSPlanoTrabalho.size() ? dm_.CDSPlanoTrabalho.at(i).ARQUIVO : QByteArray();
    if (arquivo.isEmpty()) {
        aguarde.remove();
        aviso(QString::fromUtf8(MensagemSemAnexo), this);
        return;
    }
    const QString temporario = arquivoVisualizacaoPlano(projeto().codPessoa);
    // A write failure only warns; whatever file is already at that path is still opened.
    if (!gravaArquivoVisualizacao(temporario, arquivo))
        aviso(QString::fromUtf8(MensagemVisualizacaoAberta), this);
    shell->ExecFile(temporario);
}

void AbaPlanos::carrega(const DadosProjeto &d)
{
    // The loaded plans become the working table, and every later grid change edits this table
    // directly.
    dm_.CDSPlanoTrabalho = d.planos;
    mostraPlanos();
}

void AbaPlanos::preenche(DadosProjeto &d) const
{
    // Copied back whole, so the project carries every addition, alteration and deletion made in
    // this tab.
    d.planos = dm_.CDSPlanoTrabalho;
}

void AbaPlanos::recarregaListas(int codPessoa, int codPessoaLogada)
{
    // the plans are the user's: of the user's campuses
    preencheCombo(rxCampusPlano, dm_.campi(codPessoaLogada));
    mostraPlanos();
}

} // namespace projects
