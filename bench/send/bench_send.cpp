// bench_send: the sending of one project to a central database on a private
// server reached through a link of 10 ms each way (ProxyLatencia). The
// project: about 200 child rows over the child tables, a 3 MB document,
// 5 plans with 1 MB documents, an extension record with an event, 3 dates
// and their fees.
//   (a) the sending as the sending window runs it (EnvioProjeto's record
//       groups, then conclui, with the activity rows committed with it as
//       the window writes them),
//   (b) the floor: the same rows and documents in as few statements as the
//       limits of one statement allow (usually two), each prepared and run
//       in one round trip (execute-immediate), in one transaction: the
//       documents in 32,000-byte OCTETS parameters assembled by the server
//       in one pass, every other value a literal,
//   (a) and (b) take turns, BENCH_VEZES times (default 5); medians with
//       their spread, and the database pages the server wrote for each;
//   (c) the first design: a statement and a commit per row (each statement
//       prepared once), a server-time query per time stamp, an activity row
//       (server time, insert, commit) per progress step.
// Then the receiving of a project sent in (a) back into fresh local
// databases over the same link: (a) as the receiving window runs it
// (RecebeProjeto, its activity rows written together after it) against (b)
// the floor, the same rows read with one statement per table, the documents
// cut into rows by the server, written with prepared statements in one
// local transaction. Then the peak memory of a sending of a 3 MB and of a
// 12 MB document (a child process each). Then 20 machines, each on a campus
// line of its own (the delay, 2 Mbit/s up, 10 Mbit/s down), sending 20
// projects at once, every project checked table by table with its
// documents' checksums and the machines' write-backs; and two machines
// sending the same project at once. The last line gives the sending's
// ratios. BENCH_SO_ENVIO stops after the sending's figures.

#include "Medidas.h"
#include "ProxyLatencia.h"

#include "app/CriaLog.h"
#include "app/ConectaReitoria.h"
#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "schema/DatabaseFactory.h"
#include "transfer/AtividadesEnvio.h"
#include "transfer/DocumentosEmLinhas.h"
#include "transfer/EnvioProjeto.h"
#include "transfer/LoteCentral.h"
#include "transfer/RecebeProjeto.h"
#include "transfer/TextoEmLinha.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <barrier>
#include <map>
#include <cstring>
#include <cstdio>
#include <thread>

namespace {

// Shared by the local writes, the floor, the first design and the checks: kPessoa and kEdital are
// the person and call written into the rows, kPlanos and kDatas the counts of plans and of event
// dates that confereProjeto expects.
constexpr int kPessoa = 2;
constexpr int kEdital = 3;
constexpr int kPlanos = 5;
constexpr int kDatas = 3;

// The credentials every connection in this program uses, to the local files and to the server
// alike.
fb::ConnectionParams sysdba()
{
    fb::ConnectionParams p;
    p.userName = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

// ---- The project ---------------------------------------------------------------------

// A child table of the project: the rows it holds, without the parent key.
struct Filho {
    const char *tabela;
    const char *pai; // COD_PROJETO or COD_PROJETOEXTENSAO
    // Column names after the parent key; each entry of linhas holds one value per column, in the
    // same order.
    QStringList colunas;
    QList<QList<QVariant>> linhas;
};

// Builds the same child tables for any n: only the texts depend on n, so the row counts are the
// same for every project (10+15+15+10+10+15+15+15+10+15+20 = 150 project children plus 5 × 8 = 40
// extension children, 190 in all), which linhasFilhas and confereProjeto rely on.
QList<Filho> filhos(int n)
{
    // Texts with accents, double quotes and an apostrophe, so every path must carry UTF-8 and
    // quoting through intact; in the floor, literal doubles the apostrophe.
    const auto texto = [n](const char *base, int i) {
        return QStringLiteral("%1 nº %2 do projeto %3 — ação \"d'água\"").arg(QString::fromUtf8(base)).arg(i).arg(n);
    };
    QList<Filho> r;
    // Appends one Filho with the given number of rows, row i taking its values from valores(i).
    const auto tabela = [&](const char *t, const char *pai, QStringList cols, int linhas,
                            const std::function<QList<QVariant>(int)> &valores) {
        Filho f{t, pai, cols, {}};
        for (int i = 0; i < linhas; ++i)
            f.linhas << valores(i);
        r << f;
    };
    const QDateTime marca(QDate(2026, 1, 1), QTime(8, 0));
    tabela("PROJ_FINANCIAMENTO", "COD_PROJETO", {"COD_FINANCIAMENTO", "COD_EDITAL", "EDITAL"}, 10,
           [&](int i) { return QList<QVariant>{i + 1, kEdital, texto("Edital", i)}; });
    tabela("PROJ_CURSOS", "COD_PROJETO", {"COD_CURSO"}, 15, [](int i) { return QList<QVariant>{i + 1}; });
    tabela("PROJ_OUTROSDOCXPROJETO", "COD_PROJETO", {"COD_OUTROSDOC", "NUM_PROTOCOLO"}, 15,
           [](int i) { return QList<QVariant>{i + 1, QStringLiteral("2026/%1").arg(i)}; });
    tabela("PROJ_ORIENTADORXPROJETO", "COD_PROJETO", {"COD_PESSOA", "CARGAHORARIA"}, 10,
           [](int i) { return QList<QVariant>{i + 3, 4 + i % 8}; });
    tabela("PROJ_AUXXPROJETO", "COD_PROJETO", {"COD_AUXILIAR", "CARGAHORARIA"}, 10,
           [](int i) { return QList<QVariant>{i + 1, 2 + i % 6}; });
    tabela("PROJ_PROJETOXQUESTIONARIO", "COD_PROJETO", {"COD_QUESTIONARIO", "RESPOSTA"}, 15,
           [](int i) { return QList<QVariant>{i + 1, i % 2 ? QStringLiteral("S") : QStringLiteral("N")}; });
    tabela("PROJ_PARCERIA", "COD_PROJETO", {"COD_INSTITUICAO", "DESCRICAO"}, 15,
           [&](int i) { return QList<QVariant>{i + 1, texto("Parceria com a cooperativa", i)}; });
    tabela("PROJ_VINCULOS", "COD_PROJETO", {"COD_PROJETOVINCULADO", "TITULO", "NOME_INSTITUICAO"}, 15,
           [&](int i) { return QList<QVariant>{0, texto("Projeto vinculado", i), texto("Instituição", i)}; });
    tabela("PROJ_AREAVINCULADA", "COD_PROJETO", {"COD_AREAVINCULADA"}, 10,
           [](int i) { return QList<QVariant>{i + 1}; });
    tabela("PROJ_RECURSOSFINANCEIROS", "COD_PROJETO", {"COD_RECURSO", "VALOR"}, 15,
           [](int i) { return QList<QVariant>{i + 1, QStringLiteral("%1.25").arg(1000 + i)}; });
    tabela("PROJ_PARTICIPANTES", "COD_PROJETO",
           {"COD_PESSOA", "NOME_PARTICIPANTE", "COD_TIPOPARTICIPANTE", "CARGA_HORARIA"}, 20,
           [&](int i) { return QList<QVariant>{i + 10, texto("José Conceição", i), 1 + i % 3, 4}; });
    tabela("EXT_PROJETOXAREACONHECIMENTO", "COD_PROJETOEXTENSAO", {"COD_AREACONHECIMENTO"}, 8,
           [](int i) { return QList<QVariant>{i + 1}; });
    tabela("EXT_PROJETOXAREATEMATICA", "COD_PROJETOEXTENSAO", {"COD_AREATEMATICA"}, 8,
           [](int i) { return QList<QVariant>{i + 1}; });
    tabela("EXT_PROJETOXINSTITUICAO", "COD_PROJETOEXTENSAO", {"COD_INSTITUICAO"}, 8,
           [](int i) { return QList<QVariant>{i + 1}; });
    tabela("EXT_PROJETOXPUBLICO", "COD_PROJETOEXTENSAO", {"COD_PUBLICO", "QUANTIDADE"}, 8,
           [](int i) { return QList<QVariant>{i + 1, 10 * (i + 1)}; });
    tabela("EXT_PROJETOXDEPARTAMENTO", "COD_PROJETOEXTENSAO", {"COD_DEPARTAMENTO"}, 8,
           [](int i) { return QList<QVariant>{i + 1}; });
    Q_UNUSED(marca);
    return r;
}

// Keyed tables written by the editor with their own keys (calls, modalities).
struct Projeto {
    // n names the project: it seeds the local keys (n * 1000), the central keys of the floor, the
    // title and the document bytes.
    int n = 0;
    QString titulo;
    QByteArray documento;
    QList<QByteArray> planos;
    QString resumo;
    QString complemento;
};

// Content depends on n, so each project's checksums differ: document byte i is (i * 7 + n) mod
// 251, so for n = 2 byte 1 is 9; plan k is filled with one letter, its first byte n mod 200.
Projeto projeto(int n)
{
    Projeto p;
    p.n = n;
    // The title carries n and is what confereProjeto looks the central copy up by, so each
    // project's title must be unique.
    p.titulo = QStringLiteral("Águas \"claras\" d'Oeste — projeto %1").arg(n);
    p.documento.resize(3 * 1024 * 1024);
    for (int i = 0; i < p.documento.size(); ++i)
        p.documento[i] = char((i * 7 + n) % 251);
    for (int k = 0; k < kPlanos; ++k) {
        QByteArray b(1024 * 1024, char('a' + k));
        b[0] = char(n % 200);
        p.planos << b;
    }
    // A long text of 200 repetitions of the sentence, which the receiving floor reads in the row
    // through selecaoEmLinha.
    p.resumo = QStringLiteral("Resumo com acentuação: ação, coração, pão. ").repeated(200);
    p.complemento = QStringLiteral("Na praça central.");
    return p;
}

// Binds by the QVariant's type: null, integers, date-times, dates and byte arrays each have their
// own setter; any other type, strings included, goes as text.
void poe(fb::Query &q, const QString &nome, const QVariant &v)
{
    if (v.isNull())
        q.setNull(nome);
    else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        q.setInt(nome, v.toLongLong());
    else if (v.typeId() == QMetaType::QDateTime)
        q.setDateTime(nome, v.toDateTime());
    else if (v.typeId() == QMetaType::QDate)
        q.setDate(nome, v.toDate());
    else if (v.typeId() == QMetaType::QByteArray)
        q.setBlob(nome, v.toByteArray());
    else
        q.setText(nome, v.toString());
}

// A fresh statement per call whose parameter names are the column names: columns A, B give insert
// into T (A, B) values (:A, :B). colunas and valores must match in length and order.
void insere(fb::Database &db, fb::Transaction &tr, const QString &tabela, const QStringList &colunas,
            const QList<QVariant> &valores)
{
    fb::Query q(db, tr);
    q.setSql(QStringLiteral("insert into %1 (%2) values (:%3)")
                 .arg(tabela, colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))));
    for (int i = 0; i < colunas.size(); ++i)
        poe(q, colunas.at(i), valores.at(i));
    q.exec();
}

// Local keys of project n: n * 1000 + small numbers.
void criaProjetoLocal(fb::Database &db, const Projeto &p)
{
    // All rows of the project go in one local transaction, committed once at the end.
    fb::Transaction tr(db);
    tr.start();
    // Every key of the project derives from k: project 3 uses 3000 for the project, file,
    // modality, extension and event, 3000–3001 for its calls, 3000–3004 for its plans and
    // 3000–3002 for its dates.
    const int k = p.n * 1000;
    insere(db, tr, "PROJ_PROJETOS",
           {"COD_PROJETO", "TITULO", "SUBTITULO", "COD_PESSOA", "COD_INSTITUICAO", "DT_INICIO", "DT_TERMINO",
            "ATIVO", "CARGAHORARIA", "ALTENV_IMP"},
           {k, p.titulo, QStringLiteral("Subtítulo"), kPessoa, 1, QDate(2027, 3, 1), QDate(2028, 2, 28),
            QStringLiteral("S"), QStringLiteral("20"), QStringLiteral("S")});
    // The project and file rows are written with ALTENV_IMP 'S'; after a sending confereProjeto
    // expects 'N' there together with the central key.
    insere(db, tr, "PROJ_ARQUIVO",
           {"COD_ARQUIVO", "COD_PROJETO", "RESUMO", "PALAVRASCHAVE", "ARQUIVO_RTF", "ALTENV_IMP"},
           {k, k, p.resumo, QStringLiteral("água, solo, clima"), p.documento, QStringLiteral("S")});
    // Two calls, kEdital and kEdital + 1.
    for (int e = 0; e < 2; ++e)
        insere(db, tr, "PROJ_EDITAL", {"COD_PROJEDITAL", "COD_PROJETO", "COD_EDITAL", "ATIVO"},
               {k + e, k, e == 0 ? kEdital : kEdital + 1, QStringLiteral("S")});
    insere(db, tr, "PROJ_MODALIDADE", {"COD_MODALIDADEXPROJETO", "COD_PROJETO", "COD_MODALIDADE"}, {k, k, 3});
    for (int i = 0; i < kPlanos; ++i)
        insere(db, tr, "PROJ_PLANOTRABALHO",
               {"COD_PLANOTRABALHO", "COD_PROJETO", "COD_EDITAL", "TITULO", "ARQUIVO", "COD_PESSOA",
                "COD_INSTITUICAO", "ATIVO"},
               {k + i, k, kEdital, QStringLiteral("Plano de trabalho %1").arg(i), p.planos.at(i), kPessoa, 1,
                QStringLiteral("S")});
    insere(db, tr, "EXT_PROJETOS",
           {"COD_PROJETOEXTENSAO", "COD_PROJETO", "COD_ATIVIDADE", "COD_PROGRAMA", "COD_LINHAPROGRAMATICA",
            "COD_AREATEMATICA", "ATIVO"},
           {k, k, 1, 1, 1, 1, QStringLiteral("S")});
    // Each child row gets the parent key k prepended to its columns and values; the extension
    // children take k as well, since the extension record's key is k here.
    for (const Filho &f : filhos(p.n)) {
        const QStringList cols = QStringList{QLatin1String(f.pai)} + f.colunas;
        for (const QList<QVariant> &l : f.linhas)
            insere(db, tr, QLatin1String(f.tabela), cols, QList<QVariant>{k} + l);
    }
    insere(db, tr, "EXT_EVENTOS",
           {"COD_EVENTO", "COD_PROJETOEXTENSAO", "NUM_VAGAS_MIN", "NUM_VAGAS_MAX", "CARGA_HORARIA", "FREQ_MINIMA",
            "COMPLEMENTO"},
           {k, k, 10, 40, 8, QStringLiteral("75"), p.complemento});
    // Each date gets one fee, whose COD_DATAEVENTO points at that date's key k + d.
    for (int d = 0; d < kDatas; ++d) {
        insere(db, tr, "EXT_DATAEVENTOS",
               {"COD_DATAEVENTO", "COD_TIPODATA", "COD_EVENTO", "DT_INICIO", "DT_FIM", "LOCAL_EVENTO"},
               {k + d, d + 1, k, QDateTime(QDate(2027, 1, 10 + d), QTime(8, 0)),
                QDateTime(QDate(2027, 1, 10 + d), QTime(18, 0)), QStringLiteral("Auditório %1").arg(d)});
        insere(db, tr, "EXT_TAXAEVENTOS", {"COD_TIPOTAXA", "COD_EVENTO", "COD_DATAEVENTO", "VALOR"},
               {1, k, k + d, QStringLiteral("25.50")});
    }
    tr.commit();
}

// The rows besides the project, file, plans and extension record: 2 calls, 1 modality, 3 dates and
// 3 fees, 1 event, then the 190 rows of filhos, 200 in all.
int linhasFilhas()
{
    int n = 2 + 1 + kDatas * 2 + 1; // calls, modality, dates and fees, event
    for (const Filho &f : filhos(0))
        n += f.linhas.size();
    return n;
}

// ---- (a) the sending as the window runs it ----------------------------------------------

struct Resultado {
    double segundos = 0;
    int atividades = 0;
};

// Runs the window's record groups on EnvioProjeto inside one local transaction, the activity rows
// gathered by AtividadesEnvio and added to the central batch at conclui. The clock starts after
// the local transaction opens and is read before the local commit, which stays outside the
// measured time.
Resultado enviaComoAJanela(fb::Database &local, fb::Database &central, int n)
{
    fb::Transaction trLocal(local);
    trLocal.start();
    QElapsedTimer t;
    t.start();
    // Declared outside the block so gravadas() can still be read after EnvioProjeto is gone.
    transfer::AtividadesEnvio atividades(nullptr, central);
    {
        transfer::EnvioProjeto e(local, trLocal, central, kPessoa);
        QStringList log;
        e.linhaLog = [&](const QString &l) { log << l; };
        e.atividade = [&](const QString &texto) { atividades.registra(texto, 2); };
        atividades.junta(true);
        // The local key of project n, n * 1000, as criaProjetoLocal wrote it.
        e.inicia(n * 1000, kEdital);
        e.ENVIAPRINCIPAL();
        e.ENVIA_PLANO();
        e.ENVIAAUXILIARES();
        e.ENVIAOUTROS();
        e.ENVIAEXT();
        e.ENVIABOLSISTAS();
        // The activity rows join the central batch, so they commit together with the project's
        // rows, stamped with the sending's time.
        e.conclui([&](transfer::LoteCentral &lote) { atividades.adicionaAoLote(lote, e.dataHora()); });
        atividades.confirma();
        atividades.grava(e.dataHora());
    }
    Resultado r;
    r.segundos = t.nsecsElapsed() / 1e9;
    r.atividades = atividades.gravadas();
    trLocal.commit();
    return r;
}

// ---- (b) the floor ---------------------------------------------------------------------

QString literal(const QVariant &v)
{
    // Turns a value into SQL literal text: integers as numbers, dates and date-times quoted,
    // anything else quoted with each apostrophe doubled, so d'água becomes 'd''água'. Byte arrays
    // never reach it from piso, which sends them as parameters.
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QDate:
        // In a Qt date format, two apostrophes give one literal apostrophe, so the date comes out
        // already quoted.
        return v.toDate().toString(QStringLiteral("''yyyy-MM-dd''"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("''yyyy-MM-dd hh:mm:ss''"));
    default:
        return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

// One statement run with execute-immediate (prepared and run in one round
// trip), its parameters the given pieces as OCTETS texts.
void executaImediato(fb::Database &db, fb::Transaction &tr, const QString &sql, const QList<QByteArray> &pecas)
{
    using namespace Firebird;
    // Builds input metadata of one VARCHAR per piece, each exactly that piece's length in the
    // OCTETS character set, then fills the message: a 2-byte length, the bytes, and a null flag of
    // 0.
    IMaster *master = fb_get_master_interface();
    IStatus *status = master->getStatus();
    ThrowStatusWrapper st(status);
    try {
        IMetadataBuilder *b = master->getMetadataBuilder(&st, unsigned(pecas.size()));
        for (int i = 0; i < pecas.size(); ++i) {
            b->setType(&st, unsigned(i), SQL_VARYING);
            b->setLength(&st, unsigned(i), unsigned(pecas.at(i).size()));
            b->setCharSet(&st, unsigned(i), 1); // OCTETS
        }
        IMessageMetadata *meta = b->getMetadata(&st);
        b->release();
        // The message buffer is sized by the metadata and zeroed before the pieces are copied in.
        std::vector<unsigned char> buf(meta->getMessageLength(&st), 0);
        for (int i = 0; i < pecas.size(); ++i) {
            unsigned char *p = buf.data() + meta->getOffset(&st, unsigned(i));
            // A piece's length must fit in the 2-byte prefix; piso keeps every piece at 32,000
            // bytes or less.
            const unsigned short n = static_cast<unsigned short>(pecas.at(i).size());
            std::memcpy(p, &n, 2);
            std::memcpy(p + 2, pecas.at(i).constData(), n);
            *reinterpret_cast<short *>(buf.data() + meta->getNullOffset(&st, unsigned(i))) = 0;
        }
        const QByteArray texto = sql.toUtf8();
        // The attachment's execute prepares and runs in one call; 3 is the SQL dialect. With no
        // pieces, no input message is passed.
        db.attachment()->execute(&st, tr.handle(), unsigned(texto.size()), texto.constData(), 3,
                                 pecas.isEmpty() ? nullptr : meta, pecas.isEmpty() ? nullptr : buf.data(), nullptr,
                                 nullptr);
        meta->release();
    } catch (const FbException &e) {
        // A Firebird status is formatted into text and rethrown as fb::Error, the type main
        // catches.
        char msg[1024];
        master->getUtilInterface()->formatStatus(msg, sizeof msg, e.getStatus());
        status->dispose();
        throw fb::Error(QString::fromLocal8Bit(msg), 0, 0);
    }
    status->dispose();
}

// Central keys of the floor: far above what the generators give. The same
// rows as a sending writes, in as few statements as the limits of one
// statement allow (usually two), each prepared and run in one round trip:
// the documents in 32,000-byte OCTETS parameters assembled by the server in
// one pass (a LIST over the pieces in order), every other value a literal.
double piso(fb::Database &central, const Projeto &p)
{
    QElapsedTimer t;
    t.start();
    // 5,000,000 + n * 1000 keeps the floor's keys apart from each other and far above the
    // generators' keys: project 20 uses 5,020,000.
    const int k = 5000000 + p.n * 1000;
    fb::Transaction tr(central);
    tr.start();
    const QDateTime agora = QDateTime::currentDateTime();
    // One EXECUTE BLOCK: its input parameter declarations, its BLOB variables, its statements, the
    // pieces bound in order, and running totals of text and bytes.
    struct Bloco {
        QStringList declaracoes, variaveis, corpo;
        QList<QByteArray> pecas;
        qsizetype texto = 0, bytes = 0;
    };
    QList<Bloco> blocos(1);
    // kTexto caps a block's SQL text and kBytes its document bytes (9 MiB); a row that would pass
    // either starts a new block.
    constexpr qsizetype kTexto = 62000;
    constexpr qsizetype kBytes = 9 * 1024 * 1024;
    // One row's statement text, with the declarations, variables and pieces it adds to its block.
    struct Linha {
        QString comando;
        QStringList decl, vars;
        QList<QByteArray> novas;
        qsizetype bytes = 0;
    };
    // the row's insert, its documents numbered from `base` in their block
    const auto monta = [&](int base, const QString &tabela, const QStringList &cols, const QList<QVariant> &vals) {
        Linha r;
        QStringList l, junta;
        for (const QVariant &v : vals) {
            if (v.typeId() != QMetaType::QByteArray) {
                l << literal(v);
                continue;
            }
            const QByteArray doc = v.toByteArray();
            // d is the number of the document's first piece and names its BLOB variable D<d>.
            const int d = base + int(r.novas.size());
            QStringList arms;
            // Cuts the document into 32,000-byte pieces: a 3 MB document (3,145,728 bytes) gives
            // 99 pieces, 98 of 32,000 and one of 9,728; a 1 MB plan gives 33.
            for (qsizetype pos = 0; pos < doc.size(); pos += 32000) {
                const int n = base + int(r.novas.size());
                r.novas << QByteArray::fromRawData(doc.constData() + pos, qMin<qsizetype>(32000, doc.size() - pos));
                // Each piece becomes an input parameter A<n> of its exact length.
                r.decl << QStringLiteral("A%1 VARCHAR(%2) CHARACTER SET OCTETS=?").arg(n).arg(r.novas.last().size());
                // Arm i of the DECODE maps position i to piece A<n>.
                arms << QStringLiteral("%1,:A%2").arg(arms.size()).arg(n);
                r.bytes += r.novas.last().size();
            }
            r.vars << QStringLiteral("DECLARE D%1 BLOB SUB_TYPE 0;").arg(d);
            // A recursive query counts 0 to pieces − 1, DECODE picks the piece for each position,
            // and LIST with an empty separator joins them in that order into D<d>, so the server
            // assembles the whole document in one statement.
            junta << QStringLiteral("WITH RECURSIVE N AS (SELECT 0 I FROM RDB$DATABASE UNION ALL SELECT I+1 FROM N "
                                    "WHERE I<%1) SELECT LIST(DECODE(I,%2),'') FROM (SELECT I FROM N ORDER BY I) INTO :D%3;")
                         .arg(arms.size() - 1)
                         .arg(arms.join(u','))
                         .arg(d);
            l << QStringLiteral(":D%1").arg(d);
        }
        // The assembling statements come before the insert that reads their variables.
        r.comando = junta.join(QString())
                    + QStringLiteral("insert into %1 (%2) values (%3);").arg(tabela, cols.join(u','), l.join(u','));
        return r;
    };
    const auto linha = [&](const QString &tabela, const QStringList &cols, const QList<QVariant> &vals) {
        // First tried in the current block, its pieces numbered after those already there.
        Linha r = monta(int(blocos.last().pecas.size()), tabela, cols, vals);
        // Counted text: the statement, its declarations, its variables and one separator.
        const qsizetype texto = r.comando.size() + r.decl.join(u',').size() + r.vars.join(QString()).size() + 1;
        // Over either limit, the row is rebuilt with its pieces numbered from 0, since the new
        // block's parameters start again there; a row that alone passes a limit still goes into
        // the new block.
        if (blocos.last().texto + texto > kTexto || blocos.last().bytes + r.bytes > kBytes) {
            blocos.append(Bloco{});
            r = monta(0, tabela, cols, vals);
        }
        Bloco &b = blocos.last();
        b.texto += texto;
        b.bytes += r.bytes;
        b.corpo << r.comando;
        b.declaracoes << r.decl;
        b.variaveis << r.vars;
        b.pecas << r.novas;
    };
    linha("PROJ_PROJETOS",
          {"COD_PROJETO", "TITULO", "SUBTITULO", "COD_PESSOA", "COD_INSTITUICAO", "DT_INICIO", "DT_TERMINO", "ATIVO",
           "CARGAHORARIA", "DATAHORA_IMP"},
          {k, p.titulo, QStringLiteral("Subtítulo"), kPessoa, 1, QDate(2027, 3, 1), QDate(2028, 2, 28),
           QStringLiteral("S"), QStringLiteral("20"), agora});
    linha("PROJ_ARQUIVO", {"COD_ARQUIVO", "COD_PROJETO", "RESUMO", "PALAVRASCHAVE", "ARQUIVO_RTF", "DATAHORA_IMP"},
          {k, k, p.resumo, QStringLiteral("água, solo, clima"), p.documento, agora});
    for (int i = 0; i < kPlanos; ++i)
        linha("PROJ_PLANOTRABALHO",
              {"COD_PLANOTRABALHO", "COD_PROJETO", "COD_EDITAL", "TITULO", "ARQUIVO", "COD_PESSOA", "COD_INSTITUICAO"},
              {k + i, k, kEdital, QStringLiteral("Plano de trabalho %1").arg(i), p.planos.at(i), kPessoa, 1});
    for (int e = 0; e < 2; ++e)
        linha("PROJ_EDITAL", {"COD_PROJETO", "COD_EDITAL", "ATIVO"}, {k, kEdital + e, QStringLiteral("S")});
    linha("PROJ_MODALIDADE", {"COD_PROJETO", "COD_MODALIDADE", "DATAHORA_IMP"}, {k, 3, agora});
    linha("EXT_PROJETOS",
          {"COD_PROJETOEXTENSAO", "COD_PROJETO", "COD_ATIVIDADE", "COD_PROGRAMA", "COD_LINHAPROGRAMATICA",
           "COD_AREATEMATICA", "ATIVO", "DATAHORA_IMP"},
          {k, k, 1, 1, 1, 1, QStringLiteral("S"), agora});
    // The child rows, each with the project key k prepended, as in criaProjetoLocal.
    for (const Filho &f : filhos(p.n))
        for (const QList<QVariant> &l : f.linhas)
            linha(QLatin1String(f.tabela), QStringList{QLatin1String(f.pai)} + f.colunas, QList<QVariant>{k} + l);
    linha("EXT_EVENTOS",
          {"COD_EVENTO", "COD_PROJETOEXTENSAO", "NUM_VAGAS_MIN", "NUM_VAGAS_MAX", "CARGA_HORARIA", "FREQ_MINIMA",
           "COMPLEMENTO"},
          {k, k, 10, 40, 8, QStringLiteral("75"), p.complemento});
    for (int d = 0; d < kDatas; ++d) {
        linha("EXT_DATAEVENTOS", {"COD_DATAEVENTO", "COD_TIPODATA", "COD_EVENTO", "DT_INICIO", "DT_FIM", "LOCAL_EVENTO"},
              {k + d, d + 1, k, QDateTime(QDate(2027, 1, 10 + d), QTime(8, 0)),
               QDateTime(QDate(2027, 1, 10 + d), QTime(18, 0)), QStringLiteral("Auditório %1").arg(d)});
        linha("EXT_TAXAEVENTOS", {"COD_TIPOTAXA", "COD_EVENTO", "COD_DATAEVENTO", "VALOR"},
              {1, k, k + d, QStringLiteral("25.50")});
    }
    // Each block becomes one EXECUTE BLOCK, with a parameter list only when it has pieces; the
    // blocks run in order in one transaction, committed once.
    for (const Bloco &b : blocos) {
        const QString sql = (b.declaracoes.isEmpty()
                                 ? QStringLiteral("EXECUTE BLOCK AS\n")
                                 : QStringLiteral("EXECUTE BLOCK (%1) AS\n").arg(b.declaracoes.join(u',')))
                            + b.variaveis.join(QString()) + QStringLiteral("\nBEGIN\n") + b.corpo.join(u'\n')
                            + QStringLiteral("\nEND");
        executaImediato(central, tr, sql, b.pecas);
    }
    tr.commit();
    return t.nsecsElapsed() / 1e9;
}

// ---- (c) the first design ------------------------------------------------------------------

double primeiroDesenho(fb::Database &central, const Projeto &p, const QStringList &atividades)
{
    // Reproduces the first design on the central connection's default transaction: each row its
    // own insert followed by commitRetaining, a server-time query per stamped row, a generator
    // query per new key, deletes before each child group and the checksum queries, with the
    // activity rows first.
    QElapsedTimer t;
    t.start();
    fb::Transaction &tr = central.defaultTransaction();
    // Each statement prepared once, run again with new values.
    std::map<QString, std::unique_ptr<fb::Query>> preparadas;
    // Looks up the statement by its text, preparing it on first use; one still open from an
    // earlier use is closed so it can run again.
    const auto comando = [&](const QString &sql) -> fb::Query & {
        std::unique_ptr<fb::Query> &q = preparadas[sql];
        if (!q) {
            q = std::make_unique<fb::Query>(central, tr);
            q->setSql(sql);
            q->prepare();
        } else if (q->active()) {
            q->close();
        }
        return *q;
    };
    // One round trip for each time stamp.
    const auto agora = [&] {
        fb::Query &q = comando(QStringLiteral("select current_timestamp as DATA from rdb$database"));
        q.open();
        const QDateTime d = q.field(0).asDateTime();
        q.close();
        return d;
    };
    // One round trip for each new key, taken from the named generator.
    const auto chave = [&](const char *gerador) {
        fb::Query &q = comando(QStringLiteral("select gen_id(%1, 1) as CODIGO from RDB$DATABASE").arg(QLatin1String(gerador)));
        q.open();
        const int k = q.field(0).asInt();
        q.close();
        return k;
    };
    const auto insereUma = [&](const QString &tabela, const QStringList &colunas, const QList<QVariant> &valores) {
        fb::Query &q = comando(QStringLiteral("insert into %1 (%2) values (:%3)")
                                   .arg(tabela, colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))));
        for (int i = 0; i < colunas.size(); ++i)
            poe(q, colunas.at(i), valores.at(i));
        q.exec();
    };
    // With marca, the server's time is fetched and appended as DATAHORA_IMP; every row is
    // committed on its own with commitRetaining, which keeps the transaction and its prepared
    // statements open.
    const auto umaLinha = [&](const QString &tabela, QStringList cols, QList<QVariant> vals, bool marca) {
        if (marca) {
            cols << QStringLiteral("DATAHORA_IMP");
            vals << agora();
        }
        insereUma(tabela, cols, vals);
        tr.commitRetaining();
    };
    const auto apaga = [&](const QString &sql, int chave) {
        fb::Query &q = comando(sql);
        q.setInt(QStringLiteral("K"), chave);
        q.exec();
        tr.commitRetaining();
    };
    // The activity rows of the sending, each with its server time and commit.
    for (const QString &a : atividades) {
        // Each activity row: its text built by app::linhaLog, a server time, the insert and a
        // commit.
        const app::LinhaLog l = app::linhaLog(nullptr, central, 0, a, 2);
        const QDateTime quando = agora();
        fb::Query &q = comando(app::textoInsercaoLog());
        app::poeLinhaLog(q, l, quando);
        q.exec();
        tr.commitRetaining();
    }
    const int k = chave("PROJ_COD_PROJETO_GEN");
    umaLinha("PROJ_PROJETOS",
             {"COD_PROJETO", "TITULO", "SUBTITULO", "COD_PESSOA", "COD_INSTITUICAO", "DT_INICIO", "DT_TERMINO",
              "ATIVO", "CARGAHORARIA"},
             {k, p.titulo, QStringLiteral("Subtítulo"), kPessoa, 1, QDate(2027, 3, 1), QDate(2028, 2, 28),
              QStringLiteral("S"), QStringLiteral("20")},
             true);
    for (int vez = 0; vez < 2; ++vez) { // calls and funding in ENVIAPRINCIPAL and again in ENVIA_PLANO
        apaga(QStringLiteral("delete from PROJ_EDITAL where COD_PROJETO = :K"), k);
        for (int e = 0; e < 2; ++e)
            umaLinha("PROJ_EDITAL", {"COD_PROJETO", "COD_EDITAL", "ATIVO"}, {k, kEdital + e, QStringLiteral("S")},
                     false);
        // The first child table, funding, deleted and written again on each of the two passes.
        const Filho f = filhos(p.n).first();
        apaga(QStringLiteral("delete from PROJ_FINANCIAMENTO where COD_PROJETO = :K"), k);
        for (const QList<QVariant> &l : f.linhas)
            umaLinha(QLatin1String(f.tabela), QStringList{"COD_PROJETO"} + f.colunas, QList<QVariant>{k} + l, false);
    }
    umaLinha("PROJ_ARQUIVO", {"COD_PROJETO", "RESUMO", "PALAVRASCHAVE", "ARQUIVO_RTF"},
             {k, p.resumo, QStringLiteral("água, solo, clima"), p.documento}, true);
    // Runs a query and drops its rows; only its round trips count.
    const auto confere = [&](const QString &sql) {
        fb::Query &q = comando(sql);
        q.setInt(QStringLiteral("K"), k);
        q.open();
        q.close();
    };
    confere(QStringLiteral("select COD_ARQUIVO from PROJ_ARQUIVO where COD_PROJETO = :K"));
    // The server computes the document's checksum with CRC_BLOB and compares it with CRC_MD5.
    confere(QStringLiteral("select case when CRC_MD5 = CRC_BLOB('HEX', 'MD5', ARQUIVO_RTF) then CRC_MD5 else "
                           "'ERRO' end from PROJ_ARQUIVO where COD_PROJETO = :K"));
    for (int i = 0; i < kPlanos; ++i) {
        const int kp = chave("PROJ_COD_PLANOTRABALHO_GEN");
        umaLinha("PROJ_PLANOTRABALHO",
                 {"COD_PLANOTRABALHO", "COD_PROJETO", "COD_EDITAL", "TITULO", "ARQUIVO", "COD_PESSOA", "COD_INSTITUICAO"},
                 {kp, k, kEdital, QStringLiteral("Plano de trabalho %1").arg(i), p.planos.at(i), kPessoa, 1}, false);
        confere(QStringLiteral("select case when CRC_MD5 = CRC_BLOB('HEX', 'MD5', ARQUIVO) then 'ok' else 'ERRO' "
                               "end from PROJ_PLANOTRABALHO where COD_PROJETO = :K"));
    }
    umaLinha("PROJ_MODALIDADE", {"COD_PROJETO", "COD_MODALIDADE"}, {k, 3}, true);
    const int ke = chave("EXT_COD_PROJETOEXTENSAO_GEN");
    umaLinha("EXT_PROJETOS",
             {"COD_PROJETOEXTENSAO", "COD_PROJETO", "COD_ATIVIDADE", "COD_PROGRAMA", "COD_LINHAPROGRAMATICA",
              "COD_AREATEMATICA", "ATIVO"},
             {ke, k, 1, 1, 1, 1, QStringLiteral("S")}, true);
    // Only these child tables get a server-time stamp on each row.
    static const QStringList comMarca = {"PROJ_OUTROSDOCXPROJETO", "PROJ_ORIENTADORXPROJETO", "PROJ_AUXXPROJETO",
                                         "PROJ_PROJETOXQUESTIONARIO"};
    // Funding was written in the loop above, so the child tables start from the second.
    for (const Filho &f : filhos(p.n).mid(1)) {
        const bool ext = QLatin1String(f.pai) == QLatin1String("COD_PROJETOEXTENSAO");
        // Extension children hang on the generated extension key ke, the others on k.
        const int pai = ext ? ke : k;
        apaga(QStringLiteral("delete from %1 where %2 = :K").arg(QLatin1String(f.tabela), QLatin1String(f.pai)), pai);
        for (const QList<QVariant> &l : f.linhas)
            umaLinha(QLatin1String(f.tabela), QStringList{QLatin1String(f.pai)} + f.colunas,
                     QList<QVariant>{pai} + l, comMarca.contains(QLatin1String(f.tabela)));
    }
    umaLinha("EXT_EVENTOS",
             {"COD_PROJETOEXTENSAO", "NUM_VAGAS_MIN", "NUM_VAGAS_MAX", "CARGA_HORARIA", "FREQ_MINIMA", "COMPLEMENTO"},
             {ke, 10, 40, 8, QStringLiteral("75"), p.complemento}, false);
    confere(QStringLiteral("select first 1 COD_EVENTO from EXT_EVENTOS where COD_PROJETOEXTENSAO = :K"));
    for (int d = 0; d < kDatas; ++d) {
        umaLinha("EXT_DATAEVENTOS", {"COD_TIPODATA", "COD_EVENTO", "DT_INICIO", "DT_FIM", "LOCAL_EVENTO"},
                 {d + 1, ke, QDateTime(QDate(2027, 1, 10 + d), QTime(8, 0)),
                  QDateTime(QDate(2027, 1, 10 + d), QTime(18, 0)), QStringLiteral("Auditório %1").arg(d)},
                 false);
        confere(QStringLiteral("select COD_DATAEVENTO from EXT_DATAEVENTOS where COD_EVENTO = :K"));
        apaga(QStringLiteral("delete from EXT_TAXAEVENTOS where COD_EVENTO = :K"), -1);
        umaLinha("EXT_TAXAEVENTOS", {"COD_TIPOTAXA", "COD_EVENTO", "COD_DATAEVENTO", "VALOR"},
                 {1, ke, d, QStringLiteral("25.50")}, false);
    }
    preparadas.clear();
    tr.commit();
    return t.nsecsElapsed() / 1e9;
}

// ---- Receiving ---------------------------------------------------------------------------

// (a) the receiving as the receiving window runs it, into a fresh local database.
double recebeComoAJanela(fb::Database &local, fb::Database &central, int codCentral, int *atividades)
{
    // Receives central project codCentral into local in one local transaction; a false from
    // recebeComAtividades becomes an exception. The time includes the local commit; the activity
    // rows written go to *atividades, which must not be null.
    fb::Transaction tr(local);
    tr.start();
    QElapsedTimer t;
    t.start();
    transfer::AtividadesEnvio a(nullptr, central);
    transfer::RecebeProjeto r(local, tr, central, kPessoa, true);
    QStringList log;
    r.linhaLog = [&](const QString &l) { log << l; };
    if (!transfer::recebeComAtividades(r, a, codCentral))
        throw fb::Error(QStringLiteral("o projeto não foi recebido"), 0, 0);
    tr.commit();
    *atividades = a.gravadas();
    return t.nsecsElapsed() / 1e9;
}

// (b) the floor: the same rows read with one statement per table and
// written locally with prepared statements in one transaction (short texts
// read in the row), nothing else.
double pisoRecebimento(fb::Database &local, fb::Database &central, int codCentral)
{
    // Three filters, by the project, by its extension records and by those records' events, all
    // bound to :K.
    const QString doProjeto = QStringLiteral("COD_PROJETO = :K");
    const QString dasExtensoes =
        QStringLiteral("COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :K)");
    const QString dosEventos = QStringLiteral("COD_EVENTO in (select E.COD_EVENTO from EXT_EVENTOS E join EXT_PROJETOS X "
                                              "on X.COD_PROJETOEXTENSAO = E.COD_PROJETOEXTENSAO where X.COD_PROJETO = :K)");
    // The tables read, in this order, each with one select; the rows go to the local table of the
    // same name.
    const QList<std::pair<const char *, QString>> leituras = {
        {"PROJ_PROJETOS", doProjeto},
        {"PROJ_ARQUIVO", doProjeto},
        {"PROJ_PLANOTRABALHO", doProjeto},
        {"PROJ_MODALIDADE", doProjeto},
        {"EXT_PROJETOS", doProjeto},
        {"EXT_PROJETOXAREACONHECIMENTO", dasExtensoes},
        {"EXT_PROJETOXAREATEMATICA", dasExtensoes},
        {"EXT_PROJETOXATIVIDADE", dasExtensoes},
        {"EXT_PROJETOXINSTITUICAO", dasExtensoes},
        {"EXT_PROJETOXPUBLICO", dasExtensoes},
        {"EXT_PROJETOXDEPARTAMENTO", dasExtensoes},
        {"EXT_EVENTOS", dasExtensoes},
        {"EXT_DATAEVENTOS", dosEventos},
        {"EXT_TAXAEVENTOS", dosEventos},
        {"PROJ_PARTICIPANTES", doProjeto},
        {"PROJ_PARCERIA", doProjeto},
        {"PROJ_VINCULOS", doProjeto},
        {"PROJ_AREAVINCULADA", doProjeto},
        {"PROJ_RECURSOSFINANCEIROS", doProjeto},
        {"PROJ_EDITAL", doProjeto},
        {"PROJ_FINANCIAMENTO", doProjeto},
        {"PROJ_SITUACAOPROJETO", doProjeto},
        {"PROJ_BOLSISTAXPROJETO", doProjeto},
        {"PROJ_CURSOS", doProjeto},
        {"PROJ_OUTROSDOCXPROJETO", doProjeto},
        {"PROJ_ORIENTADORXPROJETO", doProjeto},
        {"PROJ_AUXXPROJETO", doProjeto},
        {"PROJ_PROJETOXQUESTIONARIO", doProjeto},
    };
    QElapsedTimer t;
    t.start();
    fb::Transaction tr(local);
    tr.start();
    for (const auto &[tabela, onde] : leituras) {
        const QString selecao = QStringLiteral("select * from %1 where %2").arg(QLatin1String(tabela), onde);
        // RESUMO and COMPLEMENTO are read in the row through selecaoEmLinha; the extra columns
        // that adds are recognised by ehEmLinha and left out of the insert.
        const QString texto = QLatin1String(tabela) == QLatin1String("PROJ_ARQUIVO")  ? QStringLiteral("RESUMO")
                              : QLatin1String(tabela) == QLatin1String("EXT_EVENTOS") ? QStringLiteral("COMPLEMENTO")
                                                                                       : QString();
        fb::Query cen(central, central.defaultTransaction());
        cen.setSql(texto.isEmpty() ? selecao
                                   : transfer::selecaoEmLinha(selecao, {{texto, transfer::kLarguraEmLinha}}));
        cen.setInt(QStringLiteral("K"), codCentral);
        cen.open();
        QStringList colunas;
        for (const QString &c : cen.columnNames())
            if (!transfer::ehEmLinha(c))
                colunas << c;
        // The insert names every column the select returned, so local and central tables must
        // share those columns.
        fb::Query ins(local, tr);
        ins.setSql(QStringLiteral("insert into %1 (%2) values (:%3)")
                       .arg(QLatin1String(tabela), colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))));
        ins.prepare();
        // the documents cut into rows on the server, all in few round trips
        const bool arquivo = QLatin1String(tabela) == QLatin1String("PROJ_ARQUIVO");
        const bool plano = QLatin1String(tabela) == QLatin1String("PROJ_PLANOTRABALHO");
        const QString chaveDoc = arquivo ? QStringLiteral("COD_ARQUIVO") : QStringLiteral("COD_PLANOTRABALHO");
        const QString colunaDoc = arquivo ? QStringLiteral("ARQUIVO_RTF") : plano ? QStringLiteral("ARQUIVO") : QString();
        // Keyed by the document row's key, COD_ARQUIVO for the file and COD_PLANOTRABALHO for the
        // plans.
        QHash<qint64, QByteArray> documentos;
        // leDocumentos reads this project's documents, cut into rows on the server, filtered by
        // the same key.
        if (!colunaDoc.isEmpty())
            documentos = transfer::leDocumentos(central, central.defaultTransaction(), QLatin1String(tabela), chaveDoc,
                                                colunaDoc, QStringLiteral("COD_PROJETO = :\"K\""),
                                                {{QStringLiteral("K"), codCentral}});
        for (; !cen.eof(); cen.next()) {
            for (const QString &c : colunas) {
                if (c == colunaDoc) {
                    const auto it = documentos.constFind(cen.field(chaveDoc).asInt64());
                    // A row whose key has no document gets a null.
                    if (it == documentos.constEnd())
                        ins.setNull(c);
                    else
                        ins.setBlob(c, *it);
                    continue;
                }
                // Every other column is copied from the central field of the same name.
                transfer::poeDe(ins, c, cen, c);
            }
            ins.exec();
        }
    }
    tr.commit();
    // The central reads ran on the default transaction; it is committed inside the measured time.
    central.defaultTransaction().commit();
    return t.nsecsElapsed() / 1e9;
}

// ---- Setting up --------------------------------------------------------------------------

QString script()
{
    // The script that starts and stops the server, under the source directory given by
    // TALVO_SOURCE_DIR at build time.
    return QStringLiteral(TALVO_SOURCE_DIR "/scripts/fbserver.sh");
}

// Replaces destino with a copy of modelo, readable and writable by owner and group, and returns
// destino.
QString copia(const QString &modelo, const QString &destino)
{
    QFile::remove(destino);
    QFile::copy(modelo, destino);
    QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return destino;
}


QString md5(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

// Every row as its columns joined with '|', nulls as <null> and values trimmed; the default
// transaction is committed after the read.
QStringList linhas(fb::Database &db, const QString &sql)
{
    fb::Query q(db, db.defaultTransaction());
    q.setSql(sql);
    QStringList r;
    for (q.open(); !q.eof(); q.next()) {
        QStringList l;
        for (int i = 0; i < q.columnCount(); ++i)
            l << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString().trimmed());
        r << l.join(u'|');
    }
    db.defaultTransaction().commit();
    return r;
}

// Whether the central database holds project n, sent from the local
// database `local` (its local key n * 1000), whole and once: every table
// with its rows, the documents' checksums those of the local bytes, and the
// local rows carrying the central keys (the write-backs after the commit).
QString confereProjeto(fb::Database &central, fb::Database &local, int n)
{
    // The central copy is found by title, apostrophes doubled for the literal; none or more than
    // one is reported as the count.
    const Projeto p = projeto(n);
    const QString titulo = QString(p.titulo).replace(u'\'', QStringLiteral("''"));
    const QStringList copias = linhas(central, QStringLiteral("select COD_PROJETO from PROJ_PROJETOS where TITULO = '%1'").arg(titulo));
    if (copias.size() != 1)
        return QStringLiteral("%1 central copies").arg(copias.size());
    const int k = copias.first().toInt();
    const QString ext = QStringLiteral("(select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = %1)").arg(k);
    const QString ev = QStringLiteral("(select COD_EVENTO from EXT_EVENTOS where COD_PROJETOEXTENSAO in %1)").arg(ext);
    // Expected row counts per table; extension and event rows are reached through subqueries on
    // the project's extension records.
    QList<std::pair<QString, int>> contagens = {{QStringLiteral("PROJ_ARQUIVO where COD_PROJETO = %1").arg(k), 1},
                                                {QStringLiteral("PROJ_PLANOTRABALHO where COD_PROJETO = %1").arg(k), kPlanos},
                                                {QStringLiteral("PROJ_EDITAL where COD_PROJETO = %1").arg(k), 2},
                                                {QStringLiteral("PROJ_MODALIDADE where COD_PROJETO = %1").arg(k), 1},
                                                {QStringLiteral("EXT_PROJETOS where COD_PROJETO = %1").arg(k), 1},
                                                {QStringLiteral("EXT_EVENTOS where COD_PROJETOEXTENSAO in %1").arg(ext), 1},
                                                {QStringLiteral("EXT_DATAEVENTOS where COD_EVENTO in %1").arg(ev), kDatas},
                                                {QStringLiteral("EXT_TAXAEVENTOS where COD_EVENTO in %1").arg(ev), kDatas}};
    for (const Filho &f : filhos(n))
        contagens.append({QLatin1String(f.pai) == QLatin1String("COD_PROJETO")
                              ? QStringLiteral("%1 where COD_PROJETO = %2").arg(QLatin1String(f.tabela)).arg(k)
                              : QStringLiteral("%1 where COD_PROJETOEXTENSAO in %2").arg(QLatin1String(f.tabela), ext),
                          int(f.linhas.size())});
    for (const auto &[onde, esperado] : contagens) {
        const int achado = linhas(central, QStringLiteral("select count(*) from ") + onde).value(0).toInt();
        if (achado != esperado)
            return QStringLiteral("%1: %2 rows, %3 expected").arg(onde).arg(achado).arg(esperado);
    }
    // Expected checksums, the document first and then the plans in the order written; the central
    // plans are read ordered by TITULO, which gives the same order since the titles differ only in
    // their last digit, 0 to 4.
    QStringList esperados{md5(p.documento)};
    for (const QByteArray &b : p.planos)
        esperados << md5(b);
    const QStringList achados =
        linhas(central, QStringLiteral("select CRC_BLOB('HEX', 'MD5', ARQUIVO_RTF) from PROJ_ARQUIVO where COD_PROJETO = %1").arg(k))
        + linhas(central, QStringLiteral("select CRC_BLOB('HEX', 'MD5', ARQUIVO) from PROJ_PLANOTRABALHO where COD_PROJETO = "
                                         "%1 order by TITULO")
                              .arg(k));
    if (achados != esperados)
        return QStringLiteral("documents' checksums differ from the local bytes");
    const int chaveLocal = n * 1000;
    const QStringList projetoLocal =
        linhas(local, QStringLiteral("select COD_PROJETO_IMP, ALTENV_IMP from PROJ_PROJETOS where COD_PROJETO = %1").arg(chaveLocal));
    // The local project row must carry the central key and ALTENV_IMP 'N'.
    if (projetoLocal != QStringList{QStringLiteral("%1|N").arg(k)})
        return QStringLiteral("local project row: %1").arg(projetoLocal.join(u' '));
    const QStringList arquivoLocal =
        linhas(local, QStringLiteral("select COD_ARQUIVO_IMP, ALTENV_IMP from PROJ_ARQUIVO where COD_PROJETO = %1").arg(chaveLocal));
    const QStringList arquivoCentral =
        linhas(central, QStringLiteral("select COD_ARQUIVO from PROJ_ARQUIVO where COD_PROJETO = %1").arg(k));
    // The local file row must carry the central file's key and 'N'.
    if (arquivoLocal != QStringList{arquivoCentral.value(0) + QStringLiteral("|N")})
        return QStringLiteral("local file row: %1").arg(arquivoLocal.join(u' '));
    const QStringList planosLocais = linhas(local, QStringLiteral("select COD_PLANOTRABALHO_IMP from PROJ_PLANOTRABALHO "
                                                                  "where COD_PROJETO = %1 order by TITULO")
                                                       .arg(chaveLocal));
    const QStringList planosCentrais = linhas(central, QStringLiteral("select COD_PLANOTRABALHO from PROJ_PLANOTRABALHO "
                                                                      "where COD_PROJETO = %1 order by TITULO")
                                                           .arg(k));
    // Each local plan, ordered by title, must carry the key of the central plan in the same place.
    if (planosLocais != planosCentrais)
        return QStringLiteral("local plans' central keys: %1 against %2").arg(planosLocais.join(u','), planosCentrais.join(u','));
    // An empty string means every check passed.
    return QString();
}

// Machines, each with its own local database and central connection,
// sending their projects at the same moment (projeto(n) from maquinas[i]).
// Returns each machine's time, or throws nothing: an error is kept.
struct Maquina {
    QString local;
    int n = 0;
    double segundos = 0;
    QString erro;
    // Set when the sending threw EnvioRecusado; erro then holds its reason.
    bool recusada = false;
};

// Each thread connects first and then waits at the barrier, so connecting stays outside the time
// and all sendings start together; the main thread is the extra participant and starts the clock
// as it passes. The total ends when the last thread is joined; exceptions are caught in each
// thread and kept in its Maquina.
void enviaJuntas(QList<Maquina> &maquinas, const QString &nomeCentral, double *segundos)
{
    // One place for each machine and one for the main thread.
    std::barrier inicio(maquinas.size() + 1);
    std::vector<std::thread> threads;
    for (Maquina &m : maquinas)
        threads.emplace_back([&] {
            try {
                fb::Database local(m.local, sysdba());
                fb::Database central(nomeCentral, sysdba());
                local.connect();
                central.connect();
                inicio.arrive_and_wait();
                m.segundos = enviaComoAJanela(local, central, m.n).segundos;
            } catch (const transfer::EnvioRecusado &r) {
                m.recusada = true;
                m.erro = r.motivo;
            } catch (const std::exception &e) {
                m.erro = QString::fromLocal8Bit(e.what());
            }
        });
    QElapsedTimer t;
    inicio.arrive_and_wait();
    t.start();
    for (std::thread &th : threads)
        th.join();
    *segundos = t.nsecsElapsed() / 1e9;
}

// 20 machines sending 20 different projects at once, every project checked
// whole; then two machines sending the same project at once.
bool carga(const QString &dir, const QString &modelo, const QString &nomeCentral, int quantas, double *segundos,
           double *maisLenta, QString *gemeas)
{
    QList<Maquina> maquinas;
    for (int m = 0; m < quantas; ++m) {
        // Each machine gets a fresh copy of the model holding projeto(100 + m), so machine 0 holds
        // project 100 under local key 100,000.
        const QString l = copia(modelo, dir + QStringLiteral("/carga-%1.fdb").arg(m));
        fb::Database db(l, sysdba());
        db.connect();
        criaProjetoLocal(db, projeto(100 + m));
        maquinas.append(Maquina{l, 100 + m, 0, QString(), false});
    }
    enviaJuntas(maquinas, nomeCentral, segundos);
    *maisLenta = 0;
    bool ok = true;
    fb::Database central(nomeCentral, sysdba());
    central.connect();
    for (const Maquina &m : maquinas) {
        *maisLenta = std::max(*maisLenta, m.segundos);
        QString erro = m.erro;
        // Only machines whose sending raised no error are checked against the central database.
        if (erro.isEmpty()) {
            fb::Database local(m.local, sysdba());
            local.connect();
            erro = confereProjeto(central, local, m.n);
        }
        if (!erro.isEmpty()) {
            std::fprintf(stderr, "machine %d: %s\n", m.n - 100, qPrintable(erro));
            ok = false;
        }
    }
    // The first machine's project, already sent, changed on it and on a
    // copy of its database (a second machine holding the same keys), both
    // sending at once: one sends, the other is refused or sends after it;
    // the central copy stays one and whole.
    const QString gemea = copia(maquinas.first().local, dir + QStringLiteral("/gemea.fdb"));
    // Marks the project and its file for sending again on both databases.
    for (const QString &l : {maquinas.first().local, gemea}) {
        fb::Database db(l, sysdba());
        db.connect();
        fb::Query q(db, db.defaultTransaction());
        q.setSql(QStringLiteral("update PROJ_PROJETOS set ALTENV_IMP = 'S'"));
        q.exec();
        fb::Query a(db, db.defaultTransaction());
        a.setSql(QStringLiteral("update PROJ_ARQUIVO set ALTENV_IMP = 'S'"));
        a.exec();
        db.defaultTransaction().commit();
    }
    QList<Maquina> duas{Maquina{maquinas.first().local, 100, 0, QString(), false},
                        Maquina{gemea, 100, 0, QString(), false}};
    double t = 0;
    enviaJuntas(duas, nomeCentral, &t);
    int enviadas = 0, recusadas = 0;
    for (const Maquina &m : duas) {
        // A machine counts as sent when it kept no error; a refusal is allowed, any other error
        // fails the run.
        enviadas += m.erro.isEmpty() ? 1 : 0;
        recusadas += m.recusada ? 1 : 0;
        if (!m.erro.isEmpty() && !m.recusada) {
            std::fprintf(stderr, "same project: %s\n", qPrintable(m.erro));
            ok = false;
        }
    }
    // The check uses the local database of a machine that sent: the first if it had no error,
    // otherwise the second.
    const Maquina &quem = duas.at(duas.at(0).erro.isEmpty() ? 0 : 1);
    fb::Database local(quem.local, sysdba());
    local.connect();
    const QString erro = enviadas > 0 ? confereProjeto(central, local, 100) : QStringLiteral("neither sent");
    if (!erro.isEmpty()) {
        std::fprintf(stderr, "same project from two machines: %s\n", qPrintable(erro));
        ok = false;
    }
    *gemeas = QStringLiteral("%1 sent, %2 refused, the project whole and once: %3")
                  .arg(enviadas)
                  .arg(recusadas)
                  .arg(erro.isEmpty() ? QStringLiteral("yes") : QStringLiteral("NO"));
    return ok;
}

} // namespace

namespace {

// Database pages the server has written so far for the attachments open
// now, in bytes (the sending's connection stays open while it is measured).
double paginasEscritas(const QString &nomeDireto)
{
    // Page writes times page size from the monitoring tables, read on a connection of its own,
    // which main gives the direct address so the proxy's counts stay untouched.
    fb::Database db(nomeDireto, sysdba());
    db.connect();
    fb::Query q(db, db.defaultTransaction());
    q.setSql(QStringLiteral("select sum(S.MON$PAGE_WRITES) * max(D.MON$PAGE_SIZE) from MON$IO_STATS S cross join "
                            "MON$DATABASE D where S.MON$STAT_GROUP = 1"));
    q.open();
    const double b = double(q.field(0).asInt64());
    q.close();
    db.defaultTransaction().commit();
    return b;
}

// Returns the first number on the line of /proc/self/status that starts with campo, in kB (VmRSS:
// 12345 kB gives 12345), or -1 when the file or line is missing.
long kbDe(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(int(qstrlen(campo))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The child of the memory measure: one sending of project n from `local`,
// its peak resident memory above what the process held before it.
int medeMemoria(const QString &caminhoLocal, const QString &nomeCentral, int n)
{
    fb::Database local(caminhoLocal, sysdba());
    fb::Database central(nomeCentral, sysdba());
    local.connect();
    central.connect();
    {
        QFile c(QStringLiteral("/proc/self/clear_refs"));
        if (c.open(QIODevice::WriteOnly))
            c.write("5"); // the peak starts again from now
    }
    // Read after both connections are open, so their memory is left out of the figure.
    const long antes = kbDe("VmRSS:");
    enviaComoAJanela(local, central, n);
    const long pico = kbDe("VmHWM:");
    // The parent reads this PICO line from standard output.
    std::printf("PICO %ld\n", pico - antes);
    return 0;
}

// A project whose document has `bytes` bytes.
Projeto projetoComDocumento(int n, qsizetype bytes)
{
    // The same byte pattern as projeto, over the requested size; 12 MB here means 12,000,000
    // bytes.
    Projeto p = projeto(n);
    p.documento.resize(bytes);
    for (qsizetype i = 0; i < bytes; ++i)
        p.documento[i] = char((i * 7 + n) % 251);
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The memory child enters here with the local path, the central name and the project number.
    if (argc == 5 && QByteArray(argv[1]) == "--memoria")
        return medeMemoria(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt());
    const int vezes = qMax(1, qEnvironmentVariableIntValue("BENCH_VEZES") > 0 ? qEnvironmentVariableIntValue("BENCH_VEZES") : 5);
    // Everything goes under one temporary directory, removed when dir goes out of scope.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench-send-XXXXXX"));
    const QString caminhoCentral = dir.filePath(QStringLiteral("central.fdb"));
    const QString modelo = dir.filePath(QStringLiteral("local-modelo.fdb"));
    const QString srvDir = dir.filePath(QStringLiteral("server"));
    QDir().mkpath(srvDir);
    int status = 0;
    try {
        schema::createDatabase(schema::Kind::Central, caminhoCentral);
        schema::createDatabase(schema::Kind::Local, modelo);
        // BENCH_BUFFERS sets the central file's page buffers with gfix before the server starts.
        if (!qEnvironmentVariableIsEmpty("BENCH_BUFFERS"))
            QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-buffers"), qEnvironmentVariable("BENCH_BUFFERS"),
                                                       QStringLiteral("-user"), QStringLiteral("SYSDBA"), caminhoCentral});
        QProcess p;
        // The script prints PORT=<n> on standard output; a missing or zero port means the server
        // did not start.
        p.start(QStringLiteral("bash"), {script(), QStringLiteral("start"), srvDir});
        p.waitForFinished(120000);
        int porta = 0;
        for (const QString &l : QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n'))
            if (l.startsWith(u"PORT="))
                porta = l.mid(5).trimmed().toInt();
        if (porta <= 0) {
            std::fprintf(stderr, "no server: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        try {
            // proxy adds only the delay and counts the round trips of the measures; campus adds
            // the bandwidth limits and serves the load test.
            ProxyLatencia proxy(porta, std::chrono::milliseconds(10));
            // a campus line: the same delay, 2 Mbit/s up and 10 Mbit/s down
            ProxyLatencia campus(porta, std::chrono::milliseconds(10), 2000000, 10000000);
            const QString nomeCentral = QStringLiteral("127.0.0.1/%1:%2").arg(proxy.porta()).arg(caminhoCentral);
            const QString nomeCampus = QStringLiteral("127.0.0.1/%1:%2").arg(campus.porta()).arg(caminhoCentral);
            // The direct address, for the monitoring reads and the memory child.
            const QString nomeDireto = QStringLiteral("127.0.0.1/%1:%2").arg(porta).arg(caminhoCentral);
            std::printf("link: 10 ms each way (20 ms round trip); campus line: the same with 2 Mbit/s up, 10 Mbit/s "
                        "down; project: %d child rows, a 3 MB document, %d plans of 1 MB; %d runs; load average %s\n",
                        linhasFilhas(), kPlanos, vezes, qPrintable(cargaDaMaquina()));
            std::fflush(stdout);

            const QString localPath = copia(modelo, dir.filePath(QStringLiteral("local.fdb")));
            fb::Database local(localPath, sysdba());
            local.connect();
            // Projects 1 to 1 + vezes: 1 for the warm-up, 2 to 1 + vezes for (a)'s turns.
            for (int n = 1; n <= 1 + vezes; ++n)
                criaProjetoLocal(local, projeto(n));
            fb::Database central(nomeCentral, sysdba());
            central.connect();

            enviaComoAJanela(local, central, 1); // warms the server's caches and the UDR
            // The machine is shared: (a) and (b) take turns.
            Serie a, b, paginasA, paginasB;
            int atividades = 0;
            ProxyLatencia::Contagem ca, cb;
            // Each turn resets the proxy's counts and reads the server's page writes before and
            // after, so each figure covers one sending; (b) writes projeto(20 + vez) under its own
            // keys.
            for (int vez = 0; vez < vezes; ++vez) {
                proxy.zera();
                double pg = paginasEscritas(nomeDireto);
                const Resultado ra = enviaComoAJanela(local, central, 2 + vez);
                // Bytes to decimal megabytes.
                paginasA.v << (paginasEscritas(nomeDireto) - pg) / 1e6;
                ca = proxy.contagem();
                atividades = ra.atividades;
                proxy.zera();
                pg = paginasEscritas(nomeDireto);
                b.v << piso(central, projeto(20 + vez));
                paginasB.v << (paginasEscritas(nomeDireto) - pg) / 1e6;
                cb = proxy.contagem();
                a.v << ra.segundos;
            }
            QStringList nomesAtividades;
            // (c) writes as many activity rows as (a) did, all with the same text.
            for (int i = 0; i < atividades; ++i)
                nomesAtividades << QStringLiteral("Envio PROJ_CURSOS");
            proxy.zera();
            const double c = primeiroDesenho(central, projeto(5), nomesAtividades);
            const ProxyLatencia::Contagem cc = proxy.contagem();
            std::printf("(a) sending          %s  round trips %5ld  (chunks %ld up, %ld down; %d activity rows)\n",
                        qPrintable(a.texto()), ca.voltas, ca.pedidos, ca.respostas, atividades);
            std::printf("(b) floor            %s  round trips %5ld\n", qPrintable(b.texto()), cb.voltas);
            std::printf("(c) first design     %7.2f s  round trips %5ld\n", c, cc.voltas);
            // 3,145,728 + 5 × 1,048,576 bytes, about 8.4 MB.
            const double megasDocumentos = (projeto(1).documento.size() + kPlanos * projeto(1).planos.first().size()) / 1e6;
            std::printf("server writes: (a) %.1f MB, (b) %.1f MB for %.1f MB of documents (database pages the server "
                        "wrote, medians; (a) %s, (b) %s)\n",
                        paginasA.mediana(), paginasB.mediana(), megasDocumentos, qPrintable(paginasA.texto("MB")),
                        qPrintable(paginasB.texto("MB")));
            // With BENCH_SO_ENVIO set, an fb::Error thrown next stops the server and makes main
            // print it and return 1.
            std::fflush(stdout);

            // BENCH_SO_ENVIO: the sending's figures only (while measuring it)
            if (!qEnvironmentVariableIsEmpty("BENCH_SO_ENVIO"))
                throw fb::Error(QStringLiteral("(only the sending measured)"), 0, 0);
            // The project sent in (a)'s first turn, received back into fresh
            // local databases; (a) and (b) take turns.
            const int codCentral = [&] {
                fb::Query q(local, local.defaultTransaction());
                // Project 2 went in (a)'s first turn; its local row, key 2000, holds the central
                // key written back.
                q.setSql(QStringLiteral("select COD_PROJETO_IMP from PROJ_PROJETOS where COD_PROJETO = 2000"));
                q.open();
                const int k = q.field(0).asInt();
                q.close();
                local.defaultTransaction().commit();
                return k;
            }();
            Serie ra, rb;
            int atividadesRecebimento = 0;
            ProxyLatencia::Contagem cra, crb;
            for (int vez = 0; vez < vezes; ++vez) {
                // Fresh destination copies each turn, so every receiving writes into empty tables.
                fb::Database destinoA(copia(modelo, dir.filePath(QStringLiteral("recebe-a-%1.fdb").arg(vez))), sysdba());
                fb::Database destinoB(copia(modelo, dir.filePath(QStringLiteral("recebe-b-%1.fdb").arg(vez))), sysdba());
                destinoA.connect();
                destinoB.connect();
                proxy.zera();
                ra.v << recebeComoAJanela(destinoA, central, codCentral, &atividadesRecebimento);
                cra = proxy.contagem();
                proxy.zera();
                rb.v << pisoRecebimento(destinoB, central, codCentral);
                crb = proxy.contagem();
            }
            std::printf("receiving: (a) %s, round trips %ld (%d activity rows); (b) floor %s, round trips %ld\n",
                        qPrintable(ra.texto()), cra.voltas, atividadesRecebimento, qPrintable(rb.texto()), crb.voltas);
            std::printf("receive ratio: (a)/(b) = %.2f (medians; load average %s)\n", ra.mediana() / rb.mediana(),
                        qPrintable(cargaDaMaquina()));
            std::fflush(stdout);

            // Memory: a sending in a child process, its peak above its start.
            for (const int megas : {3, 12}) {
                // Each size gets its own local database and project 60 + megas, 63 or 72.
                const QString l = copia(modelo, dir.filePath(QStringLiteral("memoria-%1.fdb").arg(megas)));
                {
                    fb::Database db(l, sysdba());
                    db.connect();
                    criaProjetoLocal(db, projetoComDocumento(60 + megas, qsizetype(megas) * 1000 * 1000));
                }
                QProcess filho;
                // Runs this same program with --memoria, against the direct address.
                filho.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--memoria"), l, nomeDireto, QString::number(60 + megas)});
                filho.waitForFinished(600000);
                const QString saida = QString::fromLocal8Bit(filho.readAllStandardOutput());
                // The number after PICO, in kB; zero or missing, or a nonzero exit code, marks the
                // run failed.
                const long kb = saida.section(QStringLiteral("PICO "), 1).trimmed().toLong();
                if (filho.exitCode() != 0 || kb <= 0) {
                    std::fprintf(stderr, "memory: %s\n", filho.readAllStandardError().constData());
                    status = 1;
                }
                std::printf("memory: sending peak +%.1f MB for a %d MB document\n", kb / 1024.0, megas);
                std::fflush(stdout);
            }

            double total = 0, maisLenta = 0;
            const int maquinas = 20;
            QString gemeas;
            // The load test goes through the campus proxy.
            const bool ok = carga(dir.path(), modelo, nomeCampus, maquinas, &total, &maisLenta, &gemeas);
            std::printf("load: %d machines on campus lines sending %d projects at once: %s, %.2f s in all (slowest "
                        "%.2f s); load average %s\n",
                        maquinas, maquinas, ok ? "all complete, each once, checked table by table" : "FAILED", total,
                        maisLenta, qPrintable(cargaDaMaquina()));
            std::printf("load: two machines sending the same project at once: %s\n", qPrintable(gemeas));
            if (!ok)
                status = 1;
            // The last line: (a) against the floor, and the first design against (a).
            std::printf("send ratios: (a)/(b) = %.2f, (c)/(a) = %.1f (medians; load average %s)\n",
                        a.mediana() / b.mediana(), c / a.mediana(), qPrintable(cargaDaMaquina()));
        } catch (...) {
            // On any exception the server is stopped before it is passed on; the normal path stops
            // it below.
            QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), srvDir});
            throw;
        }
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), srvDir});
    } catch (const fb::Error &e) {
        // Server and setup errors end here with status 1.
        std::fprintf(stderr, "bench_send: %s\n", qPrintable(e.message()));
        return 1;
    }
    return status;
}
