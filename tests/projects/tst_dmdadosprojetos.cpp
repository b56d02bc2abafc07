// Lookup lists, entry lists and working tables of the project editor's data module.
#include "projects/DadosProjeto.h"
#include "projects/EntryList.h"
#include "projects/UDMDadosProjetos.h"

#include "TestDatabases.h"
#include "app/ConectaReitoria.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace projects;

using Lista = std::function<ListaOpcoes(TDMDadosProjetos &)>;
// Registering the function type lets each data row carry a call on the module, so one test body
// can check many lists.
Q_DECLARE_METATYPE(Lista)

namespace {

// Returns the keys in list order, so comparing them checks the order of the options as well as
// which ones are present.
QList<int> chaves(const ListaOpcoes &lista)
{
    QList<int> r;
    for (const OpcaoLista &o : lista)
        r << o.chave;
    return r;
}

// Rows the demo lacks, on the edges of the filters.
const QStringList LinhasDeBorda = {
    // an inactive edital with an open inscription period
    QStringLiteral("insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) "
                   "values (9, '000/Inativo', 1, 'N')"),
    QStringLiteral("insert into GER_PERIODOXEDITAL (COD_PERIODOXEDITAL, COD_EDITAL, COD_MODALIDADE, COD_PERIODO, "
                   "DT_INICIO, DT_FIM) values (90, 9, 1, 2, current_timestamp - 30, current_timestamp + 60)"),
    // a retired professor, still linked to a campus, and an auxiliary of his
    QStringLiteral("insert into GER_PESSOA (COD_PESSOA, NOMECOMPLETO, ATIVO) values (90, 'Aposentado', 'N')"),
    QStringLiteral("insert into PROF_PROFESSOR (COD_PESSOA, COD_INSTITUICAO) values (90, 1)"),
    QStringLiteral("insert into GER_AUXILIAR (COD_AUXILIAR, COD_PESSOA, ATIVO) values (4, 90, 'S')"),
    // Joana twice on the same campus
    QStringLiteral("insert into PROF_PROFESSOR (COD_PESSOA, COD_INSTITUICAO) values (3, 2)"),
    // sub-areas on and beyond the bounds of Matemática (10100008)
    QStringLiteral("insert into GER_AREACONHECIMENTO (COD_AREACONHECIMENTO, DESCRICAO, CODIGO, NIVEL) "
                   "values (901, 'Matemática Aplicada', '10199999', 3)"),
    QStringLiteral("insert into GER_AREACONHECIMENTO (COD_AREACONHECIMENTO, DESCRICAO, CODIGO, NIVEL) "
                   "values (904, 'Lógica', '10100010', 3)"),
    QStringLiteral("insert into GER_AREACONHECIMENTO (COD_AREACONHECIMENTO, DESCRICAO, CODIGO, NIVEL) "
                   "values (902, 'Estatística', '10100005', 3)"),
    QStringLiteral("insert into GER_AREACONHECIMENTO (COD_AREACONHECIMENTO, DESCRICAO, CODIGO, NIVEL) "
                   "values (903, 'Probabilidade', '10150000', 2)"),
};

} // namespace

// Most tests share dm_, built once on a local database holding the reference data plus
// LinhasDeBorda. Rows that a test adds stay in place for the tests after it.
class TstDMDadosProjetos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void nomeDoModulo();
    void editaisPorPeriodo_data();
    void editaisPorPeriodo();
    void editaisNaHoraDoBanco();
    void editalDoProjeto();
    void financiamentos_data();
    void financiamentos();
    void campi_data();
    void campi();
    void gruposPesquisa_data();
    void gruposPesquisa();
    void colunasDoGrupo();
    void linhasPesquisa_data();
    void linhasPesquisa();
    void limitesDaSubArea();
    void subAreas_data();
    void subAreas();
    void listas_data();
    void listas();
    void ordemPortuguesa_data();
    void ordemPortuguesa();
    void buscaEmOrdemPortuguesa();
    void questionario();
    void nomePessoa();

    void entradasGuardamTextoValorChave();
    void entradasComoModelo();
    void tabelasEsvaziadas();
    void listaIlegivelFicaVazia();
    void subRegistrosVoltamComoOEditorMostra();

private:
    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/dmdadosprojetos-XXXXXX")};
    // The connection stays open for the whole run, and the edge rows are inserted through it.
    std::unique_ptr<fb::Database> local_;
    // Built after the edge rows are committed, on the same database and default transaction.
    std::unique_ptr<TDMDadosProjetos> dm_;
};

void TstDMDadosProjetos::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QString caminhoLocal = testsupport::localWithReferenceData(dir_.path(), QStringLiteral("local.fdb"));
    local_ = std::make_unique<fb::Database>(caminhoLocal, testsupport::sysdba());
    local_->connect();
    // The edge rows go in before dm_ exists. commitRetaining commits them and keeps the default
    // transaction open for dm_ to use.
    for (const QString &sql : LinhasDeBorda)
        fb::Query(*local_, sql).exec();
    local_->defaultTransaction().commitRetaining();

    dm_ = std::make_unique<TDMDadosProjetos>(*local_, local_->defaultTransaction());
}

void TstDMDadosProjetos::cleanupTestCase()
{
    // dm_ is destroyed while the connection it was built on is still open.
    dm_.reset();
    if (local_)
        local_->disconnect();
    local_.reset();
}

void TstDMDadosProjetos::nomeDoModulo()
{
    QCOMPARE(dm_->objectName(), QStringLiteral("DMDadosProjetos"));
}

// Periods of the demo run from 30 days ago to 60 days ahead; call 2's
// inscription ran from 120 to 31 days ago. Call 5 has only report periods.
void TstDMDadosProjetos::editaisPorPeriodo_data()
{
    QTest::addColumn<int>("dias");
    QTest::addColumn<QList<int>>("esperados");
    // Edital 9 is inactive and edital 5 has no inscription period, so neither appears even today.
    // At -60 only edital 2's inscription (from -120 to -31) covers the date. At 61 the date is one
    // day past the end of every period.
    QTest::newRow("hoje") << 0 << QList<int>{1, 2, 3, 4};
    QTest::newRow("só a inscrição do edital 2") << -60 << QList<int>{2};
    QTest::newRow("antes de tudo") << -200 << QList<int>{};
    QTest::newRow("depois de tudo") << 61 << QList<int>{};
}

void TstDMDadosProjetos::editaisPorPeriodo()
{
    QFETCH(int, dias);
    QFETCH(QList<int>, esperados);
    // Dates are offset from the database's clock, not the machine's, so the rows hold whatever the
    // server's time is.
    const QDateTime agora = app::DATAHORA(*local_).addDays(dias);
    QCOMPARE(chaves(dm_->editais(agora)), esperados);
}

void TstDMDadosProjetos::editaisNaHoraDoBanco()
{
    // With no argument, the database time is used, giving the same four editais as the "hoje" row.
    const ListaOpcoes editais = dm_->editais();
    QCOMPARE(chaves(editais), (QList<int>{1, 2, 3, 4}));
    const int ano = app::DATAHORA(*local_).date().year();
    // The text joins the edital number, which carries the current year, with the modality's
    // acronym. The modality's code and name travel as extras.
    QCOMPARE(editais.at(2).texto, QStringLiteral("003/%1 - PIBEX").arg(ano));
    QCOMPARE(editais.at(2).extra(QStringLiteral("COD_MODALIDADE")).toInt(), 3);
    QCOMPARE(editais.at(2).extra(QStringLiteral("MODALIDADE")).toString(), QStringLiteral("Atividade de Extensão"));
    QCOMPARE(editais.at(0).extra(QStringLiteral("MODALIDADE")).toString(),
             QStringLiteral("Iniciação Científica - PIBIC"));
}

void TstDMDadosProjetos::editalDoProjeto()
{
    // last year's call: no open period, still shown for its own project
    const ListaOpcoes edital = dm_->editalDoProjeto(5);
    QCOMPARE(chaves(edital), QList<int>{5});
    QCOMPARE(edital.first().extra(QStringLiteral("COD_MODALIDADE")).toInt(), 1);
    // An unknown code gives an empty list.
    QVERIFY(dm_->editalDoProjeto(77).isEmpty());
}

void TstDMDadosProjetos::financiamentos_data()
{
    QTest::addColumn<int>("edital");
    QTest::addColumn<QList<int>>("esperados");
    // The keys are not in numeric order, so the order does not follow the key. Edital 0 matches no
    // source.
    QTest::newRow("PIBIC") << 1 << QList<int>{1, 3, 6, 4};
    QTest::newRow("uma só fonte") << 2 << QList<int>{2};
    QTest::newRow("PIBEX") << 3 << QList<int>{3, 6, 5};
    QTest::newRow("sem edital") << 0 << QList<int>{};
}

void TstDMDadosProjetos::financiamentos()
{
    QFETCH(int, edital);
    QFETCH(QList<int>, esperados);
    QCOMPARE(chaves(dm_->financiamentos(edital)), esperados);
}

void TstDMDadosProjetos::campi_data()
{
    // Person 3 is linked to campus 2 twice by an edge row but gets it only once. Person 2's
    // hospital campus is left out, and person 11 is not a professor.
    QTest::addColumn<int>("pessoa");
    QTest::addColumn<QList<int>>("esperados");
    QTest::newRow("dois câmpus") << 1 << QList<int>{1, 2};
    QTest::newRow("hospital fora da ZUV") << 2 << QList<int>{1};
    QTest::newRow("ligada duas vezes") << 3 << QList<int>{2};
    QTest::newRow("Três Marias") << 4 << QList<int>{3};
    QTest::newRow("não é professor") << 11 << QList<int>{};
}

void TstDMDadosProjetos::campi()
{
    QFETCH(int, pessoa);
    QFETCH(QList<int>, esperados);
    const ListaOpcoes campi = dm_->campi(pessoa);
    QCOMPARE(chaves(campi), esperados);
    if (pessoa == 1)
        QCOMPARE(campi.first().texto, QStringLiteral("ZUV - Câmpus Central"));
    // Checked on every row: campusDoProjeto(4) returns campus 4 on its own.
    QCOMPARE(chaves(dm_->campusDoProjeto(4)), QList<int>{4});
}

void TstDMDadosProjetos::gruposPesquisa_data()
{
    // With somenteAtivos false, the closed group 6 is added and listed before group 1. A person
    // gets one entry per group however many of its lines they follow.
    QTest::addColumn<int>("pessoa");
    QTest::addColumn<bool>("somenteAtivos");
    QTest::addColumn<QList<int>>("esperados");
    QTest::newRow("duas linhas, um grupo") << 1 << true << QList<int>{1};
    QTest::newRow("três linhas, um grupo") << 3 << true << QList<int>{2};
    QTest::newRow("grupo encerrado fora") << 6 << true << QList<int>{1};
    QTest::newRow("grupo encerrado, projeto aberto") << 6 << false << QList<int>{6, 1};
    QTest::newRow("linha de outro grupo") << 7 << true << QList<int>{5};
    QTest::newRow("sem orientação") << 10 << false << QList<int>{};
}

void TstDMDadosProjetos::gruposPesquisa()
{
    QFETCH(int, pessoa);
    QFETCH(bool, somenteAtivos);
    QFETCH(QList<int>, esperados);
    QCOMPARE(chaves(dm_->gruposPesquisa(pessoa, somenteAtivos)), esperados);
}

void TstDMDadosProjetos::colunasDoGrupo()
{
    // Person 3 follows three lines of the same group, and the list holds that group once.
    const ListaOpcoes grupos = dm_->gruposPesquisa(3, true);
    QCOMPARE(grupos.size(), 1);
    const OpcaoLista &g = grupos.first();
    QCOMPARE(g.texto, QStringLiteral("Laboratório de Sistemas Inteligentes - LSI"));
    QCOMPARE(g.extra(QStringLiteral("TIPO")).toString(), QStringLiteral("Consolidado (certificado pela instituição)"));
    QCOMPARE(g.extra(QStringLiteral("GAREACONHECIMENTO")).toString(), QStringLiteral("Ciências Exatas e da Terra"));
    QCOMPARE(g.extra(QStringLiteral("AREACONHECIMENTO")).toString(), QStringLiteral("Ciência da Computação"));
    QCOMPARE(g.extra(QStringLiteral("CODIGO")).toString(), QStringLiteral("10300007"));
    // The group's CODIGO feeds subAreas directly, linking the two lookups.
    QCOMPARE(chaves(dm_->subAreas(g.extra(QStringLiteral("CODIGO")).toString())), (QList<int>{112, 113, 111}));
}

void TstDMDadosProjetos::linhasPesquisa_data()
{
    QTest::addColumn<int>("grupo");
    QTest::addColumn<int>("pessoa");
    QTest::addColumn<QList<int>>("esperados");
    QTest::newRow("todas as do grupo") << 2 << 3 << QList<int>{3, 5, 4};
    QTest::newRow("duas linhas") << 1 << 1 << QList<int>{2, 1};
    QTest::newRow("só a sua") << 1 << 6 << QList<int>{2};
    QTest::newRow("grupo alheio") << 2 << 1 << QList<int>{};
}

void TstDMDadosProjetos::linhasPesquisa()
{
    QFETCH(int, grupo);
    QFETCH(int, pessoa);
    QFETCH(QList<int>, esperados);
    QCOMPARE(chaves(dm_->linhasPesquisa(grupo, pessoa)), esperados);
}

void TstDMDadosProjetos::limitesDaSubArea()
{
    // For 10100008 the range of sub-area codes runs from 10100010 to 10199999, and subAreas
    // includes both ends.
    QCOMPARE(TDMDadosProjetos::inicioSubAreas(QStringLiteral("10100008")), QStringLiteral("10100010"));
    QCOMPARE(TDMDadosProjetos::fimSubAreas(QStringLiteral("10100008")), QStringLiteral("10199999"));
}

void TstDMDadosProjetos::subAreas_data()
{
    // In the Matemática row, 904 and 901 sit exactly on the two bounds and appear. 902, at
    // 10100005, falls below the range, and 903 is level 2, so both are left out. The order follows
    // the descriptions.
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QList<int>>("esperados");
    // both bounds included; below the lower one and other levels left out
    QTest::newRow("Matemática") << "10100008" << QList<int>{101, 102, 103, 904, 901};
    QTest::newRow("Enfermagem") << "40400000" << QList<int>{133, 131, 132};
    QTest::newRow("Letras") << "80200001" << QList<int>{161, 162, 163};
    // An area with no codes in its range gives an empty list.
    QTest::newRow("área sem sub-áreas") << "60000008" << QList<int>{};
}

void TstDMDadosProjetos::subAreas()
{
    QFETCH(QString, codigo);
    QFETCH(QList<int>, esperados);
    QCOMPARE(chaves(dm_->subAreas(codigo)), esperados);
}

void TstDMDadosProjetos::listas_data()
{
    QTest::addColumn<Lista>("lista");
    QTest::addColumn<QList<int>>("esperados");
    QTest::addColumn<QString>("primeiro");
    // Each row holds the call, the expected keys in order, and the text of the first option.
    auto linha = [](const char *nome, Lista l, QList<int> e, const QString &p) {
        QTest::newRow(nome) << l << e << p;
    };
    linha("orientadores", [](TDMDadosProjetos &d) { return d.orientadores(1); },
          {4, 7, 6, 3, 5, 2, 10}, QStringLiteral("Antônio Sérgio Gonçalves Brandão"));
    linha("auxiliares", [](TDMDadosProjetos &d) { return d.auxiliares(); }, {1, 2},
          QStringLiteral("Cláudia Regina Peixoto"));
    linha("tipos de participantes", [](TDMDadosProjetos &d) { return d.tiposParticipantes(); },
          {1, 2, 5, 3, 4}, QStringLiteral("Aluno de graduação voluntário"));
    linha("recursos", [](TDMDadosProjetos &d) { return d.recursos(); }, {6, 1, 2, 3, 5, 4},
          QStringLiteral("Bolsas"));
    linha("órgãos", [](TDMDadosProjetos &d) { return d.vincOrgaos(); }, {3, 5, 6, 4, 2, 1},
          QStringLiteral("Agência de Inovação Tecnológica"));
    linha("cursos", [](TDMDadosProjetos &d) { return d.vincCursos(); }, {5, 2, 4, 3, 7, 1, 8, 6},
          QStringLiteral("Agronomia - Bacharelado"));
    linha("atividades B", [](TDMDadosProjetos &d) { return d.atividadesDoTipo(QStringLiteral("B")); }, {3, 2, 1},
          QStringLiteral("Bolsa de Extensão - Assistência Social"));
    linha("atividades E", [](TDMDadosProjetos &d) { return d.atividadesDoTipo(QStringLiteral("E")); }, {4, 5, 6},
          QStringLiteral("Curso de Extensão"));
    // The list excluding B returns E's 4, 5 and 6 plus 7 and 8, so it is wider than the E list.
    linha("atividades não B", [](TDMDadosProjetos &d) { return d.atividadesExceto(QStringLiteral("B")); },
          {4, 5, 6, 7, 8}, QStringLiteral("Curso de Extensão"));
    linha("atividade do projeto", [](TDMDadosProjetos &d) { return d.atividadeDoProjeto(7); }, {7},
          QStringLiteral("Prestação de Serviços"));
    // The active list leaves out programa 4, yet programaDoProjeto(4) still returns it, and
    // atividadeDoProjeto does the same for activity 7.
    linha("programas ativos", [](TDMDadosProjetos &d) { return d.programas(); }, {3, 1, 2},
          QStringLiteral("Saúde na Comunidade"));
    linha("programa do projeto", [](TDMDadosProjetos &d) { return d.programaDoProjeto(4); }, {4},
          QStringLiteral("Alfabetização Solidária (encerrado)"));
    linha("linhas de extensão", [](TDMDadosProjetos &d) { return d.linhasExtensao(); }, {1, 4, 7, 3, 6, 5, 2},
          QStringLiteral("Alfabetização, leitura e escrita"));
    linha("áreas temáticas", [](TDMDadosProjetos &d) { return d.areasTematicas(); }, {1, 2, 3, 4, 5, 6, 7, 8},
          QStringLiteral("Comunicação"));
    linha("áreas de conhecimento", [](TDMDadosProjetos &d) { return d.areasConhecimento(); },
          {14, 11, 15, 13, 12, 16, 10}, QStringLiteral("Agronomia"));
    linha("departamentos", [](TDMDadosProjetos &d) { return d.departamentos(); }, {6, 3, 5, 4, 2, 7, 1},
          QStringLiteral("Departamento de Agronomia"));
    linha("públicos", [](TDMDadosProjetos &d) { return d.publicos(); }, {6, 1, 4, 3, 5, 2, 7},
          QStringLiteral("Agricultores familiares"));
    linha("outros documentos", [](TDMDadosProjetos &d) { return d.docOutros(); }, {5, 4, 2, 3, 1},
          QStringLiteral("Autorização do órgão ambiental"));
}

void TstDMDadosProjetos::listas()
{
    QFETCH(Lista, lista);
    QFETCH(QList<int>, esperados);
    QFETCH(QString, primeiro);
    const ListaOpcoes l = lista(*dm_);
    QCOMPARE(chaves(l), esperados);
    // first() needs a nonempty list, and every row here expects keys.
    QCOMPARE(l.first().texto, primeiro);
}

// Accents and case do not decide the order: "Álgebra" before "Análise",
// "de" before "Médico", "Comissão de" before "Comissão Interna".
void TstDMDadosProjetos::ordemPortuguesa_data()
{
    QTest::addColumn<Lista>("lista");
    QTest::addColumn<QStringList>("esperados");
    // Álgebra comes before Análise despite the accent, and in the next row "de Saúde" comes before
    // "Médico" regardless of case.
    QTest::newRow("sub-áreas de Matemática")
        << Lista([](TDMDadosProjetos &d) { return d.subAreas(QStringLiteral("10100008")); })
        << QStringList{"Álgebra", "Análise", "Geometria e Topologia", "Lógica", "Matemática Aplicada"};
    QTest::newRow("sub-áreas de Enfermagem")
        << Lista([](TDMDadosProjetos &d) { return d.subAreas(QStringLiteral("40400000")); })
        << QStringList{"Enfermagem de Saúde Pública", "Enfermagem Médico-Cirúrgica", "Enfermagem Obstétrica"};
    QTest::newRow("outros documentos") << Lista([](TDMDadosProjetos &d) { return d.docOutros(); })
                                       << QStringList{"Autorização do órgão ambiental",
                                                      "Cadastro de acesso ao patrimônio genético",
                                                      "Comissão de Ética no Uso de Animais (CEUA)",
                                                      "Comissão Interna de Biossegurança (CIBio)",
                                                      "Comitê de Ética em Pesquisa (CEP)"};
}

void TstDMDadosProjetos::ordemPortuguesa()
{
    QFETCH(Lista, lista);
    QFETCH(QStringList, esperados);
    QStringList textos;
    for (const OpcaoLista &o : lista(*dm_))
        textos << o.texto;
    QCOMPARE(textos, esperados);
}

// The search lists the titles the same way.
void TstDMDadosProjetos::buscaEmOrdemPortuguesa()
{
    // Three projects of person 90 whose titles differ in case and accent. They are executed
    // without a commit and stay for the rest of the run.
    for (const char *sql : {"insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) "
                            "values (801, 'Ética na pesquisa com abelhas', 90, 'S')",
                            "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) "
                            "values (802, 'Estudo do solo', 90, 'S')",
                            "insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) "
                            "values (803, 'abelhas nativas', 90, 'S')"})
        fb::Query(*local_, QString::fromUtf8(sql)).exec();
    QStringList titulos;
    // The "%" pattern matches every title of person 90.
    for (const QVariantMap &l : dm_->localizaProjetos(QStringLiteral("%"), 90))
        titulos << l.value(QStringLiteral("TITULO")).toString();
    // Lower-case "abelhas" comes first and "Ética" after "Estudo", which a plain code-point sort
    // would not give.
    QCOMPARE(titulos, (QStringList{"abelhas nativas", "Estudo do solo", "Ética na pesquisa com abelhas"}));
}

void TstDMDadosProjetos::questionario()
{
    const ListaOpcoes q = dm_->questionario();
    // Five questions in key order, each with its text and an OBSERVACOES extra.
    QCOMPARE(chaves(q), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(q.at(1).texto, QStringLiteral("Uso de animais vertebrados"));
    QCOMPARE(q.at(1).extra(QStringLiteral("OBSERVACOES")).toString(),
             QStringLiteral("Exige parecer favorável da Comissão de Ética no Uso de Animais (CEUA)."));
}

void TstDMDadosProjetos::nomePessoa()
{
    QCOMPARE(dm_->nomePessoa(3), QStringLiteral("Joana D'Ávila Guimarães"));
    // An unknown person gives an empty string.
    QCOMPARE(dm_->nomePessoa(999), QString());
}

void TstDMDadosProjetos::entradasGuardamTextoValorChave()
{
    EntryList lista;
    // adiciona returns the row index of the new entry. The three-argument form and the Entrada
    // form store the same text, value and key.
    QCOMPARE(lista.adiciona(QStringLiteral("Cláudia Regina Peixoto - 10 h"), 10, 1), 0);
    QCOMPARE(lista.adiciona(Entrada{QStringLiteral("Prefeitura Municipal"), 0, 0}), 1);
    QCOMPARE(lista.adiciona(QStringLiteral("Idosos - 40"), 40, 5), 2);

    const QList<Entrada> esperadas = {{QStringLiteral("Cláudia Regina Peixoto - 10 h"), 10, 1},
                                      {QStringLiteral("Prefeitura Municipal"), 0, 0},
                                      {QStringLiteral("Idosos - 40"), 40, 5}};
    QCOMPARE(lista.entradas(), esperadas);
    QCOMPARE(lista.indiceDaChave(5), 2);
    // -1 when no entry has that key.
    QCOMPARE(lista.indiceDaChave(7), -1);

    // After removing row 1, only rows 0 and 1 remain. Index 2 is then out of range and fails, as
    // does -1, and the remaining entries keep their order.
    QVERIFY(lista.remove(1));
    QVERIFY(!lista.remove(2));
    QVERIFY(!lista.remove(-1));
    QCOMPARE(lista.entradas(), (QList<Entrada>{esperadas.at(0), esperadas.at(2)}));

    lista.limpa();
    QVERIFY(lista.isEmpty());
}

void TstDMDadosProjetos::entradasComoModelo()
{
    EntryList lista;
    // Each adiciona emits rowsInserted exactly once.
    QSignalSpy inseridas(&lista, &QAbstractItemModel::rowsInserted);
    lista.adiciona(QStringLiteral("Departamento de Educação"), 0, 5);
    lista.adiciona(QStringLiteral("Estudantes de graduação - 120"), 120, 3);
    QCOMPARE(inseridas.count(), 2);
    QCOMPARE(lista.rowCount(), 2);
    const QModelIndex i = lista.index(1);
    QCOMPARE(i.data().toString(), QStringLiteral("Estudantes de graduação - 120"));
    // The display role gives the text; ValorRole and ChaveRole give the value and the key.
    QCOMPARE(i.data(EntryList::ValorRole).toInt(), 120);
    QCOMPARE(i.data(EntryList::ChaveRole).toInt(), 3);
}

void TstDMDadosProjetos::tabelasEsvaziadas()
{
    // A module of its own on the same database, so the tables filled here never touch dm_.
    TDMDadosProjetos dm(*local_, local_->defaultTransaction());
    // Creates one row per question, numbered from 1 and answered "N", with the question's
    // observation copied into OBS.
    dm.novoQuestionario();
    QCOMPARE(dm.CDSCEP.size(), 5);
    for (int i = 0; i < dm.CDSCEP.size(); ++i) {
        QCOMPARE(dm.CDSCEP.at(i).CODIGO_QUESTAO, i + 1);
        QCOMPARE(dm.CDSCEP.at(i).RESPOSTA, QStringLiteral("N"));
    }
    QCOMPARE(dm.CDSCEP.at(2).OBS, QStringLiteral("Exige autorização da Comissão Interna de Biossegurança (CIBio)."));

    dm.CDSPlanoTrabalho.append(LinhaPlanoTrabalho{});
    dm.CDSProjetos.append(LinhaProjeto{12, QStringLiteral("Projeto vinculado")});
    dm.CDSEventos.append(LinhaEvento{});
    dm.CDSRecursos.append(LinhaRecurso{1, QStringLiteral("Material de consumo"), 350.5});
    // esvaziaTabelas clears all five tables, whatever each holds.
    dm.esvaziaTabelas();
    QVERIFY(dm.CDSCEP.isEmpty());
    QVERIFY(dm.CDSPlanoTrabalho.isEmpty());
    QVERIFY(dm.CDSProjetos.isEmpty());
    QVERIFY(dm.CDSEventos.isEmpty());
    QVERIFY(dm.CDSRecursos.isEmpty());
}

// A list whose table cannot be read leaves its choice empty; the others
// are still read.
void TstDMDadosProjetos::listaIlegivelFicaVazia()
{
    // A fresh database with no reference data, so only the row inserted below exists.
    fb::Database db(testsupport::freshDatabase(schema::Kind::Local, dir_.path(), QStringLiteral("sem-publico.fdb")),
                    testsupport::sysdba());
    db.connect();
    fb::Query(db, QStringLiteral("insert into GER_RECURSOS (COD_RECURSO, DESCRICAO) values (1, 'Diárias')")).exec();
    // Dropping GER_PUBLICO makes one lookup fail, while GER_RECURSOS, with its single row, stays
    // readable.
    fb::Query(db, QStringLiteral("drop table GER_PUBLICO")).exec();
    db.defaultTransaction().commitRetaining();
    TDMDadosProjetos dm(db, db.defaultTransaction());
    QVERIFY(dm.publicos().isEmpty());
    QCOMPARE(dm.recursos().size(), 1);
    db.disconnect();
}


// Every list of sub-records saved and loaded again: the stored part of each
// entry (key, value, text up to its first bar) comes back, with the text the
// editor shows made from the lookup tables.
void TstDMDadosProjetos::subRegistrosVoltamComoOEditorMostra()
{
    DadosProjeto d;
    d.codPessoa = 2;
    d.codPessoaLogada = 2;
    d.titulo = QStringLiteral("Hortas escolares");
    d.codInstituicao = 1;
    d.modalidade = 3;
    d.codAtividade = 1;
    d.codPrograma = 1;
    d.codLinhaProgramatica = 1;
    d.codAreaTematica = 1;
    d.questionario = {LinhaCEP{1, QStringLiteral("Q1"), QStringLiteral("S"), QString()},
                      LinhaCEP{2, QStringLiteral("Q2"), QStringLiteral("N"), QString()}};
    // The document text is kept up to its first bar. The part after the bar is rebuilt from the
    // lookup of key 1, so "X" comes back as that entry's name.
    d.documentos = {{QStringLiteral("Doc. Nº: 12 | Órgão Emissor: X"), 0, 1}};
    d.orientadores = {{QStringLiteral("Joana"), 10, 3}};
    d.auxiliares = {{QStringLiteral("Cláudia"), 8, 1}};
    d.participantes = {{QStringLiteral("Ana Luíza | Aluno | C.H.: 4"), 4, 1}};
    // Entities and linked projects carry key 0 and come back with their text exactly as typed.
    d.entidades = {{QStringLiteral("Cooperativa do Vale"), 0, 0}};
    d.vincOrgaos = {{QStringLiteral("Setor"), 0, 2}};
    d.vincProjetos = {{QStringLiteral("Projeto Irmão - UFX"), 0, 0}};
    d.vincCursos = {{QStringLiteral("Curso"), 0, 3}};
    d.recursos = {LinhaRecurso{1, QStringLiteral("Material"), 1500.5}};
    d.demaisAreas = {2, 5};
    d.areasConhecimento = {1};
    d.departamentos = {{QStringLiteral("Dep"), 0, 1}};
    d.publicos = {{QStringLiteral("Público - 30"), 30, 1}};
    // gravaProjeto fills codProjeto and codProjetoExtensao, which the load below needs.
    dm_->gravaProjeto(d);
    QVERIFY(d.codProjeto > 0 && d.codProjetoExtensao > 0);

    // The two zero arguments are passed as they are; only the project and extension codes come
    // from the save.
    const SubRegistros s = dm_->carregaSubRegistros(d.codProjeto, 0, 0, d.codProjetoExtensao);
    QCOMPARE(s.questionario.size(), 2);
    QCOMPARE(s.questionario.at(0).CODIGO_QUESTAO, 1);
    QCOMPARE(s.questionario.at(0).RESPOSTA, QStringLiteral("S"));
    QVERIFY(!s.questionario.at(0).DESCRICAO.isEmpty());
    QCOMPARE(s.questionario.at(1).RESPOSTA, QStringLiteral("N"));
    const QList<std::pair<QList<Entrada>, QList<Entrada>>> listas = {
        {s.documentos, {{QStringLiteral("Doc. Nº: 12 | Órgão Emissor: Comitê de Ética em Pesquisa (CEP)"), 0, 1}}},
        {s.orientadores, {{QStringLiteral("Joana D'Ávila Guimarães - Carga Horária: 10"), 10, 3}}},
        {s.auxiliares, {{QStringLiteral("Cláudia Regina Peixoto | C.H. : 8"), 8, 1}}},
        {s.participantes, {{QStringLiteral("Ana Luíza | Aluno de graduação voluntário | C.H.: 4"), 4, 1}}},
        {s.entidades, {{QStringLiteral("Cooperativa do Vale"), 0, 0}}},
        {s.vincOrgaos, {{QStringLiteral("Pró-Reitoria de Extensão e Cultura"), 0, 2}}},
        {s.vincProjetos, {{QStringLiteral("Projeto Irmão - UFX"), 0, 0}}},
        {s.vincCursos, {{QStringLiteral("Física - Licenciatura"), 0, 3}}},
        {s.departamentos, {{QStringLiteral("Departamento de Matemática"), 0, 1}}},
        {s.publicos, {{QStringLiteral("Alunos da educação básica - 30"), 30, 1}}},
    };
    for (const auto &[lida, esperada] : listas)
        QCOMPARE(lida, esperada);
    QCOMPARE(s.recursos.size(), 1);
    QCOMPARE(s.recursos.first().COD_RECURSO, 1);
    // The resource's name comes from its table, so the "Material" stored here is not what returns.
    QCOMPARE(s.recursos.first().RECURSO, QStringLiteral("Material de consumo"));
    QCOMPARE(s.recursos.first().VALOR, 1500.5);
    // Sorted before comparing, because the order of demaisAreas is not part of what is checked.
    QList<int> demais = s.demaisAreas;
    std::sort(demais.begin(), demais.end());
    QCOMPARE(demais, (QList<int>{2, 5}));
    QCOMPARE(s.areasConhecimento, QList<int>{1});
}

QTEST_GUILESS_MAIN(TstDMDadosProjetos)
#include "tst_dmdadosprojetos.moc"
