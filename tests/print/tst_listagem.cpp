// A listing as the reader of its pages sees it: every page with the
// university's header, the listing's title and printing time and the
// footer of addresses; a group on a page of its own; a group longer than a
// page going on over the next pages without losing or repeating a block.
#include "LeituraPdf.h"

#include "print/Identidade.h"
#include "print/Listagem.h"
#include "print/Preview.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstListagem : public QObject {
    Q_OBJECT

private slots:
    void paginas()
    {
        print::Listagem l;
        l.titulo = QStringLiteral("Listagem de Teste");
        l.impressao = QStringLiteral("01/02/2026 10:20:30");
        print::GrupoListagem longo;
        longo.cabecalho = {{QStringLiteral("Projeto:"), QStringLiteral("Primeiro grupo")}};
        for (int i = 1; i <= 40; ++i)
            longo.blocos << QList<print::LinhaListagem>{
                {QString(), QStringLiteral("Bloco %1 inicio").arg(i), true},
                {QStringLiteral("Nota:"), QStringLiteral("%1,00").arg(i)},
                {QString(), QStringLiteral("Primeiro paragrafo do bloco %1.\nSegundo paragrafo do bloco %1 fim").arg(i)}};
        longo.rodape = {{QString(), QStringLiteral("Fim do primeiro grupo")}};
        print::GrupoListagem curto;
        curto.cabecalho = {{QStringLiteral("Projeto:"), QStringLiteral("Segundo grupo")}};
        curto.blocos << QList<print::LinhaListagem>{{QString(), QStringLiteral("Bloco unico")}};
        l.grupos << longo << curto;

        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("listagem.pdf"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(print::documento(l).pdf());
        f.close();
        const int paginas = leitura::info(arquivo, QStringLiteral("Pages")).toInt();
        QVERIFY2(paginas >= 3, qPrintable(QString::number(paginas)));

        QString todo;
        for (int p = 1; p <= paginas; ++p) {
            const QString texto = leitura::normaliza(leitura::executa(
                QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(p),
                                              QStringLiteral("-l"), QString::number(p), arquivo, QStringLiteral("-")}));
            QVERIFY2(texto.startsWith(print::identidade().nome), qPrintable(texto));
            QVERIFY(texto.contains(QStringLiteral("Listagem de Teste Impresso em: 01/02/2026 10:20:30")));
            QVERIFY(texto.endsWith(print::identidade().rodape.last()));
            // the second group alone on the last page
            QCOMPARE(texto.contains(QStringLiteral("Segundo grupo")), p == paginas);
            QCOMPARE(texto.contains(QStringLiteral("Bloco unico")), p == paginas);
            if (p == paginas)
                QVERIFY(!texto.contains(QStringLiteral("inicio")));
            todo += texto + u' ';
        }
        for (int i = 1; i <= 40; ++i) {
            QCOMPARE(todo.count(QStringLiteral("Bloco %1 inicio").arg(i)), 1);
            QCOMPARE(todo.count(QStringLiteral("Segundo paragrafo do bloco %1 fim").arg(i)), 1);
            QVERIFY(todo.contains(QStringLiteral("Nota: %1,00").arg(i)));
        }
        QCOMPARE(todo.count(QStringLiteral("Fim do primeiro grupo")), 1);
    }
};

QTEST_MAIN(TstListagem)
#include "tst_listagem.moc"
