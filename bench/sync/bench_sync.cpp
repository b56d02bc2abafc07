// bench_sync: 50,000 changed central rows over three listed tables (accented
// texts, nulls, dates, numerics, a blob) copied into a fresh local database:
//   (a) the synchronisation's copy (opened as the window opens it, short
//       texts in the rows; transfer::sincroniza::copiaTabela, batches of 500 rows or
//       1 s, the window's progress calls),
//   (b) the floor: one select and one prepared insert per table, one
//       transaction, the short texts in the rows,
//   (c) the first design: a lookup, a statement written as literal text and
//       a commit per row (timed on a sample and scaled).
// Once with the central database embedded, once through a private server on
// loopback, once through that server behind a link of 10 ms each way (the
// sending bench's latency proxy) on the first 5,000 rows of each table; (a)
// and (b) take two turns and the best of each counts. The last line gives
// the ratios.

#include "transfer/SincronizaTabela.h"
#include "transfer/TextoEmLinha.h"

#include "../send/ProxyLatencia.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "schema/DatabaseFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One generated table: its name, key column, number of rows to create, the DDL run on both
// databases, and the select whose standalone N is swapped for the digit expression in criaBases.
struct Tabela {
    const char *nome;
    const char *chave;
    int linhas;
    const char *ddl;
    const char *gera; // select of the rows, from the digits table cross-joined (N = 0..99999)
};

// The three tables hold 20,000 + 15,000 + 15,000 = 50,000 rows, and each key is N + 1, so keys run
// from 1 to the row count; selecao's "key <= gLimite" filter depends on this to pick exactly the
// first rows.
const Tabela kTabelas[] = {
    {"BENCH_INSTITUICAO", "COD_INSTITUICAO", 20000,
     "CREATE TABLE BENCH_INSTITUICAO (COD_INSTITUICAO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(200), "
     "SIGLA VARCHAR(20), VALOR NUMERIC(15,4), DT_FUNDACAO DATE, DTALTERADO TIMESTAMP)",
     "SELECT N + 1, 'Instituição de Ensino Ação nº ' || N, IIF(MOD(N, 3) = 0, NULL, 'SIGLA' || MOD(N, 97)), "
     "N * 1.2345, DATEADD(N DAY TO DATE '1950-01-01'), CURRENT_TIMESTAMP"},
    {"BENCH_QUESTAO", "COD_QUESTAO", 15000,
     "CREATE TABLE BENCH_QUESTAO (COD_QUESTAO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(500), "
     "OBSERVACOES BLOB SUB_TYPE 1, PESO NUMERIC(18,2), DTALTERADO TIMESTAMP)",
     "SELECT N + 1, 'Questão sobre pesquisa com seres humanos — \"ética\" d''água ' || N, "
     "IIF(MOD(N, 4) = 0, NULL, 'Observações: consentimento livre e esclarecido, açúcar, pão, maçã. ' || N), "
     "IIF(MOD(N, 5) = 0, NULL, N / 7.0), CURRENT_TIMESTAMP"},
    {"BENCH_PESQUISADOR", "COD_PESQUISADOR", 15000,
     "CREATE TABLE BENCH_PESQUISADOR (COD_PESQUISADOR INTEGER NOT NULL PRIMARY KEY, NOMECOMPLETO VARCHAR(300), "
     "ATIVO CHAR(1), COD_INSTITUICAO INTEGER, DT_NASC DATE, DTALTERADO TIMESTAMP)",
     "SELECT N + 1, 'José Antônio Conceição Müller ' || N, IIF(MOD(N, 2) = 0, 'S', ASCII_CHAR(78)), "
     "IIF(MOD(N, 10) = 0, NULL, MOD(N, 20000) + 1), DATEADD(MOD(N, 20000) DAY TO DATE '1960-01-01'), CURRENT_TIMESTAMP"},
};

// Rows of each table a run copies (0: all of them); the run over the slow
// link takes fewer.
int gLimite = 0;

// Must agree with the filter selecao adds, because mede compares the local count with totalLinhas:
// with gLimite 5000, BENCH_INSTITUICAO gives min(5000, 20000) = 5000, and with 0 it gives all
// 20,000.
int linhasDe(const Tabela &t)
{
    return gLimite > 0 ? qMin(gLimite, t.linhas) : t.linhas;
}

fb::ConnectionParams sysdba()
{
    fb::ConnectionParams p;
    p.userName = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

// Each statement is committed at once, so a table created by one call can be filled by the next,
// and the inserted rows are visible to the later runs' own connections.
void exec(fb::Database &db, const QString &sql)
{
    fb::Query(db, sql).exec();
    db.defaultTransaction().commit();
}

void criaBases(const QString &central, const QString &local)
{
    schema::createDatabase(schema::Kind::Central, central);
    schema::createDatabase(schema::Kind::Local, local);
    fb::Database c(central, sysdba()), l(local, sysdba());
    c.connect();
    l.connect();
    // BENCH_DIG holds the digits 0 to 9; crossing it five times gives 10^5 combinations, which the
    // expression below numbers 0 to 99,999.
    exec(c, "CREATE TABLE BENCH_DIG (D INTEGER)");
    for (int d = 0; d < 10; ++d)
        exec(c, QStringLiteral("INSERT INTO BENCH_DIG VALUES (%1)").arg(d));
    // GER_ATUALIZA is emptied so that it holds only the three entries this loop inserts.
    exec(c, "DELETE FROM GER_ATUALIZA");
    for (const Tabela &t : kTabelas) {
        exec(c, QLatin1String(t.ddl));
        exec(l, QLatin1String(t.ddl));
        // N, standing alone, is the row number drawn from the digits.
        QString sel = QString::fromUtf8(t.gera);
        QString expr = QStringLiteral("(A.D + B.D * 10 + C.D * 100 + E.D * 1000 + F.D * 10000)");
        QString out;
        // N is replaced only when neither neighbour is a letter, digit or underscore: in
        // "IIF(MOD(N, 3) = 0, NULL" the N inside MOD becomes the expression, while NULL and
        // NUMERIC stay as they are.
        for (int i = 0; i < sel.size(); ++i) {
            const bool isolated = sel[i] == u'N' && (i == 0 || (!sel[i - 1].isLetterOrNumber() && sel[i - 1] != u'_'))
                                  && (i + 1 == sel.size() || (!sel[i + 1].isLetterOrNumber() && sel[i + 1] != u'_'));
            out += isolated ? expr : QString(sel[i]);
        }
        // "expr < linhas" keeps the row numbers 0 to linhas-1; for BENCH_INSTITUICAO that is
        // 20,000 rows with keys 1 to 20000.
        exec(c, QStringLiteral("INSERT INTO %1 %2 FROM BENCH_DIG A, BENCH_DIG B, BENCH_DIG C, BENCH_DIG E, BENCH_DIG F "
                               "WHERE %3 < %4")
                    .arg(QLatin1String(t.nome), out, expr)
                    .arg(t.linhas));
        // Each table is registered with DTALTERADO as its change field and its key. The rows were
        // stamped with CURRENT_TIMESTAMP, so every one is newer than the 2000-01-01 cutoff that
        // dataDeCorte binds.
        exec(c, QStringLiteral("INSERT INTO GER_ATUALIZA (NOME_TABELA, CAMPO, CHAVE, DATA, ATIVO) "
                               "VALUES ('%1', 'DTALTERADO', '%2', '2000-01-01', 'S')")
                    .arg(QLatin1String(t.nome), QLatin1String(t.chave)));
    }
}

int totalLinhas()
{
    int n = 0;
    for (const Tabela &t : kTabelas)
        n += linhasDe(t);
    return n;
}

// With gLimite 5000 this becomes "... Where DTALTERADO >:DATA and COD_QUESTAO <= 5000". Because
// keys are N + 1, that yields the first 5,000 rows, which matches linhasDe.
QString selecao(const Tabela &t)
{
    QString s = QStringLiteral("Select *\nFrom %1\nWhere DTALTERADO >:DATA").arg(QLatin1String(t.nome));
    if (gLimite > 0)
        s += QStringLiteral(" and %1 <= %2").arg(QLatin1String(t.chave)).arg(gLimite);
    return s;
}

void dataDeCorte(fb::Query &q)
{
    q.setDateTime(QStringLiteral("DATA"), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
}

void abreCentral(fb::Query &q, const Tabela &t)
{
    q.setSql(selecao(t));
    dataDeCorte(q);
    q.open();
}

// (a) the synchronisation's copy, as the window drives it.
void copiaSincronizacao(fb::Database &central, fb::Database &local)
{
    // One local transaction is passed to copiaTabela for all three tables. The central reads run
    // in the default transaction, which is committed at the end to close it.
    fb::Transaction tr(local);
    for (const Tabela &t : kTabelas) {
        // as the window opens it: short texts in the rows
        fb::Query q(central);
        transfer::abreComTextosEmLinha(q, selecao(t), dataDeCorte);
        transfer::sincroniza::Opcoes op;
        int gauge = 0;
        // linha stores the row count the way a progress gauge would, lote runs the event loop
        // between batches, and cancelado never cancels, so each table is copied in full.
        op.linha = [&](int n) { gauge = n; };
        op.lote = [](int) { QCoreApplication::processEvents(); };
        op.cancelado = [] { return false; };
        transfer::sincroniza::copiaTabela(q, local, tr, QLatin1String(t.nome), QLatin1String(t.chave), op);
    }
    central.defaultTransaction().commit();
}

// (b) the floor (the observations, whose length is known, read in the row).
void copiaPiso(fb::Database &central, fb::Database &local)
{
    fb::Transaction tr(local);
    for (const Tabela &t : kTabelas) {
        fb::Query q(central);
        // Only BENCH_QUESTAO has a blob. Its generated OBSERVACOES texts fit within 100
        // characters, so selecaoEmLinha can read them in the row instead of as a blob.
        const bool observacoes = QLatin1String(t.nome) == QLatin1String("BENCH_QUESTAO");
        q.setSql(observacoes ? transfer::selecaoEmLinha(selecao(t), {{QStringLiteral("OBSERVACOES"), 100}}) : selecao(t));
        dataDeCorte(q);
        q.open();
        // Columns for which ehEmLinha is true are left out of the insert's column list; poeDe then
        // reads each remaining name from q.
        QStringList cols;
        for (const QString &c : q.columnNames())
            if (!transfer::ehEmLinha(c))
                cols << c;
        fb::Query ins(local, tr);
        ins.setSql(transfer::sincroniza::textoInsercao(QLatin1String(t.nome), cols));
        // A single prepared insert, with parameters V0..Vn-1 in column order, is reused for every
        // row, and the only commit is the one after all three tables.
        for (; !q.eof(); q.next()) {
            for (int i = 0; i < cols.size(); ++i)
                transfer::poeDe(ins, QStringLiteral("V%1").arg(i), q, cols.at(i));
            ins.exec();
        }
    }
    tr.commit();
    central.defaultTransaction().commit();
}

// NULL is left unquoted. Dates are written as MM/dd/yyyy and timestamps add hh:mm:ss. Everything
// else, numbers included, is written as a quoted string with its single quotes doubled, so d'água
// becomes 'd''água'.
QString literal(const fb::Field &f)
{
    if (f.isNull())
        return QStringLiteral("NULL");
    switch (f.kind()) {
    case fb::FieldKind::Date:
        return u'\'' + f.asDate().toString(QStringLiteral("MM/dd/yyyy")) + u'\'';
    case fb::FieldKind::DateTime:
        return u'\'' + f.asDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")) + u'\'';
    default:
        return u'\'' + f.asString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

// (c) the first design, on the first `amostra` rows spread over the tables.
int copiaOriginal(fb::Database &central, fb::Database &local, int amostra)
{
    fb::Transaction tr(local);
    int feitas = 0;
    for (const Tabela &t : kTabelas) {
        fb::Query q(central);
        abreCentral(q, t);
        const QStringList cols = q.columnNames();
        // Each table gets amostra / 3 rows: the default 2001 gives 667 per table (2001 in all),
        // and 300 gives 100 per table.
        const int limite = amostra / int(std::size(kTabelas));
        for (int n = 0; !q.eof() && n < limite; q.next(), ++n) {
            const QString chave = QLatin1String(t.chave);
            // For every row a new select on the local database checks whether the key exists. An
            // insert or update is then built as literal text and committed on its own, so the
            // per-row cost is what this design measures.
            fb::Query verifica(local);
            verifica.setSql(QStringLiteral("Select *\nFrom %1\nWhere %2=:CODIGO").arg(QLatin1String(t.nome), chave));
            verifica.setInt(QStringLiteral("CODIGO"), q.field(chave).asInt64());
            verifica.open();
            const bool existe = !verifica.eof();
            verifica.close();
            fb::Query importa(local, tr);
            if (!existe) {
                QStringList valores;
                for (int i = 0; i < cols.size(); ++i)
                    valores << literal(q.field(i));
                importa.setSql(QStringLiteral("Insert into %1(%2) values (%3)")
                                   .arg(QLatin1String(t.nome), cols.join(u','), valores.join(u',')));
            } else {
                QStringList pares;
                for (int i = 0; i < cols.size(); ++i)
                    if (cols[i] != chave)
                        pares << cols[i] + u'=' + literal(q.field(i));
                importa.setSql(QStringLiteral("update %1 set %2\nWhere %3=:CODIGO").arg(QLatin1String(t.nome), pares.join(u','), chave));
                importa.setInt(QStringLiteral("CODIGO"), q.field(chave).asInt64());
            }
            importa.exec();
            tr.commit();
            ++feitas;
        }
    }
    local.defaultTransaction().commit();
    central.defaultTransaction().commit();
    return feitas;
}

// The three counts are summed so mede can check that the copy produced exactly totalLinhas rows.
int contaLocal(fb::Database &local)
{
    int n = 0;
    for (const Tabela &t : kTabelas) {
        fb::Query q(local, QStringLiteral("Select count(*) From %1").arg(QLatin1String(t.nome)));
        q.open();
        n += q.field(0).asInt();
    }
    local.defaultTransaction().commit();
    return n;
}

struct Medida {
    // a is the best synchronisation time, b the best floor time, and c the first design's sample
    // time scaled to all rows.
    double a, b, c; // seconds for all rows
};

// Every timing starts from a fresh copy of the empty model local database, so rows from an earlier
// run cannot turn inserts into updates. Both connections are opened before the timer starts, so
// connecting is not counted.
template <typename F>
double cronometra(const QString &centralName, const QString &modelo, const QString &destino, F &&f)
{
    QFile::remove(destino);
    QFile::copy(modelo, destino);
    QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    fb::Database central(centralName, sysdba()), local(destino, sysdba());
    central.connect();
    local.connect();
    QElapsedTimer t;
    t.start();
    f(central, local);
    const double s = t.nsecsElapsed() / 1e9;
    return s;
}

Medida mede(const QString &rotulo, const QString &centralName, const QString &modelo, const QString &dir,
           int amostra = 2001)
{
    const int total = totalLinhas();
    Medida m{};
    const QString destino = dir + QStringLiteral("/local-run.fdb");
    // The machine is shared: (b) and (a) take turns, the best of two counts.
    for (int vez = 0; vez < 2; ++vez) {
        const double b = cronometra(centralName, modelo, destino, [](fb::Database &c, fb::Database &l) { copiaPiso(c, l); });
        const double a = cronometra(centralName, modelo, destino,
                                    [&](fb::Database &c, fb::Database &l) { copiaSincronizacao(c, l); });
        fb::Database copiado(destino, sysdba());
        copiado.connect();
        // If a turn copied fewer or more rows than expected, mede throws, and main reports the
        // error and exits with 1.
        if (contaLocal(copiado) != total)
            throw fb::Error(QStringLiteral("a cópia não trouxe todas as linhas"), 0, 0);
        m.b = vez == 0 ? b : qMin(m.b, b);
        m.a = vez == 0 ? a : qMin(m.a, a);
    }
    int feitas = 0;
    const double sc = cronometra(centralName, modelo, destino,
                                 [&](fb::Database &c, fb::Database &l) { feitas = copiaOriginal(c, l, amostra); });
    // The sample time is scaled to the full row count: 2001 rows in 4.0 s with 50,000 rows in
    // total gives 4.0 × 50000 / 2001 ≈ 99.95 s.
    m.c = sc * total / feitas;
    std::printf("%-9s (a) synchronisation  %8.0f rows/s  (%6.2f s for %d rows)\n", qPrintable(rotulo), total / m.a, m.a, total);
    std::printf("%-9s (b) floor            %8.0f rows/s  (%6.2f s)\n", qPrintable(rotulo), total / m.b, m.b);
    std::printf("%-9s (c) first design     %8.0f rows/s  (%6.2f s for a sample of %d rows, scaled: %.1f s)\n",
                qPrintable(rotulo), feitas / sc, sc, feitas, m.c);
    std::fflush(stdout);
    return m;
}

// The path of the server helper script, built from the source directory fixed at compile time.
QString script()
{
    return QStringLiteral(TALVO_SOURCE_DIR "/scripts/fbserver.sh");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench-sync-XXXXXX"));
    const QString central = dir.filePath(QStringLiteral("central.fdb"));
    const QString modelo = dir.filePath(QStringLiteral("local-model.fdb"));
    try {
        std::printf("building %d central rows over %d tables...\n", totalLinhas(), int(std::size(kTabelas)));
        std::fflush(stdout);
        criaBases(central, modelo);
        const Medida emb = mede(QStringLiteral("embedded"), central, modelo, dir.path());

        const QString srvDir = dir.filePath(QStringLiteral("server"));
        QDir().mkpath(srvDir);
        QProcess p;
        // The script is called with "start" and the server directory, and is given up to 120 s;
        // its standard output must contain a line such as "PORT=3051", which the loop below reads
        // as 3051.
        p.start(QStringLiteral("bash"), {script(), QStringLiteral("start"), srvDir});
        p.waitForFinished(120000);
        int port = 0;
        for (const QString &l : QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n'))
            if (l.startsWith(u"PORT="))
                port = l.mid(5).trimmed().toInt();
        if (port <= 0) {
            std::fprintf(stderr, "no server: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        Medida srv{}, lento{};
        try {
            // The central database is named in the "host/port:path" form, so the same file is now
            // reached through the private server.
            srv = mede(QStringLiteral("loopback"), QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(central), modelo, dir.path());
            // The same server behind a link of 10 ms each way, on fewer rows.
            ProxyLatencia proxy(port, std::chrono::milliseconds(10));
            // gLimite is set only after the loopback run has used all rows; from here on
            // totalLinhas is 15,000, selecao filters by key, and a sample of 300 gives 100 rows
            // per table.
            gLimite = 5000;
            std::printf("slow link: 10 ms each way (20 ms round trip), the first %d rows of each table\n", gLimite);
            std::fflush(stdout);
            lento = mede(QStringLiteral("slow link"), QStringLiteral("127.0.0.1/%1:%2").arg(proxy.porta()).arg(central),
                         modelo, dir.path(), 300);
        } catch (...) {
            QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), srvDir});
            throw;
        }
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), srvDir});
        // (a)/(b) shows how far the synchronisation is from the floor, and (c)/(a) how many times
        // slower the first design is.
        std::printf("ratios: embedded (a)/(b) = %.2f, (c)/(a) = %.1f; loopback (a)/(b) = %.2f, (c)/(a) = %.1f; "
                    "slow link (a)/(b) = %.2f, (c)/(a) = %.1f\n",
                    emb.a / emb.b, emb.c / emb.a, srv.a / srv.b, srv.c / srv.a, lento.a / lento.b, lento.c / lento.a);
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "bench_sync: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
