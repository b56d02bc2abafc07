// bench_send: the sending of one project to a central database on a private
// server reached through a link of 10 ms each way (ProxyLatencia). The
// project: about 200 child rows over the child tables, a 3 MB document,
// 5 plans with 1 MB documents, an extension record with an event, 3 dates
// and their fees.
//   (a) the sending as the sending window runs it (EnvioProjeto's record
//       groups, then conclui, with the activity rows committed with it as
//       the window writes them),
//   (b) the floor: the same rows and documents written in one transaction
//       with batched statements and nothing else (the documents in pieces
//       joined on the server, a block each; every other row in literal
//       inserts of one block),
//   (a) and (b) are taken three times in turns and the best time counts;
//   (c) the first design: a statement and a commit per row, a server-time
//       query per time stamp, an activity row (server time, insert, commit)
//       per progress step.
// Then the receiving of a project sent in (a) back into fresh local
// databases over the same link: (a) as the receiving window runs it
// (RecebeProjeto, its activity rows written together after it) against (b)
// the floor, the same rows read with one statement per table and written
// with prepared statements in one local transaction (best of three turns),
// printed as "receive ratio". Then 20 machines sending 20 different
// projects at once. The last line gives the sending's ratios.

#include "ProxyLatencia.h"

#include "app/CriaLog.h"
#include "app/ConectaReitoria.h"
#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "schema/DatabaseFactory.h"
#include "transfer/AtividadesEnvio.h"
#include "transfer/EnvioProjeto.h"
#include "transfer/LoteCentral.h"
#include "transfer/RecebeProjeto.h"
#include "transfer/TextoEmLinha.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <barrier>
#include <cstdio>
#include <thread>

namespace {

constexpr int kPessoa = 2;
constexpr int kEdital = 3;
constexpr int kPlanos = 5;
constexpr int kDatas = 3;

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
    QStringList colunas;
    QList<QList<QVariant>> linhas;
};

QList<Filho> filhos(int n)
{
    const auto texto = [n](const char *base, int i) {
        return QStringLiteral("%1 nº %2 do projeto %3 — ação \"d'água\"").arg(QString::fromUtf8(base)).arg(i).arg(n);
    };
    QList<Filho> r;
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
    int n = 0;
    QString titulo;
    QByteArray documento;
    QList<QByteArray> planos;
    QString resumo;
    QString complemento;
};

Projeto projeto(int n)
{
    Projeto p;
    p.n = n;
    p.titulo = QStringLiteral("Águas \"claras\" d'Oeste — projeto %1").arg(n);
    p.documento.resize(3 * 1024 * 1024);
    for (int i = 0; i < p.documento.size(); ++i)
        p.documento[i] = char((i * 7 + n) % 251);
    for (int k = 0; k < kPlanos; ++k) {
        QByteArray b(1024 * 1024, char('a' + k));
        b[0] = char(n % 200);
        p.planos << b;
    }
    p.resumo = QStringLiteral("Resumo com acentuação: ação, coração, pão. ").repeated(200);
    p.complemento = QStringLiteral("Na praça central.");
    return p;
}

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
    fb::Transaction tr(db);
    tr.start();
    const int k = p.n * 1000;
    insere(db, tr, "PROJ_PROJETOS",
           {"COD_PROJETO", "TITULO", "SUBTITULO", "COD_PESSOA", "COD_INSTITUICAO", "DT_INICIO", "DT_TERMINO",
            "ATIVO", "CARGAHORARIA", "ALTENV_IMP"},
           {k, p.titulo, QStringLiteral("Subtítulo"), kPessoa, 1, QDate(2027, 3, 1), QDate(2028, 2, 28),
            QStringLiteral("S"), QStringLiteral("20"), QStringLiteral("S")});
    insere(db, tr, "PROJ_ARQUIVO",
           {"COD_ARQUIVO", "COD_PROJETO", "RESUMO", "PALAVRASCHAVE", "ARQUIVO_RTF", "ALTENV_IMP"},
           {k, k, p.resumo, QStringLiteral("água, solo, clima"), p.documento, QStringLiteral("S")});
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
    for (const Filho &f : filhos(p.n)) {
        const QStringList cols = QStringList{QLatin1String(f.pai)} + f.colunas;
        for (const QList<QVariant> &l : f.linhas)
            insere(db, tr, QLatin1String(f.tabela), cols, QList<QVariant>{k} + l);
    }
    insere(db, tr, "EXT_EVENTOS",
           {"COD_EVENTO", "COD_PROJETOEXTENSAO", "NUM_VAGAS_MIN", "NUM_VAGAS_MAX", "CARGA_HORARIA", "FREQ_MINIMA",
            "COMPLEMENTO"},
           {k, k, 10, 40, 8, QStringLiteral("75"), p.complemento});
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

Resultado enviaComoAJanela(fb::Database &local, fb::Database &central, int n)
{
    fb::Transaction trLocal(local);
    trLocal.start();
    QElapsedTimer t;
    t.start();
    transfer::AtividadesEnvio atividades(nullptr, central);
    {
        transfer::EnvioProjeto e(local, trLocal, central, kPessoa);
        QStringList log;
        e.linhaLog = [&](const QString &l) { log << l; };
        e.atividade = [&](const QString &texto) { atividades.registra(texto, 2); };
        atividades.junta(true);
        e.inicia(n * 1000, kEdital);
        e.ENVIAPRINCIPAL();
        e.ENVIA_PLANO();
        e.ENVIAAUXILIARES();
        e.ENVIAOUTROS();
        e.ENVIAEXT();
        e.ENVIABOLSISTAS();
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
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("''yyyy-MM-dd''"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("''yyyy-MM-dd hh:mm:ss''"));
    default:
        return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

// Central keys of the floor: far above what the generators give.
double piso(fb::Database &central, const Projeto &p)
{
    QElapsedTimer t;
    t.start();
    const int k = 5000000 + p.n * 1000;
    fb::Transaction tr(central);
    tr.start();
    const QDateTime agora = QDateTime::currentDateTime();
    // The keyed rows and the documents: the documents in pieces joined on
    // the server, one block each.
    transfer::LoteCentral lote(central, tr);
    const auto insere = [&](fb::Database &, fb::Transaction &, const QString &tabela, const QStringList &colunas,
                            const QList<QVariant> &valores) {
        transfer::LoteCentral::Valores v;
        for (int i = 0; i < colunas.size(); ++i)
            v.append({colunas.at(i), valores.at(i)});
        lote.adiciona(QStringLiteral("insert into %1 (%2) values (:%3)")
                          .arg(tabela, colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))),
                      v);
    };
    insere(central, tr, "PROJ_PROJETOS",
           {"COD_PROJETO", "TITULO", "SUBTITULO", "COD_PESSOA", "COD_INSTITUICAO", "DT_INICIO", "DT_TERMINO",
            "ATIVO", "CARGAHORARIA", "DATAHORA_IMP"},
           {k, p.titulo, QStringLiteral("Subtítulo"), kPessoa, 1, QDate(2027, 3, 1), QDate(2028, 2, 28),
            QStringLiteral("S"), QStringLiteral("20"), agora});
    insere(central, tr, "PROJ_ARQUIVO",
           {"COD_ARQUIVO", "COD_PROJETO", "RESUMO", "PALAVRASCHAVE", "ARQUIVO_RTF", "DATAHORA_IMP"},
           {k, k, p.resumo, QStringLiteral("água, solo, clima"), p.documento, agora});
    for (int i = 0; i < kPlanos; ++i)
        insere(central, tr, "PROJ_PLANOTRABALHO",
               {"COD_PLANOTRABALHO", "COD_PROJETO", "COD_EDITAL", "TITULO", "ARQUIVO", "COD_PESSOA", "COD_INSTITUICAO"},
               {k + i, k, kEdital, QStringLiteral("Plano de trabalho %1").arg(i), p.planos.at(i), kPessoa, 1});
    lote.envia();
    // Every other row in literal inserts of one block (split at the text limit).
    QStringList comandos;
    const auto linha = [&](const QString &tabela, const QStringList &cols, const QList<QVariant> &vals) {
        QStringList l;
        for (const QVariant &v : vals)
            l << literal(v);
        comandos << QStringLiteral("insert into %1 (%2) values (%3);")
                        .arg(tabela, cols.join(u','), l.join(u','));
    };
    for (int e = 0; e < 2; ++e)
        linha("PROJ_EDITAL", {"COD_PROJETO", "COD_EDITAL", "ATIVO"}, {k, kEdital + e, QStringLiteral("S")});
    linha("PROJ_MODALIDADE", {"COD_PROJETO", "COD_MODALIDADE", "DATAHORA_IMP"}, {k, 3, agora});
    linha("EXT_PROJETOS",
          {"COD_PROJETOEXTENSAO", "COD_PROJETO", "COD_ATIVIDADE", "COD_PROGRAMA", "COD_LINHAPROGRAMATICA",
           "COD_AREATEMATICA", "ATIVO", "DATAHORA_IMP"},
          {k, k, 1, 1, 1, 1, QStringLiteral("S"), agora});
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
    while (!comandos.isEmpty()) {
        QString corpo;
        while (!comandos.isEmpty() && corpo.size() + comandos.first().size() < 60000)
            corpo += comandos.takeFirst() + u'\n';
        fb::Query q(central, tr);
        q.setParamCheck(false);
        q.setSql(QStringLiteral("execute block as begin\n") + corpo + QStringLiteral("end"));
        q.exec();
    }
    tr.commit();
    return t.nsecsElapsed() / 1e9;
}

// ---- (c) the first design ------------------------------------------------------------------

double primeiroDesenho(fb::Database &central, const Projeto &p, const QStringList &atividades)
{
    QElapsedTimer t;
    t.start();
    fb::Transaction &tr = central.defaultTransaction();
    const auto agora = [&] { return app::DATAHORA(central); };
    const auto chave = [&](const char *gerador) {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("select gen_id(%1, 1) as CODIGO from RDB$DATABASE").arg(QLatin1String(gerador)));
        q.open();
        return q.field(0).asInt();
    };
    const auto umaLinha = [&](const QString &tabela, QStringList cols, QList<QVariant> vals, bool marca) {
        if (marca) {
            cols << QStringLiteral("DATAHORA_IMP");
            vals << agora();
        }
        insere(central, tr, tabela, cols, vals);
        tr.commitRetaining();
    };
    const auto apaga = [&](const QString &sql, int chave) {
        fb::Query q(central, tr);
        q.setSql(sql);
        q.setInt(QStringLiteral("K"), chave);
        q.exec();
        tr.commitRetaining();
    };
    // The activity rows of the sending, each with its server time and commit.
    for (const QString &a : atividades)
        app::CRIALOG(nullptr, central, 0, a, 2);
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
        const Filho f = filhos(p.n).first();
        apaga(QStringLiteral("delete from PROJ_FINANCIAMENTO where COD_PROJETO = :K"), k);
        for (const QList<QVariant> &l : f.linhas)
            umaLinha(QLatin1String(f.tabela), QStringList{"COD_PROJETO"} + f.colunas, QList<QVariant>{k} + l, false);
    }
    umaLinha("PROJ_ARQUIVO", {"COD_PROJETO", "RESUMO", "PALAVRASCHAVE", "ARQUIVO_RTF"},
             {k, p.resumo, QStringLiteral("água, solo, clima"), p.documento}, true);
    const auto confere = [&](const QString &sql) {
        fb::Query q(central, tr);
        q.setSql(sql);
        q.setInt(QStringLiteral("K"), k);
        q.open();
    };
    confere(QStringLiteral("select COD_ARQUIVO from PROJ_ARQUIVO where COD_PROJETO = :K"));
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
    static const QStringList comMarca = {"PROJ_OUTROSDOCXPROJETO", "PROJ_ORIENTADORXPROJETO", "PROJ_AUXXPROJETO",
                                         "PROJ_PROJETOXQUESTIONARIO"};
    for (const Filho &f : filhos(p.n).mid(1)) {
        const bool ext = QLatin1String(f.pai) == QLatin1String("COD_PROJETOEXTENSAO");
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
    tr.commit();
    return t.nsecsElapsed() / 1e9;
}

// ---- Receiving ---------------------------------------------------------------------------

// (a) the receiving as the receiving window runs it, into a fresh local database.
double recebeComoAJanela(fb::Database &local, fb::Database &central, int codCentral, int *atividades)
{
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
    const QString doProjeto = QStringLiteral("COD_PROJETO = :K");
    const QString dasExtensoes =
        QStringLiteral("COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :K)");
    const QString dosEventos = QStringLiteral("COD_EVENTO in (select E.COD_EVENTO from EXT_EVENTOS E join EXT_PROJETOS X "
                                              "on X.COD_PROJETOEXTENSAO = E.COD_PROJETOEXTENSAO where X.COD_PROJETO = :K)");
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
        fb::Query ins(local, tr);
        ins.setSql(QStringLiteral("insert into %1 (%2) values (:%3)")
                       .arg(QLatin1String(tabela), colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))));
        ins.prepare();
        for (; !cen.eof(); cen.next()) {
            for (const QString &c : colunas)
                transfer::poeDe(ins, c, cen, c);
            ins.exec();
        }
    }
    tr.commit();
    central.defaultTransaction().commit();
    return t.nsecsElapsed() / 1e9;
}

// ---- Setting up --------------------------------------------------------------------------

QString script()
{
    return QStringLiteral(TALVO_SOURCE_DIR "/scripts/fbserver.sh");
}

QString copia(const QString &modelo, const QString &destino)
{
    QFile::remove(destino);
    QFile::copy(modelo, destino);
    QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return destino;
}

int conta(fb::Database &db, const QString &sql)
{
    fb::Query q(db, db.defaultTransaction());
    q.setSql(sql);
    q.open();
    const int n = q.field(0).asInt();
    q.close();
    db.defaultTransaction().commit();
    return n;
}

// 20 machines, each with its own local database and central connection,
// sending its own project at the same moment.
bool carga(const QString &dir, const QString &modelo, const QString &nomeCentral, int maquinas, double *segundos,
           double *maisLenta)
{
    QList<QString> locais;
    for (int m = 0; m < maquinas; ++m) {
        const QString l = copia(modelo, dir + QStringLiteral("/carga-%1.fdb").arg(m));
        fb::Database db(l, sysdba());
        db.connect();
        criaProjetoLocal(db, projeto(100 + m));
        locais << l;
    }
    std::barrier inicio(maquinas + 1);
    std::vector<std::thread> threads;
    std::vector<double> tempos(size_t(maquinas), 0);
    std::vector<QString> erros(static_cast<size_t>(maquinas), QString());
    for (int m = 0; m < maquinas; ++m)
        threads.emplace_back([&, m] {
            try {
                fb::Database local(locais.at(m), sysdba());
                fb::Database central(nomeCentral, sysdba());
                local.connect();
                central.connect();
                inicio.arrive_and_wait();
                tempos[size_t(m)] = enviaComoAJanela(local, central, 100 + m).segundos;
            } catch (const std::exception &e) {
                erros[size_t(m)] = QString::fromLocal8Bit(e.what());
            }
        });
    QElapsedTimer t;
    inicio.arrive_and_wait();
    t.start();
    for (std::thread &th : threads)
        th.join();
    *segundos = t.nsecsElapsed() / 1e9;
    *maisLenta = *std::max_element(tempos.begin(), tempos.end());
    bool ok = true;
    for (int m = 0; m < maquinas; ++m)
        if (!erros[size_t(m)].isEmpty()) {
            std::fprintf(stderr, "machine %d: %s\n", m, qPrintable(erros[size_t(m)]));
            ok = false;
        }
    // Each project exactly once, whole.
    fb::Database central(nomeCentral, sysdba());
    central.connect();
    for (int m = 0; m < maquinas; ++m) {
        const QString titulo = projeto(100 + m).titulo.replace(u'\'', QStringLiteral("''"));
        const int copias = conta(central, QStringLiteral("select count(*) from PROJ_PROJETOS where TITULO = '%1'").arg(titulo));
        const int planos = conta(central, QStringLiteral("select count(*) from PROJ_PLANOTRABALHO P join PROJ_PROJETOS J "
                                                         "on J.COD_PROJETO = P.COD_PROJETO where J.TITULO = '%1'").arg(titulo));
        const int participantes =
            conta(central, QStringLiteral("select count(*) from PROJ_PARTICIPANTES P join PROJ_PROJETOS J on "
                                          "J.COD_PROJETO = P.COD_PROJETO where J.TITULO = '%1'").arg(titulo));
        if (copias != 1 || planos != kPlanos || participantes != 20) {
            std::fprintf(stderr, "machine %d: %d copies, %d plans, %d participants\n", m, copias, planos, participantes);
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench-send-XXXXXX"));
    const QString caminhoCentral = dir.filePath(QStringLiteral("central.fdb"));
    const QString modelo = dir.filePath(QStringLiteral("local-modelo.fdb"));
    const QString srvDir = dir.filePath(QStringLiteral("server"));
    QDir().mkpath(srvDir);
    int status = 0;
    try {
        schema::createDatabase(schema::Kind::Central, caminhoCentral);
        schema::createDatabase(schema::Kind::Local, modelo);
        QProcess p;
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
            ProxyLatencia proxy(porta, std::chrono::milliseconds(10));
            const QString nomeCentral = QStringLiteral("127.0.0.1/%1:%2").arg(proxy.porta()).arg(caminhoCentral);
            std::printf("link: 10 ms each way (20 ms round trip); project: %d child rows, a 3 MB document, %d plans of 1 MB\n",
                        linhasFilhas(), kPlanos);
            std::fflush(stdout);

            const QString localPath = copia(modelo, dir.filePath(QStringLiteral("local.fdb")));
            fb::Database local(localPath, sysdba());
            local.connect();
            for (int n = 1; n <= 5; ++n)
                criaProjetoLocal(local, projeto(n));
            fb::Database central(nomeCentral, sysdba());
            central.connect();

            enviaComoAJanela(local, central, 1); // warms the server's caches and the UDR
            // The machine is shared: (a) and (b) take turns, the best of three counts.
            Resultado a;
            double b = 0;
            ProxyLatencia::Contagem ca, cb;
            for (int vez = 0; vez < 3; ++vez) {
                proxy.zera();
                const Resultado ra = enviaComoAJanela(local, central, 2 + vez);
                ca = proxy.contagem();
                proxy.zera();
                const double rb = piso(central, projeto(20 + vez));
                cb = proxy.contagem();
                if (vez == 0 || ra.segundos < a.segundos)
                    a = ra;
                if (vez == 0 || rb < b)
                    b = rb;
            }
            QStringList atividades;
            for (int i = 0; i < a.atividades; ++i)
                atividades << QStringLiteral("Envio PROJ_CURSOS");
            proxy.zera();
            const double c = primeiroDesenho(central, projeto(5), atividades);
            const ProxyLatencia::Contagem cc = proxy.contagem();
            std::printf("(a) sending          %7.2f s  round trips %5ld  (chunks %ld up, %ld down; %d activity rows)\n",
                        a.segundos, ca.voltas, ca.pedidos, ca.respostas, a.atividades);
            std::printf("(b) floor            %7.2f s  round trips %5ld\n", b, cb.voltas);
            std::printf("(c) first design     %7.2f s  round trips %5ld\n", c, cc.voltas);
            std::fflush(stdout);

            // The project sent in (a)'s first turn, received back into fresh
            // local databases; (a) and (b) take turns, the best of three counts.
            const int codCentral = [&] {
                fb::Query q(local, local.defaultTransaction());
                q.setSql(QStringLiteral("select COD_PROJETO_IMP from PROJ_PROJETOS where COD_PROJETO = 2000"));
                q.open();
                const int k = q.field(0).asInt();
                q.close();
                local.defaultTransaction().commit();
                return k;
            }();
            double ra = 0, rb = 0;
            int atividadesRecebimento = 0;
            ProxyLatencia::Contagem cra, crb;
            for (int vez = 0; vez < 3; ++vez) {
                fb::Database destinoA(copia(modelo, dir.filePath(QStringLiteral("recebe-a-%1.fdb").arg(vez))), sysdba());
                fb::Database destinoB(copia(modelo, dir.filePath(QStringLiteral("recebe-b-%1.fdb").arg(vez))), sysdba());
                destinoA.connect();
                destinoB.connect();
                proxy.zera();
                const double x = recebeComoAJanela(destinoA, central, codCentral, &atividadesRecebimento);
                const ProxyLatencia::Contagem cx = proxy.contagem();
                proxy.zera();
                const double y = pisoRecebimento(destinoB, central, codCentral);
                const ProxyLatencia::Contagem cy = proxy.contagem();
                if (vez == 0 || x < ra) {
                    ra = x;
                    cra = cx;
                }
                if (vez == 0 || y < rb) {
                    rb = y;
                    crb = cy;
                }
            }
            std::printf("receiving: (a) %.2f s, round trips %ld (%d activity rows); (b) floor %.2f s, round trips %ld\n",
                        ra, cra.voltas, atividadesRecebimento, rb, crb.voltas);
            std::printf("receive ratio: (a)/(b) = %.2f\n", ra / rb);
            std::fflush(stdout);

            double total = 0, maisLenta = 0;
            const int maquinas = 20;
            const bool ok = carga(dir.path(), modelo, nomeCentral, maquinas, &total, &maisLenta);
            std::printf("load: %d machines sending %d projects at once: %s, %.2f s in all (slowest %.2f s) "
                        "against %.2f s for one sending alone (%.1f x)\n",
                        maquinas, maquinas, ok ? "all complete, each once" : "FAILED", total, maisLenta, a.segundos,
                        total / a.segundos);
            if (!ok)
                status = 1;
            std::printf("send ratios: (a)/(b) = %.2f, (c)/(a) = %.1f\n", a.segundos / b, c / a.segundos);
        } catch (...) {
            QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), srvDir});
            throw;
        }
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), srvDir});
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "bench_send: %s\n", qPrintable(e.message()));
        return 1;
    }
    return status;
}
