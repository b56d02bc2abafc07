/*
 * Copies rows from an open central query into a same-named local table, either by replacing all
 * rows or by inserting and updating on an integer key. Central names are first checked against the
 * local schema and turned into the local spellings. Statements bind column i of the central row to
 * parameter V<i>. Lote counts written rows, commits by row count or elapsed time, reports progress
 * and checks cancellation. comTabela puts the table name on every fb::Error. The central query
 * must already be open, because the copying starts at its current row.
 */
#include "SincronizaTabela.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Metadata.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "transfer/TextoEmLinha.h"

#include <QHash>

#include <QSet>
#include <QStringList>

#include <vector>

namespace transfer::sincroniza {

// The clock starts at construction, so the first batch's time limit runs from here.
Lote::Lote(fb::Transaction &tr, const Opcoes &opcoes)
    : tr_(tr)
    , op_(opcoes)
{
    relogio_.start();
}

// Counts a written row and reports it. It commits when the pending rows reach loteLinhas or loteMs
// has passed since the last commit. On cancellation it returns false after committing. Example:
// loteLinhas 500 and passo 100 report progress at rows 100, 200 and so on, and commit at 500.
bool Lote::linhaGravada()
{
    ++linhas_;
    ++pendentes_;
    if (op_.linha)
        op_.linha(linhas_);
    const bool cheio = pendentes_ >= op_.loteLinhas || relogio_.elapsed() >= op_.loteMs;
    if (cheio)
        conclui();
    // Progress fires on every commit and every passo rows; a passo of 0 leaves only the commits.
    if (op_.lote && (cheio || (op_.passo > 0 && linhas_ % op_.passo == 0)))
        op_.lote(linhas_);
    // Cancellation is checked after the count, so the row just written is committed with its
    // batch.
    if (op_.cancelado && op_.cancelado()) {
        conclui();
        return false;
    }
    return true;
}

// Commits only when rows are pending and the transaction is active. The count and clock restart
// either way.
void Lote::conclui()
{
    if (pendentes_ > 0 && tr_.active())
        tr_.commit();
    pendentes_ = 0;
    relogio_.restart();
}

// Used on failure: it tries to commit what is pending and rolls back if that commit throws. Any
// further error is swallowed so the caller can rethrow the original one.
void Lote::guardaAteAqui() noexcept
{
    try {
        conclui();
    } catch (...) {
        try {
            tr_.rollback();
        } catch (...) {
        }
    }
}

// Example: columns A and B of table T give Insert into T(A,B) values (:V0,:V1), with the names
// quoted by fb::quoteIdentifier.
QString textoInsercao(const QString &tabela, const QStringList &colunas)
{
    QStringList nomes, valores;
    for (int i = 0; i < colunas.size(); ++i) {
        nomes << fb::quoteIdentifier(colunas[i]);
        valores << QStringLiteral(":V%1").arg(i);
    }
    return QStringLiteral("Insert into %1(%2) values (%3)")
        .arg(fb::quoteIdentifier(tabela), nomes.join(u','), valores.join(u','));
}

// Every column except the key goes into set under its own position index. Example: columns K, A, B
// with key K give update T set A=:V1,B=:V2 Where K=:V0. Returns empty when the key is absent
// (exact comparison) or is the only column.
QString textoAtualizacao(const QString &tabela, const QStringList &colunas, const QString &chave)
{
    QStringList pares;
    int iChave = -1;
    for (int i = 0; i < colunas.size(); ++i) {
        if (colunas[i] == chave)
            iChave = i;
        else
            pares << fb::quoteIdentifier(colunas[i]) + QStringLiteral("=:V%1").arg(i);
    }
    if (pares.isEmpty() || iChave < 0)
        return QString();
    return QStringLiteral("update %1 set %2\nWhere %3=:V%4")
        .arg(fb::quoteIdentifier(tabela), pares.join(u','), fb::quoteIdentifier(chave))
        .arg(iChave);
}

// Throws fb::Error when the table is missing, when campo or chave is not one of its columns, or
// when the key is not an integer column. Otherwise it returns the names as the local database
// stores them.
NomesLocais confereNomes(fb::Database &local, fb::Transaction &tr, const QString &tabela, const QString &campo,
                         const QString &chave)
{
    NomesLocais nomes;
    const QList<fb::ColumnInfo> colunas = fb::tableColumns(local, tr, tabela);
    if (colunas.isEmpty())
        throw fb::Error(QStringLiteral("Tabela %1: não existe no banco de dados local").arg(tabela), 0, 0);
    nomes.tabela = fb::tableName(local, tr, tabela);
    // A null campo skips the check; a non-null one is always looked up.
    if (!campo.isNull()) {
        const fb::ColumnInfo *c = fb::findColumn(colunas, campo);
        if (!c)
            throw fb::Error(QStringLiteral("Tabela %1: o campo %2 não é uma coluna da tabela no banco de dados local")
                                .arg(tabela, campo),
                            0, 0);
        nomes.campo = c->name;
    }
    const fb::ColumnInfo *k = fb::findColumn(colunas, chave);
    if (!k)
        throw fb::Error(QStringLiteral("Tabela %1: a chave %2 não é uma coluna da tabela no banco de dados local")
                            .arg(tabela, chave),
                        0, 0);
    if (!k->integer)
        throw fb::Error(QStringLiteral("Tabela %1: a chave %2 não é uma coluna de números inteiros").arg(tabela, chave),
                        0, 0);
    nomes.chave = k->name;
    return nomes;
}

// Keeps the central order, so result position i matches field i of the central row. The first name
// with no local column throws.
QStringList colunasLocais(fb::Database &local, fb::Transaction &tr, const QString &tabela, const QStringList &centrais)
{
    const QList<fb::ColumnInfo> colunas = fb::tableColumns(local, tr, tabela);
    if (colunas.isEmpty())
        throw fb::Error(QStringLiteral("Tabela %1: não existe no banco de dados local").arg(tabela), 0, 0);
    QStringList out;
    for (const QString &c : centrais) {
        const fb::ColumnInfo *l = fb::findColumn(colunas, c);
        if (!l)
            throw fb::Error(QStringLiteral("Tabela %1: a coluna %2 não existe no banco de dados local").arg(tabela, c),
                            0, 0);
        out << l->name;
    }
    return out;
}

// Deletes every local row, then inserts each central row from the current one on. Nothing is
// committed here; that is left to the caller's transaction.
void recarregaTabela(fb::Query &central, fb::Database &local, fb::Transaction &tr, const QString &tabela)
{
    comTabela(tabela, [&] {
        const QString nome = fb::tableName(local, tr, tabela);
        const QStringList colunas = colunasLocais(local, tr, tabela, central.columnNames());
        fb::Query apaga(local, tr);
        apaga.setSql(QStringLiteral("Delete from ") + fb::quoteIdentifier(nome));
        apaga.exec();
        fb::Query insere(local, tr);
        insere.setSql(textoInsercao(nome, colunas));
        for (; !central.eof(); central.next()) {
            for (int i = 0; i < colunas.size(); ++i)
                insere.setFrom(QStringLiteral("V%1").arg(i), central.field(i));
            insere.exec();
        }
    });
}

// Rethrows fb::Error with the table name in front, keeping its SQL and GDS codes. A message that
// already names the table passes unchanged, so nested calls do not repeat it. Other exceptions
// pass untouched.
void comTabela(const QString &tabela, const std::function<void()> &f)
{
    try {
        f();
    } catch (const fb::Error &e) {
        if (e.message().contains(tabela))
            throw;
        throw fb::Error(QStringLiteral("Tabela %1: %2").arg(tabela, e.message()), e.sqlCode(), e.gdsCode());
    }
}

namespace {

// CPF is not among kParamsPessoa. It is bound once below with QString() rather than taken from the
// central row.
const QString kInserePessoa = QStringLiteral(
    "insert into GER_PESSOA (COD_PESSOA, NOME, SOBRENOME, NOMECOMPLETO, DTALTERADO, ATIVO, EXCLUIDO, CPF)\n"
    "values (:CDPESSOA, :NMPESSOA, :SNPESSOA, :NMCOMPLETO, :DTALTERADO, :ATIVO, :EXCLUIDO, :CPF)");
const QString kAtualizaPessoa = QStringLiteral(
    "update GER_PESSOA set NOME=:NMPESSOA,\n"
    "SOBRENOME=:SNPESSOA, NOMECOMPLETO=:NMCOMPLETO, DTALTERADO=:DTALTERADO,\n"
    "ATIVO=:ATIVO, EXCLUIDO=:EXCLUIDO, CPF=:CPF\n"
    "Where COD_PESSOA=:CDPESSOA");

// Parameter of the person statements and the central column it takes.
const std::pair<const char *, const char *> kParamsPessoa[] = {
    {"CDPESSOA", "COD_PESSOA"}, {"NMPESSOA", "NOME"},   {"SNPESSOA", "SOBRENOME"}, {"NMCOMPLETO", "NOMECOMPLETO"},
    {"DTALTERADO", "DTALTERADO"}, {"ATIVO", "ATIVO"}, {"EXCLUIDO", "EXCLUIDO"}};

// A statement parameter and the index of the column it takes, both in colunas and in the central
// row.
struct Ligacao {
    QString parametro;
    int coluna;
};

} // namespace

// Reads the local keys once, then for each central row updates when its key exists and inserts
// otherwise, counting each row through Lote. Returns false when cancelled (rows so far committed)
// and true otherwise. On failure it commits what was pending, then rethrows.
bool copiaTabela(fb::Query &central, fb::Database &local, fb::Transaction &tr, const QString &tabela,
                 const QString &chave, const Opcoes &opcoes)
{
    Lote lote(tr, opcoes);
    bool completa = true;
    try {
        comTabela(tabela, [&] {
            // Every name comes from the central database: each must name the
            // local table and its columns, and is written as an identifier.
            const NomesLocais nomes = confereNomes(local, tr, tabela, QString(), chave);
            // The texts a row carries inline come after the table's columns.
            QStringList centrais;
            QHash<int, int> emLinha; // column -> its inline text
            for (const QString &c : central.columnNames())
                if (!transfer::ehEmLinha(c))
                    centrais << c;
            // Inline texts are assumed to follow the table's columns. Each one's name, minus the
            // length of nomeEmLinha(QString()), is looked up among centrais.
            for (int i = int(centrais.size()); i < central.columnCount(); ++i) {
                const int coluna = int(centrais.indexOf(central.columnNames().at(i).mid(transfer::nomeEmLinha(QString()).size())));
                if (coluna >= 0)
                    emLinha.insert(coluna, i);
            }
            // A non-null inline text wins; otherwise the table's own column is used.
            const auto poe = [&](fb::Query &q, const QString &parametro, int coluna) {
                const auto it = emLinha.constFind(coluna);
                if (it != emLinha.constEnd() && !central.field(*it).isNull())
                    q.setFrom(parametro, central.field(*it));
                else
                    q.setFrom(parametro, central.field(coluna));
            };
            const QStringList colunas = colunasLocais(local, tr, tabela, centrais);
            const int iChave = int(colunas.indexOf(nomes.chave));
            if (iChave < 0)
                throw fb::Error(QStringLiteral("a chave %1 não é uma coluna da tabela").arg(chave), 0, 0);
            // The key type is checked on the first row only; an empty query is not checked.
            if (!central.eof() && central.field(iChave).kind() != fb::FieldKind::Integer)
                throw fb::Error(QStringLiteral("a chave %1 não é uma coluna de números inteiros").arg(chave), 0, 0);

            // The keys the local table has, read once.
            QSet<qint64> chaves;
            {
                fb::Query q(local, tr);
                q.setSql(QStringLiteral("Select %1 From %2")
                             .arg(fb::quoteIdentifier(nomes.chave), fb::quoteIdentifier(nomes.tabela)));
                q.open();
                for (; !q.eof(); q.next())
                    chaves.insert(q.field(0).asInt64());
            }
            // With no central rows the local keys are still read, nothing is written, and the
            // result is true.
            if (central.eof())
                return;

            // GER_PESSOA, matched case-insensitively, goes through fixed statements. Each
            // statement's parameters take the central column paired in kParamsPessoa, and a
            // missing column throws.
            const bool pessoa = tabela.compare(QLatin1String("GER_PESSOA"), Qt::CaseInsensitive) == 0;
            fb::Query insere(local, tr), atualiza(local, tr);
            std::vector<Ligacao> ligaInsere, ligaAtualiza;
            if (pessoa) {
                insere.setSql(kInserePessoa);
                atualiza.setSql(kAtualizaPessoa);
                for (const auto &[p, c] : kParamsPessoa) {
                    const int i = colunas.indexOf(QLatin1String(c));
                    if (i < 0)
                        throw fb::Error(QStringLiteral("a coluna %1 falta").arg(QLatin1String(c)), 0, 0);
                    ligaInsere.push_back({QLatin1String(p), i});
                }
                // The update binds the same parameters as the insert, with the key used as the
                // where.
                ligaAtualiza = ligaInsere;
                insere.setText(QStringLiteral("CPF"), QString());
                atualiza.setText(QStringLiteral("CPF"), QString());
            } else {
                insere.setSql(textoInsercao(nomes.tabela, colunas));
                const QString upd = textoAtualizacao(nomes.tabela, colunas, nomes.chave);
                // An empty text means the key is the table's only column. Rows already present are
                // then only counted.
                if (!upd.isEmpty())
                    atualiza.setSql(upd);
                for (int i = 0; i < colunas.size(); ++i) {
                    ligaInsere.push_back({QStringLiteral("V%1").arg(i), i});
                    if (!upd.isEmpty())
                        ligaAtualiza.push_back({QStringLiteral("V%1").arg(i), i});
                }
            }
            insere.prepare();
            if (!ligaAtualiza.empty())
                atualiza.prepare();

            for (; !central.eof(); central.next()) {
                const qint64 k = central.field(iChave).asInt64();
                const bool existe = chaves.contains(k);
                if (existe && ligaAtualiza.empty()) {
                    // Nothing but the key: nothing to change.
                } else {
                    fb::Query &q = existe ? atualiza : insere;
                    for (const Ligacao &l : existe ? ligaAtualiza : ligaInsere)
                        poe(q, l.parametro, l.coluna);
                    q.exec();
                    // New keys join the set, so a later central row with the same key updates the
                    // inserted one instead of inserting twice.
                    if (!existe)
                        chaves.insert(k);
                }
                // linhaGravada() has already committed. Leaving the lambda with completa false
                // reports the partial copy.
                if (!lote.linhaGravada()) {
                    completa = false;
                    return;
                }
            }
            // Commits the last partial batch.
            lote.conclui();
        });
    } catch (...) {
        // What was written before the failure stays: a failed statement is
        // undone alone, the rows before it are whole.
        lote.guardaAteAqui();
        throw;
    }
    return completa;
}

} // namespace transfer::sincroniza
