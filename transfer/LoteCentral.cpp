#include "transfer/LoteCentral.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace transfer {

namespace {

// Limits of one block: its text (the server takes 64 KB) and the bytes its
// parameters declare.
constexpr qsizetype kTextoMaximo = 48000;
constexpr qsizetype kBytesMaximos = 48000;
constexpr qsizetype kTextoEmBlob = 8000; // longer texts are declared as text blobs
// Bytes travel in pieces of this size (an OCTETS parameter holds at most
// 32,765), assembled into the blob on the server.
constexpr qsizetype kPedaco = 32000;

// A part of `todo` without a copy (valid while `todo` lives).
QByteArray vista(const QByteArray &todo, qsizetype pos, qsizetype n)
{
    return QByteArray::fromRawData(todo.constData() + pos, qMin(n, todo.size() - pos));
}

// Bytes a declared parameter takes in the block's message.
qsizetype bytesDe(const QString &declaracao)
{
    const qsizetype i = declaracao.indexOf(QLatin1String("VARCHAR("));
    if (i < 0)
        return 8;
    return declaracao.mid(i + 8, declaracao.indexOf(u')', i) - i - 8).toLongLong() + 2;
}

} // namespace

void poeValor(fb::Query &q, const QString &nome, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        q.setNull(nome);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        q.setInt(nome, v.toLongLong());
        break;
    case QMetaType::Double:
        q.setDouble(nome, v.toDouble());
        break;
    case QMetaType::QDate:
        q.setDate(nome, v.toDate());
        break;
    case QMetaType::QTime:
        q.setTime(nome, v.toTime());
        break;
    case QMetaType::QDateTime:
        q.setDateTime(nome, v.toDateTime());
        break;
    case QMetaType::QByteArray:
        q.setBlob(nome, v.toByteArray());
        break;
    default:
        q.setText(nome, v.toString());
        break;
    }
}

LoteCentral::LoteCentral(fb::Database &db, fb::Transaction &tr)
    : db_(db)
    , tr_(tr)
{
}

LoteCentral::~LoteCentral() = default;

void LoteCentral::adiciona(const QString &sql, const Valores &valores, const QList<Documento> &documentos)
{
    Comando c;
    c.texto = fb::Query::translateParams(sql, &c.ocorrencias);
    c.valores = valores;
    for (auto &[nome, v] : c.valores)
        nome = nome.toUpper();
    for (const QString &o : std::as_const(c.ocorrencias)) {
        bool achou = false;
        for (const auto &[nome, v] : std::as_const(c.valores))
            achou = achou || nome == o;
        if (!achou)
            throw fb::Error(QStringLiteral("Parâmetro sem valor: %1").arg(o), 0, 0);
    }
    // A document longer than a block carries: the statement stores its
    // first part, statements of their own append the others.
    QList<Comando> partes;
    for (const Documento &d : documentos) {
        for (auto &[nome, v] : c.valores) {
            if (nome != d.parametro.toUpper() || v.typeId() != QMetaType::QByteArray
                || v.toByteArray().size() <= kDocumentoPorBloco)
                continue;
            const QByteArray todo = v.toByteArray();
            if (!c.dono.isNull())
                throw fb::Error(QStringLiteral("Um documento longo por comando: %1").arg(d.parametro), 0, 0);
            c.dono = todo;
            v = vista(todo, 0, kDocumentoPorBloco);
            const QString anexa = QStringLiteral("update %1 set %2 = %2 || :PARTE where %3 = :CHAVE")
                                      .arg(d.tabela, d.coluna, d.chave);
            for (qsizetype pos = kDocumentoPorBloco; pos < todo.size(); pos += kDocumentoPorBloco) {
                Comando a;
                a.texto = fb::Query::translateParams(anexa, &a.ocorrencias);
                a.valores = {{QStringLiteral("PARTE"), vista(todo, pos, kDocumentoPorBloco)},
                             {QStringLiteral("CHAVE"), d.valorChave}};
                a.dono = todo;
                partes << a;
            }
        }
    }
    comandos_ << c << partes;
}

void LoteCentral::descarta()
{
    comandos_.clear();
    preparadas_.clear();
}

QString LoteCentral::declaracao(const QVariant &v) const
{
    const QString conjunto = db_.params().lcCtype.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" CHARACTER SET ") + db_.params().lcCtype;
    if (!v.isValid() || v.isNull())
        return QStringLiteral("INTEGER");
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return QStringLiteral("BIGINT");
    case QMetaType::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case QMetaType::QDate:
        return QStringLiteral("DATE");
    case QMetaType::QTime:
        return QStringLiteral("TIME");
    case QMetaType::QDateTime:
        return QStringLiteral("TIMESTAMP");
    case QMetaType::QByteArray:
        return QStringLiteral("BLOB SUB_TYPE 0");
    default: {
        const qsizetype n = db_.encodeText(v.toString()).size();
        if (n > kTextoEmBlob)
            return QStringLiteral("BLOB SUB_TYPE TEXT") + conjunto;
        return QStringLiteral("VARCHAR(%1)").arg(qMax<qsizetype>(1, n)) + conjunto;
    }
    }
}

void LoteCentral::envia()
{
    enviaTudo();
}

QList<QStringList> LoteCentral::envia(const QString &selecao, const Valores &valores, const QStringList &retornos)
{
    adiciona(selecao, valores);
    comandos_.last().retornos = retornos;
    return enviaTudo();
}

QList<QStringList> LoteCentral::enviaTudo()
{
    QList<QStringList> linhas;
    while (!comandos_.isEmpty()) {
        // One block: statements while the limits allow (at least one).
        QStringList cabecalho, declaradas, corpo, retornos;
        QList<QVariant> valores;
        qsizetype texto = 0, bytes = 0, emPedacos = 0;
        int usados = 0;
        for (const Comando &c : std::as_const(comandos_)) {
            QStringList nomes;    // this statement's parameters, in order of first occurrence
            QList<int> indices;   // block parameter (or joining variable) of each one
            QList<int> emBlob;    // those joined from pieces in a variable
            QList<QVariant> pedacos; // values of the block parameters this statement adds
            QStringList decl, variaveis, junta;
            qsizetype bytesComando = 0, pedacosComando = 0;
            for (const QString &o : c.ocorrencias) {
                if (nomes.contains(o))
                    continue;
                nomes << o;
                QVariant v;
                for (const auto &[nome, valor] : c.valores)
                    if (nome == o)
                        v = valor;
                const int k = int(valores.size() + pedacos.size());
                indices << k;
                if (v.typeId() == QMetaType::QByteArray && !v.toByteArray().isEmpty()) {
                    // The pieces in order, assembled by the server in one
                    // pass into the block's variable that the statement uses.
                    const QByteArray b = v.toByteArray();
                    QStringList arms;
                    int primeiro = -1;
                    for (qsizetype pos = 0; pos < b.size(); pos += kPedaco) {
                        const QByteArray parte = vista(b, pos, kPedaco);
                        const int kp = int(valores.size() + pedacos.size());
                        if (primeiro < 0)
                            primeiro = kp;
                        decl << QStringLiteral("P%1 VARCHAR(%2) CHARACTER SET OCTETS = :P%1").arg(kp).arg(parte.size());
                        arms << QStringLiteral("%1, :\"P%2\"").arg(arms.size()).arg(kp);
                        pedacos << parte;
                        pedacosComando += parte.size() + 2;
                    }
                    variaveis << QStringLiteral("DECLARE V%1 BLOB SUB_TYPE 0;").arg(k);
                    if (arms.size() == 1)
                        junta << QStringLiteral("V%1 = CAST(:\"P%2\" AS BLOB SUB_TYPE 0);").arg(k).arg(primeiro);
                    else
                        // the pieces' numbers counted by the server, in order,
                        // each giving its piece to one LIST
                        junta << QStringLiteral("WITH RECURSIVE N AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT "
                                                "I + 1 FROM N WHERE I < %1) SELECT LIST(DECODE(I, %2), '') FROM "
                                                "(SELECT I FROM N ORDER BY I) INTO :\"V%3\";")
                                     .arg(arms.size() - 1)
                                     .arg(arms.join(QStringLiteral(", ")))
                                     .arg(k);
                    emBlob << k;
                    continue;
                }
                pedacos << v;
                const QString d = declaracao(v);
                decl << QStringLiteral("P%1 %2 = :P%1").arg(k).arg(d);
                bytesComando += bytesDe(d);
            }
            // The statement with each '?' (outside literals) naming its block parameter.
            QString s;
            int occ = 0;
            QChar aspas;
            for (const QChar ch : c.texto) {
                if (!aspas.isNull()) {
                    s += ch;
                    if (ch == aspas)
                        aspas = QChar();
                } else if (ch == u'\'' || ch == u'"') {
                    aspas = ch;
                    s += ch;
                } else if (ch == u'?') {
                    // ":\"Pn\"" refers to the block's own parameter and is left
                    // alone by the translation of named parameters.
                    const int k = indices.at(nomes.indexOf(c.ocorrencias.at(occ++)));
                    s += (emBlob.contains(k) ? QStringLiteral(":\"V%1\"") : QStringLiteral(":\"P%1\"")).arg(k);
                } else {
                    s += ch;
                }
            }
            if (!c.retornos.isEmpty()) {
                // the rows of the select come back as the block's
                QStringList destinos;
                for (int i = 0; i < c.retornos.size(); ++i)
                    destinos << QStringLiteral(":\"R%1\"").arg(i);
                s = QStringLiteral("FOR ") + s + QStringLiteral(" INTO ") + destinos.join(QStringLiteral(", "))
                    + QStringLiteral(" DO SUSPEND");
                retornos.clear();
                for (int i = 0; i < c.retornos.size(); ++i)
                    retornos << QStringLiteral("R%1 ").arg(i) + c.retornos.at(i).section(u' ', 1);
            }
            s = junta.join(u'\n') + (junta.isEmpty() ? QString() : QStringLiteral("\n")) + s + u';';
            const qsizetype textoComando = s.size() + decl.join(QStringLiteral(", ")).size() + 4
                                           + variaveis.join(u' ').size();
            if (usados > 0 && (texto + textoComando > kTextoMaximo || bytes + bytesComando > kBytesMaximos
                               || emPedacos + pedacosComando > kDocumentoPorBloco + 4096)) {
                if (!c.retornos.isEmpty())
                    retornos.clear(); // the select goes with the next block
                break;
            }
            texto += textoComando;
            bytes += bytesComando;
            emPedacos += pedacosComando;
            ++usados;
            cabecalho << decl;
            declaradas << variaveis;
            corpo << s;
            valores << pedacos;
        }
        const QString textoBloco =
            (cabecalho.isEmpty() ? QStringLiteral("EXECUTE BLOCK\n")
                                 : QStringLiteral("EXECUTE BLOCK (%1)\n").arg(cabecalho.join(QStringLiteral(",\n"))))
            + (retornos.isEmpty() ? QString() : QStringLiteral("RETURNS (%1)\n").arg(retornos.join(QStringLiteral(", "))))
            + QStringLiteral("AS\n%1\nBEGIN\n%2\nEND").arg(declaradas.join(u'\n'), corpo.join(u'\n'));
        // A block of the same text (the same statements over rows of the
        // same shapes) is prepared once.
        std::shared_ptr<fb::Query> &preparada = preparadas_[textoBloco];
        if (!preparada) {
            preparada = std::make_shared<fb::Query>(db_, tr_);
            preparada->setSql(textoBloco);
        }
        fb::Query &q = *preparada;
        for (int k = 0; k < valores.size(); ++k)
            poeValor(q, QStringLiteral("P%1").arg(k), valores.at(k));
        q.exec();
        q.clearParams(); // the pieces view documents that go with their statements
        if (!retornos.isEmpty()) {
            for (; !q.eof(); q.next()) {
                QStringList l;
                for (int i = 0; i < q.columnCount(); ++i)
                    l << (q.field(i).isNull() ? QString() : q.field(i).asString());
                linhas << l;
            }
        }
        ++blocos_;
        comandos_.remove(0, usados);
    }
    return linhas;
}

} // namespace transfer
