// The receipts of the scholarship-report and opinion sendings over a real
// central database: their protocol rows, their boxes, declarations and
// lists read back from the PDF, the report's barcode.

#include "LeituraPdf.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"

#include "print/ComprovantesEnvio.h"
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

// Seeded keys: project 601 and work plan 7101 belong to person 1 (kJoao), and report 801 is filed
// by person 10 (kRafael). No person rows are inserted here, so the expected name and CPF of person
// 10 come from the fresh central schema.
constexpr int kProjeto = 601;
constexpr int kRelatorio = 801;
constexpr int kRafael = 10;
constexpr int kJoao = 1;
// These bytes are stored in ARQUIVO_RTF. Their MD5 is what the receipt must show as "CRC
// Relatório" and carry in its barcode.
const QByteArray kRelatorioRtf = "{\\rtf1 Relatório parcial: coletas de março a junho.}";

// Returns the MD5 as 32 lowercase hex characters, the form compared against the box value and the
// decoded barcode.
QString md5(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

} // namespace

class TstComprovantesBolsista : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<fb::Database> central_;
    // Recreated by every init and dropped by every cleanup, so each test function starts with a
    // fresh instance.
    std::unique_ptr<testsupport::ScriptedMessages> mensagens_;
    // Collects every path the receipt code hands to the opener from saida(), in call order. init
    // clears it.
    QStringList abertos_;

    // Receipts are written into the per-test temporary folder. The opener only records the path,
    // so no viewer is launched during the test.
    print::SaidaComprovante saida()
    {
        return {dir_->path(), [this](const QString &arquivo) { abertos_ << arquivo; }};
    }

    // The blob is bound only when the statement names :ARQ. commitRetaining commits the data but
    // keeps the default transaction open, so later statements and the receipt calls on the same
    // Database see the rows.
    void exec(const QString &sql, const QByteArray &blob = QByteArray())
    {
        fb::Query q(*central_);
        q.setSql(sql);
        if (sql.contains(QStringLiteral(":ARQ")))
            q.setBlob(QStringLiteral("ARQ"), blob);
        q.exec();
        central_->defaultTransaction().commitRetaining();
    }

    // Checks that every text is on the page.
    static void naPagina(const QString &pdf, const QStringList &textos)
    {
        const QString lido = leitura::textoPdf(pdf);
        QStringList faltando;
        for (const QString &t : textos) {
            // The PDF text comes back normalized, so each expected text is normalized the same way
            // before the substring search.
            if (!lido.contains(leitura::normaliza(t)))
                faltando << t;
        }
        // On failure, every missing text is listed, followed by the whole extracted page, to show
        // what was actually printed.
        QVERIFY2(faltando.isEmpty(), qPrintable(faltando.join(u'\n') + QStringLiteral("\n--- in ---\n") + lido));
        // A leftover '$' would mean a $…$ placeholder of the declaration was left unfilled.
        QVERIFY(!lido.contains(u'$'));
    }

    // Flattens the box into legend, value, legend, value… so naPagina checks both halves of every
    // line.
    static QStringList textosDoQuadro(const print::Comprovante &c)
    {
        QStringList t;
        for (const print::LinhaQuadro &l : c.quadro)
            t << l.legenda << l.valor;
        return t;
    }

private slots:
    void init()
    {
        // QTemporaryDir replaces the XXXXXX with unique characters, so each test function gets its
        // own folder and database file.
        dir_ = std::make_unique<QTemporaryDir>(testsupport::testTmpRoot() + QStringLiteral("/bolsista-XXXXXX"));
        const QString caminho =
            testsupport::freshDatabase(schema::Kind::Central, dir_->path(), QStringLiteral("central.fdb"), true);
        central_ = std::make_unique<fb::Database>(caminho, testsupport::sysdba());
        central_->connect();
        mensagens_ = std::make_unique<testsupport::ScriptedMessages>();
        abertos_.clear();
        // Builds the minimum chain the report receipt reads: a project, a plan under edital 5, and
        // a partial report for both that holds the RTF blob.
        exec(QStringLiteral("Insert into PROJ_PROJETOS (COD_PROJETO, TITULO, COD_PESSOA, ATIVO) "
                            "Values (%1, 'Biodiversidade de abelhas nativas no câmpus Três Marias', %2, 'S')")
                 .arg(kProjeto)
                 .arg(kJoao));
        exec(QStringLiteral("Insert into PROJ_PLANOTRABALHO (COD_PLANOTRABALHO, COD_PROJETO, COD_EDITAL, TITULO, "
                            "COD_PESSOA, ATIVO) Values (7101, %1, 5, 'Levantamento das espécies e dos ninhos', %2, 'S')")
                 .arg(kProjeto)
                 .arg(kJoao));
        exec(QStringLiteral("Insert into PROJ_RELATORIO (COD_RELATORIO, COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, "
                            "TIPORELATORIO, ATIVO, ARQUIVO_RTF) Values (%1, %2, 7101, %3, 'PARCIAL', 'S', :ARQ)")
                 .arg(kRelatorio)
                 .arg(kProjeto)
                 .arg(kRafael),
             kRelatorioRtf);
    }

    // The connection is released before the folder is removed, because the database file lives
    // inside that folder.
    void cleanup()
    {
        central_.reset();
        mensagens_.reset();
        dir_.reset();
    }

    void relatorio()
    {
        print::ContextoEnvio ctx;
        ctx.codProjeto = kProjeto;
        ctx.codEdital = 5;
        ctx.codPeriodo = 11;
        ctx.modalidade = 1;
        ctx.codPessoa = kRafael;
        // Taken from the database clock just before the call. The protocol generated during the
        // call must not compare below the number for this earlier moment.
        const QDateTime antes = app::DATAHORA(*central_);
        const print::ResultadoComprovante r = print::PROTOCOLORELATORIO(*central_, ctx, kRelatorio, saida());

        // Exactly one protocol row: type 1, sender 10, period 11, edital 5. Its number is the one
        // the call returned.
        QCOMPARE(rows(*central_, QStringLiteral("Select COD_PROJETO, COD_TIPO, NUM_PROTOCOLO, COD_PESSOA, COD_PERIODO, "
                                                "COD_EDITAL From GER_PROTOCOLO")),
                 QStringList{QStringLiteral("%1|1|%2|10|11|5").arg(kProjeto).arg(r.protocoloEnvio)});
        QVERIFY(r.protocoloEnvio >= print::numeroProtocoloCandidatura(antes));

        // This context leaves numEdital unset, so the edital number in the first box value is
        // expected to come from GER_EDITAL row 5.
        const QString numEdital = rows(*central_, QStringLiteral("Select NUM_EDITAL From GER_EDITAL Where COD_EDITAL = 5")).value(0);
        // Legends are compared with their leading spaces intact, so any change to the padding
        // breaks this comparison.
        const QStringList legendas = {QStringLiteral("   Protocolo Candidatura"), QStringLiteral("  Bolsista"),
                                      QStringLiteral("  CPF"), QStringLiteral("  Formulário"),
                                      QStringLiteral("  Título do Projeto"), QStringLiteral("  Título Plano de Trabalho"),
                                      QStringLiteral("  CRC Relatório")};
        // The first value joins protocol, edital number and the modality name. Modality 1 yields
        // "Iniciação Científica"; the second call, with modality 3, ends in " - Extensão ".
        const QStringList valores = {r.protocoloEnvio + QStringLiteral(" - Edital: ") + numEdital
                                         + QStringLiteral(" - Iniciação Científica "),
                                     QStringLiteral("Rafael Gonçalves Tavares"), QStringLiteral("91234567873"),
                                     QStringLiteral("TALVO Versão(6.1)"),
                                     QStringLiteral("Biodiversidade de abelhas nativas no câmpus Três Marias"),
                                     QStringLiteral("Levantamento das espécies e dos ninhos"), md5(kRelatorioRtf)};
        QStringList l, v;
        // The comma operator appends the legend to l and the value to v in one statement.
        for (const print::LinhaQuadro &linha : r.comprovante.quadro)
            l << linha.legenda, v << linha.valor;
        QCOMPARE(l, legendas);
        QCOMPARE(v, valores);

        const QString declaracao = r.comprovante.declaracao.texto();
        // Only the start and end of the declaration are compared, because its middle carries the
        // time of the call.
        QVERIFY(declaracao.startsWith(QStringLiteral("\tO sistema de recepção de Projetos da Reitoria registra que, em ")));
        QVERIFY(declaracao.endsWith(QStringLiteral("número: \n%1.\n\n\n\tAtenção:   A validade das informações constantes "
                                                   "no Relatório são de inteira responsabilidade do Bolsista.")
                                        .arg(r.protocoloEnvio)));

        // The name depends only on the project, so the second call further down overwrites this
        // same file, and naPagina reads the new version.
        const QString pdf = QDir(dir_->path()).filePath(QStringLiteral("comprovante-relatorio-%1.pdf").arg(kProjeto));
        QCOMPARE(r.arquivo, pdf);
        // The opener is called exactly once, with the same path the result reports.
        QCOMPARE(abertos_, QStringList{pdf});
        naPagina(pdf, textosDoQuadro(r.comprovante) + declaracao.split(u'\n')
                          + QStringList{QStringLiteral("COMPROVANTE DE ENVIO - RELATÓRIO DE BOLSISTA"),
                                        QStringLiteral("Autenticidade"), QStringLiteral("Setor de Pesquisa")});
        QCOMPARE(leitura::codigosDeBarras(pdf), QStringList{md5(kRelatorioRtf)});
        // One log row of type 2 whose description ends with the first box value.
        QCOMPARE(rows(*central_, QStringLiteral("Select COD_TIPOLOG, DESCRICAOLOG From GER_LOG Where DESCRICAOLOG containing 'COMPROVANTE'")),
                 QStringList{QStringLiteral("2|Formulário:  -- COMPROVANTE DE ENVIO - RELATÓRIO DE BOLSISTA ") + valores[0]});

        // An empty report document, under an extension call.
        exec(QStringLiteral("Update PROJ_RELATORIO set ARQUIVO_RTF = :ARQ"), QByteArray(""));
        // Modality 3 changes the modality name in the first value and the contact block to the
        // extension sector with its e-mail.
        ctx.modalidade = 3;
        const print::ResultadoComprovante vazio = print::PROTOCOLORELATORIO(*central_, ctx, kRelatorio, saida());
        // With an empty blob the box shows "Sem arquivo válido" instead of an MD5, and the barcode
        // carries print::kCrcVazio.
        QCOMPARE(vazio.comprovante.valor(QStringLiteral("  CRC Relatório")), QStringLiteral("Sem arquivo válido"));
        QVERIFY(vazio.comprovante.quadro.first().valor.endsWith(QStringLiteral(" - Extensão ")));
        naPagina(pdf, {QStringLiteral("Sem arquivo válido"), QStringLiteral("Setor de Extensão"),
                       QStringLiteral("extensao@zuv.edu.br")});
        QCOMPARE(leitura::codigosDeBarras(pdf), QStringList{print::kCrcVazio});
    }

    void parecer()
    {
        print::ContextoEnvio ctx;
        ctx.codProjeto = kProjeto;
        ctx.codEdital = 5;
        ctx.codPeriodo = 13;
        ctx.numEdital = QStringLiteral("001/2025 - PIBIC");
        ctx.modalidade = 1;
        ctx.codPessoa = kJoao;
        // A fixed moment, given explicitly, so the protocol number, the stored DATAHORA and the
        // declaration's "04/05/2026 às 09:08:07" are all predictable.
        const QDateTime inicio(QDate(2026, 5, 4), QTime(9, 8, 7));
        const QStringList itens = {QStringLiteral("Parecer - Levantamento das espécies e dos ninhos - Rafael Gonçalves Tavares"),
                                   QStringLiteral("Relatório sem Parecer - Polinização do maracujá - Íris Câmara Pinto")};
        const print::ResultadoComprovante r = print::PROTOCOLOPARECER(
            *central_, ctx, inicio, QStringLiteral("Biodiversidade de abelhas nativas no câmpus Três Marias"), itens, saida());

        // Here the returned number must equal numeroProtocolo of the given moment, not merely
        // follow it. The stored row has type 5 and the sender kJoao.
        const QString numero = print::numeroProtocolo(inicio);
        QCOMPARE(r.protocoloEnvio, numero);
        QCOMPARE(rows(*central_, QStringLiteral("Select COD_PROJETO, COD_TIPO, NUM_PROTOCOLO, DATAHORA, COD_PESSOA From GER_PROTOCOLO")),
                 QStringList{QStringLiteral("%1|5|%2|04/05/2026 09:08:07|1").arg(kProjeto).arg(numero)});

        QStringList legendas;
        for (const print::LinhaQuadro &l : r.comprovante.quadro)
            legendas << l.legenda;
        QCOMPARE(legendas, QStringList({QStringLiteral("  Número do protocolo"), QStringLiteral("  Orientador"),
                                        QStringLiteral("  CPF"), QStringLiteral("  Formulário"), QStringLiteral("  Edital"),
                                        QStringLiteral("  Título do Projeto")}));
        // The Edital value is ctx.numEdital exactly as passed.
        QCOMPARE(r.comprovante.valor(QStringLiteral("  Edital")), QStringLiteral("001/2025 - PIBIC"));
        // Each item is followed by an empty line in the first list.
        QCOMPARE(r.comprovante.listas.value(0).linhas, QStringList({itens[0], QString(), itens[1], QString()}));
        QCOMPARE(r.comprovante.declaracao.texto(),
                 QStringLiteral("\tO sistema de recepção de Projetos de Pesquisa da Reitoria registra que, em 04/05/2026 às "
                                "09:08:07, o formulário identificado acima foi recebido e reconhecido no TALVO por meio do "
                                "número de protocolo %1.\n\n\tNa Listagem abaixo segue a descrição dos itens enviados que "
                                "constam deste protocolo.\n\n\tAtenção:   O(s) Parecer(es) é(são)  de inteira "
                                "responsabilidade do Orientador.")
                     .arg(numero));
        // No authenticity block: the PDF must have no "Autenticidade" text and no barcode.
        QVERIFY(!r.comprovante.autenticidade);

        // Unlike the report receipt, this name has no hyphen between "parecer" and the project
        // code.
        const QString pdf = QDir(dir_->path()).filePath(QStringLiteral("comprovante-parecer%1.pdf").arg(kProjeto));
        QCOMPARE(r.arquivo, pdf);
        naPagina(pdf, textosDoQuadro(r.comprovante) + itens + r.comprovante.declaracao.texto().split(u'\n')
                          + QStringList{QStringLiteral("COMPROVANTE DE ENVIO - Parecer de Relatório do Bolsista")});
        QVERIFY(!leitura::textoPdf(pdf).contains(QStringLiteral("Autenticidade")));
        QCOMPARE(leitura::codigosDeBarras(pdf), QStringList());
        // One log row of type 1 whose description ends with the protocol number.
        QCOMPARE(rows(*central_, QStringLiteral("Select COD_TIPOLOG, DESCRICAOLOG From GER_LOG Where DESCRICAOLOG containing 'Parecer'")),
                 QStringList{QStringLiteral("1|Formulário:  -- COMPROVANTE DE ENVIO - Parecer Relatório - Protocolo: ") + numero});
    }
};

QTEST_MAIN(TstComprovantesBolsista)
#include "tst_comprovantesbolsista.moc"
