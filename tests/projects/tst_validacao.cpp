// Field checks of the project editor: the save validation in its order, the
// questionnaire confirmation and the checks while editing.
#include "projects/Validacao.h"

#include "app/MarcaSN.h"
#include "projects/Anexos.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace projects;

using Quebra = std::function<void(DadosValidacao &, const QTemporaryDir &)>;
// Registering the std::function type lets each data row carry its own breaking step through
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Quebra)
Q_DECLARE_METATYPE(app::Icon)

namespace {

// A complete extension activity with event dates: passes every check.
DadosValidacao extensaoCompleta()
{
    DadosValidacao d;
    // Modality 3 takes the extension path, so the Caracterização steps (14 to 19) and the
    // complementary steps (20 to 24) apply to this record.
    d.modalidade = 3;
    d.rxEdital = 12;
    d.edTitulo = QStringLiteral("Oficinas de leitura");
    d.rxCampusProjeto = 2;
    d.edCHSemanal = QStringLiteral("10");
    d.dtInicio = QDate(2024, 3, 1);
    d.dtTermino = QDate(2024, 12, 20);
    d.mmResumo = QStringLiteral("Oficinas semanais de leitura na comunidade.");
    d.edPalavrasChave = QStringLiteral("leitura, comunidade, oficina");
    // A non-empty buffer counts as an attached file, so step 10 passes without feArquivo. The rows
    // that clear the buffer switch the check over to the chosen path.
    d.bufferAnexo = QByteArrayLiteral("{\\rtf1 projeto}");
    // One "S" among the answers is enough to skip the committee confirmation, so no question is
    // asked for the complete records.
    d.CDSCEP = {QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("N")};
    d.rxAtividade = 4;
    d.rxLinhaExtensao = 9;
    d.rxAreaTematicaPrincipal = 3;
    d.treeDepartamentos = 1;
    // Step 18 fails only when no entry is true, as in {false, false, false}. Step 19 fails on an
    // empty list.
    d.clAreaConhecimento = {false, true, false};
    d.clDemaisAreas = {false, false, true};
    // A non-zero event count turns on steps 20 to 24. The row "sem datas de evento" sets it to 0
    // and passes with bad vacancy, hour and frequency values.
    d.CDSEventos = 2;
    d.edVagasMin = QStringLiteral("10");
    d.edVagasMax = QStringLiteral("30");
    d.edCargaHoraria = QStringLiteral("40");
    // The frequency is written with a decimal comma. Both "0,00" and "0" count as zero at step 24,
    // while "0,50" passes.
    d.edFrequencia = QStringLiteral("75,00");
    return d;
}

// A complete research project (any modality but 3).
DadosValidacao pesquisaCompleta()
{
    DadosValidacao d = extensaoCompleta();
    d.modalidade = 1;
    // The research path fails at step 2 when this is 0, so the complete research record needs at
    // least one funding source.
    d.TreeEdital = 1;
    // Zeroing the extension fields shows that steps 14 to 19 are not applied outside modality 3.
    // Otherwise this record would fail at step 14.
    d.rxAtividade = d.rxLinhaExtensao = d.rxAreaTematicaPrincipal = 0;
    d.treeDepartamentos = 0;
    d.clAreaConhecimento.clear();
    d.clDemaisAreas.clear();
    d.CDSEventos = 0;
    return d;
}

} // namespace

class TstValidacao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void falhas_data();
    void falhas();
    void aprovados_data();
    void aprovados();
    void comite_data();
    void comite();
    void chSemanal_data();
    void chSemanal();
    void dataTermino_data();
    void dataTermino();
    void palavrasChave_data();
    void palavrasChave();
    void questionario();
    void camposNumericos();

private:
    // Holds the two attachment files made in initTestCase. Every row reaches it through the second
    // argument of its Quebra.
    QTemporaryDir m_dir;
};

void TstValidacao::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // One file is exactly at TamanhoMaximoAnexo and one is a byte over. Step 12 passes the first
    // and fails the second. The upper-case ".RTF" also shows that the extension check ignores
    // case.
    for (const auto &[nome, tamanho] : {std::pair{"limite.RTF", TamanhoMaximoAnexo},
                                        std::pair{"grande.doc", TamanhoMaximoAnexo + 1}}) {
        QFile f(m_dir.filePath(QString::fromLatin1(nome)));
        // resize gives the file its length without writing data. A failure here aborts the whole
        // test case, since every file-size row depends on these files.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(tamanho));
    }
}

void TstValidacao::falhas_data()
{
    QTest::addColumn<bool>("extensao");
    QTest::addColumn<Quebra>("quebra");
    QTest::addColumn<int>("passo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::addColumn<QString>("aba");
    QTest::addColumn<int>("numeroAba");

    // Each row starts from a complete record, applies the Quebra and names the expected step,
    // message, focus widget, tab caption and tab number.
    const auto linha = [](const char *nome, bool extensao, Quebra q, int passo, const char *msg,
                          const char *foco, const char *aba, int numeroAba) {
        QTest::newRow(nome) << extensao << q << passo << QString::fromUtf8(msg)
                            << QString::fromUtf8(foco) << QString::fromUtf8(aba) << numeroAba;
    };
    // The committee question is also the failure message at step 1, so the same text is expected
    // as the result and as the only question asked.
    const char *comite = "Confirma que o projeto não deve ser avaliado pelo Comitê de Ética na Pesquisa?";

    // Two "N" answers with no documents make validaProjeto ask the question. The asker in falhas
    // refuses, so the check stops at step 1.
    linha("1 questionario recusado", false, [](auto &d, auto &) {
        d.CDSCEP = {QStringLiteral("N"), QStringLiteral("N")};
    }, 1, comite, "gridCEP", "Comitê de Ética", 105);
    linha("2 sem fontes", false, [](auto &d, auto &) { d.TreeEdital = 0; },
          2, "Não há Fontes Financiadoras / Programas de Fomento!", "BtAddFonteFin", "Edital", 101);
    linha("3 sem titulo", true, [](auto &d, auto &) { d.edTitulo.clear(); },
          3, "Título do Projeto não preenchido!", "edTitulo", "Identificação", 102);
    linha("4 sem campus", true, [](auto &d, auto &) { d.rxCampusProjeto = 0; },
          4, "Campus não preenchido!", "rxCampusProjeto", "Identificação", 102);
    // A negative campus index counts as unfilled, the same as 0.
    linha("4 campus negativo", true, [](auto &d, auto &) { d.rxCampusProjeto = -1; },
          4, "Campus não preenchido!", "rxCampusProjeto", "Identificação", 102);
    linha("5 sem C.H. semanal", true, [](auto &d, auto &) { d.edCHSemanal.clear(); },
          5, "C.H. Semanal do Orientador dedicada ao Projeto não preenchida!", "edCHSemanal",
          "Dados Básicos", 103);
    linha("6 sem inicio", true, [](auto &d, auto &) { d.dtInicio = QDate(); },
          6, "Data de Início do Projeto não preenchida!", "dtInicio", "Dados Básicos", 103);
    linha("7 sem termino", true, [](auto &d, auto &) { d.dtTermino = QDate(); },
          7, "Data de Término do Projeto não preenchida", "dtTermino", "Dados Básicos", 103);
    linha("8 sem resumo", true, [](auto &d, auto &) { d.mmResumo.clear(); },
          8, "Resumo do Projeto não preenchido!", "mmResumo", "Arquivo", 104);
    linha("9 sem palavras-chave", true, [](auto &d, auto &) { d.edPalavrasChave.clear(); },
          9, "Não foram lançadas palavras-chave!", "edPalavrasChave", "Arquivo", 104);
    linha("10 sem arquivo", true, [](auto &d, auto &) { d.bufferAnexo.clear(); },
          10, "Sem Arquivo/Formulário anexado", "feArquivo", "Arquivo", 104);
    const char *formato =
        "Formato de Arquivo Inválido! Somente são aceitos arquivos no formato \".RTF\" ou \".DOC\"!";
    // The .pdf path does not exist, and the buffer is still filled. Step 11 fails all the same, so
    // the chosen path's format is checked even when a buffer is present.
    linha("11 formato pdf", true, [](auto &d, auto &dir) { d.feArquivo = dir.filePath("projeto.pdf"); },
          11, formato, "feArquivo", "Arquivo", 104);
    linha("11 formato sem buffer", true, [](auto &d, auto &) {
        d.bufferAnexo.clear();
        // Only the last suffix counts: ".rtf.txt" is rejected although ".rtf" appears in the name.
        d.feArquivo = QStringLiteral("/tmp/projeto.rtf.txt");
    }, 11, formato, "feArquivo", "Arquivo", 104);
    linha("12 arquivo grande", true, [](auto &d, auto &dir) { d.feArquivo = dir.filePath("grande.doc"); },
          12, "Tamanho do arquivo excedeu o limite permitido que é de 1Mb!", "feArquivo", "Arquivo", 104);
    // The record keeps rxEdital at 12, so this step is driven by modalidade alone. The focus still
    // goes to rxEdital.
    linha("13 sem edital", false, [](auto &d, auto &) { d.modalidade = 0; },
          13, "Edital não Selecionado!", "rxEdital", "Edital", 101);
    linha("14 sem atividade", true, [](auto &d, auto &) { d.rxAtividade = 0; },
          14, "Atividade de Extensão não selecionada!", "rxAtividade", "Caracterização", 201);
    linha("15 sem linha", true, [](auto &d, auto &) { d.rxLinhaExtensao = 0; },
          15, "Linha de Extensão não selecionada!", "rxLinhaExtensao", "Caracterização", 201);
    linha("16 sem area principal", true, [](auto &d, auto &) { d.rxAreaTematicaPrincipal = 0; },
          16, "Área Temática Principal de Extensão não selecionada!", "rxAreaTematicaPrincipal",
          "Caracterização", 201);
    linha("17 sem departamento", true, [](auto &d, auto &) { d.treeDepartamentos = 0; },
          17, "Nenhum Departamento de Extensão foi selecionado!", "BtAddDepartamento",
          "Caracterização", 201);
    linha("18 sem area de conhecimento", true, [](auto &d, auto &) {
        d.clAreaConhecimento = {false, false, false};
    }, 18, "Nenhuma Área de Conhecimento de Extensão foi selecioanda!", "clAreaConhecimento",
          "Caracterização", 201);
    linha("19 sem demais areas", true, [](auto &d, auto &) { d.clDemaisAreas.clear(); },
          19, "Nenhuma das Demais Áreas Temáticas foi selecionada!", "clDemaisAreas",
          "Caracterização", 201);
    linha("20 minimo zero", true, [](auto &d, auto &) { d.edVagasMin = QStringLiteral("0"); },
          20, "Mínimo de vagas não pode ser zero!", "edVagasMin", "Dados Complementares", 202);
    // "00" counts as zero, so the vacancy fields are compared as numbers and not as text.
    linha("21 maximo zero", true, [](auto &d, auto &) { d.edVagasMax = QStringLiteral("00"); },
          21, "Máximo de vagas não pode ser zero!", "edVagasMax", "Dados Complementares", 202);
    linha("22 maximo menor", true, [](auto &d, auto &) {
        d.edVagasMin = QStringLiteral("10");
        d.edVagasMax = QStringLiteral("5");
    }, 22, "O máximo de vagas não pode ser menor que o mínimo de vagas!", "edVagasMax",
          "Dados Complementares", 202);
    linha("23 horas zero", true, [](auto &d, auto &) { d.edCargaHoraria = QStringLiteral("0"); },
          23, "Carga Horária não pode ser zero!", "edCargaHoraria", "Dados Complementares", 202);
    linha("24 frequencia zero carregada", true, [](auto &d, auto &) { d.edFrequencia = QStringLiteral("0,00"); },
          24, "Freqüência não pode ser zero!", "edFrequencia", "Dados Complementares", 202);
    linha("24 frequencia zero", true, [](auto &d, auto &) { d.edFrequencia = QStringLiteral("0"); },
          24, "Freqüência não pode ser zero!", "edFrequencia", "Dados Complementares", 202);

    // Broken in two ways: the earlier step speaks.
    linha("sem titulo e sem campus", true, [](auto &d, auto &) {
        d.edTitulo.clear();
        d.rxCampusProjeto = 0;
    }, 3, "Título do Projeto não preenchido!", "edTitulo", "Identificação", 102);
    // The file check at step 10 comes before the call check at step 13, even though the call sits
    // on the first tab.
    linha("sem arquivo e sem edital", false, [](auto &d, auto &) {
        d.bufferAnexo.clear();
        d.modalidade = 0;
    }, 10, "Sem Arquivo/Formulário anexado", "feArquivo", "Arquivo", 104);
    linha("sem fontes e sem titulo", false, [](auto &d, auto &) {
        d.TreeEdital = 0;
        d.edTitulo.clear();
    }, 2, "Não há Fontes Financiadoras / Programas de Fomento!", "BtAddFonteFin", "Edital", 101);
    // A single "N" still raises the question. The confirmation runs before every field check, so
    // the missing summary is never reported.
    linha("questionario e sem resumo", true, [](auto &d, auto &) {
        d.CDSCEP = {QStringLiteral("N")};
        d.mmResumo.clear();
    }, 1, comite, "gridCEP", "Comitê de Ética", 105);
    linha("sem departamento e frequencia zero", true, [](auto &d, auto &) {
        d.treeDepartamentos = 0;
        d.edFrequencia = QStringLiteral("0");
    }, 17, "Nenhum Departamento de Extensão foi selecionado!", "BtAddDepartamento",
          "Caracterização", 201);
    linha("minimo e horas zero", true, [](auto &d, auto &) {
        d.edVagasMin = QStringLiteral("0");
        d.edCargaHoraria = QStringLiteral("0");
    }, 20, "Mínimo de vagas não pode ser zero!", "edVagasMin", "Dados Complementares", 202);
}

// Breaks one copy of a complete record and validates it with an asker that records each question
// and refuses it.
void TstValidacao::falhas()
{
    QFETCH(bool, extensao);
    QFETCH(Quebra, quebra);
    QFETCH(int, passo);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    QFETCH(QString, aba);
    QFETCH(int, numeroAba);

    DadosValidacao d = extensao ? extensaoCompleta() : pesquisaCompleta();
    quebra(d, m_dir);
    QStringList perguntas;
    const auto r = validaProjeto(d, [&](const QString &p) { perguntas << p; return false; });

    QVERIFY(!r.ok);
    // The result converts to bool as its ok field, so both forms must agree.
    QVERIFY(!r);
    QCOMPARE(r.mensagem, mensagem);
    // Every failing save step reports the Warning icon. The editing check verificaPalavrasChave
    // uses None instead.
    QCOMPARE(r.icone, app::Icon::Warning);
    QCOMPARE(r.foco, foco);
    QCOMPARE(r.aba, aba);
    QCOMPARE(r.numeroAba, numeroAba);
    QCOMPARE(r.passo, passo);
    // jaPerguntado marks that the user was already questioned, so it is true only for the
    // committee step.
    QCOMPARE(r.jaPerguntado, passo == 1);
    // The asker is called only at step 1. Every other failure must leave the list empty.
    QCOMPARE(perguntas, passo == 1 ? QStringList{mensagem} : QStringList{});
}

void TstValidacao::aprovados_data()
{
    QTest::addColumn<bool>("extensao");
    QTest::addColumn<Quebra>("quebra");

    // A no-op break, so the first two rows validate the complete records unchanged.
    const auto nada = [](auto &, auto &) {};
    QTest::newRow("extensao completa") << true << Quebra(nada);
    QTest::newRow("pesquisa completa") << false << Quebra(nada);
    QTest::newRow("extensao com fontes") << true << Quebra([](auto &d, auto &) { d.TreeEdital = 2; });
    // Whitespace-only text counts as filled for the title, summary, keywords and weekly hours. The
    // save check does not trim these fields.
    QTest::newRow("titulo em branco") << true << Quebra([](auto &d, auto &) {
        d.edTitulo = QStringLiteral("  ");
        d.mmResumo = QStringLiteral(" ");
        d.edPalavrasChave = QStringLiteral(" ");
        d.edCHSemanal = QStringLiteral(" ");
    });
    // The 40-hour limit and the date order are not save steps. They are reported only by
    // verificaCHSemanal and verificaDataTermino while editing.
    QTest::newRow("C.H. acima de 40 e termino anterior") << true << Quebra([](auto &d, auto &) {
        d.edCHSemanal = QStringLiteral("41");
        d.dtTermino = d.dtInicio.addDays(-1);
    });
    // Two keywords pass the save check. The minimum of three is enforced only by
    // verificaPalavrasChave.
    QTest::newRow("duas palavras-chave") << true << Quebra([](auto &d, auto &) {
        d.edPalavrasChave = QStringLiteral("leitura, oficina");
    });
    // With no buffer, the chosen file at exactly the size limit is accepted.
    QTest::newRow("arquivo escolhido no limite") << true << Quebra([](auto &d, auto &dir) {
        d.bufferAnexo.clear();
        d.feArquivo = dir.filePath("limite.RTF");
    });
    // The file does not exist, and its ".DoC" extension passes step 11 in mixed case. The size
    // step does not fail on a missing file.
    QTest::newRow("arquivo escolhido nao listado") << false << Quebra([](auto &d, auto &dir) {
        d.bufferAnexo.clear();
        d.feArquivo = dir.filePath("sumiu.DoC");
    });
    QTest::newRow("sem datas de evento") << true << Quebra([](auto &d, auto &) {
        d.CDSEventos = 0;
        d.edVagasMin = QStringLiteral("10");
        d.edVagasMax = QStringLiteral("5");
        d.edCargaHoraria = d.edFrequencia = QStringLiteral("0");
    });
    QTest::newRow("vagas iguais e frequencia fracionaria") << true << Quebra([](auto &d, auto &) {
        d.edVagasMin = d.edVagasMax = QStringLiteral("7");
        d.edFrequencia = QStringLiteral("0,50");
    });
    // On the research path, events and a zero minimum of vacancies are ignored, so steps 20 to 24
    // depend on the extension path as well as on CDSEventos.
    QTest::newRow("pesquisa ignora complemento") << false << Quebra([](auto &d, auto &) {
        d.CDSEventos = 3;
        d.edVagasMin = QStringLiteral("0");
    });
    // A renewal passes with every field left at its default and without the committee question,
    // since aprovados expects no question to be asked.
    QTest::newRow("renovacao sem nada") << false << Quebra([](auto &d, auto &) {
        d = DadosValidacao();
        d.renovacao = true;
    });
}

void TstValidacao::aprovados()
{
    QFETCH(bool, extensao);
    QFETCH(Quebra, quebra);

    DadosValidacao d = extensao ? extensaoCompleta() : pesquisaCompleta();
    quebra(d, m_dir);
    int perguntas = 0;
    // Counts the calls to the asker. A complete record must never raise the question.
    const auto r = validaProjeto(d, [&](const QString &) { ++perguntas; return false; });

    // The failure text carries the returned message, so an unexpected rejection shows which step
    // fired.
    QVERIFY2(r.ok, qPrintable(r.mensagem));
    QCOMPARE(r.passo, 0);
    QVERIFY(r.mensagem.isEmpty());
    QVERIFY(r.foco.isEmpty());
    QCOMPARE(perguntas, 0);
}

void TstValidacao::comite_data()
{
    QTest::addColumn<QStringList>("respostas");
    QTest::addColumn<int>("documentos");
    QTest::addColumn<bool>("resposta");
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<bool>("passa");

    // respostas fills CDSCEP and documentos fills treeDocumentos. resposta is what the asker
    // returns, pergunta says whether a question is expected, and passa is the expected outcome.
    const QStringList nao{QStringLiteral("N"), QStringLiteral("N")};
    QTest::newRow("todas N, confirmado") << nao << 0 << true << true << true;
    QTest::newRow("todas N, recusado") << nao << 0 << false << true << false;
    // An empty answer list is treated like all "N" answers and still raises the question.
    QTest::newRow("sem questoes, recusado") << QStringList{} << 0 << false << true << false;
    // A single attached document removes the need to confirm, even when every answer is "N".
    QTest::newRow("todas N com documento") << nao << 1 << false << false << true;
    QTest::newRow("uma S") << QStringList{QStringLiteral("N"), QStringLiteral("S")} << 0 << false
                           << false << true;
    // Only an upper-case "S" counts as a yes. A lower-case "s" leaves the question in place.
    QTest::newRow("s minusculo nao conta") << QStringList{QStringLiteral("s")} << 0 << false << true
                                           << false;
}

void TstValidacao::comite()
{
    QFETCH(QStringList, respostas);
    QFETCH(int, documentos);
    QFETCH(bool, resposta);
    QFETCH(bool, pergunta);
    QFETCH(bool, passa);

    DadosValidacao d = pesquisaCompleta();
    d.CDSCEP = respostas;
    d.treeDocumentos = documentos;
    // precisaConfirmarComite must agree with whether validaProjeto actually calls the asker.
    QCOMPARE(precisaConfirmarComite(d), pergunta);

    int perguntas = 0;
    const auto r = validaProjeto(d, [&](const QString &) { ++perguntas; return resposta; });
    QCOMPARE(perguntas, pergunta ? 1 : 0);
    QCOMPARE(r.ok, passa);

    // An empty std::function stands for "no way to ask". The check then fails at step 1, exactly
    // as a refusal does.
    if (pergunta) // without a way to ask, the question counts as refused
        QCOMPARE(validaProjeto(d, {}).passo, 1);
}

void TstValidacao::chSemanal_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("avisa");
    // An empty value gives no warning. The boundary is inclusive: 40 passes and 41 warns.
    QTest::newRow("vazio") << QString() << false;
    QTest::newRow("40") << QStringLiteral("40") << false;
    QTest::newRow("41") << QStringLiteral("41") << true;
    QTest::newRow("99") << QStringLiteral("99") << true;
    // The leading zero is read as the number 5, below the limit.
    QTest::newRow("05") << QStringLiteral("05") << false;
}

void TstValidacao::chSemanal()
{
    QFETCH(QString, valor);
    QFETCH(bool, avisa);
    const auto r = verificaCHSemanal(valor);
    QCOMPARE(r.ok, !avisa);
    if (avisa) {
        QCOMPARE(r.mensagem, QStringLiteral("Carga Horária ORientador Principal não pode exceder a 40h."));
        QCOMPARE(r.foco, QStringLiteral("edCHSemanal"));
        QCOMPARE(r.aba, QStringLiteral("Dados Básicos"));
    }
}

void TstValidacao::dataTermino_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("termino");
    QTest::addColumn<bool>("avisa");
    const QDate dia(2024, 5, 10);
    QTest::newRow("termino anterior") << dia << dia.addDays(-1) << true;
    // An end on the same day as the start is allowed. Only an earlier end warns.
    QTest::newRow("mesmo dia") << dia << dia << false;
    QTest::newRow("termino posterior") << dia << dia.addDays(1) << false;
    // If either date is missing, the order check is skipped and no warning is given.
    QTest::newRow("sem termino") << dia << QDate() << false;
    QTest::newRow("sem inicio") << QDate() << dia << false;
}

void TstValidacao::dataTermino()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, termino);
    QFETCH(bool, avisa);
    const auto r = verificaDataTermino(inicio, termino);
    QCOMPARE(r.ok, !avisa);
    if (avisa) {
        QCOMPARE(r.mensagem, QStringLiteral("Término do Projeto não pode ser anterior ao início!"));
        QCOMPARE(r.aba, QStringLiteral("Dados Básicos"));
    }
}

void TstValidacao::palavrasChave_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("falha");
    // Empty text and text of only blanks and commas pass. This check warns only when it finds one
    // or two words.
    QTest::newRow("vazio") << QString() << false;
    QTest::newRow("brancos") << QStringLiteral("  ,  ") << false;
    QTest::newRow("uma") << QStringLiteral("leitura") << true;
    QTest::newRow("duas por virgula") << QStringLiteral("leitura, oficina") << true;
    // A hyphen joins two words into one keyword, so this row counts two.
    QTest::newRow("hifen une") << QStringLiteral("leitura-escrita, oficina") << true;
    QTest::newRow("tres") << QStringLiteral("leitura, oficina, escola") << false;
    // Semicolons and periods separate keywords as commas do, which makes three here.
    QTest::newRow("ponto e virgula e ponto") << QStringLiteral("leitura;oficina.escola") << false;
    // A trailing period adds no empty keyword, so this row counts two and fails.
    QTest::newRow("ponto final") << QStringLiteral("leitura, oficina.") << true;
}

void TstValidacao::palavrasChave()
{
    QFETCH(QString, valor);
    QFETCH(bool, falha);
    const auto r = verificaPalavrasChave(valor);
    QCOMPARE(r.ok, !falha);
    if (falha) {
        QCOMPARE(r.mensagem, QStringLiteral("Mínimo de 3(três) palavras-chave são necessárias!"));
        // This editing warning carries no icon, unlike the save failures.
        QCOMPARE(r.icone, app::Icon::None);
        QCOMPARE(r.foco, QStringLiteral("edPalavrasChave"));
        QCOMPARE(r.aba, QStringLiteral("Arquivo"));
        QCOMPARE(r.numeroAba, 104);
    }
}

void TstValidacao::questionario()
{
    // alternaSN turns "N" into "S" and "S" into "N". Any other value, including empty or a
    // lower-case "n", becomes "N".
    QCOMPARE(app::alternaSN(QStringLiteral("N")), QStringLiteral("S"));
    QCOMPARE(app::alternaSN(QStringLiteral("S")), QStringLiteral("N"));
    QCOMPARE(app::alternaSN(QString()), QStringLiteral("N"));
    QCOMPARE(app::alternaSN(QStringLiteral("n")), QStringLiteral("N"));
    // Space and Down arrow toggle an answer. Tab does not, so focus can still leave the grid.
    QVERIFY(app::teclaAlternaSN(Qt::Key_Space));
    QVERIFY(app::teclaAlternaSN(Qt::Key_Down));
    QVERIFY(!app::teclaAlternaSN(Qt::Key_Tab));
    // In the two cases shown, cancelaInsercaoQuestionario returns the inverse of its argument.
    QVERIFY(cancelaInsercaoQuestionario(false));
    QVERIFY(!cancelaInsercaoQuestionario(true));
}

void TstValidacao::camposNumericos()
{
    // The range over the literal covers its characters without the terminating NUL. Digits,
    // backspace and carriage return are accepted, and a failure prints the byte in hex.
    for (const char c : QByteArrayLiteral("0123456789\b\r"))
        QVERIFY2(teclaNumericaAceita(QLatin1Char(c)), QByteArray(1, c).toHex().constData());
    // Letters, space, signs, comma, period and tab are refused, so these fields take only unsigned
    // whole numbers typed key by key.
    for (const char c : QByteArrayLiteral("a -,.+\t"))
        QVERIFY2(!teclaNumericaAceita(QLatin1Char(c)), QByteArray(1, c).toHex().constData());
    // zeroSeVazio replaces empty or blank text with "0" and leaves other text as it is.
    QCOMPARE(zeroSeVazio(QString()), QStringLiteral("0"));
    QCOMPARE(zeroSeVazio(QStringLiteral("   ")), QStringLiteral("0"));
    QCOMPARE(zeroSeVazio(QStringLiteral("12")), QStringLiteral("12"));
}

// These checks create no widgets, so a QCoreApplication without a GUI is enough.
QTEST_GUILESS_MAIN(TstValidacao)
#include "tst_validacao.moc"
