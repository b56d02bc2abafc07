// The receipt step of a project sending over a real central database: the
// protocol rows it registers (first and later sendings, event projects,
// other research), the receipt PDF read back as text and as a barcode, the
// checksum texts, a folder that cannot take the receipt, and protocol
// numbers that are never given twice.

#include "LeituraPdf.h"
#include "PrivateServer.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"

#include "print/ComprovantesEnvio.h"
#include "print/GravaPdf.h"
#include "print/NumeroProtocolo.h"

#include "app/ConectaReitoria.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::rows;

namespace {

// Project code used in every insert, in the receipt name comprovante-501.pdf and in the expected
// log rows.
constexpr int kProjeto = 501;
constexpr int kJoao = 1;
// The project's central document; its MD5 is the expected CRC value and the only barcode content.
const QByteArray kDocumento = "{\\rtf1 Projeto de pesquisa sobre as nascentes do vale.}";
// The PDF text is compared after blanks are collapsed, so this long title is found even if the
// layout breaks it over lines.
const QString kTitulo = QStringLiteral("Qualidade da água das nascentes do Vale Verde: monitoramento participativo "
                                       "com escolas públicas e produtores rurais da bacia do Rio das Pedras");

// Lower-case hex MD5, the form that the receipt's CRC texts and barcode are compared against.
QString md5(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

} // namespace

class TstComprovanteProjeto : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<fb::Database> central_;
    std::unique_ptr<testsupport::ScriptedMessages> mensagens_;
    QString caminho_;
    // Files the receipt step asked to open, recorded by the saida() callback instead of being
    // opened.
    QStringList abertos_;

    // The receipt folder is the test folder, and each open request is recorded rather than carried
    // out.
    print::SaidaComprovante saida()
    {
        return {dir_->path(), [this](const QString &arquivo) { abertos_ << arquivo; }};
    }

    // The defaults give modality 1, call 1 and period 2 for project 501 and person 1. The expected
    // rows "…|S|1|2|1|…" read these back as active, person, period and call.
    print::ContextoEnvio contexto(int modalidade = 1, int edital = 1, int periodo = 2)
    {
        print::ContextoEnvio c;
        c.codProjeto = kProjeto;
        c.codEdital = edital;
        c.codPeriodo = periodo;
        c.modalidade = modalidade;
        c.codPessoa = kJoao;
        return c;
    }

    // Runs one statement on the central connection and commits with commitRetaining, so that the
    // receipt step and other connections see the rows. comBlob, not the blob's emptiness, decides
    // the binding: the second plan binds an empty document on purpose.
    void exec(const QString &sql, const QByteArray &blob = QByteArray(), bool comBlob = false)
    {
        fb::Query q(*central_);
        q.setSql(sql);
        if (comBlob)
            q.setBlob(QStringLiteral("ARQ"), blob);
        q.exec();
        central_->defaultTransaction().commitRetaining();
    }

    // The project as the record transfer leaves it centrally: its row,
    // its document (when given) and two plans of João in call 1, the
    // second with an empty document.
    void projetoCentral(const QByteArray *documento)
    {
        exec(QStringLiteral("Insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) Values (%1, '%2', %3, 'S')")
                 .arg(kProjeto)
                 .arg(kTitulo)
                 .arg(kJoao));
        // A null pointer leaves no PROJ_ARQUIVO row; an empty array still inserts one, with an
        // empty document.
        if (documento)
            exec(QStringLiteral("Insert into PROJ_ARQUIVO (COD_PROJETO, ARQUIVO_RTF) Values (%1, :ARQ)").arg(kProjeto),
                 *documento, true);
        // Plan 7001 carries a document and shows its MD5 on the receipt; plan 7002's empty one
        // shows "Sem arquivo válido".
        exec(QStringLiteral("Insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, "
                            "COD_PESSOA, ATIVO, ARQUIVO) Values (7001, %1, 1, 'Coleta e análise das amostras', %2, 'S', :ARQ)")
                 .arg(kProjeto)
                 .arg(kJoao),
             QByteArray("{\\rtf1 plano um}"), true);
        exec(QStringLiteral("Insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, "
                            "COD_PESSOA, ATIVO, ARQUIVO) Values (7002, %1, 1, 'Oficinas nas escolas', %2, 'S', :ARQ)")
                 .arg(kProjeto)
                 .arg(kJoao),
             QByteArray(""), true);
    }

    // Returns project 501's protocol rows in insertion order, each as its columns joined by "|".
    // The iif replaces the timestamp with fixed text, so rows compare without the time.
    QStringList protocolos()
    {
        return rows(*central_, QStringLiteral("Select COD_TIPO, NUM_PROTOCOLO, ATIVO, COD_PESSOA, COD_PERIODO, COD_EDITAL, "
                                              "iif(DATAHORA is null, 'sem data', 'com data') From GER_PROTOCOLO "
                                              "Where COD_PROJETO = %1 Order By COD_PROTOCOLO")
                                   .arg(kProjeto));
    }

    QString pdf() const { return QDir(dir_->path()).filePath(QStringLiteral("comprovante-%1.pdf").arg(kProjeto)); }

private slots:
    void init()
    {
        // Each test gets a fresh folder and central database; the receipt is written into the same
        // folder.
        dir_ = std::make_unique<QTemporaryDir>(testsupport::testTmpRoot() + QStringLiteral("/comprovante-XXXXXX"));
        caminho_ = testsupport::freshDatabase(schema::Kind::Central, dir_->path(), QStringLiteral("central.fdb"), true);
        central_ = std::make_unique<fb::Database>(caminho_, testsupport::sysdba());
        central_->connect();
        mensagens_ = std::make_unique<testsupport::ScriptedMessages>();
        abertos_.clear();
    }

    void cleanup()
    {
        // The connection is dropped before the folder holding its database file is removed.
        central_.reset();
        mensagens_.reset();
        dir_.reset();
    }

    void primeiroEnvio()
    {
        projetoCentral(&kDocumento);
        print::ContextoEnvio ctx = contexto();
        // Database time before the sending, used as a lower bound for the sending number below.
        const QDateTime antes = app::DATAHORA(*central_);
        const print::ResultadoComprovante r = print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("S"), saida());

        // Two protocols: the candidature one day ahead in its number, the sending.
        const QString numEdital = rows(*central_, QStringLiteral("Select NUM_EDITAL From GER_EDITAL Where COD_EDITAL = 1")).value(0);
        // A type 1 candidature row and a type 2 sending row, both active and dated, for person 1,
        // period 2 and call 1.
        QCOMPARE(protocolos(), QStringList({QStringLiteral("1|%1|S|1|2|1|com data").arg(r.protocoloCandidatura),
                                            QStringLiteral("2|%1|S|1|2|1|com data").arg(r.protocoloEnvio)}));
        QCOMPARE(r.protocoloCandidatura.toLongLong() - r.protocoloEnvio.toLongLong(), 86400);
        QVERIFY(r.protocoloEnvio.size() == 11);
        // Compared as strings, which matches numeric order for digit strings of equal length, as
        // the check above makes the sending number.
        QVERIFY(r.protocoloEnvio >= print::numeroProtocolo(antes));

        // The box, caption by caption as the layout writes them.
        const QString crc = md5(kDocumento);
        // Captions keep their exact leading blanks.
        const QList<print::LinhaQuadro> esperado = {
            {QStringLiteral("   Protocolo Candidatura"),
             r.protocoloCandidatura + QStringLiteral(" - Edital: ") + numEdital + QStringLiteral(" - Iniciação Científica - PIBIC")},
            {QStringLiteral("  Solicitante"), QStringLiteral("João Carlos Pereira da Conceição")},
            {QStringLiteral("  CPF"), QStringLiteral("23456789173")},
            {QStringLiteral("  Formulário"), QStringLiteral("TALVO Versão(6.1)")},
            {QStringLiteral("  Título do Projeto"), kTitulo},
            {QStringLiteral("  CRC Projeto"), crc},
            {QStringLiteral("  Protocolo de Envio"), r.protocoloEnvio}};
        // Sizes are compared first, so the loop below never indexes past a shorter box.
        QCOMPARE(r.comprovante.quadro.size(), esperado.size());
        for (int i = 0; i < esperado.size(); ++i) {
            QCOMPARE(r.comprovante.quadro[i].legenda, esperado[i].legenda);
            QCOMPARE(r.comprovante.quadro[i].valor, esperado[i].valor);
        }

        // The declaration word for word, filled from a fresh template.
        const QString texto = r.comprovante.declaracao.texto();
        const QRegularExpression dataHora(QStringLiteral("em (\\d\\d/\\d\\d/\\d{4}) às (\\d\\d:\\d\\d:\\d\\d), o"));
        // Date and time are taken from the text itself, so the comparison below can be literal
        // with no race against the clock.
        const auto m = dataHora.match(texto);
        QVERIFY2(m.hasMatch(), qPrintable(texto));
        QCOMPARE(texto, QStringLiteral("\tO sistema de recepção de Projetos  da Reitoria registra que, em %1 às %2, o\n"
                                       "formulário identificado acima foi recebido e reconhecido por meio do protocolo de "
                                       "envio número: \n%3.\n\n\n\tAtenção:   A validade das informações constantes no "
                                       "Projeto são de inteira responsabilidade do do Professor.")
                            .arg(m.captured(1), m.captured(2), r.protocoloEnvio));
        QVERIFY(print::declaracaoProjeto().texto().contains(QStringLiteral("$protocolo$")));

        // The PDF read back: every caption, value and declaration line.
        QCOMPARE(r.arquivo, pdf());
        // The open callback ran once, with the receipt's path.
        QCOMPARE(abertos_, QStringList{pdf()});
        const QString lido = leitura::textoPdf(pdf());
        QStringList faltando;
        // Fixed texts of the layout, the two plan rows with their checksums, and the contact
        // addresses.
        QStringList procurados = {QStringLiteral("COMPROVANTE DE ENVIO"), QStringLiteral("UNIVERSIDADE DO VALE ZUV"),
                                  QStringLiteral("Autenticidade"), QStringLiteral("Plano(s) de Trabalho:"),
                                  QStringLiteral("Coleta e análise das amostras - CRC : ") + md5("{\\rtf1 plano um}"),
                                  QStringLiteral("Oficinas nas escolas - CRC : Sem arquivo válido"),
                                  QStringLiteral("Setor de Pesquisa"), QStringLiteral("pesquisa@zuv.edu.br"),
                                  QStringLiteral("iniciacao.cientifica@zuv.edu.br")};
        for (const print::LinhaQuadro &l : esperado)
            procurados << l.legenda << l.valor;
        // Each declaration line is looked for on its own; normaliza collapses its tab and double
        // blanks before the search.
        for (const QString &linha : texto.split(u'\n'))
            procurados << linha;
        procurados << print::identidade().rodape;
        for (const QString &p : procurados) {
            if (!lido.contains(leitura::normaliza(p)))
                faltando << p;
        }
        QVERIFY2(faltando.isEmpty(), qPrintable(faltando.join(u'\n') + QStringLiteral("\n--- in ---\n") + lido));
        // No "$" in the text means no placeholder was left unfilled on the page.
        QVERIFY(!lido.contains(u'$'));
        // A research call shows the research contact only, not the extension sector.
        QVERIFY(!lido.contains(QStringLiteral("Setor de Extensão")));

        // The page carries exactly one barcode, holding only the project's CRC.
        QCOMPARE(leitura::codigosDeBarras(pdf()), QStringList{crc});
        QCOMPARE(leitura::info(pdf(), QStringLiteral("Title")), QStringLiteral("Comprovante de Envio"));
        QCOMPARE(leitura::info(pdf(), QStringLiteral("Author")), QStringLiteral("Reitoria ZUV"));
        QCOMPARE(leitura::info(pdf(), QStringLiteral("Pages")), QStringLiteral("1"));

        // One log row, of type 2, naming the sending number.
        QCOMPARE(rows(*central_, QStringLiteral("Select COD_PROJETO, COD_TIPOLOG, DESCRICAOLOG From GER_LOG "
                                                "Where DESCRICAOLOG containing 'COMPROVANTE'")),
                 QStringList{QStringLiteral("%1|2|Formulário:  -- COMPROVANTE DE ENVIO - %2").arg(kProjeto).arg(r.protocoloEnvio)});
    }

    void envioSeguinteReusaCandidatura()
    {
        projetoCentral(&kDocumento);
        print::ContextoEnvio ctx = contexto();
        const print::ResultadoComprovante primeiro = print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("S"), saida());
        // Bytes of the first receipt, kept only to show that it existed before it was overwritten.
        const QByteArray antes = [&] { QFile f(pdf()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        const print::ResultadoComprovante segundo = print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("S"), saida());

        QCOMPARE(segundo.protocoloCandidatura, primeiro.protocoloCandidatura);
        QVERIFY(segundo.protocoloEnvio != primeiro.protocoloEnvio);
        // Three rows in all: the candidature is not registered again, only a second sending.
        QCOMPARE(rows(*central_, QStringLiteral("Select COD_TIPO, NUM_PROTOCOLO From GER_PROTOCOLO Order By COD_PROTOCOLO")),
                 QStringList({QStringLiteral("1|") + primeiro.protocoloCandidatura,
                              QStringLiteral("2|") + primeiro.protocoloEnvio,
                              QStringLiteral("2|") + segundo.protocoloEnvio}));
        // The receipt file was replaced by the new one, with nothing else left in the folder.
        const QString lido = leitura::textoPdf(pdf());
        QVERIFY(lido.contains(segundo.protocoloEnvio));
        QVERIFY(!lido.contains(primeiro.protocoloEnvio));
        QVERIFY(!antes.isEmpty());
        // Only one comprovante* file remains, under the same name.
        QCOMPARE(QDir(dir_->path()).entryList({QStringLiteral("comprovante*")}, QDir::Files),
                 QStringList{QStringLiteral("comprovante-%1.pdf").arg(kProjeto)});
    }

    // The checksum row and the barcode when the document is empty, and
    // when the project has no central document at all.
    void semArquivoValido()
    {
        // With an empty document the CRC caption shows text instead of a checksum, while the
        // barcode carries kCrcVazio and the page text never shows it.
        const QByteArray vazio("");
        projetoCentral(&vazio);
        print::ContextoEnvio ctx = contexto();
        const print::ResultadoComprovante r = print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("S"), saida());
        QCOMPARE(r.comprovante.valor(QStringLiteral("  CRC Projeto")), QStringLiteral("Sem arquivo válido"));
        const QString lido = leitura::textoPdf(pdf());
        QVERIFY(lido.contains(QStringLiteral("CRC Projeto Sem arquivo válido")) || lido.contains(QStringLiteral("Sem arquivo válido")));
        QVERIFY(!lido.contains(print::kCrcVazio));
        QCOMPARE(leitura::codigosDeBarras(pdf()), QStringList{print::kCrcVazio});

        // exec commits this, so the next call sees a project with no document row at all.
        exec(QStringLiteral("Delete From PROJ_ARQUIVO"));
        const print::ResultadoComprovante semLinha = print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("S"), saida());
        // No document row gives an empty CRC value and no barcode, yet the rest of the receipt is
        // still written.
        QCOMPARE(semLinha.comprovante.valor(QStringLiteral("  CRC Projeto")), QString());
        QVERIFY(semLinha.comprovante.codigoBarras.isEmpty());
        QVERIFY(leitura::textoPdf(pdf()).contains(QStringLiteral("Autenticidade")));
        QCOMPARE(leitura::codigosDeBarras(pdf()), QStringList());
    }

    // An extension event project: the candidature only at its first
    // sending, under the caption the layout gives it, and the research sector.
    void projetoDeEvento()
    {
        projetoCentral(&kDocumento);
        // Modality 3 in call 3, period 32; together with "N" below, the first sending registers
        // only a type 1 row.
        print::ContextoEnvio ctx = contexto(3, 3, 32);
        const print::ResultadoComprovante r = print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("N"), saida());
        QCOMPARE(protocolos(), QStringList{QStringLiteral("1|%1|S|1|32|3|com data").arg(r.protocoloCandidatura)});
        // The first box row holds the candidature number under this caption, and no sending row
        // follows: six rows, against seven in a research receipt.
        QCOMPARE(r.comprovante.quadro.first().legenda, QStringLiteral("Protolo de Envio"));
        QCOMPARE(r.comprovante.quadro.first().valor, r.protocoloCandidatura + QStringLiteral(" -  Extensão "));
        QCOMPARE(r.comprovante.valor(QStringLiteral("  Protocolo de Envio")), QString());
        QCOMPARE(r.comprovante.quadro.size(), 6);
        QCOMPARE(r.comprovante.contato.titulo, QStringLiteral("Setor de Pesquisa "));
        const QString lido = leitura::textoPdf(pdf());
        // The declaration names the candidature number, since there is no sending number yet.
        QVERIFY2(lido.contains(QStringLiteral("número: %1.").arg(r.protocoloCandidatura)), qPrintable(lido));
        QVERIFY(!lido.contains(u'$'));
        QCOMPARE(rows(*central_, QStringLiteral("Select DESCRICAOLOG From GER_LOG Where DESCRICAOLOG containing 'COMPROVANTE'")),
                 QStringList{QStringLiteral("Formulário:  -- COMPROVANTE DE ENVIO - ") + r.protocoloCandidatura});

        // Later: the candidature is found and a sending protocol is registered.
        const print::ResultadoComprovante depois = print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("N"), saida());
        QCOMPARE(depois.protocoloCandidatura, r.protocoloCandidatura);
        // The second sending adds a type 2 row after the existing candidature.
        QCOMPARE(protocolos().size(), 2);
        QCOMPARE(protocolos().last(), QStringLiteral("2|%1|S|1|32|3|com data").arg(depois.protocoloEnvio));
    }

    void outrasPesquisas()
    {
        projetoCentral(&kDocumento);
        const print::ContextoEnvio ctx = contexto(4, 4, 33);
        // Registers only a sending (type 2) row for modality 4, call 4, period 33.
        const print::ResultadoComprovante r = print::PROTOCOLOOUTROS(*central_, ctx, saida());
        QCOMPARE(protocolos(), QStringList{QStringLiteral("2|%1|S|1|33|4|com data").arg(r.protocoloEnvio)});
        // Its first box row has no caption, only the form's name.
        QCOMPARE(r.comprovante.quadro.first().legenda, QString());
        QCOMPARE(r.comprovante.quadro.first().valor, QStringLiteral("Projetos de Pesquisa - Outros"));
        QCOMPARE(r.comprovante.valor(QStringLiteral("  Protocolo de Envio")), r.protocoloEnvio);
        // Modality 4: the user's active plans of every call.
        QCOMPARE(r.comprovante.listas.value(0).linhas.size(), 2);
        QVERIFY(leitura::textoPdf(pdf()).contains(QStringLiteral("Projetos de Pesquisa - Outros")));
        QCOMPARE(rows(*central_, QStringLiteral("Select DESCRICAOLOG From GER_LOG Where DESCRICAOLOG containing 'Outros'")),
                 QStringList{QStringLiteral("Formulário:  -- COMPROVANTE DE ENVIO - Pesquisa Outros") + r.protocoloEnvio});
    }

    // A receipt folder that is missing or cannot be written: a message that
    // names the file, the protocols already registered stay, no file.
    void pastaSemGravacao_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("missing") << QStringLiteral("nao-existe/KEBO") << QStringLiteral("não existe");
        // An empty reason accepts any message, since every string contains the empty one.
        QTest::newRow("not writable") << QStringLiteral("/proc") << QString();
    }

    void pastaSemGravacao()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, motivo);
        // The missing folder is made absolute inside the test folder; /proc is used as given.
        const QString destino = QDir::isAbsolutePath(pasta) ? pasta : QDir(dir_->path()).filePath(pasta);
        projetoCentral(&kDocumento);
        print::ContextoEnvio ctx = contexto();
        QString mensagem;
        try {
            // Must throw ErroComprovante; reaching the next line means the receipt was written.
            print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("S"), {destino, [this](const QString &a) { abertos_ << a; }});
            QFAIL("the receipt was written");
        } catch (const print::ErroComprovante &e) {
            mensagem = e.mensagem();
        }
        const QString arquivo = QDir(destino).filePath(QStringLiteral("comprovante-%1.pdf").arg(kProjeto));
        // The message starts with the full path of the receipt that could not be written.
        QVERIFY2(mensagem.startsWith(QStringLiteral("Não foi possível gravar o comprovante \"%1\"").arg(arquivo)),
                 qPrintable(mensagem));
        QVERIFY(mensagem.contains(motivo));
        QVERIFY(!QFile::exists(arquivo));
        // Nothing was opened, as no file exists to open.
        QVERIFY(abertos_.isEmpty());
        // Committed: another connection sees both protocols.
        QCOMPARE(rows(caminho_, QStringLiteral("Select COD_TIPO From GER_PROTOCOLO Order By COD_TIPO")),
                 QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    }

    // Through a server, as the campuses reach the central database: two
    // machines sending at once each get their own protocols and receipts.
    void duasMaquinasPeloServidor()
    {
        testsupport::PrivateServer server;
        // The server's error text is printed if it did not start.
        QVERIFY2(server.running(), qPrintable(server.error()));
        projetoCentral(&kDocumento);
        exec(QStringLiteral("Insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) "
                            "Values (502, 'Hortas escolares', 3, 'S')"));
        // The direct connection is replaced by one through the server, and a second connection
        // stands for the other machine.
        central_.reset();
        central_ = std::make_unique<fb::Database>(server.databaseName(caminho_), testsupport::sysdba());
        central_->connect();
        fb::Database outra(server.databaseName(caminho_), testsupport::sysdba());
        outra.connect();

        print::ContextoEnvio a = contexto();
        print::ContextoEnvio b = contexto();
        // The second sending is project 502 of person 3, inserted above, made on the other
        // connection.
        b.codProjeto = 502;
        b.codPessoa = 3;
        const print::ResultadoComprovante ra = print::VERIFICAPROTOCOLO(*central_, a, QStringLiteral("S"), saida());
        const print::ResultadoComprovante rb = print::VERIFICAPROTOCOLO(outra, b, QStringLiteral("S"), saida());
        // The two sendings run back to back, yet no number of one equals the same kind's number of
        // the other.
        QVERIFY(ra.protocoloEnvio != rb.protocoloEnvio);
        QVERIFY(ra.protocoloCandidatura != rb.protocoloCandidatura);
        // Read through the other connection, so rows from both sendings must be committed.
        QCOMPARE(rows(outra, QStringLiteral("Select COD_PROJETO, COD_TIPO From GER_PROTOCOLO Order By COD_PROJETO, COD_TIPO")),
                 QStringList({QStringLiteral("501|1"), QStringLiteral("501|2"), QStringLiteral("502|1"), QStringLiteral("502|2")}));
        QCOMPARE(leitura::codigosDeBarras(pdf()), QStringList{md5(kDocumento)});
        const QString lidoB = leitura::textoPdf(QDir(dir_->path()).filePath(QStringLiteral("comprovante-502.pdf")));
        QVERIFY(lidoB.contains(QStringLiteral("Joana D'Ávila Guimarães")));
        QVERIFY(lidoB.contains(QStringLiteral("número: %1.").arg(rb.protocoloEnvio)));
        // The extra connection closes before the central one, and both close before the server is
        // destroyed at the end of the function.
        outra.disconnect();
        central_.reset();
    }

    // Two sendings in the same second: the number is taken once per kind,
    // the next sending gets the next free second, and the receipt shows
    // the number stored.
    void numeroNuncaRepetido()
    {
        print::ContextoEnvio ctx = contexto();
        // Project 8 only tags the protocol rows here; no project row is inserted for it.
        ctx.codProjeto = 8;
        const QString n = QStringLiteral("63404346605");
        // A free number is returned as asked, and the same number of the same kind again gives the
        // next one: 63404346605, then 63404346606.
        QCOMPARE(print::PROTOCOLO(*central_, ctx, n, print::kProtocoloEnvio, QDateTime::currentDateTime()), n);
        QCOMPARE(print::PROTOCOLO(*central_, ctx, n, print::kProtocoloEnvio, QDateTime::currentDateTime()),
                 QStringLiteral("63404346606"));
        // Another kind may hold the same number.
        QCOMPARE(print::PROTOCOLO(*central_, ctx, n, print::kProtocoloCandidatura, QDateTime::currentDateTime()), n);

        // A number another machine is registering right now (not yet committed).
        fb::Database outra(caminho_, testsupport::sysdba());
        outra.connect();
        fb::Transaction tr(outra);
        fb::Query q(outra, tr);
        // Inserted in an open, uncommitted transaction of another connection.
        q.setSql(QStringLiteral("Insert into GER_PROTOCOLO (NUM_PROTOCOLO, COD_TIPO) Values ('63404346700', 2)"));
        q.exec();
        // PROTOCOLO skips the number held by that pending insert and gives the next one,
        // 63404346701.
        QCOMPARE(print::PROTOCOLO(*central_, ctx, QStringLiteral("63404346700"), print::kProtocoloEnvio,
                                  QDateTime::currentDateTime()),
                 QStringLiteral("63404346701"));
        // Rolled back, so the pending row never reaches the table checked at the end.
        tr.rollback();

        // The seconds around now are taken: the receipt shows the number stored.
        projetoCentral(&kDocumento);
        ctx = contexto();
        const QDateTime agora = app::DATAHORA(*central_);
        print::ContextoEnvio outro = contexto();
        outro.codProjeto = 9;
        // Project 9 takes the numbers of every second from two before to twenty after the database
        // time, leaving none of them free.
        for (int s = -2; s <= 20; ++s)
            print::PROTOCOLO(*central_, outro, print::numeroProtocolo(agora.addSecs(s)), print::kProtocoloEnvio, agora);
        const print::ResultadoComprovante r = print::VERIFICAPROTOCOLO(*central_, ctx, QStringLiteral("S"), saida());
        // So project 501's sending gets a number past the last one taken.
        QVERIFY(r.protocoloEnvio > print::numeroProtocolo(agora.addSecs(20)));
        // One sending row for project 501, holding the number the receipt reports.
        QCOMPARE(rows(*central_, QStringLiteral("Select NUM_PROTOCOLO From GER_PROTOCOLO Where COD_PROJETO = %1 and COD_TIPO = 2")
                                     .arg(kProjeto)),
                 QStringList{r.protocoloEnvio});
        QCOMPARE(r.comprovante.valor(QStringLiteral("  Protocolo de Envio")), r.protocoloEnvio);
        QVERIFY(leitura::textoPdf(pdf()).contains(QStringLiteral("número: %1.").arg(r.protocoloEnvio)));
        // No kind holds any number twice among all the rows written in this test.
        QCOMPARE(rows(*central_, QStringLiteral("Select count(*) From GER_PROTOCOLO Group By COD_TIPO, NUM_PROTOCOLO "
                                                "Having count(*) > 1")),
                 QStringList());
    }
};

QTEST_MAIN(TstComprovanteProjeto)
#include "tst_comprovanteprojeto.moc"
