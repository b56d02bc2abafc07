// The receipt layout itself, as the other receipts will use it: the
// declaration template filled afresh each time, tables and lists, lists
// longer than a page going on over the next pages with their headings,
// fonts embedded, and the file replaced whole.

#include "LeituraPdf.h"

#include "print/Comprovante.h"
#include "print/ComprovanteProducao.h"
#include "print/ComprovantesEnvio.h"
#include "print/Declaracao.h"
#include "print/GravaPdf.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TstLayoutComprovante : public QObject {
    Q_OBJECT

private slots:
    void declaracaoDoModelo()
    {
        // A one-paragraph, one-piece template. $protocolo$ appears twice, so the test shows that
        // every occurrence of a placeholder is replaced.
        print::Declaracao modelo{{print::Paragrafo{{print::Trecho{QStringLiteral("\tEm $DATA$ às $Hora$: $protocolo$ ($protocolo$)")}}}}};
        const QDateTime t(QDate(2026, 1, 2), QTime(3, 4, 5));
        // Date as dd/MM/yyyy and time as HH:mm:ss. For example, 2 Jan 2026 03:04:05 gives
        // "02/01/2026 às 03:04:05".
        QCOMPARE(modelo.preenchida(t, QStringLiteral("1")).texto(), QStringLiteral("\tEm 02/01/2026 às 03:04:05: 1 (1)"));
        QCOMPARE(modelo.preenchida(t.addDays(1), QStringLiteral("2")).texto(),
                 QStringLiteral("\tEm 03/01/2026 às 03:04:05: 2 (2)"));
        // After two fills the model still holds its placeholders, so preenchida returns a filled
        // copy and one template can serve every receipt.
        QCOMPARE(modelo.texto(), QStringLiteral("\tEm $DATA$ às $Hora$: $protocolo$ ($protocolo$)"));
    }

    void identidadeDeDemonstracao()
    {
        const print::Identidade &id = print::identidade();
        QVERIFY(!id.nome.isEmpty() && !id.credenciamento.isEmpty() && !id.fundacao.isEmpty());
        // The footer has seven lines, none of them empty. The last one is what every page must end
        // with in the layout tests.
        QCOMPARE(id.rodape.size(), 7);
        QVERIFY(!id.rodape.contains(QString()));
        // The research title ends with a space; listasQueNaoCabem trims the contact title before
        // searching the page.
        QCOMPARE(id.pesquisa.titulo, QStringLiteral("Setor de Pesquisa "));
        QCOMPARE(id.extensao.titulo, QStringLiteral("Setor de Extensão"));
        QCOMPARE(id.pesquisa.emails.size(), 2);
        QCOMPARE(id.extensao.emails.size(), 2);
        // The logo must load as a valid SVG.
        QVERIFY(QSvgRenderer(id.logo).isValid());
    }

    void paginaComTabelaELista()
    {
        QTemporaryDir dir;
        print::Comprovante c;
        c.titulo = QStringLiteral("COMPROVANTE DE ENVIO DE PRODUÇÃO CIENTÍFICA");
        c.tituloDocumento = QStringLiteral("Produção Científica");
        c.quadro = {{QStringLiteral("  Número do protocolo"), QStringLiteral("63341259630")}};
        c.tabelas << print::Tabela{{QStringLiteral("Descrição"), QStringLiteral("2024"), QStringLiteral("2025"),
                                    QStringLiteral("P.C. 2026")},
                                   {110.0},
                                   {{QStringLiteral("Artigo em periódico"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")},
                                    {QStringLiteral("Orientação concluída"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("4")}}};
        c.listas << print::Lista{QStringLiteral("Recurso"), {QStringLiteral("linha 1 da descrição")}};
        c.contato = print::identidade().pesquisa;
        const QString arquivo = QDir(dir.path()).filePath(QStringLiteral("comprovante.pdf"));
        print::gravaPdf(c, arquivo);

        const QString lido = leitura::textoPdf(arquivo);
        // Table cells are extracted as one line separated by spaces, e.g. "Artigo em periódico 2 3
        // 1".
        for (const QString &t : {QStringLiteral("Descrição 2024 2025 P.C. 2026"), QStringLiteral("Artigo em periódico 2 3 1"),
                                 QStringLiteral("Orientação concluída 0 1 4"), QStringLiteral("linha 1 da descrição"),
                                 print::identidade().rodape.last()})
            QVERIFY2(lido.contains(t), qPrintable(t + QStringLiteral(" not in ") + lido));
        // A one-page A4 document whose metadata title is tituloDocumento, not titulo.
        QCOMPARE(leitura::info(arquivo, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(leitura::info(arquivo, QStringLiteral("Title")), QStringLiteral("Produção Científica"));
        QVERIFY(leitura::info(arquivo, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
        // Every font embedded.
        const QStringList fontes = leitura::executa(QStringLiteral("pdffonts"), {arquivo}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fontes.isEmpty());
        for (const QString &f : fontes)
            QVERIFY2(f.contains(QStringLiteral(" yes ")), qPrintable(f));

        // Written again: replaced whole, nothing else left in the folder.
        c.quadro[0].valor = QStringLiteral("63341259631");
        print::gravaPdf(c, arquivo);
        QVERIFY(leitura::textoPdf(arquivo).contains(QStringLiteral("63341259631")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("comprovante.pdf")});
    }

    // The three receipts that draw lists, each with more lines than a page
    // holds (some of them wrapping): every line printed once, in order, the
    // header band, title and the list's heading on each page, the footer on
    // each page, the contact block and the barcode on the last one.
    void listasQueNaoCabem_data()
    {
        // The heading column is empty when the list prints without one; the per-page heading check
        // is then skipped.
        QTest::addColumn<print::Comprovante>("c");
        QTest::addColumn<QString>("cabecalho"); // the list's heading, repeated on every page
        QTest::addColumn<QStringList>("linhas");

        // Appended to every 7th plan and every 5th opinion item, so those lines are long enough to
        // wrap.
        const QString longo = QStringLiteral(" sobre a qualidade da água das nascentes do Vale Verde com escolas "
                                             "públicas e produtores rurais da bacia do Rio das Pedras");
        print::DadosComprovanteProjeto projeto;
        projeto.candidatura = QStringLiteral("63404433005 - Edital: 01/2026 - Iniciação Científica ");
        projeto.nome = QStringLiteral("João da Silva");
        projeto.titulo = QStringLiteral("Nascentes");
        projeto.crc = QStringLiteral("0cc175b9c0f1b6a831c399e269772661");
        projeto.envio = QStringLiteral("63404346605");
        QStringList planos;
        // Seventy plans numbered with three zero-padded digits, each with the MD5 of its index.
        // For i = 7 the line is "Plano nº 007", then longo, then " - CRC : " and the MD5 of "7".
        for (int i = 1; i <= 70; ++i) {
            const QString crc = QString::fromLatin1(
                QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex());
            planos << QStringLiteral("Plano nº %1%2 - CRC : %3")
                          .arg(i, 3, 10, QChar(u'0'))
                          .arg(i % 7 == 0 ? longo : QString(), crc);
        }
        projeto.planos = planos;
        QTest::newRow("project, work plans") << print::comprovanteProjeto(projeto)
                                             << QStringLiteral("Plano(s) de Trabalho:") << planos;

        print::DadosComprovanteParecer parecer;
        parecer.protocolo = QStringLiteral("63404346605");
        parecer.tituloProjeto = QStringLiteral("Nascentes");
        for (int i = 1; i <= 45; ++i)
            parecer.itens << QStringLiteral("Parecer nº %1 enviado - Relatório de Maria%2")
                                 .arg(i, 3, 10, QChar(u'0'))
                                 .arg(i % 5 == 0 ? longo : QString());
        // Forty-five opinion items with no list heading.
        QTest::newRow("opinion, items") << print::comprovanteParecer(parecer) << QString() << parecer.itens;

        print::DadosComprovanteProducao producao;
        producao.protocolo = QStringLiteral("63404346605");
        producao.ano = 2026;
        QStringList linhas;
        for (int i = 1; i <= 90; ++i) {
            // Ninety production rows. Row i is expected in the text as its description followed by
            // i, 2 and 3, e.g. "Produção nº 001 1 2 3".
            producao.linhas << print::LinhaProducao{QStringLiteral("Produção nº %1").arg(i, 3, 10, QChar(u'0')), i, 2, 3};
            linhas << QStringLiteral("Produção nº %1 %2 2 3").arg(i, 3, 10, QChar(u'0')).arg(i);
        }
        QTest::newRow("production, table") << print::comprovanteProducao(producao)
                                           << QStringLiteral("Descrição 2024 2025 P.C. 2026") << linhas;
    }

    void listasQueNaoCabem()
    {
        QFETCH(print::Comprovante, c);
        QFETCH(QString, cabecalho);
        QFETCH(QStringList, linhas);
        QTemporaryDir dir;
        const QString arquivo = QDir(dir.path()).filePath(QStringLiteral("longo.pdf"));
        print::gravaPdf(c, arquivo);

        const int paginas = leitura::info(arquivo, QStringLiteral("Pages")).toInt();
        // Every case must overflow onto at least a second page but stay within four pages.
        QVERIFY2(paginas >= 2 && paginas <= 4, qPrintable(QString::number(paginas)));
        const print::Identidade &id = print::identidade();
        // The title is normalized the way page text is, so accents and spacing match.
        const QString titulo = leitura::normaliza(c.titulo);
        const QString contato = c.contato.titulo.trimmed();
        QString todas;
        for (int p = 1; p <= paginas; ++p) {
            const QString texto = leitura::textoPagina(arquivo, p);
            const QString onde = QStringLiteral("page %1: %2").arg(p).arg(texto);
            QVERIFY2(texto.startsWith(id.nome), qPrintable(onde));
            QVERIFY2(texto.contains(titulo), qPrintable(onde));
            QVERIFY2(texto.endsWith(id.rodape.last()), qPrintable(onde));
            QVERIFY2(cabecalho.isEmpty() || texto.contains(cabecalho), qPrintable(onde));
            // The contact block, and the authenticity block when the receipt has one, appear only
            // on the last page.
            QCOMPARE(texto.contains(contato), p == paginas);
            QCOMPARE(texto.contains(QStringLiteral("Autenticidade")), c.autenticidade && p == paginas);
            // no page without lines of the list
            QVERIFY2(std::any_of(linhas.begin(), linhas.end(),
                                 [&](const QString &l) { return texto.contains(leitura::normaliza(l)); }),
                     qPrintable(onde));
            // the box once, on the first page
            QCOMPARE(texto.contains(c.quadro.first().legenda.trimmed()), p == 1);
            // Pages are joined with spaces, so a line split across a page boundary would fail the
            // count below.
            todas += texto + u' ';
        }
        // Each search starts just past the previous match. Combined with the count of one, every
        // line appears exactly once and in the given order.
        qsizetype desde = 0;
        for (const QString &l : linhas) {
            const QString linha = leitura::normaliza(l);
            QCOMPARE(todas.count(linha), 1);
            const qsizetype onde = todas.indexOf(linha, desde);
            QVERIFY2(onde >= 0, qPrintable(linha + QStringLiteral(" out of order")));
            desde = onde + linha.size();
        }
        // the lines begin on the first page
        QVERIFY(leitura::textoPagina(arquivo, 1).contains(leitura::normaliza(linhas.first())));
        // Only receipts with authenticity carry a barcode, read from the last page, and it must
        // equal codigoBarras.
        if (c.autenticidade)
            QCOMPARE(leitura::codigosDeBarras(arquivo, paginas), QStringList{c.codigoBarras});
    }
};

QTEST_MAIN(TstLayoutComprovante)
#include "tst_layoutcomprovante.moc"
