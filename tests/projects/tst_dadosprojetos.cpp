// The project editor opened from the main window by a demo professor: its
// caption and tabs, the lookup choices of a new project, the button states,
// the navigation refused while an insertion panel is open and the start of
// a new project emptying the previous one.
#include "JanelaEditor.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "projects/DadosProjeto.h"
#include "projects/EntryList.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/UDadosProjetos.h"
#include "transfer/UEnvioProjetos.h"

#include "app/OutlookBar.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using principal::TFormPrincipal;
using projects::TFDadosProjetos;

namespace {

} // namespace

// Each test reopens the main window and the editor over a single local database. That database is
// built once in initTestCase, so rows written by one test remain for the later ones.
class TstDadosProjetos : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/dadosprojetos-XXXXXX")};
    QString local_;
    std::unique_ptr<TFormPrincipal> w_;
    QPointer<TFDadosProjetos> f_;

    // Looks up a child of the editor by object name; the returned type is the caller's choice.
    template <typename T>
    T *achar(const QString &nome)
    {
        return testsupport::componente<T>(f_, nome);
    }
    // Starts a new project through the editor's action of that name, as the toolbar would.
    void novoProjeto(const QString &acao)
    {
        achar<QAction>(acao)->trigger();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void legendaEAbas();
    void escolhasDoProfessor();
    void estados_data();
    void estados();
    void painelRecusaTrocaDeAba();
    void novoProjetoEsvazia();
    void escolhaDoEdital_data();
    void escolhaDoEdital();
    void fecharFechaAJanela();
    void linkDeEnvio();
    void envioEmSeuTamanho();
    void grupoDoProjetoAberto();
    void restauraSemMaximizar();
};

void TstDadosProjetos::initTestCase()
{
    QVERIFY(dir_.isValid());
    // A local database with reference data is built once in the temporary folder, which lives as
    // long as the test object.
    local_ = testsupport::localWithReferenceData(dir_.path(), QStringLiteral("local.fdb"));
}

// person 2: a professor of the central campus and of the hospital
void TstDadosProjetos::init()
{
    // person 2: a professor of the central campus and of the hospital
    f_ = testsupport::abreEditor(w_, local_);
    // Every test relies on the editor being open, so a failure here stops that test at once.
    QVERIFY(f_);
}

void TstDadosProjetos::cleanup()
{
    // The editor goes before the main window that holds it. f_ is a QPointer, so after
    // fecharFechaAJanela it is null and the delete does nothing.
    delete f_.data();
    w_.reset();
}

void TstDadosProjetos::legendaEAbas()
{
    QCOMPARE(f_->objectName(), QStringLiteral("FDadosProjetos"));
    QCOMPARE(f_->windowTitle(), QStringLiteral("Inserção / Alteração Projetos"));
    // abreEditor asks for the side bar to be hidden while the editor is shown.
    QVERIFY(!w_->sideBar()->isVisible());
    auto *pg = achar<QTabWidget>(QStringLiteral("PgPrincipal"));
    auto *dados = achar<QTabWidget>(QStringLiteral("PgDados"));
    QStringList abas;
    for (int i = 0; i < dados->count(); ++i)
        abas << dados->tabText(i);
    QCOMPARE(abas, (QStringList{QStringLiteral("Edital"), QStringLiteral("Identificação"),
                                QStringLiteral("Dados Básicos"), QStringLiteral("Arquivo"),
                                QStringLiteral("Comitê de Ética"), QStringLiteral("Equipe"),
                                QStringLiteral("Parcerias"), QStringLiteral("Vínculos"), QStringLiteral("Recursos"),
                                QStringLiteral("Subprojetos/PTB's")}));
    // The third page of PgPrincipal stays hidden in every state.
    QVERIFY(!pg->isTabVisible(2));
    // Until a project is started only the toolbar shows.
    QVERIFY(!achar<QWidget>(QStringLiteral("pnAbas"))->isVisible());
    QVERIFY(!achar<QWidget>(QStringLiteral("treeAbas"))->isVisible());
}

void TstDadosProjetos::escolhasDoProfessor()
{
    novoProjeto(QStringLiteral("InserirPesquisa"));
    auto *campus = achar<QComboBox>(QStringLiteral("rxCampusProjeto"));
    // the hospital, outside the ZUV, is never offered
    QCOMPARE(campus->count(), 1);
    // The only campus offered is code 1, and it is already selected.
    QCOMPARE(campus->currentData().toInt(), 1);
    QCOMPARE(campus->currentIndex(), 0);
    // The edital choices are filled, but none is selected, so the user must pick one.
    QCOMPARE(achar<QComboBox>(QStringLiteral("rxEdital"))->count(), 4);
    QCOMPARE(achar<QComboBox>(QStringLiteral("rxEdital"))->currentIndex(), -1);
    QVERIFY(!testsupport::itens(achar<QComboBox>(QStringLiteral("rxOrientadores"))).isEmpty());
    QVERIFY(!achar<QLabel>(QStringLiteral("lbCoordenador"))->text().isEmpty());
}

void TstDadosProjetos::estados_data()
{
    QTest::addColumn<QString>("acao");
    // Inserir Renovar Alterar Excluir Gravar Localizar
    QTest::addColumn<QList<bool>>("botoes"); // Inserir Renovar Alterar Excluir Gravar Localizar
    QTest::addColumn<QString>("fechar");
    QTest::addColumn<bool>("campos");
    QTest::addColumn<int>("aba");
    QTest::addColumn<bool>("extensao");
    // Navigation, with no action triggered: only Inserir and Localizar are enabled, the fields are
    // locked, and the close button reads Fechar.
    QTest::newRow("navegação") << QString() << QList<bool>{true, false, false, false, false, true}
                               << QStringLiteral("Fechar") << false << 101 << false;
    // While editing, only Gravar is enabled, and the close button becomes Cancelar.
    QTest::newRow("novo projeto") << QStringLiteral("InserirPesquisa")
                                  << QList<bool>{false, false, false, false, true, false} << QStringLiteral("Cancelar")
                                  << true << 101 << false;
    // An extension activity lands on a different current tab and sets modality 3.
    QTest::newRow("atividade de extensão") << QStringLiteral("InserirExtensao")
                                           << QList<bool>{false, false, false, false, true, false}
                                           << QStringLiteral("Cancelar") << true << 102 << true;
}

void TstDadosProjetos::estados()
{
    QFETCH(QString, acao);
    QFETCH(QList<bool>, botoes);
    QFETCH(QString, fechar);
    QFETCH(bool, campos);
    QFETCH(int, aba);
    QFETCH(bool, extensao);
    if (!acao.isEmpty())
        novoProjeto(acao);
    const QStringList nomes = {QStringLiteral("BtInserir"), QStringLiteral("BtRenovar"), QStringLiteral("BtAlterar"),
                               QStringLiteral("BtExcluir"), QStringLiteral("BtGravar"), QStringLiteral("BtLocalizar")};
    for (int i = 0; i < nomes.size(); ++i)
        QVERIFY2(achar<QToolButton>(nomes.at(i))->isEnabled() == botoes.at(i), qPrintable(nomes.at(i)));
    auto *btFechar = achar<QToolButton>(QStringLiteral("BtFechar"));
    QCOMPARE(btFechar->text(), fechar);
    // The close button's tooltip follows its caption in every state.
    QCOMPARE(btFechar->toolTip(), fechar);
    // The send link is enabled exactly when the fields are locked, that is, in navigation.
    QCOMPARE(achar<QLabel>(QStringLiteral("lbEnviar"))->isEnabled(), !campos);
    QCOMPARE(achar<QLineEdit>(QStringLiteral("edTitulo"))->isEnabled(), campos);
    QCOMPARE(achar<QLineEdit>(QStringLiteral("edTitulo"))->isReadOnly(), !campos);
    QCOMPARE(achar<QComboBox>(QStringLiteral("rxEdital"))->isEnabled(), campos);
    QCOMPARE(achar<QPushButton>(QStringLiteral("BtAddFonteFin"))->isEnabled(), campos);
    QCOMPARE(f_->abaAtual(), aba);
    QCOMPARE(f_->modalidade, extensao ? 3 : 0);
    // The second page of PgPrincipal is enabled in navigation and for an extension activity, and
    // disabled for a research project.
    QCOMPARE(achar<QTabWidget>(QStringLiteral("PgPrincipal"))->isTabEnabled(1), extensao || acao.isEmpty());
}

void TstDadosProjetos::painelRecusaTrocaDeAba()
{
    // Captures message boxes so their texts can be checked without a user.
    testsupport::ScriptedMessages mensagens;
    novoProjeto(QStringLiteral("InserirPesquisa"));
    // without an edital the sources panel does not open
    QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtAddFonteFin")), Qt::LeftButton);
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Selecione o Edital!")});
    QVERIFY(!f_->painelAberto);
    mensagens.clear();
    // Once an edital is chosen, the same click opens the panel. This disables Gravar and the tab
    // tree and hides the sources list.
    projects::selecionaChave(achar<QComboBox>(QStringLiteral("rxEdital")), 1);
    QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtAddFonteFin")), Qt::LeftButton);
    QVERIFY(f_->painelAberto);
    QVERIFY(!achar<QToolButton>(QStringLiteral("BtGravar"))->isEnabled());
    QVERIFY(!achar<QTreeWidget>(QStringLiteral("treeAbas"))->isEnabled());
    QVERIFY(!achar<QListView>(QStringLiteral("TreeEdital"))->isVisible());

    // Neither tab control can move away while the panel is open: the current tab stays at 101.
    achar<QTabWidget>(QStringLiteral("PgDados"))->setCurrentIndex(3);
    QCOMPARE(f_->abaAtual(), 101);
    achar<QTabWidget>(QStringLiteral("PgPrincipal"))->setCurrentIndex(1);
    QCOMPARE(f_->abaAtual(), 101);
    QVERIFY(mensagens.shown.isEmpty()); // refused without a word

    // Confirming closes the panel and restores Gravar. The same tab change then succeeds, and the
    // tree follows to "Arquivo", the fourth tab of PgDados.
    QTest::mouseClick(achar<QPushButton>(QStringLiteral("BtConfirmaTreeEdital")), Qt::LeftButton);
    QVERIFY(!f_->painelAberto);
    QVERIFY(achar<QToolButton>(QStringLiteral("BtGravar"))->isEnabled());
    achar<QTabWidget>(QStringLiteral("PgDados"))->setCurrentIndex(3);
    QCOMPARE(f_->abaAtual(), 104);
    QCOMPARE(achar<QTreeWidget>(QStringLiteral("treeAbas"))->currentItem()->text(0), QStringLiteral("Arquivo"));
}

void TstDadosProjetos::novoProjetoEsvazia()
{
    novoProjeto(QStringLiteral("InserirPesquisa"));
    // Leaves traces of a previous project in every kind of state: a field, a list, the attachment
    // buffer, the project code and a numeric box.
    achar<QLineEdit>(QStringLiteral("edTitulo"))->setText(QStringLiteral("Antigo"));
    f_->DMDadosProjetos(); // the lists of the previous project
    auto *fontes = qobject_cast<projects::EntryList *>(achar<QListView>(QStringLiteral("TreeEdital"))->model());
    fontes->adiciona(QStringLiteral("Velha"), 0, 9);
    f_->bufferAnexo = QByteArray("anexo");
    f_->codProjeto = 7;
    achar<QLineEdit>(QStringLiteral("edVagasMin"))->setText(QStringLiteral("12"));

    // Starting a new project of the other kind must clear all of them.
    novoProjeto(QStringLiteral("InserirExtensao"));
    QVERIFY(achar<QLineEdit>(QStringLiteral("edTitulo"))->text().isEmpty());
    QVERIFY(fontes->isEmpty());
    QVERIFY(f_->bufferAnexo.isEmpty());
    QCOMPARE(f_->codProjeto, 0);
    // The person is kept; only the project's own data is reset.
    QCOMPARE(f_->codPessoa, 2);
    // A numeric box is reset to "0", not emptied.
    QCOMPARE(achar<QLineEdit>(QStringLiteral("edVagasMin"))->text(), QStringLiteral("0"));
    // The ethics answers are rebuilt with one row per questionnaire question, each answered "N".
    QCOMPARE(f_->DMDadosProjetos()->CDSCEP.size(), f_->DMDadosProjetos()->questionario().size());
    for (const projects::LinhaCEP &q : f_->DMDadosProjetos()->CDSCEP)
        QCOMPARE(q.RESPOSTA, QStringLiteral("N"));
}

// An extension activity starts with modality 3; the chosen edital's
// modality replaces it and decides the extension tab.
void TstDadosProjetos::escolhaDoEdital_data()
{
    // Rows give the edital chosen, the source keys the list must hold afterwards, and the modality
    // that results.
    QTest::addColumn<int>("edital");
    QTest::addColumn<QList<int>>("fontes");
    QTest::addColumn<int>("modalidade");
    QTest::newRow("PIBIC, várias fontes") << 1 << QList<int>{} << 1;
    // An edital with a single source fills the list with that source. The other editais leave it
    // empty.
    QTest::newRow("uma só fonte") << 2 << QList<int>{2} << 2;
    QTest::newRow("PIBEX") << 3 << QList<int>{} << 3;
}

void TstDadosProjetos::escolhaDoEdital()
{
    QFETCH(int, edital);
    QFETCH(QList<int>, fontes);
    QFETCH(int, modalidade);
    // Starts as an extension activity, so the extension page is enabled before any edital is
    // chosen.
    novoProjeto(QStringLiteral("InserirExtensao"));
    auto *dados = achar<QTabWidget>(QStringLiteral("PgDados"));
    QVERIFY(achar<QTabWidget>(QStringLiteral("PgPrincipal"))->isTabEnabled(1));
    auto *rx = achar<QComboBox>(QStringLiteral("rxEdital"));
    auto *lista = qobject_cast<projects::EntryList *>(achar<QListView>(QStringLiteral("TreeEdital"))->model());
    // An entry from another edital, to show that choosing an edital clears whatever the list held.
    lista->adiciona(QStringLiteral("de outro edital"), 0, 99);
    rx->setCurrentIndex(rx->findData(edital));
    QList<int> chaves;
    for (const projects::Entrada &e : lista->entradas())
        chaves << e.chave;
    QCOMPARE(chaves, fontes);
    QCOMPARE(f_->modalidade, modalidade);
    // After the choice, the extension page is enabled only when the edital's modality is 3.
    QCOMPARE(achar<QTabWidget>(QStringLiteral("PgPrincipal"))->isTabEnabled(1), modalidade == 3);
    // The last tab of PgDados stays enabled whatever the modality.
    QVERIFY(dados->isTabEnabled(dados->count() - 1));
    QVERIFY(!achar<QLabel>(QStringLiteral("lbModalidade"))->text().isEmpty());
}

void TstDadosProjetos::fecharFechaAJanela()
{
    QTest::mouseClick(achar<QToolButton>(QStringLiteral("BtFechar")), Qt::LeftButton);
    // The editor is removed through a posted deletion, which must be delivered before the QPointer
    // reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f_.isNull());
    // With the editor gone, the side bar is shown again.
    QVERIFY(w_->sideBar()->isVisibleTo(w_.get()));
}

// "Clique aqui para enviar": the sending window takes the editor's place,
// with the main window still locked and its side bar hidden.
void TstDadosProjetos::linkDeEnvio()
{
    QPointer<QWidget> envio;
    // The send command's factory is replaced by a plain widget. The lambda writes into the test's
    // own QPointer, so the test can see the widget was made.
    w_->registerWindow(QStringLiteral("GerarRecibo1"), {[&envio](TFormPrincipal &p) -> QWidget * {
                                                            envio = new QWidget(&p);
                                                            return envio;
                                                        },
                                                        true});
    auto *link = achar<QLabel>(QStringLiteral("lbEnviar"));
    // In navigation the link is enabled.
    QVERIFY(link->isEnabled());
    novoProjeto(QStringLiteral("InserirPesquisa"));
    QVERIFY(!link->isEnabled()); // not while editing
    // Going back to navigation re-enables the link, which is then triggered by emitting its signal
    // directly.
    f_->BotoesEstado(TFDadosProjetos::Estado::Navegacao);
    emit link->linkActivated(QStringLiteral("#"));
    // The editor's deletion is posted, so it is delivered before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f_.isNull());
    QVERIFY(envio);
    QVERIFY(!w_->sideBar()->isVisibleTo(w_.get()));
    // The main window stays locked: its BtEncerrar button remains disabled while the sending
    // window is open.
    QVERIFY(!w_->findChild<QPushButton *>(QStringLiteral("BtEncerrar"))->isEnabled());
}

// "Clique aqui para enviar" from the maximised editor: the sending window
// opens at its own size, not maximised after the editor; maximised and
// restored by the user, it comes back to that size and place.
void TstDadosProjetos::envioEmSeuTamanho()
{
    // Gives the MDI area a known size, with the events processed so the layout takes it before the
    // editor's state is read.
    w_->resize(1024, 768);
    QCoreApplication::processEvents();
    // This time the real sending window is registered, so its own size can be checked.
    w_->registerWindow(QStringLiteral("GerarRecibo1"),
                       {[](TFormPrincipal &p) -> QWidget * { return new transfer::TFEnvioProjetos(&p); }, true});
    QVERIFY(qobject_cast<QMdiSubWindow *>(f_->parentWidget())->isMaximized());
    emit achar<QLabel>(QStringLiteral("lbEnviar"))->linkActivated(QStringLiteral("#"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f_.isNull());
    QPointer<transfer::TFEnvioProjetos> envio = w_->findChild<transfer::TFEnvioProjetos *>();
    QVERIFY(envio);
    auto *sub = qobject_cast<QMdiSubWindow *>(envio->parentWidget());
    QVERIFY(sub);
    QCoreApplication::processEvents();
    // The sending window opens at its own size of 780 by 560 even though the editor was maximised.
    QVERIFY(!sub->isMaximized());
    QCOMPARE(envio->size(), QSize(780, 560));
    const QRect normal = sub->geometry();
    // The whole normal frame fits in the client area; on failure, the message gives the frame and
    // the area.
    QVERIFY2(QRect(QPoint(0, 0), sub->parentWidget()->size()).contains(normal),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(normal.x()).arg(normal.y()).arg(normal.width()).arg(normal.height()).arg(sub->parentWidget()->width()).arg(sub->parentWidget()->height())));
    sub->showMaximized();
    QCoreApplication::processEvents();
    QVERIFY(sub->isMaximized());
    sub->showNormal();
    QCoreApplication::processEvents();
    // Maximising and then restoring brings back exactly the geometry it first opened with.
    QCOMPARE(sub->geometry(), normal);
    // At that size the grid needs no horizontal scrolling.
    QCOMPARE(envio->DBGrid1->horizontalScrollBar()->maximum(), 0);
    // cleanup only deletes the editor, so the sending window is removed here.
    delete envio.data();
}

// The research group's labels belong to the project on show: opening a
// project without a group after one with a group leaves them empty.
void TstDadosProjetos::grupoDoProjetoAberto()
{
    for (int grupo : {3, 0}) {
        projects::DadosProjeto d;
        d.codPessoa = 2;
        d.codPessoaLogada = 2;
        d.titulo = grupo ? QStringLiteral("Projeto com grupo") : QStringLiteral("Projeto sem grupo");
        d.modalidade = 1;
        d.codEdital = 1;
        d.numEdital = QStringLiteral("001");
        d.codGrupoPesquisa = grupo;
        d.codLinhaPesquisa = grupo ? 6 : 0;
        f_->DMDadosProjetos()->gravaProjeto(d);
    }
    // Commits the two projects, keeping the transaction open, so the search finds them.
    w_->IBTransact().commitRetaining();
    const QStringList rotulos{QStringLiteral("lbTipoGrupo"), QStringLiteral("lbGArea"), QStringLiteral("lbArea")};
    // Opens a project the way the user does: search mode, a search by title that must match
    // exactly one row, then opening the result.
    auto abre = [&](const QString &titulo) {
        f_->Localizar();
        f_->Busca(titulo);
        QCOMPARE(f_->linhasBusca().size(), 1);
        f_->AbreProjeto();
    };
    abre(QStringLiteral("Projeto com grupo"));
    QCOMPARE(achar<QComboBox>(QStringLiteral("rxGrupoPesquisa"))->currentData().toInt(), 3);
    for (const QString &nome : rotulos)
        QVERIFY2(!achar<QLabel>(nome)->text().isEmpty(), qPrintable(nome));
    abre(QStringLiteral("Projeto sem grupo"));
    // No group means no selection in the combo, not the previous project's group.
    QCOMPARE(achar<QComboBox>(QStringLiteral("rxGrupoPesquisa"))->currentIndex(), -1);
    for (const QString &nome : rotulos)
        QVERIFY2(achar<QLabel>(nome)->text().isEmpty(), qPrintable(achar<QLabel>(nome)->text()));
}

// The editor opens maximised; the frame's restore button then gives it a
// frame of its own inside the client area, and it stays so while the user
// works in it.
void TstDadosProjetos::restauraSemMaximizar()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(f_->parentWidget());
    QVERIFY(sub);
    QVERIFY(sub->isMaximized());
    // Restoring from maximised gives the editor a normal frame that fits inside the client area.
    sub->showNormal();
    QCoreApplication::processEvents();
    QVERIFY(!sub->isMaximized());
    QVERIFY(QRect(QPoint(0, 0), sub->parentWidget()->size()).contains(sub->geometry()));
    // Starting a project and selecting a tab node must not maximise the frame again.
    novoProjeto(QStringLiteral("InserirPesquisa"));
    f_->SelecionaNo(103);
    QCoreApplication::processEvents();
    QVERIFY(!sub->isMaximized());
    // Maximising is still possible after restoring.
    sub->showMaximized();
    QVERIFY(sub->isMaximized());
}

// The tests show real widgets, so a GUI application is needed.
QTEST_MAIN(TstDadosProjetos)
#include "tst_dadosprojetos.moc"
