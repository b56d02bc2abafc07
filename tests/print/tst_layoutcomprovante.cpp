// The receipt layout itself, as the other receipts will use it: the
// declaration template filled afresh each time, tables and lists, a page
// that never grows past its footer, fonts embedded, and the file replaced
// whole.

#include "LeituraPdf.h"

#include "print/Comprovante.h"
#include "print/Declaracao.h"
#include "print/GravaPdf.h"

#include <QDir>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

class TstLayoutComprovante : public QObject {
    Q_OBJECT

private slots:
    void declaracaoDoModelo()
    {
        print::Declaracao modelo{{print::Paragrafo{{print::Trecho{QStringLiteral("\tEm $DATA$ às $Hora$: $protocolo$ ($protocolo$)")}}}}};
        const QDateTime t(QDate(2026, 1, 2), QTime(3, 4, 5));
        QCOMPARE(modelo.preenchida(t, QStringLiteral("1")).texto(), QStringLiteral("\tEm 02/01/2026 às 03:04:05: 1 (1)"));
        QCOMPARE(modelo.preenchida(t.addDays(1), QStringLiteral("2")).texto(),
                 QStringLiteral("\tEm 03/01/2026 às 03:04:05: 2 (2)"));
        QCOMPARE(modelo.texto(), QStringLiteral("\tEm $DATA$ às $Hora$: $protocolo$ ($protocolo$)"));
    }

    void identidadeDeDemonstracao()
    {
        const print::Identidade &id = print::identidade();
        QVERIFY(!id.nome.isEmpty() && !id.credenciamento.isEmpty() && !id.fundacao.isEmpty());
        QCOMPARE(id.rodape.size(), 7);
        QVERIFY(!id.rodape.contains(QString()));
        QCOMPARE(id.pesquisa.titulo, QStringLiteral("Setor de Pesquisa "));
        QCOMPARE(id.extensao.titulo, QStringLiteral("Setor de Extensão"));
        QCOMPARE(id.pesquisa.emails.size(), 2);
        QCOMPARE(id.extensao.emails.size(), 2);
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
        for (const QString &t : {QStringLiteral("Descrição 2024 2025 P.C. 2026"), QStringLiteral("Artigo em periódico 2 3 1"),
                                 QStringLiteral("Orientação concluída 0 1 4"), QStringLiteral("linha 1 da descrição"),
                                 print::identidade().rodape.last()})
            QVERIFY2(lido.contains(t), qPrintable(t + QStringLiteral(" not in ") + lido));
        QCOMPARE(leitura::info(arquivo, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(leitura::info(arquivo, QStringLiteral("Title")), QStringLiteral("Produção Científica"));
        QVERIFY(leitura::info(arquivo, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
        // Every font embedded.
        const QStringList fontes = leitura::executa(QStringLiteral("pdffonts"), {arquivo}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fontes.isEmpty());
        for (const QString &f : fontes)
            QVERIFY2(f.contains(QStringLiteral(" yes ")), qPrintable(f));

        // More lines than the page holds: the page keeps its footer.
        print::Comprovante longo = c;
        longo.tabelas.clear();
        for (int i = 2; i <= 120; ++i)
            longo.listas[0].linhas << QStringLiteral("linha %1 da descrição").arg(i);
        const QString outro = QDir(dir.path()).filePath(QStringLiteral("longo.pdf"));
        print::gravaPdf(longo, outro);
        const QString lidoLongo = leitura::textoPdf(outro);
        QVERIFY(lidoLongo.contains(QStringLiteral("linha 30 da descrição")));
        QVERIFY(!lidoLongo.contains(QStringLiteral("linha 120 da")));
        QVERIFY(lidoLongo.endsWith(print::identidade().rodape.last()));
        QCOMPARE(leitura::info(outro, QStringLiteral("Pages")), QStringLiteral("1"));
        QFile::remove(outro);

        // Written again: replaced whole, nothing else left in the folder.
        c.quadro[0].valor = QStringLiteral("63341259631");
        print::gravaPdf(c, arquivo);
        QVERIFY(leitura::textoPdf(arquivo).contains(QStringLiteral("63341259631")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("comprovante.pdf")});
    }
};

QTEST_MAIN(TstLayoutComprovante)
#include "tst_layoutcomprovante.moc"
