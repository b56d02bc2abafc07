// bench_editor: 40 projects of one professor, each with a 1 MB document and a
// 2,000-word summary, in a fresh local database:
//   (a) the search as the editor runs it at every keystroke (the rows without
//       their documents) and the opening of one project (its summary and
//       document),
//   (b) the search reading every column of every row, documents included,
//   (c) a whole save of a project with a 3 MB document through the local
//       routines, committed once.
// The last line gives the ratio (b)/(a).

#include "projects/DadosProjeto.h"
#include "projects/UDMDadosProjetos.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "schema/DatabaseFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

fb::ConnectionParams sysdba()
{
    fb::ConnectionParams p;
    p.userName = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

QString resumo(int palavras)
{
    QString r;
    for (int i = 0; i < palavras; ++i)
        r += QStringLiteral("pesquisa%1 ").arg(i % 113);
    return r;
}

// Milliseconds of the best of n runs.
template <typename F>
double melhor(int n, F f)
{
    double m = 1e18;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        m = std::min(m, t.nsecsElapsed() / 1e6);
    }
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("local.fdb"));
    try {
        schema::createDatabase(schema::Kind::Local, caminho);
        fb::Database db(caminho, sysdba());
        db.connect();
        fb::Transaction &tr = db.defaultTransaction();
        projects::TDMDadosProjetos dm(db, tr);

        const int projetos = 40;
        for (int i = 0; i < projetos; ++i) {
            projects::DadosProjeto d;
            d.codPessoa = d.codPessoaLogada = 2;
            d.titulo = QStringLiteral("Projeto de pesquisa número %1").arg(i);
            d.modalidade = 1;
            d.resumo = resumo(2000);
            d.arquivo = QByteArray(1000000, char('a' + i % 26));
            dm.gravaProjeto(d);
        }

        int linhas = 0;
        const double busca = melhor(5, [&] { linhas = int(dm.localizaProjetos(QStringLiteral("%"), 2).size()); });
        const int primeiro = dm.localizaProjetos(QStringLiteral("%"), 2).first().value(QStringLiteral("COD_PROJETO")).toInt();
        qint64 aberto = 0;
        const double abertura = melhor(5, [&] {
            aberto = dm.textoDoProjeto(primeiro).value(QStringLiteral("ARQUIVO_RTF")).toByteArray().size();
        });
        qint64 bytes = 0;
        const double tudo = melhor(5, [&] {
            fb::Query q(db, tr);
            q.setSql(QStringLiteral("Select * From PROJ_PROJETOS_LOCALIZA('%', 2) Order By TITULO"));
            bytes = 0;
            for (q.open(); !q.eof(); q.next())
                for (int c = 0; c < q.columnCount(); ++c)
                    bytes += q.field(c).asBytes().size();
        });

        projects::DadosProjeto grande;
        grande.codPessoa = grande.codPessoaLogada = 2;
        grande.titulo = QStringLiteral("Projeto grande");
        grande.modalidade = 1;
        grande.codEdital = 1;
        grande.resumo = resumo(10000);
        grande.arquivo = QByteArray(3000000, 'x');
        for (int i = 0; i < 30; ++i)
            grande.participantes << projects::Entrada{QStringLiteral("Participante %1 | Aluno | C.H.: 4").arg(i), 4, 1};
        const double gravacao = melhor(3, [&] { dm.gravaProjeto(grande); });

        std::printf("search of %d projects without documents: %.1f ms; opening one (%.1f MB): %.1f ms\n", linhas,
                    busca, aberto / 1e6, abertura);
        std::printf("search reading every column (%.1f MB): %.1f ms\n", bytes / 1e6, tudo);
        std::printf("save of a project with a 3 MB document and 30 participants: %.1f ms\n", gravacao);
        std::printf("ratio: search with documents / without = %.1f\n", tudo / busca);
        db.disconnect();
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "bench_editor: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
