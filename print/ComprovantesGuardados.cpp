/*
 * Keeps a copy of each receipt PDF in a local database table and reads the copies back for listing
 * or reopening. guardaComprovante reads the file just written and inserts or replaces a row keyed
 * on person, kind, number and moment; any failure is caught and reported in the status bar instead
 * of propagating. comprovantesGuardados lists a person's rows without the blob, and
 * leComprovanteGuardado fetches the newest row for one kind and number with its PDF. Every
 * function calls garanteTabela before its query, so they can be called in any order on a local
 * database that lacks the table.
 */
#include "ComprovantesGuardados.h"

#include "AbreComprovante.h"

#include "app/Shell.h"
#include "app/TabelaLocal.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace print {

namespace {

// The SQL below spells this name out as well, so a rename has to change both.
constexpr auto kTabela = "GER_COMPROVANTE_LOCAL";

// The table, made in a local database that predates it.
void garanteTabela(fb::Database &local)
{
    // DATAHORA is part of the key, so receipts with the same kind and number but different moments
    // are kept as separate rows.
    app::garanteTabelaLocal(local, QLatin1String(kTabela),
                            QStringLiteral("COD_PESSOA INTEGER NOT NULL, TIPO VARCHAR(20) NOT NULL, NUM_PROTOCOLO "
                                           "VARCHAR(20) NOT NULL, DATAHORA TIMESTAMP NOT NULL, TITULO VARCHAR(1000), "
                                           "NOME_ARQUIVO VARCHAR(255), PDF BLOB SUB_TYPE 0, CONSTRAINT PK_%1 PRIMARY "
                                           "KEY (COD_PESSOA, TIPO, NUM_PROTOCOLO, DATAHORA)"));
}

} // namespace

void guardaComprovante(app::Shell &shell, const QString &tipo, const QString &protocolo, const QString &titulo,
                       const QDateTime &momento, const QString &caminho)
{
    try {
        QFile f(caminho);
        // The file is read before the database is touched; if it cannot be opened, nothing is
        // stored and the catch below reports it.
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(f.errorString().toStdString());
        const QByteArray pdf = f.readAll();
        fb::Database &local = shell.DBLocal0();
        garanteTabela(local);
        // The commit is reached only after exec succeeds, so a failed write does not leave a
        // partial row committed.
        fb::ScopedTransaction tr(local);
        fb::Query q(local, tr);
        // the same receipt issued again replaces its kept copy
        q.setSql(QStringLiteral("update or insert into GER_COMPROVANTE_LOCAL (COD_PESSOA, TIPO, NUM_PROTOCOLO, "
                                "DATAHORA, TITULO, NOME_ARQUIVO, PDF) values (:PESSOA, :TIPO, :PROTOCOLO, :MOMENTO, "
                                ":TITULO, :ARQUIVO, :PDF) matching (COD_PESSOA, TIPO, NUM_PROTOCOLO, DATAHORA)"));
        q.setInt(QStringLiteral("PESSOA"), shell.CodPessoaLogada);
        q.setText(QStringLiteral("TIPO"), tipo);
        q.setText(QStringLiteral("PROTOCOLO"), protocolo);
        // DATAHORA is NOT NULL and part of the key, so an invalid moment is replaced by the
        // current local time.
        q.setDateTime(QStringLiteral("MOMENTO"), momento.isValid() ? momento : QDateTime::currentDateTime());
        // Cut to the column's declared size of 1000.
        q.setText(QStringLiteral("TITULO"), titulo.left(1000));
        // Only the bare file name is stored; the folder is dropped.
        q.setText(QStringLiteral("ARQUIVO"), QFileInfo(caminho).fileName());
        q.setBlob(QStringLiteral("PDF"), pdf);
        q.exec();
        tr.commit();
    } catch (const std::exception &e) {
        shell.setPanelText(0, QStringLiteral("Comprovante não guardado nesta máquina (%1): %2")
                                  .arg(caminho, QString::fromUtf8(e.what())));
    }
}

QList<ComprovanteGuardado> comprovantesGuardados(fb::Database &local, qint32 pessoa)
{
    garanteTabela(local);
    QList<ComprovanteGuardado> r;
    fb::ScopedTransaction tr(local);
    fb::Query q(local, tr);
    // Newest first; receipts with the same moment are ordered by kind.
    q.setSql(QStringLiteral("select TIPO, NUM_PROTOCOLO, DATAHORA, TITULO, NOME_ARQUIVO from GER_COMPROVANTE_LOCAL "
                            "where COD_PESSOA = :PESSOA order by DATAHORA desc, TIPO"));
    q.setInt(QStringLiteral("PESSOA"), pessoa);
    // The PDF column is not selected, so `pdf` stays empty in every listed item.
    for (q.open(); !q.eof(); q.next()) {
        ComprovanteGuardado c;
        c.tipo = q.field(QStringLiteral("TIPO")).asString();
        c.protocolo = q.field(QStringLiteral("NUM_PROTOCOLO")).asString();
        c.momento = q.field(QStringLiteral("DATAHORA")).asDateTime();
        c.titulo = q.field(QStringLiteral("TITULO")).asString();
        c.arquivo = q.field(QStringLiteral("NOME_ARQUIVO")).asString();
        c.pessoa = pessoa;
        r << c;
    }
    return r;
}

ComprovanteGuardado leComprovanteGuardado(fb::Database &local, qint32 pessoa, const QString &tipo,
                                          const QString &protocolo)
{
    garanteTabela(local);
    ComprovanteGuardado c;
    fb::ScopedTransaction tr(local);
    fb::Query q(local, tr);
    // "first 1" with a descending order picks the newest row when several share this kind and
    // number.
    q.setSql(QStringLiteral("select first 1 DATAHORA, TITULO, NOME_ARQUIVO, PDF from GER_COMPROVANTE_LOCAL where "
                            "COD_PESSOA = :PESSOA and TIPO = :TIPO and NUM_PROTOCOLO = :PROTOCOLO "
                            "order by DATAHORA desc"));
    q.setInt(QStringLiteral("PESSOA"), pessoa);
    q.setText(QStringLiteral("TIPO"), tipo);
    q.setText(QStringLiteral("PROTOCOLO"), protocolo);
    q.open();
    // Kind, number and person are filled even when no row matches, so an empty `pdf` is how
    // callers tell that nothing is kept.
    c.tipo = tipo;
    c.protocolo = protocolo;
    c.pessoa = pessoa;
    if (!q.eof()) {
        c.momento = q.field(QStringLiteral("DATAHORA")).asDateTime();
        c.titulo = q.field(QStringLiteral("TITULO")).asString();
        c.arquivo = q.field(QStringLiteral("NOME_ARQUIVO")).asString();
        c.pdf = q.field(QStringLiteral("PDF")).asBytes();
    }
    return c;
}

} // namespace print
