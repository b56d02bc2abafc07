// Saving and opening projects through the editor window: a research project
// and an extension activity built entry by entry, saved, found by title and
// opened again field by field; the rows the save leaves for the sending; a
// save that fails half way; deleting; altering a sent project and its plans.
#include "JanelaEditor.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "app/OutlookBar.h"
#include "projects/Anexos.h"
#include "projects/EntryList.h"
#include "projects/DadosProjeto.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/UDadosProjetos.h"
#include "projects/Validacao.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using principal::TFormPrincipal;
using projects::TFDadosProjetos;

using testsupport::rows;

namespace {

// Drives the project editor window TFDadosProjetos through its widgets, found by object name, and
// then checks the rows it leaves in the local Firebird database through consulta. init prepares
// the environment and opens the editor before each test, and cleanup closes it. The helpers fill
// the basic fields, save a research project, fill an extension activity and add plans. File
// dialogs take the paths queued on amb_.msg->fileNames, and questions take the answers queued on
// amb_.msg->answers; a question left unqueued gets Yes. Tests compare dadosProjeto, estado and
// abaAtual across saves and reopenings, and after SQL updates that make a project look sent. Each
// attached file is Rtf plus a distinct suffix, so its md5 tells the files apart.
const QByteArray Rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plano de trabalho \\'e1gua\\par}";

// Entries as (value, key, leading text): what a save stores of them.
QStringList guardado(const QList<projects::Entrada> &lista)
{
    QStringList r;
    for (const projects::Entrada &e : lista)
        r << QStringLiteral("%1|%2|%3").arg(e.valor).arg(e.chave).arg(projects::textoInicial(e.texto));
    // Sorted so the comparison ignores the order in which a reopened project rebuilds its lists.
    std::sort(r.begin(), r.end());
    return r;
}

// Entries as (value, key): what a save stores of advisors and auxiliaries.
QStringList chaves(const QList<projects::Entrada> &lista)
{
    QStringList r;
    for (const projects::Entrada &e : lista)
        r << QStringLiteral("%1|%2").arg(e.valor).arg(e.chave);
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

// Each test works on one shared environment, amb_, which init prepares again, and on the editor
// window f_.
class TstGravacaoProjeto : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("gravacaoprojeto")};
    // A QPointer, so f_ turns null once the window deletes itself. Several tests check f_.isNull()
    // after a close.
    QPointer<TFDadosProjetos> f_;

    template <typename T>
    T *achar(const QString &nome)
    {
        // Widgets are looked up afresh on every call, so the helpers keep working after f_ is
        // replaced by a reopened window.
        return testsupport::componente<T>(f_, nome);
    }
    void clica(const QString &nome) { achar<QAbstractButton>(nome)->click(); }
    void escolhe(const QString &combo, int indice = 0) { achar<QComboBox>(combo)->setCurrentIndex(indice); }
    void digita(const QString &campo, const QString &texto) { achar<QLineEdit>(campo)->setText(texto); }
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        // The file is written under amb_.dir. Callers queue the returned path as the next
        // file-dialog answer.
        const QString caminho = amb_.dir.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    // Each row comes back as one string with its columns joined by '|', as in "Ana Beatriz|4".
    QStringList consulta(const QString &sql) { return rows(amb_.local, sql); }

    // The fields every project needs, the project file included.
    void preencheBasico(const QString &titulo)
    {
        digita(QStringLiteral("edTitulo"), titulo);
        digita(QStringLiteral("edCHSemanal"), QStringLiteral("20"));
        // Dates are typed as dd/MM/yyyy text.
        digita(QStringLiteral("dtInicio"), QStringLiteral("01/03/2027"));
        digita(QStringLiteral("dtTermino"), QStringLiteral("28/02/2028"));
        achar<QPlainTextEdit>(QStringLiteral("mmResumo"))->setPlainText(QStringLiteral("Resumo do projeto."));
        digita(QStringLiteral("edPalavrasChave"), QStringLiteral("solo, água, clima"));
        // The path must be queued before the click, because BtProcuraArquivo takes its file name
        // from this queue.
        amb_.msg->fileNames.enqueue(arquivo(QStringLiteral("projeto.rtf"), Rtf + " projeto"));
        clica(QStringLiteral("BtProcuraArquivo"));
    }
    // A research project under the single-source edital 2, saved.
    void salvaPesquisa(const QString &titulo)
    {
        achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
        // The edital is picked by its key, not by its row in the combo.
        projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 2);
        preencheBasico(titulo);
        clica(QStringLiteral("BtGravar"));
    }
    // An extension activity without edital, every tab filled, one event
    // date entered through its dialog; not saved.
    void preencheExtensao(const QString &titulo)
    {
        achar<QAction>(QStringLiteral("InserirExtensao"))->trigger();
        // The extension action sets modality 3, which the save later stores in PROJ_MODALIDADE.
        QCOMPARE(f_->modalidade, 3);
        preencheBasico(titulo);
        projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxAtividade")), 4); // a 'E' activity
        escolhe(QStringLiteral("rxProgramaExtensao"));
        escolhe(QStringLiteral("rxLinhaExtensao"));
        escolhe(QStringLiteral("rxAreaTematicaPrincipal"));
        auto *demais = achar<QListWidget>(QStringLiteral("clDemaisAreas"));
        // The other-areas list has exactly one item fewer than the principal-area combo.
        QCOMPARE(demais->count(), achar<QComboBox>(QStringLiteral("rxAreaTematicaPrincipal"))->count() - 1);
        demais->item(0)->setCheckState(Qt::Checked);
        achar<QListWidget>(QStringLiteral("clAreaConhecimento"))->item(1)->setCheckState(Qt::Checked);
        clica(QStringLiteral("BtAddDepartamento"));
        escolhe(QStringLiteral("rxDepartamento"));
        clica(QStringLiteral("BtConfirmatreeDepartamentos"));
        clica(QStringLiteral("BtAddPublico"));
        escolhe(QStringLiteral("rxPublicoAlvo"));
        digita(QStringLiteral("edQuantidade"), QStringLiteral("30"));
        clica(QStringLiteral("BtConfirmatreePublico"));
        digita(QStringLiteral("edVagasMin"), QStringLiteral("10"));
        digita(QStringLiteral("edVagasMax"), QStringLiteral("40"));
        digita(QStringLiteral("edCargaHoraria"), QStringLiteral("8"));
        digita(QStringLiteral("edFrequencia"), QStringLiteral("75"));
        achar<QPlainTextEdit>(QStringLiteral("mmComplemento"))->setPlainText(QStringLiteral("Na praça."));
        // one event date through the dialog
        QTimer::singleShot(0, this, [this] {
            auto *d = f_->findChild<QDialog *>(QStringLiteral("FInsereEventos"));
            if (!d)
                return;
            d->findChild<QComboBox *>(QStringLiteral("rxTipoData"))->setCurrentIndex(0);
            d->findChild<QLineEdit *>(QStringLiteral("dtInicio"))->setText(QStringLiteral("10/01/2027"));
            d->findChild<QLineEdit *>(QStringLiteral("dtTermino"))->setText(QStringLiteral("12/01/2027"));
            d->findChild<QLineEdit *>(QStringLiteral("edLocal"))->setText(QStringLiteral("Auditório"));
            d->findChild<QComboBox *>(QStringLiteral("rxTipoTaxa"))->setCurrentIndex(0);
            d->findChild<QLineEdit *>(QStringLiteral("edValor"))->setText(QStringLiteral("25,00"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtInserir")), Qt::LeftButton);
        });
        clica(QStringLiteral("BtAddEvento"));
        QCOMPARE(achar<QTableWidget>(QStringLiteral("gridEventos"))->rowCount(), 1);
    }
    // Every row of a table but its key column (and the keys of rows a save
    // writes anew), sorted: what must survive a save that changes nothing.
    QStringList semChave(const QString &tabela)
    {
        // Finds the primary-key column in the Firebird system tables. It is removed only when the
        // key has a single column and another column is left to select.
        const QStringList chave = consulta(
            "select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c join RDB$INDEX_SEGMENTS s "
            "on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME where c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "and c.RDB$RELATION_NAME = '" + tabela + "'");
        QStringList colunas = consulta("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                                       "RDB$RELATION_NAME = '" + tabela + "' order by RDB$FIELD_POSITION");
        if (chave.size() == 1 && colunas.size() > 1)
            colunas.removeAll(chave.first());
        // For every table except EXT_EVENTOS these two columns are also dropped, since the save
        // writes those rows anew under new keys.
        if (tabela != QLatin1String("EXT_EVENTOS"))
            for (const char *rescrita : {"COD_EVENTO", "COD_DATAEVENTO"})
                colunas.removeAll(QLatin1String(rescrita));
        // The remaining columns of all rows, sorted. For example, two saves that write the same
        // rows in a different order still compare equal.
        QStringList r = consulta("select " + colunas.join(u',') + " from " + tabela);
        std::sort(r.begin(), r.end());
        return r;
    }
    void abre(const QString &titulo)
    {
        // Opens the search and types the title key by key, as a user would. Exactly one hit is
        // required, and Return opens it. The search matches part of a title and ignores case:
        // "curso de ver" finds "Curso de Verão".
        f_->Localizar();
        achar<QLineEdit>(QStringLiteral("edBusca"))->clear();
        QTest::keyClicks(achar<QLineEdit>(QStringLiteral("edBusca")), titulo);
        QCOMPARE(f_->linhasBusca().size(), 1);
        QTest::keyClick(achar<QTableWidget>(QStringLiteral("gridLocaliza")), Qt::Key_Return);
    }
    void adicionaPlano(const QString &titulo)
    {
        clica(QStringLiteral("BtAddPlano"));
        digita(QStringLiteral("edTituloPlano"), titulo);
        // The plan file is Rtf followed by the plan title, so each plan's md5 differs.
        amb_.msg->fileNames.enqueue(arquivo(titulo + QStringLiteral(".rtf"), Rtf + titulo.toUtf8()));
        clica(QStringLiteral("BtProcuraArquivoPlano"));
        clica(QStringLiteral("BtConfirmaPlano"));
    }

private slots:
    void init();
    void cleanup();

    void pesquisaGravadaEReaberta();
    void extensaoComEventos();
    void gravacaoRepetidaNaoDuplica();
    void falhaNoMeioNaoAlteraNada();
    void excluir();
    void projetoEnviadoEPlanos();
    void renovacao();
    void alterarExtensaoNadaMuda();
    void linkDeEnvioDoProjetoAberto();
    void fecharPelaBarraDeTitulo();
    void cancelarEValidacao();
    void documentosGrandes();
    void arquivoApagadoAntesDeGravar();
    void subRegistrosRecusados_data();
    void subRegistrosRecusados();
};

void TstGravacaoProjeto::init()
{
    // On failure, the environment's error text is printed.
    QVERIFY2(amb_.prepara({.referencias = true, .central = false}), qPrintable(amb_.erro));
    f_ = testsupport::abreEditor(amb_);
    QVERIFY(f_);
}

void TstGravacaoProjeto::cleanup()
{
    // f_ may already be null here, since several tests close or delete the window.
    amb_.encerra(f_);
}

void TstGravacaoProjeto::pesquisaGravadaEReaberta()
{
    // The apostrophe and the double quotes check that the title survives both the SQL write and
    // the search.
    const QString titulo = QStringLiteral("Solos d'água \"rasos\" do Sul");
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 1);
    // edital 1 has several sources: one added by hand, a repeat refused
    clica(QStringLiteral("BtAddFonteFin"));
    escolhe(QStringLiteral("rxFinanciamento"), 0);
    clica(QStringLiteral("BtConfirmaTreeEdital"));
    // The same first source is added a second time. It must be refused with exactly one message,
    // which is cleared before going on.
    clica(QStringLiteral("BtAddFonteFin"));
    escolhe(QStringLiteral("rxFinanciamento"), 0);
    clica(QStringLiteral("BtConfirmaTreeEdital"));
    QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Financiamento já cadastrado para esse Edital")});
    amb_.msg->clear();
    digita(QStringLiteral("edEditalExterno"), QStringLiteral("CNPq 12/2026"));
    preencheBasico(titulo);
    digita(QStringLiteral("edSubtitulo"), QStringLiteral("Subtítulo"));
    escolhe(QStringLiteral("rxGrupoPesquisa"));
    escolhe(QStringLiteral("rxLinhaPesquisa"));
    escolhe(QStringLiteral("rxSubArea"));
    // Clicking cell (1,1) marks the answer in row 1 of the questionnaire. After reopening,
    // questionario.at(1).RESPOSTA is expected to be "S".
    emit achar<QTableWidget>(QStringLiteral("gridCEP"))->cellClicked(1, 1);

    clica(QStringLiteral("BtAddDocumento"));
    digita(QStringLiteral("edNumDocumento"), QStringLiteral("123/26"));
    escolhe(QStringLiteral("rxDocOrgaos"));
    clica(QStringLiteral("BtConfirmatreeDocumentos"));
    clica(QStringLiteral("BtAddOrientador"));
    escolhe(QStringLiteral("rxOrientadores"));
    digita(QStringLiteral("edCHOrientador"), QStringLiteral("6"));
    clica(QStringLiteral("BtConfirmaTreeOrientadores"));
    clica(QStringLiteral("BtAddAuxiliar"));
    escolhe(QStringLiteral("rxAuxiliares"));
    digita(QStringLiteral("edCHAuxiliar"), QStringLiteral("8"));
    clica(QStringLiteral("BtConfirmaTreeAuxiliares"));
    clica(QStringLiteral("BtAddParticipante"));
    digita(QStringLiteral("edNomeParticipante"), QStringLiteral("Ana Beatriz"));
    escolhe(QStringLiteral("rxTipoParticipante"));
    digita(QStringLiteral("edCHParticipante"), QStringLiteral("4"));
    clica(QStringLiteral("BtConfirmatreeParticipantes"));
    clica(QStringLiteral("BtAddEntidade"));
    digita(QStringLiteral("edEntidade"), QStringLiteral("Cooperativa do Vale"));
    clica(QStringLiteral("BtConfirmatreeEntidades"));
    clica(QStringLiteral("BtAddVincOrgao"));
    escolhe(QStringLiteral("rxVincOrgaos"));
    clica(QStringLiteral("BtConfirmatreeVincOrgaos"));
    clica(QStringLiteral("BtAddVincCurso"));
    escolhe(QStringLiteral("rxVincCursos"));
    clica(QStringLiteral("BtConfirmatreeVincCursos"));
    clica(QStringLiteral("BtAddOutraInst"));
    digita(QStringLiteral("edTituloOutraInst"), QStringLiteral("Projeto Irmão"));
    digita(QStringLiteral("edInstituicaoOutra"), QStringLiteral("UFX"));
    clica(QStringLiteral("BtConfirmaOutraInst"));
    clica(QStringLiteral("BtAddRecurso"));
    escolhe(QStringLiteral("rxRecursos"));
    digita(QStringLiteral("edValorRecurso"), QStringLiteral("1500,50"));
    clica(QStringLiteral("BtConfirmaRecurso"));
    // After each confirm, the insert panel is closed again.
    QVERIFY(!f_->painelAberto);
    adicionaPlano(QStringLiteral("Plano A"));
    QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));

    QVERIFY(!f_->painelAberto);
    QVERIFY(achar<QToolButton>(QStringLiteral("BtGravar"))->isEnabled());
    clica(QStringLiteral("BtGravar"));
    QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
    // A save that succeeds returns the window to Visualizacao.
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);
    const projects::DadosProjeto antes = f_->dadosProjeto();
    QVERIFY(antes.codProjeto > 0);

    // The rows the sending needs: change flags and checksums.
    const QString p = QString::number(antes.codProjeto);
    // The title is stored verbatim, quotes included, and ALTENV_IMP is 'S' on the only project
    // row.
    QCOMPARE(consulta("select TITULO, ALTENV_IMP from PROJ_PROJETOS"), QStringList{titulo + QStringLiteral("|S")});
    QCOMPARE(consulta("select ALTENV_IMP, CRC_MD5 from PROJ_ARQUIVO where COD_PROJETO = " + p),
             QStringList{QStringLiteral("S|") + projects::md5Hex(Rtf + " projeto")});
    // The plan is stored under the project's edital 1.
    QCOMPARE(consulta("select TITULO, CRC_MD5, COD_EDITAL, COD_PESSOA from PROJ_PLANOTRABALHO"),
             QStringList{QStringLiteral("Plano A|%1|1|2").arg(projects::md5Hex(Rtf + "Plano A"))});
    QCOMPARE(consulta("select COD_EDITAL from PROJ_EDITAL where COD_PROJETO = " + p), QStringList{"1"});
    // EDITAL holds the text typed into edEditalExterno.
    QCOMPARE(consulta("select EDITAL from PROJ_FINANCIAMENTO"), QStringList{"CNPq 12/2026"});
    QCOMPARE(consulta("select NOME_PARTICIPANTE, CARGA_HORARIA from PROJ_PARTICIPANTES"),
             QStringList{"Ana Beatriz|4"});
    // A project of another institution is stored with COD_PROJETOVINCULADO 0 and its title and
    // institution joined by " - ".
    QCOMPARE(consulta("select COD_PROJETOVINCULADO, TITULO from PROJ_VINCULOS"), QStringList{"0|Projeto Irmão - UFX"});
    // The typed number is stored with "Doc. Nº: " in front of it.
    QCOMPARE(consulta("select NUM_PROTOCOLO from PROJ_OUTROSDOCXPROJETO"), QStringList{"Doc. Nº: 123/26"});
    // "1500,50" was typed with a decimal comma and is read back as 1500.50.
    QCOMPARE(consulta("select VALOR from PROJ_RECURSOSFINANCEIROS"), QStringList{"1500.50"});

    // A new project empties the screen; closed and opened again, the
    // editor finds the saved project by title.
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    QVERIFY(achar<QLineEdit>(QStringLiteral("edTitulo"))->text().isEmpty());
    // The new project leaves the window editing, so BtFechar reads "Cancelar" and asks whether to
    // save. The queued No discards, the caption returns to "Fechar", and the second click closes
    // the window.
    amb_.msg->answers.enqueue(app::Answer::No);
    clica(QStringLiteral("BtFechar"));
    QCOMPARE(achar<QToolButton>(QStringLiteral("BtFechar"))->text(), QStringLiteral("Fechar"));
    clica(QStringLiteral("BtFechar"));
    // The window deletes itself later, so this polls until the pointer clears.
    QTRY_VERIFY(f_.isNull());
    // A new editor instance, opened by its registered name.
    f_ = qobject_cast<TFDadosProjetos *>(amb_.w->openWindow(QStringLiteral("FDProjeto")));
    QVERIFY(f_);
    abre(QStringLiteral("rasos"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);
    const projects::DadosProjeto depois = f_->dadosProjeto();

    QCOMPARE(depois.codProjeto, antes.codProjeto);
    QCOMPARE(depois.titulo, antes.titulo);
    QCOMPARE(depois.subtitulo, antes.subtitulo);
    QCOMPARE(depois.codInstituicao, antes.codInstituicao);
    QCOMPARE(depois.codGrupoPesquisa, antes.codGrupoPesquisa);
    QCOMPARE(depois.codLinhaPesquisa, antes.codLinhaPesquisa);
    QCOMPARE(depois.codSAreaConhecimento, antes.codSAreaConhecimento);
    QCOMPARE(depois.inicio, antes.inicio);
    QCOMPARE(depois.termino, antes.termino);
    QCOMPARE(depois.cargaHoraria, antes.cargaHoraria);
    QCOMPARE(depois.resumo, antes.resumo);
    // Compared with the literal bytes rather than with antes, which proves the file content itself
    // came back.
    QCOMPARE(depois.arquivo, Rtf + " projeto");
    QCOMPARE(depois.palavrasChave, antes.palavrasChave);
    QCOMPARE(depois.codEdital, 1);
    QCOMPARE(depois.editalExterno, antes.editalExterno);
    QCOMPARE(depois.modalidade, antes.modalidade);
    QCOMPARE(guardado(depois.fontes), guardado(antes.fontes));
    QCOMPARE(guardado(depois.documentos), guardado(antes.documentos));
    QCOMPARE(chaves(depois.orientadores), chaves(antes.orientadores));
    QCOMPARE(chaves(depois.auxiliares), chaves(antes.auxiliares));
    QCOMPARE(guardado(depois.participantes), guardado(antes.participantes));
    QCOMPARE(guardado(depois.entidades), guardado(antes.entidades));
    QCOMPARE(guardado(depois.vincOrgaos), guardado(antes.vincOrgaos));
    QCOMPARE(guardado(depois.vincCursos), guardado(antes.vincCursos));
    QCOMPARE(guardado(depois.vincProjetos), guardado(antes.vincProjetos));
    QCOMPARE(depois.questionario.size(), antes.questionario.size());
    for (int i = 0; i < antes.questionario.size(); ++i)
        QCOMPARE(depois.questionario.at(i).RESPOSTA, antes.questionario.at(i).RESPOSTA);
    // This is the answer marked by the cellClicked on gridCEP.
    QCOMPARE(depois.questionario.at(1).RESPOSTA, QStringLiteral("S"));
    QCOMPARE(depois.recursos.size(), 1);
    QCOMPARE(depois.recursos.first().VALOR, 1500.50);
    QCOMPARE(depois.planos.size(), 1);
    QCOMPARE(depois.planos.first().TITULO, QStringLiteral("Plano A"));
    // Reopening keeps the plan's key; it is not renumbered.
    QCOMPARE(depois.planos.first().COD_PLANO, antes.planos.first().COD_PLANO);
    QCOMPARE(depois.planos.first().ARQUIVO, Rtf + "Plano A");
    // A new plan is not implemented.
    QCOMPARE(depois.planos.first().IMPLEMENTADO, QStringLiteral("N"));
}

void TstGravacaoProjeto::extensaoComEventos()
{
    preencheExtensao(QStringLiteral("Curso de Verão"));
    clica(QStringLiteral("BtGravar"));
    // no document and no 'S' answer: the ethics question, answered Yes
    QCOMPARE(amb_.msg->texts(), QStringList{QString::fromUtf8(projects::MensagemConfirmaComite)});
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);
    const projects::DadosProjeto antes = f_->dadosProjeto();
    QVERIFY(antes.codProjetoExtensao > 0);
    // an activity without edital: no edital link, source or plan
    QCOMPARE(consulta("select count(*) from PROJ_EDITAL"), QStringList{"0"});
    QCOMPARE(consulta("select COD_MODALIDADE from PROJ_MODALIDADE"), QStringList{"3"});
    QCOMPARE(consulta("select LOCAL_EVENTO from EXT_DATAEVENTOS"), QStringList{"Auditório"});
    // "25,00" was typed and is stored as 25.00.
    QCOMPARE(consulta("select VALOR from EXT_TAXAEVENTOS"), QStringList{"25.00"});

    // A new research project first empties the widgets, so the values read after abre can only
    // come from the database.
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    abre(QStringLiteral("curso de ver"));
    const projects::DadosProjeto depois = f_->dadosProjeto();
    // For an extension activity, tab 1 is enabled.
    QVERIFY(achar<QTabWidget>(QStringLiteral("PgPrincipal"))->isTabEnabled(1));
    QCOMPARE(depois.modalidade, 3);
    QCOMPARE(depois.codAtividade, 4);
    QCOMPARE(depois.codPrograma, antes.codPrograma);
    QCOMPARE(depois.codLinhaProgramatica, antes.codLinhaProgramatica);
    QCOMPARE(depois.codAreaTematica, antes.codAreaTematica);
    QCOMPARE(depois.demaisAreas, antes.demaisAreas);
    QCOMPARE(depois.areasConhecimento, antes.areasConhecimento);
    QCOMPARE(guardado(depois.departamentos), guardado(antes.departamentos));
    QCOMPARE(chaves(depois.publicos), chaves(antes.publicos));
    QCOMPARE(depois.vagasMin, 10);
    QCOMPARE(depois.vagasMax, 40);
    QCOMPARE(depois.cargaHorariaEvento, 8);
    QCOMPARE(depois.frequencia, 75.0);
    QCOMPARE(depois.complemento, QStringLiteral("Na praça."));
    QCOMPARE(depois.eventos.size(), 1);
    QCOMPARE(depois.eventos.first().LOCAL_EVENTO, QStringLiteral("Auditório"));
    QCOMPARE(depois.eventos.first().DT_INICIO.date(), QDate(2027, 1, 10));
    QCOMPARE(depois.eventos.first().COD_TIPOTAXA, antes.eventos.first().COD_TIPOTAXA);
    QCOMPARE(depois.eventos.first().VALOR, 25.0);

    // a fraction stored for the attendance widens the field for that project only
    {
        // The update runs on the window's own connection and transaction. commitRetaining commits
        // while leaving that transaction usable for the editor.
        fb::Query q(amb_.w->DBLocal0(), amb_.w->IBTransact());
        q.setSql(QStringLiteral("update EXT_EVENTOS set FREQ_MINIMA = 62.5"));
        q.exec();
        amb_.w->IBTransact().commitRetaining();
    }
    abre(QStringLiteral("curso de ver"));
    // 62.5 is shown as "62,50", with two decimals and a comma.
    QCOMPARE(achar<QLineEdit>(QStringLiteral("edFrequencia"))->text(), QStringLiteral("62,50"));
    achar<QAction>(QStringLiteral("InserirExtensao"))->trigger();
    // A new extension resets the field to 3 characters, so the widening held only for the project
    // that was opened.
    QCOMPARE(achar<QLineEdit>(QStringLiteral("edFrequencia"))->maxLength(), 3);
}

void TstGravacaoProjeto::gravacaoRepetidaNaoDuplica()
{
    salvaPesquisa(QStringLiteral("Duas vezes"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);
    // The key from the first save must survive two more saves.
    const int chave = f_->codProjeto;
    f_->Alterar();
    // salvaPesquisa adds no plan, so Plano B is the only plan and the count below is 1.
    adicionaPlano(QStringLiteral("Plano B"));
    clica(QStringLiteral("BtGravar"));
    f_->Alterar();
    // A second Alterar and save with nothing changed.
    clica(QStringLiteral("BtGravar"));
    QCOMPARE(f_->codProjeto, chave);
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"1"});
    QCOMPARE(consulta("select count(*) from PROJ_ARQUIVO"), QStringList{"1"});
    QCOMPARE(consulta("select count(*) from PROJ_PLANOTRABALHO"), QStringList{"1"});
    // Edital 2 has a single source, so there is one financing row.
    QCOMPARE(consulta("select count(*) from PROJ_FINANCIAMENTO"), QStringList{"1"});
    // There is one answer row per question in GER_QUESTIONARIO, with none added by the repeated
    // saves.
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOXQUESTIONARIO"),
             consulta("select count(*) from GER_QUESTIONARIO"));
}

void TstGravacaoProjeto::falhaNoMeioNaoAlteraNada()
{
    salvaPesquisa(QStringLiteral("Original"));
    const QStringList tabelas = {"PROJ_PROJETOS", "PROJ_ARQUIVO", "PROJ_EDITAL", "PROJ_FINANCIAMENTO",
                                 "PROJ_PROJETOXQUESTIONARIO", "PROJ_PARTICIPANTES", "PROJ_CURSOS"};
    // A snapshot of every row of these tables, table by table.
    auto retrato = [&] {
        QStringList r;
        for (const QString &t : tabelas)
            r << consulta(QStringLiteral("select * from ") + t);
        return r;
    };
    const QStringList antes = retrato();
    {
        // The DDL runs on a separate connection as sysdba. Both transactions commit before the
        // editor saves, so the trigger is in force by then.
        fb::Database ddl;
        ddl.setDatabaseName(amb_.local);
        ddl.setParams(testsupport::sysdba());
        ddl.connect();
        fb::Transaction tr(ddl);
        fb::Query q(ddl, tr);
        q.setSql(QStringLiteral("create exception E_RECUSADO 'curso recusado'"));
        q.exec();
        tr.commit();
        fb::Transaction tr2(ddl);
        fb::Query t(ddl, tr2);
        t.setParamCheck(false);
        // Every insert into PROJ_CURSOS now raises E_RECUSADO. The course added below makes the
        // save reach that table, after the title and the participant have changed.
        t.setSql(QStringLiteral("create trigger RECUSA_CURSO for PROJ_CURSOS before insert as "
                                "begin exception E_RECUSADO; end"));
        t.exec();
        tr2.commit();
    }
    f_->Alterar();
    digita(QStringLiteral("edTitulo"), QStringLiteral("Mudado"));
    clica(QStringLiteral("BtAddParticipante"));
    digita(QStringLiteral("edNomeParticipante"), QStringLiteral("Novo"));
    escolhe(QStringLiteral("rxTipoParticipante"));
    clica(QStringLiteral("BtConfirmatreeParticipantes"));
    clica(QStringLiteral("BtAddVincCurso"));
    escolhe(QStringLiteral("rxVincCursos"));
    clica(QStringLiteral("BtConfirmatreeVincCursos"));
    projects::DadosProjeto d = f_->dadosProjeto();
    // gravaProjeto is called on the data module rather than through BtGravar, so the fb::Error
    // reaches the test.
    QVERIFY_THROWS_EXCEPTION(fb::Error, f_->DMDadosProjetos()->gravaProjeto(d));
    // Nothing is left behind, neither "Mudado" nor the new participant, in any of the tables.
    QCOMPARE(retrato(), antes);
    // The data passed in still carries the window's key after the failure.
    QCOMPARE(d.codProjeto, f_->codProjeto);
}

void TstGravacaoProjeto::excluir()
{
    for (const QString &titulo : {QStringLiteral("Fica"), QStringLiteral("Sai")}) {
        salvaPesquisa(titulo);
        f_->Alterar();
        adicionaPlano(QStringLiteral("Plano de ") + titulo);
        clica(QStringLiteral("BtGravar"));
    }
    QCOMPARE(consulta("select count(*) from PROJ_PLANOTRABALHO"), QStringList{"2"});
    const QString fica = consulta("select COD_PROJETO from PROJ_PROJETOS where TITULO = 'Fica'").value(0);
    // The number of answer rows "Fica" has before "Sai" is deleted.
    const QStringList deFica = consulta("select count(*) from PROJ_PROJETOXQUESTIONARIO where COD_PROJETO = " + fica);

    abre(QStringLiteral("Sai"));
    // The first delete is answered No and removes nothing. The second one gets the default Yes.
    amb_.msg->answers.enqueue(app::Answer::No);
    clica(QStringLiteral("BtExcluir"));
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"2"});
    clica(QStringLiteral("BtExcluir"));
    // After the delete, the window is back in Navegacao.
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Navegacao);
    QCOMPARE(consulta("select TITULO from PROJ_PROJETOS"), QStringList{"Fica"});
    // Each dependent table keeps rows of "Fica" only, so every row of "Sai" was removed.
    for (const char *t : {"PROJ_ARQUIVO", "PROJ_EDITAL", "PROJ_FINANCIAMENTO", "PROJ_MODALIDADE",
                          "PROJ_PROJETOXQUESTIONARIO", "PROJ_PLANOTRABALHO"})
        QCOMPARE(consulta(QStringLiteral("select distinct COD_PROJETO from %1").arg(QLatin1String(t))),
                 QStringList{fica});
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOXQUESTIONARIO where COD_PROJETO = " + fica), deFica);

    // A project already sent stays.
    {
        fb::Query q(amb_.w->DBLocal0(), amb_.w->IBTransact());
        // Every project gets a nonzero COD_PROJETO_IMP, which the test's own comment calls sent.
        q.setSql(QStringLiteral("update PROJ_PROJETOS set COD_PROJETO_IMP = 900"));
        q.exec();
        amb_.w->IBTransact().commitRetaining();
    }
    abre(QStringLiteral("Fica"));
    amb_.msg->clear();
    // Excluir is called directly rather than through BtExcluir, so it is the check inside it that
    // refuses.
    f_->Excluir();
    QCOMPARE(amb_.msg->texts().last(),
             QStringLiteral("Projetos já enviados a Reitoria não podem ser excluídos localmente! \r"
                            "Entre em contato com a Reitoria"));
    QCOMPARE(consulta("select TITULO from PROJ_PROJETOS"), QStringList{"Fica"});
}

void TstGravacaoProjeto::projetoEnviadoEPlanos()
{
    salvaPesquisa(QStringLiteral("Enviado"));
    f_->Alterar();
    adicionaPlano(QStringLiteral("Meu plano"));
    clica(QStringLiteral("BtGravar"));
    {
        // as if sent; another advisor's plan and an implemented plan
        fb::Query q(amb_.w->DBLocal0(), amb_.w->IBTransact());
        // Project 500 is marked unchanged since sending, the own plan gets import key 700, and a
        // plan of person 3 on edital 2 is inserted with import key 701.
        for (const char *sql :
             {"update PROJ_PROJETOS set COD_PROJETO_IMP = 500, ALTENV_IMP = 'N'",
              "update PROJ_PLANOTRABALHO set COD_PLANOTRABALHO_IMP = 700",
              "insert into PROJ_PLANOTRABALHO (COD_PROJETO, COD_EDITAL, TITULO, COD_PESSOA, COD_INSTITUICAO, "
              "COD_PLANOTRABALHO_IMP) select COD_PROJETO, 2, 'Plano de outro', 3, 1, 701 from PROJ_PROJETOS"}) {
            q.setSql(QString::fromLatin1(sql));
            q.exec();
        }
        amb_.w->IBTransact().commitRetaining();
    }
    abre(QStringLiteral("Enviado"));
    // edital 2 is open: the project may be altered, not deleted
    QVERIFY(achar<QToolButton>(QStringLiteral("BtAlterar"))->isEnabled());
    QVERIFY(!achar<QToolButton>(QStringLiteral("BtRenovar"))->isEnabled());
    f_->Alterar();
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Edicao);
    auto *grade = achar<QTableWidget>(QStringLiteral("gridPlanos"));
    QCOMPARE(grade->rowCount(), 2);
    // The grid order is not fixed, so the row of the other advisor's plan is looked up by its
    // title.
    const int deOutro = grade->item(0, 0)->text() == QLatin1String("Plano de outro") ? 0 : 1;
    grade->setCurrentCell(deOutro, 0);
    amb_.msg->clear();
    clica(QStringLiteral("BtAltPlano"));
    QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Plano não pode ser Alterado!")});
    // a sent plan cannot be deleted
    amb_.msg->clear();
    clica(QStringLiteral("BtExcPlano"));
    // The sent plan gets exactly one refusal message, and both rows stay in the grid.
    QCOMPARE(amb_.msg->texts().size(), 1);
    QCOMPARE(grade->rowCount(), 2);
    // once implemented, the own plan is refused as well
    {
        fb::Query q(amb_.w->DBLocal0(), amb_.w->IBTransact());
        // An active situation of type 4 for project 500 and plan 700 uses the import keys set
        // above, and makes the own plan implemented.
        q.setSql(QStringLiteral("insert into PROJ_SITUACAOPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_TIPOSITUACAO, "
                                "ATIVO) values (500, 700, 4, 'S')"));
        q.exec();
        amb_.w->IBTransact().commitRetaining();
    }
    // Selects the own plan, the row that is not deOutro.
    grade->setCurrentCell(1 - deOutro, 0);
    amb_.msg->clear();
    clica(QStringLiteral("BtAltPlano"));
    QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Plano não pode ser Alterado!")});
    // the save writes neither the other advisor's plan nor touches the sent rows' keys
    clica(QStringLiteral("BtGravar"));
    // Each plan is still there exactly once, under its own person.
    QCOMPARE(consulta("select TITULO, COD_PESSOA from PROJ_PLANOTRABALHO order by TITULO"),
             (QStringList{"Meu plano|2", "Plano de outro|3"}));
    // The save sets the change flag back to 'S' and keeps the import key 500.
    QCOMPARE(consulta("select ALTENV_IMP, COD_PROJETO_IMP from PROJ_PROJETOS"), QStringList{"S|500"});
}

void TstGravacaoProjeto::renovacao()
{
    salvaPesquisa(QStringLiteral("Renovável"));
    f_->Alterar();
    adicionaPlano(QStringLiteral("Plano antigo"));
    clica(QStringLiteral("BtGravar"));
    const QString p = QString::number(f_->codProjeto);
    {
        // sent under last year's closed call 5, with a holder paid by source 3;
        // call 60 of the same modality is open now
        fb::Query q(amb_.w->DBLocal0(), amb_.w->IBTransact());
        // Call 5 with modality 1 becomes the project's only call, and the plan moves to it. A
        // holder paid by source 3 is attached to the plan. Call 60 gets a period running from one
        // day before now to one day after, so it is open.
        for (const QString &sql :
             {QStringLiteral("update PROJ_PROJETOS set COD_PROJETO_IMP = 500, ALTENV_IMP = 'N', "
                             "TITULO = 'Renovável'"),
              QStringLiteral("update PROJ_EDITAL set COD_EDITAL = 5"),
              QStringLiteral("update PROJ_FINANCIAMENTO set COD_EDITAL = 5"),
              QStringLiteral("update PROJ_MODALIDADE set COD_MODALIDADE = 1"),
              QStringLiteral("update PROJ_PLANOTRABALHO set COD_EDITAL = 5, COD_PLANOTRABALHO_IMP = 700"),
              QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, "
                             "COD_FINANCIAMENTO, ATIVO) select COD_PROJETO, COD_PLANOTRABALHO, 7, 3, 'S' "
                             "from PROJ_PLANOTRABALHO"),
              QStringLiteral("insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) "
                             "values (60, '060/renovação', 1, 'S')"),
              QStringLiteral("insert into GER_PERIODOXEDITAL (COD_PERIODOXEDITAL, COD_EDITAL, COD_MODALIDADE, "
                             "COD_PERIODO, DT_INICIO, DT_FIM) values (60, 60, 1, 2, current_timestamp - 1, "
                             "current_timestamp + 1)")}) {
            q.setSql(sql);
            q.exec();
        }
        amb_.w->IBTransact().commitRetaining();
    }
    // The project row as it was, to prove that the renewal leaves it untouched.
    const QStringList projetoAntes = consulta("select * from PROJ_PROJETOS");
    abre(QStringLiteral("Renov"));
    // For this sent project under a closed call, only renewal is offered.
    QVERIFY(achar<QToolButton>(QStringLiteral("BtRenovar"))->isEnabled());
    QVERIFY(!achar<QToolButton>(QStringLiteral("BtAlterar"))->isEnabled());
    QVERIFY(!achar<QToolButton>(QStringLiteral("BtExcluir"))->isEnabled());

    clica(QStringLiteral("BtRenovar"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::SomentePlanos);
    QVERIFY(f_->renovacao());
    // Renewal lands on node 110, the same node that SelecionaNo(110) opens before BtAddPlano
    // elsewhere.
    QCOMPARE(f_->abaAtual(), 110);
    QCOMPARE(projects::chaveCombo(achar<QComboBox>(QStringLiteral("rxEdital"))), 60);
    const auto *fontes = achar<QListView>(QStringLiteral("TreeEdital"))->model();
    QCOMPARE(fontes->rowCount(), 1);
    // The one source offered is 3, the holder's source.
    QCOMPARE(fontes->index(0, 0).data(projects::EntryList::ChaveRole).toInt(), 3);
    adicionaPlano(QStringLiteral("Plano renovado"));
    amb_.msg->clear();
    clica(QStringLiteral("BtGravar"));
    QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);

    // only the link to the renewal call, its sources and the plans
    QCOMPARE(consulta("select * from PROJ_PROJETOS"), projetoAntes);
    // The project keeps its link to call 5 and gains one to 60.
    QCOMPARE(consulta("select COD_EDITAL from PROJ_EDITAL where COD_PROJETO = " + p + " order by COD_EDITAL"),
             (QStringList{"5", "60"}));
    QCOMPARE(consulta("select COD_FINANCIAMENTO, COD_EDITAL from PROJ_FINANCIAMENTO where COD_EDITAL = 60"),
             QStringList{"3|60"});
    // The existing plan moves to call 60 along with the new one.
    QCOMPARE(consulta("select TITULO, COD_EDITAL from PROJ_PLANOTRABALHO order by TITULO"),
             (QStringList{"Plano antigo|60", "Plano renovado|60"}));

    // altered and saved whole afterwards: the sources of the earlier call stay
    const QStringList todasAsFontes = consulta("select COD_FINANCIAMENTO, COD_EDITAL from PROJ_FINANCIAMENTO "
                                               "order by COD_EDITAL, COD_FINANCIAMENTO");
    // One source row for call 5 and one for call 60.
    QCOMPARE(todasAsFontes.size(), 2);
    abre(QStringLiteral("Renov"));
    clica(QStringLiteral("BtAlterar"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Edicao);
    amb_.msg->clear();
    clica(QStringLiteral("BtGravar"));
    // the ethics question, answered Yes, and nothing else
    QCOMPARE(amb_.msg->texts(), QStringList{QString::fromUtf8(projects::MensagemConfirmaComite)});
    // A whole save keeps both source rows, including the one of call 5.
    QCOMPARE(consulta("select COD_FINANCIAMENTO, COD_EDITAL from PROJ_FINANCIAMENTO "
                      "order by COD_EDITAL, COD_FINANCIAMENTO"),
             todasAsFontes);
}

// "Alterar Projeto" on a saved extension activity, then "Gravar Dados"
// without touching anything: the activity and programme chosen survive the
// reload of the lists, and every row of the project stays as it was.
void TstGravacaoProjeto::alterarExtensaoNadaMuda()
{
    preencheExtensao(QStringLiteral("Oficina de Leitura"));
    clica(QStringLiteral("BtGravar"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);
    const QStringList tabelas = {"PROJ_PROJETOS", "PROJ_ARQUIVO", "PROJ_MODALIDADE", "PROJ_EDITAL",
                                 "PROJ_FINANCIAMENTO", "PROJ_PROJETOXQUESTIONARIO", "EXT_PROJETOS",
                                 "EXT_PROJETOXAREACONHECIMENTO", "EXT_PROJETOXAREATEMATICA", "EXT_PROJETOXPUBLICO",
                                 "EXT_PROJETOXDEPARTAMENTO", "EXT_EVENTOS", "EXT_DATAEVENTOS", "EXT_TAXAEVENTOS"};
    // Each table's rows without keys, taken before closing the window.
    QHash<QString, QStringList> antes;
    for (const QString &t : tabelas)
        antes.insert(t, semChave(t));
    // Guards against a comparison that would pass because the tables are empty.
    QVERIFY(!antes.value("EXT_PROJETOS").isEmpty());

    // closed and opened again, as the next day
    delete f_.data();
    f_ = qobject_cast<TFDadosProjetos *>(amb_.w->openWindow(QStringLiteral("FDProjeto")));
    QVERIFY(f_);
    abre(QStringLiteral("Oficina"));
    const int atividade = projects::chaveCombo(achar<QComboBox>(QStringLiteral("rxAtividade")));
    const int programa = projects::chaveCombo(achar<QComboBox>(QStringLiteral("rxProgramaExtensao")));
    // Both keys are nonzero, so the comparisons after Alterar check real choices.
    QVERIFY(atividade > 0 && programa > 0);

    clica(QStringLiteral("BtAlterar"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Edicao);
    QVERIFY(achar<QTabWidget>(QStringLiteral("PgPrincipal"))->isTabEnabled(1));
    // Alterar opens on node 102.
    QCOMPARE(f_->abaAtual(), 102);
    QCOMPARE(projects::chaveCombo(achar<QComboBox>(QStringLiteral("rxAtividade"))), atividade);
    QCOMPARE(projects::chaveCombo(achar<QComboBox>(QStringLiteral("rxProgramaExtensao"))), programa);
    amb_.msg->clear();
    clica(QStringLiteral("BtGravar"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);
    for (const QString &t : tabelas)
        QVERIFY2(semChave(t) == antes.value(t), qPrintable(t));
}

// Saved, closed, found and opened again: the send link is live and hands
// the project over to the sending window.
void TstGravacaoProjeto::linkDeEnvioDoProjetoAberto()
{
    QPointer<QWidget> envio;
    // The factory for "GerarRecibo1" builds a plain child of the main window and records it in
    // envio. Whether the link opened that window is seen only through envio.
    amb_.w->registerWindow(QStringLiteral("GerarRecibo1"), {[&envio](TFormPrincipal &p) -> QWidget * {
                                                                envio = new QWidget(&p);
                                                                return envio;
                                                            },
                                                            true});
    salvaPesquisa(QStringLiteral("Para enviar"));
    delete f_.data();
    f_ = qobject_cast<TFDadosProjetos *>(amb_.w->openWindow(QStringLiteral("FDProjeto")));
    QVERIFY(f_);
    abre(QStringLiteral("Para enviar"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);
    auto *link = achar<QLabel>(QStringLiteral("lbEnviar"));
    QVERIFY(link->isEnabled());
    // The signal is emitted directly, as a click on the link would emit it.
    emit link->linkActivated(QStringLiteral("#"));
    // Flushes deleteLater, so the editor's self-deletion has happened before f_ is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f_.isNull());
    QVERIFY(envio);
}

// Closed by the title bar while editing: the question of "Cancelar" first.
// Yes saves (an incomplete project keeps the window open with the
// validation's message); No closes without saving; the main window is
// unlocked and its side bar back.
void TstGravacaoProjeto::fecharPelaBarraDeTitulo()
{
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    amb_.msg->clear();
    // No answer is queued, so Yes saves. The incomplete project fails validation, and the window
    // stays open.
    f_->close(); // incomplete: Yes (the default answer) and the save refuses
    QVERIFY(f_);
    QVERIFY(f_->isVisible());
    QCOMPARE(amb_.msg->texts().first(), QStringLiteral("Deseja gravar as alterações antes de prosseguir?"));
    // The first message is the save question, and at least one message from the refused save
    // follows it.
    QVERIFY(amb_.msg->texts().size() >= 2); // then what the save refused

    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 2);
    preencheBasico(QStringLiteral("Salvo ao fechar"));
    amb_.msg->clear();
    f_->close();
    // The complete project saves on close, and the deferred delete is flushed so f_ clears.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f_.isNull());
    QCOMPARE(consulta("select TITULO from PROJ_PROJETOS"), QStringList{"Salvo ao fechar"});
    // isVisibleTo, because the main window itself may not be shown during the test.
    QVERIFY(amb_.w->sideBar()->isVisibleTo(amb_.w.get()));
    QVERIFY(amb_.w->findChild<QPushButton *>(QStringLiteral("BtEncerrar"))->isEnabled());

    f_ = qobject_cast<TFDadosProjetos *>(amb_.w->openWindow(QStringLiteral("FDProjeto")));
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    digita(QStringLiteral("edTitulo"), QStringLiteral("Descartado"));
    // No discards "Descartado", so only the project saved on close remains.
    amb_.msg->answers.enqueue(app::Answer::No);
    f_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f_.isNull());
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"1"});
}

void TstGravacaoProjeto::cancelarEValidacao()
{
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 2);
    // "Cancelar", Yes: the save runs and stops at the first missing entry
    QCOMPARE(achar<QToolButton>(QStringLiteral("BtFechar"))->text(), QStringLiteral("Cancelar"));
    clica(QStringLiteral("BtFechar"));
    // Three messages in order: the save question, the ethics question with its default Yes, and
    // the missing title.
    QCOMPARE(amb_.msg->texts(), (QStringList{QStringLiteral("Deseja gravar as alterações antes de prosseguir?"),
                                             QString::fromUtf8(projects::MensagemConfirmaComite),
                                             QString::fromUtf8(projects::MensagemSemTitulo)}));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Edicao);
    // The window stays editing and shows node 102, where the title is.
    QCOMPARE(f_->abaAtual(), 102);
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"0"});

    // a document of another organ spares the question; an impossible date is refused
    preencheBasico(QStringLiteral("Validado"));
    // 31/02 is not a date, and it gets the same message as a missing start, on node 103.
    digita(QStringLiteral("dtInicio"), QStringLiteral("31/02/2027"));
    amb_.msg->clear();
    clica(QStringLiteral("BtGravar"));
    QCOMPARE(amb_.msg->texts().last(), QString::fromUtf8(projects::MensagemSemInicio));
    QCOMPARE(f_->abaAtual(), 103);

    // "Cancelar", No: nothing saved, the editor back to its start
    digita(QStringLiteral("dtInicio"), QString());
    amb_.msg->clear();
    amb_.msg->answers.enqueue(app::Answer::No);
    clica(QStringLiteral("BtFechar"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Navegacao);
    QCOMPARE(achar<QToolButton>(QStringLiteral("BtFechar"))->text(), QStringLiteral("Fechar"));
    QVERIFY(achar<QLineEdit>(QStringLiteral("edTitulo"))->text().isEmpty());
    // Back in Navegacao, the tab panel is hidden.
    QVERIFY(!achar<QWidget>(QStringLiteral("pnAbas"))->isVisible());
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"0"});
}

void TstGravacaoProjeto::documentosGrandes()
{
    QString resumo;
    for (int i = 0; i < 10000; ++i)
        resumo += QStringLiteral("palavra%1 ").arg(i % 97);
    QByteArray rtf = Rtf;
    // Pads the file with 'x' to exactly 3,000,000 bytes.
    rtf += QByteArray(3000000 - rtf.size(), 'x');
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 2);
    preencheBasico(QStringLiteral("Grande"));
    achar<QPlainTextEdit>(QStringLiteral("mmResumo"))->setPlainText(resumo);
    // This choice replaces the small file that preencheBasico picked, so only the large file's md5
    // is stored.
    amb_.msg->fileNames.enqueue(arquivo(QStringLiteral("grande.rtf"), rtf));
    clica(QStringLiteral("BtProcuraArquivo"));
    clica(QStringLiteral("BtGravar"));
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Visualizacao);
    QCOMPARE(consulta("select CRC_MD5 from PROJ_ARQUIVO"), QStringList{projects::md5Hex(rtf)});

    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    abre(QStringLiteral("Grande"));
    // After reopening, the full 3,000,000 bytes are back in the buffer, as is the whole summary.
    QCOMPARE(f_->bufferAnexo, rtf);
    QCOMPARE(achar<QPlainTextEdit>(QStringLiteral("mmResumo"))->toPlainText(), resumo);
}

// The project file deleted after it was chosen: the save says so, naming
// the file, writes nothing and keeps what the user typed; a plan file
// deleted before its "Confirmar" gets the same message.
void TstGravacaoProjeto::arquivoApagadoAntesDeGravar()
{
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 2);
    preencheBasico(QStringLiteral("Arquivo apagado"));
    // The path that preencheBasico chose, which is removed next.
    const QString escolhido = achar<QLineEdit>(QStringLiteral("feArquivo"))->text();
    QVERIFY(QFile::remove(escolhido));
    amb_.msg->clear();
    clica(QStringLiteral("BtGravar"));
    // The expected text is built by the same function with Inexistente. It must contain the path.
    const QString mensagem = projects::mensagemProblemaAnexo(projects::ProblemaAnexo::Inexistente, escolhido);
    QVERIFY(mensagem.contains(escolhido));
    QCOMPARE(amb_.msg->texts().last(), mensagem);
    QCOMPARE(amb_.msg->shown.last().icon, app::Icon::Warning);
    QCOMPARE(f_->estado(), TFDadosProjetos::Estado::Edicao);
    // The window stays editing on node 104 and keeps the typed fields.
    QCOMPARE(f_->abaAtual(), 104);
    QCOMPARE(achar<QLineEdit>(QStringLiteral("feArquivo"))->text(), escolhido);
    QCOMPARE(achar<QLineEdit>(QStringLiteral("edTitulo"))->text(), QStringLiteral("Arquivo apagado"));
    QCOMPARE(consulta("select count(*) from PROJ_PROJETOS"), QStringList{"0"});

    // Moves to node 110 to add a plan.
    f_->SelecionaNo(110);
    clica(QStringLiteral("BtAddPlano"));
    digita(QStringLiteral("edTituloPlano"), QStringLiteral("Plano apagado"));
    const QString plano = arquivo(QStringLiteral("plano apagado.rtf"), Rtf);
    amb_.msg->fileNames.enqueue(plano);
    clica(QStringLiteral("BtProcuraArquivoPlano"));
    // The plan file is removed after it was chosen and before its Confirmar.
    QVERIFY(QFile::remove(plano));
    amb_.msg->clear();
    clica(QStringLiteral("BtConfirmaPlano"));
    QCOMPARE(amb_.msg->texts(),
             QStringList{projects::mensagemProblemaAnexo(projects::ProblemaAnexo::Inexistente, plano)});
    // The refused plan leaves the panel open.
    QVERIFY(f_->painelAberto);
}

void TstGravacaoProjeto::subRegistrosRecusados_data()
{
    // Columns per row: the add button, the combo to choose from, the confirm button and the
    // expected refusal text.
    QTest::addColumn<QString>("adicionar");
    QTest::addColumn<QString>("escolha");
    QTest::addColumn<QString>("confirmar");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("orientador") << "BtAddOrientador" << "rxOrientadores" << "BtConfirmaTreeOrientadores"
                                << "Orientador já cadastrado!";
    QTest::newRow("auxiliar") << "BtAddAuxiliar" << "rxAuxiliares" << "BtConfirmaTreeAuxiliares"
                              << "Auxiliar já cadastrado!";
    QTest::newRow("órgão") << "BtAddVincOrgao" << "rxVincOrgaos" << "BtConfirmatreeVincOrgaos"
                           << "Área/Setor já cadastrado!";
    QTest::newRow("curso") << "BtAddVincCurso" << "rxVincCursos" << "BtConfirmatreeVincCursos"
                           << "Curso já cadastrado!";
    QTest::newRow("departamento") << "BtAddDepartamento" << "rxDepartamento" << "BtConfirmatreeDepartamentos"
                                  << "Departamento já cadastrado!";
}

void TstGravacaoProjeto::subRegistrosRecusados()
{
    QFETCH(QString, adicionar);
    QFETCH(QString, escolha);
    QFETCH(QString, confirmar);
    QFETCH(QString, mensagem);
    // An extension activity is used here, since it offers every list in the table, departments
    // included.
    achar<QAction>(QStringLiteral("InserirExtensao"))->trigger();
    for (int vez = 0; vez < 2; ++vez) {
        clica(adicionar);
        // Each pass picks index 0, so the second pass repeats the first entry and must be refused.
        escolhe(escolha);
        clica(confirmar);
    }
    QCOMPARE(amb_.msg->texts(), QStringList{mensagem});
    // After the refused confirm, the panel is closed.
    QVERIFY(!f_->painelAberto);

    // a participant needs a type; the panel stays open without one
    amb_.msg->clear();
    clica(QStringLiteral("BtAddParticipante"));
    digita(QStringLiteral("edNomeParticipante"), QStringLiteral("Sem tipo"));
    // A name but no type.
    clica(QStringLiteral("BtConfirmatreeParticipantes"));
    QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("É preciso selecionar o tipo de Participante!")});
    QVERIFY(f_->painelAberto);
}

// The editor is a widget window, so a full application object is started.
QTEST_MAIN(TstGravacaoProjeto)
#include "tst_gravacaoprojeto.moc"
