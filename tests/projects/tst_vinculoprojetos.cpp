// Linking a project to other projects: the candidates come from the central
// database, fetched only when the user agrees to connect, through the data
// module's own connection; repeats are refused; projects of other
// institutions are typed.
#include "AppFixture.h"
#include "JanelaEditor.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "projects/EntryList.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/UDadosProjetos.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using principal::TFormPrincipal;
using projects::TFDadosProjetos;

namespace {

// The "\r" characters are part of the expected text. The recorded question must match it exactly,
// line breaks included.
const QString Pergunta = QStringLiteral("Atenção!!\rÉ Necessário conexão com o Servidor da Reitoria para atualizar "
                                        "os registros de Projetos Existentes\rpara vincular ao Projeto editado");

// Reads the display text of column 0 of every row, in model order.
QStringList textos(const QListView *v)
{
    QStringList r;
    for (int i = 0; i < v->model()->rowCount(); ++i)
        r << v->model()->index(i, 0).data().toString();
    return r;
}

} // namespace

class TstVinculoProjetos : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/vinculoprojetos-XXXXXX")};
    // w_ owns the main window. f_ is a QPointer, so it becomes null if the editor is destroyed
    // with the window.
    std::unique_ptr<TFormPrincipal> w_;
    QPointer<TFDadosProjetos> f_;

    template <typename T>
    T *achar(const QString &nome)
    {
        return testsupport::componente<T>(f_, nome);
    }
    void clica(const QString &nome) { achar<QAbstractButton>(nome)->click(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void candidatosDaReitoria();
    void projetoDeOutraInstituicao();
};

// Builds a local database with reference data and a fresh central one in the temporary folder. It
// points the application at them through the environment and the config, then opens the editor.
void TstVinculoProjetos::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QString local = testsupport::localWithReferenceData(dir_.path(), QStringLiteral("local.fdb"));
    const QString central =
        testsupport::freshDatabase(schema::Kind::Central, dir_.path(), QStringLiteral("central.fdb"), true);
    // The variable is set before abreEditor, so the opened window reads the config written into
    // this folder.
    qputenv("TALVO_APP_DIR", dir_.path().toLocal8Bit());
    testsupport::writeConfig(dir_.path(), local, central);
    testsupport::publishDigest(central);
    {
        // person 2 coordinates 900 and 902 (inactive), advises 901 of person 3
        fb::Database db(central, testsupport::sysdba());
        db.connect();
        // The expected candidates for person 2 are 901, advised, and 900, coordinated. 902 is
        // inactive and 903 has no link to person 2.
        for (const char *sql :
             {"insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (900, 'Zebra própria', 2, 'S')",
              "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (901, 'Abelhas do vale', 3, 'S')",
              "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (902, 'Inativo', 2, 'N')",
              "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) values (903, 'De outro', 3, 'S')",
              "insert into PROJ_ORIENTADORXPROJETO (COD_PROJETO, COD_PESSOA) values (901, 2)"})
            fb::Query(db, QString::fromUtf8(sql)).exec();
        // Committing makes the rows visible to the editor's own connection to the central
        // database.
        db.defaultTransaction().commit();
    }
    f_ = testsupport::abreEditor(w_, local);
    QVERIFY(f_);
}

void TstVinculoProjetos::cleanupTestCase()
{
    // The editor goes first, while its main window still exists. Deleting a null QPointer target
    // does nothing.
    delete f_.data();
    w_.reset();
}

void TstVinculoProjetos::candidatosDaReitoria()
{
    // Records each message text shown and answers questions from its queue.
    testsupport::ScriptedMessages msg;
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    auto *candidatos = achar<QComboBox>(QStringLiteral("rxProjetoVinculo"));

    // No: no connection, an empty candidate panel, the question again next time
    msg.answers.enqueue(app::Answer::No);
    clica(QStringLiteral("BtAddVincProjeto"));
    QCOMPARE(msg.texts(), QStringList{Pergunta});
    QVERIFY(!f_->DMDadosProjetos()->DBReitoria().connected());
    QVERIFY(!achar<QWidget>(QStringLiteral("pnVincProjeto"))->isHidden());
    QCOMPARE(candidatos->count(), 0);
    QVERIFY(!f_->painelAberto); // outside the insertion-panel mechanism
    // Confirming with no candidate only closes the panel and adds nothing.
    clica(QStringLiteral("BtConfirmaVincProjeto"));
    QVERIFY(achar<QWidget>(QStringLiteral("pnVincProjeto"))->isHidden());

    // Yes: the user's active projects, coordinated or advised, by title
    msg.clear();
    clica(QStringLiteral("BtAddVincProjeto"));
    QCOMPARE(msg.texts(), QStringList{Pergunta});
    QVERIFY(f_->DMDadosProjetos()->DBReitoria().connected());
    QStringList titulos;
    for (int i = 0; i < candidatos->count(); ++i)
        titulos << candidatos->itemText(i);
    // The candidates are ordered by title, so 901 comes before 900. Their texts are compared
    // exactly as shown.
    QCOMPARE(titulos, (QStringList{QStringLiteral("ABELHAS DO VALE"), QStringLiteral("Zebra própria")}));
    candidatos->setCurrentIndex(0);
    clica(QStringLiteral("BtConfirmaVincProjeto"));
    auto *lista = achar<QListView>(QStringLiteral("treeVincProjetos"));
    QCOMPARE(textos(lista), QStringList{QStringLiteral("ABELHAS DO VALE")});
    // The list entry keeps the central project key in ChaveRole, not just its title.
    QCOMPARE(lista->model()->index(0, 0).data(projects::EntryList::ChaveRole).toInt(), 901);

    // the candidates stay for this project: no question; a repeat is refused
    msg.clear();
    // The candidates are already loaded for this project, so no question is asked. Choosing the
    // same project again is refused with a message, and the list stays at one entry.
    clica(QStringLiteral("BtAddVincProjeto"));
    candidatos->setCurrentIndex(0);
    clica(QStringLiteral("BtConfirmaVincProjeto"));
    QCOMPARE(msg.texts(), QStringList{QStringLiteral("Projeto já cadastrado!")});
    QCOMPARE(textos(lista).size(), 1);
}

void TstVinculoProjetos::projetoDeOutraInstituicao()
{
    testsupport::ScriptedMessages msg;
    // A new research insertion starts with an empty link list, so only the typed project is
    // expected.
    achar<QAction>(QStringLiteral("InserirPesquisa"))->trigger();
    clica(QStringLiteral("BtAddOutraInst"));
    achar<QLineEdit>(QStringLiteral("edTituloOutraInst"))->setText(QStringLiteral("Rede de Sementes"));
    achar<QLineEdit>(QStringLiteral("edInstituicaoOutra"))->setText(QStringLiteral("UFSC"));
    clica(QStringLiteral("BtConfirmaOutraInst"));
    // an empty title adds nothing
    clica(QStringLiteral("BtAddOutraInst"));
    clica(QStringLiteral("BtConfirmaOutraInst"));
    auto *lista = achar<QListView>(QStringLiteral("treeVincProjetos"));
    // A project of another institution is shown as "title - institution".
    QCOMPARE(textos(lista), QStringList{QStringLiteral("Rede de Sementes - UFSC")});
    // Typed projects carry key 0, since they have no central record.
    QCOMPARE(lista->model()->index(0, 0).data(projects::EntryList::ChaveRole).toInt(), 0);
    // The empty title is refused silently. No message is recorded.
    QVERIFY(msg.texts().isEmpty());
}

QTEST_MAIN(TstVinculoProjetos)
#include "tst_vinculoprojetos.moc"
