// The routines of the local database that the project editor calls to save,
// search and reopen projects, run on a local database holding the demo
// reference tables.

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

using namespace fb;

namespace {

using Params = QList<QPair<QString, QVariant>>;

// Hashes the bytes with MD5 and returns lowercase hex text, the form the routines are expected to
// store in the CRC_MD5 columns of PROJ_ARQUIVO and PROJ_PLANOTRABALHO.
QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Picks the typed setter from the variant's runtime type, so callers build parameter lists from
// plain values. Any type not listed here, including an empty QVariant(), binds SQL null. The
// callers use that to mean "no document" or "no file".
void bind(Query &q, const QString &name, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        q.setInt(name, v.toInt());
        break;
    case QMetaType::Double:
        // Doubles go in as decimals with two places, so 75.5 reads back as "75.50" and 1500.5 as
        // "1500.50" in the comparisons below.
        q.setDecimal(name, Decimal::fromDouble(v.toDouble(), 2));
        break;
    case QMetaType::QString:
        q.setText(name, v.toString());
        break;
    case QMetaType::QByteArray:
        q.setBlob(name, v.toByteArray());
        break;
    case QMetaType::QDate:
        q.setDate(name, v.toDate());
        break;
    case QMetaType::QDateTime:
        q.setDateTime(name, v.toDateTime());
        break;
    // An empty QVariant() has no type id and lands here, so saveProject(..., QVariant()) sends
    // ARQUIVO_RTF as null rather than as an empty blob.
    default:
        q.setNull(name);
    }
}

// Search fixtures: person 5 coordinates or advises them, person 6 is the
// other coordinator.
constexpr int Pessoa = 5;
constexpr int Outra = 6;

} // namespace

// One connection and one default transaction are shared by every slot, and slots run in
// declaration order. initTestCase commits the fixtures, and the later slots that call
// rollbackRetaining return the database to that committed state. Changes made by slots before them
// stay visible until then.
class TstLocalRoutines : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/rotinas-XXXXXX")};
    // Null until initTestCase connects; cleanupTestCase checks it so a failed start does not
    // dereference it.
    std::unique_ptr<Database> db_;
    // Filled only in initTestCase with the local keys the routines returned. The search and plan
    // slots find their projects here rather than by hard-coded keys.
    QMap<QString, int> fixture_; // search fixtures by title

    // Runs a statement with the parameters given by name; returns the first
    // column of the first row when there is one.
    int call(const QString &sql, const Params &params = {})
    {
        // A fresh Query per call, so parameters never carry over from one statement to the next.
        Query q(*db_, sql);
        for (const auto &[name, value] : params)
            bind(q, name, value);
        q.exec();
        // Returns 0 for statements without a result set (execute procedure, insert, update) and
        // for selects with no rows. eventOf relies on this to give 0 when a complement has no
        // event.
        return q.columnCount() > 0 && !q.eof() ? q.field(0).asInt() : 0;
    }

    // The comparisons in this class expect one string per row, with columns joined by '|' and null
    // shown as "<null>".
    QStringList rows(const QString &sql) { return testsupport::rows(*db_, sql); }

    // Reads the first column of the first row with no end-of-data check, so it must only be given
    // a query known to return a row.
    QByteArray bytes(const QString &sql)
    {
        Query q(*db_, sql);
        q.open();
        return q.field(0).asBytes();
    }

    // PROJ_PROJETOS_INS as the editor calls it.
    int saveProject(int cod, const QString &title, int coordinator, int modality, int edital,
                    const QVariant &document = QByteArray("{\\rtf1 projeto}"))
    {
        // Code 0 inserts a new project and an existing code updates it; the result is the key the
        // procedure returns. Every field except code, title, coordinator, modality, call and
        // document is fixed here. searchRowData checks these fixed values, such as the dates, the
        // "12" workload and the keywords, as the search routine returns them.
        return call(QStringLiteral(
                        "Select CD_PROJETO From PROJ_PROJETOS_INS(:COD_PROJETO, :TITULO, :SUBTITULO, :COD_PESSOA, "
                        ":COD_INSTITUICAO, :COD_GRUPOPESQUISA, :COD_LINHAPESQUISA, :COD_AREACONHECIMENTO, "
                        ":COD_GAREACONHECIMENTO, :COD_SAREACONHECIMENTO, :DT_INICIO, :DT_TERMINO, :CARGAHORARIA, "
                        ":RESUMO, :ARQUIVO_RTF, :PALAVRASCHAVE, :COD_MODALIDADE, :COD_EDITAL)"),
                    {{"COD_PROJETO", cod},
                     {"TITULO", title},
                     {"SUBTITULO", QStringLiteral("Subtítulo")},
                     {"COD_PESSOA", coordinator},
                     {"COD_INSTITUICAO", 1},
                     {"COD_GRUPOPESQUISA", 1},
                     {"COD_LINHAPESQUISA", 1},
                     {"COD_AREACONHECIMENTO", 1},
                     {"COD_GAREACONHECIMENTO", 0},
                     {"COD_SAREACONHECIMENTO", 0},
                     {"DT_INICIO", QDate(2026, 3, 1)},
                     {"DT_TERMINO", QDate(2027, 2, 28)},
                     {"CARGAHORARIA", QStringLiteral("12")},
                     {"RESUMO", QStringLiteral("Resumo com acentuação")},
                     {"ARQUIVO_RTF", document},
                     {"PALAVRASCHAVE", QStringLiteral("água; solo")},
                     {"COD_MODALIDADE", modality},
                     {"COD_EDITAL", edital}});
    }

    // Plan code 0 makes a new plan. Call 5, person 2 and institution 1 are fixed, and
    // PROJ_PLANOTRABALHO_LOCALIZA is checked against exactly these in plansAndWhatMayBeDone.
    int savePlan(int project, int plan, const QString &title, const QVariant &file)
    {
        return call(QStringLiteral("Select CD_PLANOTRABALHO From PROJ_PLANOTRABALHO_INS(:COD_PROJETO, "
                                   ":COD_PLANOTRABALHO, :COD_EDITAL, :COD_PESSOA, :COD_INSTITUICAO, :TITULO, :ARQUIVO)"),
                    {{"COD_PROJETO", project},
                     {"COD_PLANOTRABALHO", plan},
                     {"COD_EDITAL", 5},
                     {"COD_PESSOA", 2},
                     {"COD_INSTITUICAO", 1},
                     {"TITULO", title},
                     {"ARQUIVO", file}});
    }

    // With key 0 the procedure reuses the project's existing complement rather than adding a
    // second one; extensionComplementAndEvent gets the same key back on the second save. Program 1
    // and thematic area 2 are fixed.
    int saveExtension(int project, int activity, int key)
    {
        return call(QStringLiteral("Select CD_PROJETOEXTENSAO From EXT_PROJETOS_INS(:COD_PROJETO, :COD_ATIVIDADE, "
                                   ":COD_PROGRAMA, :COD_LINHAPROGRAMATICA, :COD_AREATEMATICA, :COD_PROJETOEXTENSAO)"),
                    {{"COD_PROJETO", project},
                     {"COD_ATIVIDADE", activity},
                     {"COD_PROGRAMA", 1},
                     {"COD_LINHAPROGRAMATICA", 1},
                     {"COD_AREATEMATICA", 2},
                     {"COD_PROJETOEXTENSAO", key}});
    }

    // Runs as a procedure without a result, so the event key is read back with eventOf. Event 0
    // creates one; a key that belongs to another complement's event is not taken.
    void saveEvent(int event, int extension)
    {
        call(QStringLiteral("execute procedure EXT_EVENTOS_INS(:COD_EVENTO, :COD_PROJETOEXTENSAO, :NUM_VAGAS_MIN, "
                            ":NUM_VAGAS_MAX, :CARGA_HORARIA, :FREQ_MINIMA, :COMPLEMENTO)"),
             {{"COD_EVENTO", event},
              {"COD_PROJETOEXTENSAO", extension},
              {"NUM_VAGAS_MIN", 10},
              {"NUM_VAGAS_MAX", 40},
              {"CARGA_HORARIA", 20},
              {"FREQ_MINIMA", 75.5},
              {"COMPLEMENTO", QStringLiteral("Certificado ao fim")}});
    }

    // The start and end times are fixed, so the detail routine shows 04/05/2026 08:00:00 to
    // 08/05/2026 18:30:00 for every date. Fee type 0 with value 0 is shown with no fee name and a
    // value of 0.00.
    void saveDate(int event, int dateType, const QString &place, int feeType, double fee)
    {
        call(QStringLiteral("execute procedure EXT_DATATAXA_EVENTOS(:COD_EVENTO, :COD_TIPODATA, :DT_INICIO, "
                            ":DT_FIM, :LOCAL_EVENTO, :COD_TIPOTAXA, :VALOR)"),
             {{"COD_EVENTO", event},
              {"COD_TIPODATA", dateType},
              {"DT_INICIO", QDateTime(QDate(2026, 5, 4), QTime(8, 0))},
              {"DT_FIM", QDateTime(QDate(2026, 5, 8), QTime(18, 30))},
              {"LOCAL_EVENTO", place},
              {"COD_TIPOTAXA", feeType},
              {"VALOR", fee}});
    }

    // Returns the key of the first event row for the complement, or 0 when there is none.
    int eventOf(int extension)
    {
        return call(QStringLiteral("select COD_EVENTO from EXT_EVENTOS where COD_PROJETOEXTENSAO = :X"),
                    {{"X", extension}});
    }

    // Every kind of sub-record, once, for a project and its complement.
    void writeSubRecords(int project, int extension)
    {
        // One procedure covers two tables: a call with a document code writes
        // PROJ_OUTROSDOCXPROJETO, and one with a questionnaire code writes
        // PROJ_PROJETOXQUESTIONARIO. Each call below fills only one side.
        const auto cep = QStringLiteral("execute procedure PROJ_CEP_INS(:COD_PROJETO, :COD_OUTROSDOC, :NUM_PROTOCOLO, "
                                        ":COD_QUESTIONARIO, :RESPOSTA)");
        call(cep, {{"COD_PROJETO", project}, {"COD_OUTROSDOC", 1}, {"NUM_PROTOCOLO", QStringLiteral("Doc. Nº: 12/26")},
                   {"COD_QUESTIONARIO", 0}, {"RESPOSTA", QString()}});
        call(cep, {{"COD_PROJETO", project}, {"COD_OUTROSDOC", 0}, {"NUM_PROTOCOLO", QString()},
                   {"COD_QUESTIONARIO", 2}, {"RESPOSTA", QStringLiteral("Não")}});

        const auto team = QStringLiteral(
            "execute procedure PROJ_PARTICIPANTES_INS(:COD_PROJETO, :COD_PESSOA, :CARGAHORARIA_ORIENTADOR, "
            ":NOME_PARTICIPANTE, :COD_TIPOPARTICIPANTE, :CARGAHORARIA_PARTICIPANTE, :COD_AUXILIAR, :CARGAHORARIA_AUXILIAR)");
        // Each call fills only one of advisor, participant or assistant. The rows land in
        // PROJ_ORIENTADORXPROJETO, PROJ_PARTICIPANTES and PROJ_AUXXPROJETO respectively, one row
        // each.
        auto teamRow = [&](int advisor, int advisorHours, const QString &name, int type, int hours, int assistant,
                           int assistantHours) {
            call(team, {{"COD_PROJETO", project}, {"COD_PESSOA", advisor}, {"CARGAHORARIA_ORIENTADOR", advisorHours},
                        {"NOME_PARTICIPANTE", name}, {"COD_TIPOPARTICIPANTE", type},
                        {"CARGAHORARIA_PARTICIPANTE", hours}, {"COD_AUXILIAR", assistant},
                        {"CARGAHORARIA_AUXILIAR", assistantHours}});
        };
        teamRow(3, 6, QString(), 0, 0, 0, 0);
        teamRow(0, 0, QStringLiteral("Ana Beatriz"), 1, 4, 0, 0);
        teamRow(0, 0, QString(), 0, 0, 1, 8);
        teamRow(0, 0, QStringLiteral("   "), 2, 2, 0, 0); // a blank name writes nothing

        const auto link = QStringLiteral(
            "execute procedure PROJ_VINCULOS_INS(:COD_PROJETO, :COD_PROJETOVINCULADO, :TITULO, :NOME_INSTITUICAO, "
            ":COD_CURSO, :DESCRICAO, :COD_AREAVINCULADA, :COD_RECURSO, :VALOR)");
        // Each of the five calls fills one group of fields, and each group lands in its own table:
        // partnership, linked area, linked project, course and financial resource. Zero and empty
        // fields in a call write nothing.
        auto linkRow = [&](const QString &title, const QString &institution, int course, const QString &partner,
                           int area, int resource, double amount) {
            call(link, {{"COD_PROJETO", project}, {"COD_PROJETOVINCULADO", 0}, {"TITULO", title},
                        {"NOME_INSTITUICAO", institution}, {"COD_CURSO", course}, {"DESCRICAO", partner},
                        {"COD_AREAVINCULADA", area}, {"COD_RECURSO", resource}, {"VALOR", amount}});
        };
        linkRow(QString(), QString(), 0, QStringLiteral("Cooperativa do Vale"), 0, 0, 0);
        linkRow(QString(), QString(), 0, QString(), 2, 0, 0);
        linkRow(QStringLiteral("Projeto Irmão"), QStringLiteral("UFX"), 0, QString(), 0, 0, 0);
        linkRow(QString(), QString(), 3, QString(), 0, 0, 0);
        linkRow(QString(), QString(), 0, QString(), 0, 1, 1500.5);

        // saved twice, kept once
        for (int k = 0; k < 2; ++k)
            call(QStringLiteral("execute procedure PROJ_FINANCIAMENTO_INS(:COD_PROJETO, :COD_FINANCIAMENTO, "
                                ":COD_EDITAL, :EDITAL)"),
                 {{"COD_PROJETO", project}, {"COD_FINANCIAMENTO", 3}, {"COD_EDITAL", 3},
                  {"EDITAL", QStringLiteral("FAPE 12/2026")}});

        // One call writes one row into each of the four EXT_PROJETOX tables: knowledge area 1,
        // thematic area 3, department 4, and audience 1 with 30 people.
        call(QStringLiteral("execute procedure EXT_AUXILIARES_INS(:COD_PROJETOEXTENSAO, :COD_AREACONHECIMENTO, "
                            ":COD_AREATEMATICA, :COD_DEPARTAMENTO, :COD_PUBLICO, :QUANTIDADE)"),
             {{"COD_PROJETOEXTENSAO", extension}, {"COD_AREACONHECIMENTO", 1}, {"COD_AREATEMATICA", 3},
              {"COD_DEPARTAMENTO", 4}, {"COD_PUBLICO", 1}, {"QUANTIDADE", 30}});
        // The event must exist before its date is saved, and its key is only known through eventOf
        // afterwards.
        saveEvent(0, extension);
        // Date type 1 with fee type 1 and value 10 gives one EXT_DATAEVENTOS and one
        // EXT_TAXAEVENTOS row, the "1|1" that datesAndFees expects.
        saveDate(eventOf(extension), 1, QStringLiteral("Auditório"), 1, 10);
    }

    // Rows of each table hanging from a project, as "TABLE=n".
    QStringList countsOf(int project, const QStringList &byProject, const QStringList &byExtension)
    {
        // Extension tables are counted through every complement of the project in EXT_PROJETOS,
        // since they carry no project key.
        QStringList out;
        for (const QString &t : byProject)
            out << t + u'=' + rows(QStringLiteral("select count(*) from %1 where COD_PROJETO = %2").arg(t).arg(project)).value(0);
        for (const QString &t : byExtension)
            out << t + u'='
                       + rows(QStringLiteral("select count(*) from %1 where COD_PROJETOEXTENSAO in "
                                             "(select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = %2)")
                                  .arg(t)
                                  .arg(project))
                             .value(0);
        return out;
    }

    // Sets the remote key and the changed flag directly, as after a send. Tests set ALTENV_IMP to
    // 'N' here and then show a routine turning it back to 'S'.
    void flagSent(int project, int remote, const QString &changed)
    {
        call(QStringLiteral("update PROJ_PROJETOS set COD_PROJETO_IMP = :R, ALTENV_IMP = :A where COD_PROJETO = :P"),
             {{"R", remote}, {"A", changed}, {"P", project}});
    }

    // A call of modality 1 with one period, for the renewal rules.
    void addCall(int key, const QString &active, int period, int fromHours, int toHours)
    {
        // Each call gets a modality 1 period whose window is fromHours to toHours from now. For
        // example, -1 and 1 open a two-hour window around the current time, while -48 and -1 give
        // a window that closed an hour ago.
        call(QStringLiteral("insert into GER_EDITAL (COD_EDITAL, NUM_EDITAL, COD_MODALIDADE, ATIVO) "
                            "values (:E, :N, 1, :A)"),
             {{"E", key}, {"N", QStringLiteral("%1/teste").arg(key)}, {"A", active}});
        call(QStringLiteral("insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, DT_FIM) "
                            "values (:E, 1, :P, dateadd(:F hour to current_timestamp), "
                            "dateadd(:T hour to current_timestamp))"),
             {{"E", key}, {"P", period}, {"F", fromHours}, {"T", toHours}});
    }

private slots:
    // Builds every shared fixture and commits it, so the rollbackRetaining calls in later slots
    // keep these rows.
    void initTestCase()
    {
        db_ = std::make_unique<Database>(testsupport::localWithReferenceData(dir_.path(), QStringLiteral("rotinas.fdb")),
                                         testsupport::sysdba());
        db_->connect();

        // Demo calls 1-4 are open, 5 (modality 1) is closed.  Of the calls
        // added here only 60 is a renewal call for modality 1: 61 is
        // inactive, 62 has no project period open, 63's period is over.
        addCall(60, QStringLiteral("S"), 25, -1, 1);
        addCall(61, QStringLiteral("N"), 2, -1, 1);
        addCall(62, QStringLiteral("S"), 11, -1, 1);
        addCall(63, QStringLiteral("S"), 2, -48, -1);

        // A remote key of 0 leaves the project as never sent. The changed flag is applied only to
        // projects given a remote key.
        const struct {
            const char *title;
            int coordinator, modality, call, remote;
            const char *changed;
        } projects[] = {
            {"Alfa nunca enviado", Pessoa, 1, 1, 0, "S"},
            {"Beta edital aberto", Pessoa, 4, 4, 501, "N"},
            {"Gama renovação", Pessoa, 1, 5, 502, "S"},
            {"Delta encerrado", Outra, 2, 5, 503, "N"},
            {"Alfa de outra pessoa", Outra, 1, 1, 0, "S"},
            {"Alfa inativo", Pessoa, 1, 1, 0, "S"},
        };
        for (const auto &p : projects) {
            // Code 0 always inserts, so each title gets a new key.
            const int key = saveProject(0, QString::fromUtf8(p.title), p.coordinator, p.modality, p.call);
            if (p.remote)
                flagSent(key, p.remote, QString::fromLatin1(p.changed));
            fixture_.insert(QString::fromUtf8(p.title), key);
        }
        // The inactive project must not show in the title search, even though person 5 coordinates
        // it.
        call(QStringLiteral("update PROJ_PROJETOS set ATIVO = 'N' where COD_PROJETO = :P"),
             {{"P", fixture_.value(QStringLiteral("Alfa inativo"))}});
        // person 5 is only another advisor of Delta; person 6 also advises Alfa
        call(QStringLiteral("insert into PROJ_ORIENTADORXPROJETO (COD_PROJETO, COD_PESSOA) values (:P, :O)"),
             {{"P", fixture_.value(QStringLiteral("Delta encerrado"))}, {"O", Pessoa}});
        // This makes person 6 an advisor of a project person 5 coordinates, so the search for
        // person 6 in searchRowData finds it as another advisor's project.
        call(QStringLiteral("insert into PROJ_ORIENTADORXPROJETO (COD_PROJETO, COD_PESSOA) values (:P, :O)"),
             {{"P", fixture_.value(QStringLiteral("Alfa nunca enviado"))}, {"O", Outra}});
        // commitRetaining keeps the transaction open for the slots while making these rows the
        // point that rollbackRetaining returns to.
        db_->defaultTransaction().commitRetaining();
    }

    // Rolling back discards whatever the last slots left uncommitted, so the temporary database
    // keeps only the fixtures.
    void cleanupTestCase()
    {
        if (db_) {
            db_->defaultTransaction().rollback();
            db_->disconnect();
        }
    }

    // The projects made here are coordinated by person 1, so the searches for persons 5 and 6
    // later do not list them.
    void saveProjectInsertThenUpdate()
    {
        // Quotes, an apostrophe, a dash and an ampersand check that the title passes through
        // parameters unchanged.
        const QString title = QStringLiteral("Estudo d'água \"piloto\" — ação & reação");
        // Holds a byte above 0x7F, so the comparison shows the blob is stored byte for byte.
        const QByteArray first("{\\rtf1 Vers\xe3o 1}");
        const int id = saveProject(0, title, 1, 1, 1, first);
        QVERIFY(id > 0);
        const QString p = QString::number(id);

        Query t(*db_, QStringLiteral("select TITULO from PROJ_PROJETOS where COD_PROJETO = ") + p);
        t.open();
        QCOMPARE(t.field(0).asString(), title);
        QCOMPARE(rows("select CRC_MD5 from PROJ_ARQUIVO where COD_PROJETO = " + p), QStringList{md5Hex(first)});

        // Clearing the changed flags first makes the 'S' written by the next save visible in the
        // checks.
        call(QStringLiteral("update PROJ_PROJETOS set ALTENV_IMP = 'N' where COD_PROJETO = ") + p);
        call(QStringLiteral("update PROJ_ARQUIVO set ALTENV_IMP = 'N' where COD_PROJETO = ") + p);

        // An update without a document keeps the stored one and its checksum.
        QCOMPARE(saveProject(id, QStringLiteral("Título revisto"), 1, 4, 4, QVariant()), id);
        QCOMPARE(rows("select TITULO, ATIVO, ALTENV_IMP from PROJ_PROJETOS where COD_PROJETO = " + p),
                 QStringList{QStringLiteral("Título revisto|S|S")});
        QCOMPARE(rows("select ALTENV_IMP, CRC_MD5, PALAVRASCHAVE from PROJ_ARQUIVO where COD_PROJETO = " + p),
                 QStringList{QStringLiteral("S|%1|água; solo").arg(md5Hex(first))});
        QCOMPARE(bytes("select ARQUIVO_RTF from PROJ_ARQUIVO where COD_PROJETO = " + p), first);
        // The modality is replaced, not added: one row, now 4.
        QCOMPARE(rows("select COD_MODALIDADE from PROJ_MODALIDADE where COD_PROJETO = " + p), QStringList{"4"});
        // never sent: the project is in the new call only
        QCOMPARE(rows("select COD_EDITAL, ATIVO from PROJ_EDITAL where COD_PROJETO = " + p), QStringList{"4|S"});

        const QByteArray second("{\\rtf1 segunda}");
        QCOMPARE(saveProject(id, QStringLiteral("Título revisto"), 1, 4, 4, second), id);
        QCOMPARE(bytes("select ARQUIVO_RTF from PROJ_ARQUIVO where COD_PROJETO = " + p), second);
        QCOMPARE(rows("select CRC_MD5 from PROJ_ARQUIVO where COD_PROJETO = " + p), QStringList{md5Hex(second)});

        // sent: a new call is added once, the old one stays
        flagSent(id, 900, QStringLiteral("N"));
        // Saving twice with call 1 must add the call once. Call 4 from before the send stays as
        // well.
        for (int k = 0; k < 2; ++k)
            QCOMPARE(saveProject(id, QStringLiteral("Título revisto"), 1, 4, 1, QVariant()), id);
        QCOMPARE(rows("select COD_EDITAL from PROJ_EDITAL where COD_PROJETO = " + p + " order by COD_EDITAL"),
                 (QStringList{"1", "4"}));
        // The remote key survives the save, and the changed flag goes back to 'S'.
        QCOMPARE(rows("select COD_PROJETO_IMP, ALTENV_IMP from PROJ_PROJETOS where COD_PROJETO = " + p),
                 QStringList{"900|S"});

        // one row of each per project however often it is saved
        for (const char *table : {"PROJ_PROJETOS", "PROJ_ARQUIVO", "PROJ_MODALIDADE"})
            QCOMPARE(rows(QStringLiteral("select count(*) from %1 where COD_PROJETO = %2").arg(QLatin1String(table), p)),
                     QStringList{"1"});

        // A key that is not here makes a new project; no document hashes as nothing.
        const int other = saveProject(id + 1000, QStringLiteral("Outro"), 1, 1, 0, QVariant());
        // The key asked for is not reused; the routine hands out the next key of its own.
        QVERIFY(other > id && other != id + 1000);
        QCOMPARE(rows(QStringLiteral("select CRC_MD5 from PROJ_ARQUIVO where COD_PROJETO = %1").arg(other)),
                 QStringList{"d41d8cd98f00b204e9800998ecf8427e"});
        // Call 0 writes no PROJ_EDITAL row.
        QCOMPARE(rows(QStringLiteral("select count(*) from PROJ_EDITAL where COD_PROJETO = %1").arg(other)),
                 QStringList{"0"});
    }

    // Two projects get identical sub-records, and only one is cleared. The other shows that
    // PROJ_DELETE_AUXILIARES stays inside its own project.
    void subRecordsAndClearing()
    {
        const int cleared = saveProject(0, QStringLiteral("Limpo"), 1, 3, 3);
        const int kept = saveProject(0, QStringLiteral("Intacto"), 1, 3, 3);
        for (int project : {cleared, kept}) {
            // The complement is created first, and its key is passed on so the extension rows and
            // the event hang from it.
            writeSubRecords(project, saveExtension(project, 1, 0));
            savePlan(project, 0, QStringLiteral("Plano"), QByteArray("plano"));
            // These rows are inserted by hand and appear in the kept lists: the clearing routine
            // must leave them.
            call(QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO) values (:P)"), {{"P", project}});
            call(QStringLiteral("insert into PROJ_RELATORIO (COD_PROJETO) values (:P)"), {{"P", project}});
        }
        const QString c = QString::number(cleared);

        // What each routine wrote, column by column.
        const QList<QPair<QString, QStringList>> written = {
            {"select COD_OUTROSDOC, NUM_PROTOCOLO from PROJ_OUTROSDOCXPROJETO", {"1|Doc. Nº: 12/26"}},
            {"select COD_QUESTIONARIO, RESPOSTA from PROJ_PROJETOXQUESTIONARIO", {"2|Não"}},
            {"select COD_PESSOA, CARGAHORARIA from PROJ_ORIENTADORXPROJETO", {"3|6"}},
            {"select NOME_PARTICIPANTE, COD_TIPOPARTICIPANTE, CARGA_HORARIA from PROJ_PARTICIPANTES", {"Ana Beatriz|1|4"}},
            {"select COD_AUXILIAR, CARGAHORARIA from PROJ_AUXXPROJETO", {"1|8"}},
            {"select DESCRICAO from PROJ_PARCERIA", {"Cooperativa do Vale"}},
            {"select COD_AREAVINCULADA from PROJ_AREAVINCULADA", {"2"}},
            {"select COD_PROJETOVINCULADO, TITULO, NOME_INSTITUICAO from PROJ_VINCULOS", {"0|Projeto Irmão|UFX"}},
            {"select COD_CURSO from PROJ_CURSOS", {"3"}},
            {"select COD_RECURSO, VALOR from PROJ_RECURSOSFINANCEIROS", {"1|1500.50"}},
            {"select COD_FINANCIAMENTO, COD_EDITAL, EDITAL from PROJ_FINANCIAMENTO", {"3|3|FAPE 12/2026"}},
        };
        // Each query must return exactly one row. This proves that financing saved twice is kept
        // once and that the blank participant name wrote nothing.
        for (const auto &[sql, expected] : written)
            QCOMPARE(rows(sql + " where COD_PROJETO = " + c), expected);
        // The '=' subquery needs exactly one complement per project, which the reuse in
        // saveExtension ensures.
        const QString ext = QStringLiteral(" where COD_PROJETOEXTENSAO = (select COD_PROJETOEXTENSAO from EXT_PROJETOS "
                                           "where COD_PROJETO = %1)")
                                .arg(c);
        QCOMPARE(rows("select COD_AREACONHECIMENTO from EXT_PROJETOXAREACONHECIMENTO" + ext), QStringList{"1"});
        QCOMPARE(rows("select COD_AREATEMATICA from EXT_PROJETOXAREATEMATICA" + ext), QStringList{"3"});
        QCOMPARE(rows("select COD_DEPARTAMENTO from EXT_PROJETOXDEPARTAMENTO" + ext), QStringList{"4"});
        QCOMPARE(rows("select COD_PUBLICO, QUANTIDADE from EXT_PROJETOXPUBLICO" + ext), QStringList{"1|30"});

        const QStringList clearedByProject = {"PROJ_PROJETOXQUESTIONARIO", "PROJ_OUTROSDOCXPROJETO",
                                              "PROJ_ORIENTADORXPROJETO",   "PROJ_AUXXPROJETO",
                                              "PROJ_PARTICIPANTES",        "PROJ_PARCERIA",
                                              "PROJ_AREAVINCULADA",        "PROJ_VINCULOS",
                                              "PROJ_CURSOS",               "PROJ_RECURSOSFINANCEIROS",
                                              "PROJ_FINANCIAMENTO"};
        // EXT_EVENTOS is cleared with the complement's sub-records, while the complement itself
        // and its activity row stay.
        const QStringList clearedByExtension = {"EXT_PROJETOXAREACONHECIMENTO", "EXT_PROJETOXAREATEMATICA",
                                                "EXT_PROJETOXDEPARTAMENTO", "EXT_PROJETOXPUBLICO", "EXT_EVENTOS"};
        const QStringList keptByProject = {"PROJ_PROJETOS",      "PROJ_ARQUIVO",          "PROJ_MODALIDADE",
                                           "PROJ_EDITAL",        "PROJ_PLANOTRABALHO",    "PROJ_BOLSISTAXPROJETO",
                                           "PROJ_RELATORIO",     "EXT_PROJETOS"};
        const QStringList keptByExtension = {"EXT_PROJETOXATIVIDADE"};

        // Rewrites each "TABLE=n" as "TABLE=1". Comparing a list with its rewrite asserts every
        // count is 1, while a failure still names the table.
        auto ones = [](const QStringList &counts) {
            QStringList l;
            for (const QString &s : counts)
                l << s.section(u'=', 0, 0) + QStringLiteral("=1");
            return l;
        };
        const QStringList beforeCleared = countsOf(cleared, clearedByProject, clearedByExtension);
        QCOMPARE(beforeCleared, ones(beforeCleared));
        // The untouched project is counted over every table, so the final comparison catches a
        // deletion in any of them.
        const QStringList beforeKept = countsOf(kept, clearedByProject + keptByProject, clearedByExtension + keptByExtension);
        QCOMPARE(beforeKept, ones(beforeKept));

        // dates and fees of the events, as "dates|fees"
        auto datesAndFees = [&](int event) {
            // RDB$DATABASE has one row, so the two subquery counts come back as a single
            // "dates|fees" line.
            return rows(QStringLiteral("select (select count(*) from EXT_DATAEVENTOS where COD_EVENTO = %1), "
                                       "(select count(*) from EXT_TAXAEVENTOS where COD_EVENTO = %1) from RDB$DATABASE")
                            .arg(event));
        };
        const int clearedEvent = eventOf(rows("select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = " + c)
                                             .value(0)
                                             .toInt());
        const int keptEvent = eventOf(
            rows(QStringLiteral("select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = %1").arg(kept)).value(0).toInt());
        // Dates and fees hang from the event, not from the project, so they are checked apart from
        // countsOf.
        QCOMPARE(datesAndFees(clearedEvent), QStringList{"1|1"});

        // Resetting the flag first lets the check below show that clearing marks the project as
        // changed.
        flagSent(cleared, 0, QStringLiteral("N"));
        call(QStringLiteral("execute procedure PROJ_DELETE_AUXILIARES(:COD_PROJETO)"), {{"COD_PROJETO", cleared}});

        QStringList none;
        for (const QString &s : beforeCleared)
            none << s.section(u'=', 0, 0) + QStringLiteral("=0");
        // Every table in the cleared lists drops to zero, in the same order as before.
        QCOMPARE(countsOf(cleared, clearedByProject, clearedByExtension), none);
        QCOMPARE(datesAndFees(clearedEvent), QStringList{"0|0"});
        // Project, file, modality, call, plan, grant holder, report, complement and activity rows
        // remain after clearing.
        const QStringList protectedRows = countsOf(cleared, keptByProject, keptByExtension);
        QCOMPARE(protectedRows, ones(protectedRows));
        QCOMPARE(rows("select ALTENV_IMP from PROJ_PROJETOS where COD_PROJETO = " + c), QStringList{"S"});
        // the other project is untouched
        QCOMPARE(countsOf(kept, clearedByProject + keptByProject, clearedByExtension + keptByExtension), beforeKept);
        // The other project's event still has its date and fee, so event clean-up is scoped to the
        // cleared project.
        QCOMPARE(datesAndFees(keptEvent), QStringList{"1|1"});
    }

    // Covers one complement per project, one event per complement and how a given event key is
    // treated. It ends with the event's dates as the detail routine shows them.
    void extensionComplementAndEvent()
    {
        const int project = saveProject(0, QStringLiteral("Extensão"), 1, 3, 3);
        const int other = saveProject(0, QStringLiteral("Extensão vizinha"), 1, 3, 3);
        const QString p = QString::number(project);

        const int ext = saveExtension(project, 4, 0);
        QVERIFY(ext > 0);
        // Baseline so the check on the changed flag below can see the complement save set it.
        flagSent(project, 0, QStringLiteral("N"));
        // the project's complement is rewritten, by its key or by the project
        QCOMPARE(saveExtension(project, 5, 0), ext);
        // The last save wins: activity 6 is what the complement and its activity row hold
        // afterwards.
        QCOMPARE(saveExtension(project, 6, ext), ext);
        QCOMPARE(rows("select COD_PROJETOEXTENSAO, COD_ATIVIDADE, COD_PROGRAMA, COD_AREATEMATICA, ATIVO "
                      "from EXT_PROJETOS where COD_PROJETO = " + p),
                 QStringList{QStringLiteral("%1|6|1|2|S").arg(ext)});
        // Exactly one activity row remains, carrying the latest activity rather than one row per
        // save.
        QCOMPARE(rows(QStringLiteral("select COD_ATIVIDADE from EXT_PROJETOXATIVIDADE where COD_PROJETOEXTENSAO = %1").arg(ext)),
                 QStringList{"6"});
        QCOMPARE(rows("select ALTENV_IMP from PROJ_PROJETOS where COD_PROJETO = " + p), QStringList{"S"});

        // A complement keeps one event; saved again under its own key it keeps
        // the key and loses its old dates.
        saveEvent(0, ext);
        const int event = eventOf(ext);
        QVERIFY(event > 0);
        // This old date gives the re-save something to drop.
        saveDate(event, 3, QStringLiteral("Antigo"), 0, 0);
        // Saving under its own key updates the event in place and deletes its dates.
        saveEvent(event, ext);
        QCOMPARE(rows(QStringLiteral("select COD_EVENTO, NUM_VAGAS_MAX, FREQ_MINIMA, COMPLEMENTO from EXT_EVENTOS "
                                     "where COD_PROJETOEXTENSAO = %1").arg(ext)),
                 QStringList{QStringLiteral("%1|40|75.50|Certificado ao fim").arg(event)});
        QCOMPARE(rows(QStringLiteral("select count(*) from EXT_DATAEVENTOS where COD_EVENTO = %1").arg(event)),
                 QStringList{"0"});

        // a key held by another complement's event is not taken
        const int otherExt = saveExtension(other, 1, 0);
        // The neighbouring project gets its own complement and event so its key can be offered to
        // this complement.
        saveEvent(0, otherExt);
        const int otherEvent = eventOf(otherExt);
        // Offers the neighbour's event key for this complement's event.
        saveEvent(otherEvent, ext);
        // The routine refuses to move the neighbour's event; this complement ends up with an event
        // of another key.
        QVERIFY(eventOf(ext) != otherEvent);
        QCOMPARE(rows(QStringLiteral("select COD_PROJETOEXTENSAO from EXT_EVENTOS where COD_EVENTO = %1").arg(otherEvent)),
                 QStringList{QString::number(otherExt)});

        // The key is read again because the save above may have given this complement's event a
        // new one.
        const int current = eventOf(ext);
        saveDate(current, 1, QStringLiteral("Auditório"), 2, 25.5);
        saveDate(current, 2, QStringLiteral("Campus"), 0, 0);
        // One row per date type, ordered 1 then 2. The date and fee names come from the demo
        // reference tables. A fee type of 0 gives an empty fee name and 0.00.
        QCOMPARE(rows(QStringLiteral("select LOCAL_EVENTO, COD_TIPODATA, DATA, DT_INICIO, DT_FIM, COD_TIPOTAXA, TAXA, VALOR "
                                     "from EXT_EVENTOS_DETALHES(%1)").arg(current)),
                 (QStringList{"Auditório|1|Inscrições|04/05/2026 08:00:00|08/05/2026 18:30:00|2|"
                              "Estudante de pós-graduação|25.50",
                              "Campus|2|Realização|04/05/2026 08:00:00|08/05/2026 18:30:00|0||0.00"}));
    }

    // Person 5's list leaves out the project coordinated by person 6 and the inactive one. It
    // keeps Delta, where person 5 is only another advisor. The list is sorted by title.
    void searchByTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        const QStringList all{"Alfa nunca enviado", "Beta edital aberto", "Delta encerrado", "Gama renovação"};
        QTest::newRow("wildcard lists all") << "%" << all;
        // An empty text acts like '%', listing every project of the person.
        QTest::newRow("empty text lists all") << "" << all;
        // Upper-case text matching a lower-case title shows the match ignores case and may fall
        // anywhere in the title.
        QTest::newRow("part of a title, any case") << "EDITAL ab" << QStringList{"Beta edital aberto"};
        QTest::newRow("accented part") << "renovação" << QStringList{"Gama renovação"};
        QTest::newRow("no match") << "inexistente" << QStringList{};
    }

    // Also checks that no integer column comes back null on any row. The routine must supply
    // values such as the 0 keys seen in searchRowData for a project without a complement.
    void searchByTitle()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        Query q(*db_, QStringLiteral("Select * From PROJ_PROJETOS_LOCALIZA(:TITULO, :CD_PESSOA) Order By TITULO"));
        q.setText(QStringLiteral("TITULO"), text);
        q.setInt(QStringLiteral("CD_PESSOA"), Pessoa);
        QStringList found;
        for (q.open(); !q.eof(); q.next()) {
            found << q.field(QStringLiteral("TITULO")).asString();
            // Columns are checked by kind, not by name, so this also covers integer columns the
            // routine adds later.
            for (int i = 0; i < q.columnCount(); ++i)
                if (q.field(i).kind() == FieldKind::Integer)
                    QVERIFY2(!q.field(i).isNull(), qPrintable(q.field(i).name()));
        }
        QCOMPARE(found, titles);
    }

    // Each row is one project's situation as person 5 sees it. Gama's call 5 is closed, but call
    // 60 is open for renewal, so it reports S and 60; calls 61 to 63 are passed over as set up in
    // initTestCase. Delta is type 2 because person 5 only advises it.
    void searchSituation_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // COD_TIPO_PROJETO|TIPO_PROJETO|COD_MODALIDADE|MODALIDADE|COD_EDITAL|ENVIO|ALTERAR|RENOVAR|COD_EDITAL_RENOVACAO
        QTest::newRow("never sent") << "Alfa nunca enviado"
                                    << "1|Orientador Principal|1|Iniciação Científica - PIBIC|1|Não Enviado|1|N|0";
        QTest::newRow("sent, call open") << "Beta edital aberto"
                                         << "1|Orientador Principal|4|Pesquisa - Projeto sem Bolsa|4|Enviado|2|N|0";
        QTest::newRow("sent, newer call of the modality open")
            << "Gama renovação"
            << "1|Orientador Principal|1|Iniciação Científica - PIBIC|5|Enviado - Alterado Localmente|0|S|60";
        QTest::newRow("sent, nothing open, other advisor")
            << "Delta encerrado"
            << "2|Projeto \"Guarda-Chuva\"|2|Iniciação Científica - Ações Afirmativas|5|Enviado|3|N|0";
    }

    // '%' lists all of person 5's projects, and the outer where picks the one under test by its
    // fixture key.
    void searchSituation()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(rows(QStringLiteral("select COD_TIPO_PROJETO, TIPO_PROJETO, COD_MODALIDADE, MODALIDADE, COD_EDITAL, "
                                     "ENVIO, ALTERAR, RENOVAR, COD_EDITAL_RENOVACAO "
                                     "from PROJ_PROJETOS_LOCALIZA('%', %1) where COD_PROJETO = %2")
                          .arg(Pessoa)
                          .arg(fixture_.value(title))),
                 QStringList{expected});
    }

    // Deleting the neighbour's file shows that the abstract and keywords come from PROJ_ARQUIVO:
    // with it gone, both read "<null>". The zeros in that row show a missing complement is
    // reported as 0.
    void searchRowData()
    {
        const int alfa = fixture_.value(QStringLiteral("Alfa nunca enviado"));
        // Activity 2 becomes visible as COD_ATIVIDADE in the first expected row.
        const int ext = saveExtension(alfa, 2, 0);
        call(QStringLiteral("delete from PROJ_ARQUIVO where COD_PROJETO = :P"),
             {{"P", fixture_.value(QStringLiteral("Alfa de outra pessoa"))}});
        // person 6 sees Alfa as another advisor, with the stored data of the
        // project, its file and its complement; nothing of it shows on the
        // next project, which has neither file nor complement
        QCOMPARE(rows(QStringLiteral("select COD_PROJETO, COD_PROJETO_IMP, COD_PESSOA, COD_TIPO_PROJETO, SUBTITULO, "
                                     "COD_INSTITUICAO, CARGAHORARIA, DT_INICIO, DT_TERMINO, COD_GRUPOPESQUISA, "
                                     "COD_LINHAPESQUISA, COD_SAREACONHECIMENTO, RESUMO, PALAVRASCHAVE, "
                                     "COD_PROJETOEXTENSAO, COD_ATIVIDADE, COD_PROGRAMA, COD_LINHAPROGRAMATICA, "
                                     "COD_AREATEMATICA from PROJ_PROJETOS_LOCALIZA('alfa', %1) order by COD_PROJETO")
                          .arg(Outra)),
                 (QStringList{QStringLiteral("%1|0|%2|2|Subtítulo|1|12|01/03/2026|28/02/2027|1|1|0|"
                                             "Resumo com acentuação|água; solo|%3|2|1|1|2")
                                  .arg(alfa)
                                  .arg(Pessoa)
                                  .arg(ext),
                              QStringLiteral("%1|0|%2|1|Subtítulo|1|12|01/03/2026|28/02/2027|1|1|0|"
                                             "<null>|<null>|0|0|0|0|0")
                                  .arg(fixture_.value(QStringLiteral("Alfa de outra pessoa")))
                                  .arg(Outra)}));
        // The document stored by the default argument of saveProject comes back through the search
        // routine.
        Query q(*db_, QStringLiteral("select ARQUIVO_RTF from PROJ_PROJETOS_LOCALIZA('alfa nunca', %1)").arg(Pessoa));
        q.open();
        QCOMPARE(q.field(0).asBytes(), QByteArray("{\\rtf1 projeto}"));
        // Undoes everything since the commit in initTestCase, including the earlier slots'
        // projects. Only the fixtures remain for the next slot.
        db_->defaultTransaction().rollbackRetaining();
    }

    // Covers saving plans, listing them with their implemented flag, and what
    // PROJ_PROJETOS_ALT_REN allows for each fixture project.
    void plansAndWhatMayBeDone()
    {
        const int gama = fixture_.value(QStringLiteral("Gama renovação"));
        const QByteArray file("{\\rtf1 plano um}");
        // Plan code 0 always inserts, and the keys increase with each insert.
        const int one = savePlan(gama, 0, QStringLiteral("Plano um"), file);
        const int two = savePlan(gama, 0, QStringLiteral("Plano dois"), QVariant());
        const int off = savePlan(gama, 0, QStringLiteral("Plano desativado"), QVariant());
        QVERIFY(one > 0 && two > one && off > two);
        // rewritten without a file: the stored file and its checksum stay
        QCOMPARE(savePlan(gama, one, QStringLiteral("Plano um revisto"), QVariant()), one);
        QCOMPARE(rows(QStringLiteral("select TITULO, CRC_MD5, ATIVO from PROJ_PLANOTRABALHO where COD_PLANOTRABALHO = %1").arg(one)),
                 QStringList{QStringLiteral("Plano um revisto|%1|S").arg(md5Hex(file))});
        QCOMPARE(bytes(QStringLiteral("select ARQUIVO from PROJ_PLANOTRABALHO where COD_PLANOTRABALHO = %1").arg(one)), file);

        // Remote keys 700 and 701 are what PROJ_SITUACAOPROJETO is matched on below. The
        // deactivated plan is left out of the listing.
        call(QStringLiteral("update PROJ_PLANOTRABALHO set COD_PLANOTRABALHO_IMP = 700 where COD_PLANOTRABALHO = %1").arg(one));
        call(QStringLiteral("update PROJ_PLANOTRABALHO set COD_PLANOTRABALHO_IMP = 701 where COD_PLANOTRABALHO = %1").arg(two));
        call(QStringLiteral("update PROJ_PLANOTRABALHO set ATIVO = 'N' where COD_PLANOTRABALHO = %1").arg(off));
        // plan 700 implemented; 701 only by an inactive row and another situation
        for (const char *sql : {"insert into PROJ_SITUACAOPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_TIPOSITUACAO, ATIVO) "
                                "values (502, 700, 4, 'S')",
                                "insert into PROJ_SITUACAOPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_TIPOSITUACAO, ATIVO) "
                                "values (502, 701, 4, 'N')",
                                "insert into PROJ_SITUACAOPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_TIPOSITUACAO, ATIVO) "
                                "values (502, 701, 3, 'S')"})
            call(QString::fromLatin1(sql));

        // The owner name and call number are read from the reference data so the comparison does
        // not depend on their text.
        const QString owner = rows(QStringLiteral("select NOMECOMPLETO from GER_PESSOA where COD_PESSOA = 2")).value(0);
        const QString number = rows(QStringLiteral("select NUM_EDITAL from GER_EDITAL where COD_EDITAL = 5")).value(0);
        // 502 is Gama's remote key from initTestCase. Plan 700 is implemented through its active
        // type 4 situation. Plan 701 has a type 4 row only inactive, and its active row is type 3,
        // so it reads N.
        QCOMPARE(rows(QStringLiteral("select COD_PLANOTRABALHO, TITULO, NOMECOMPLETO, COD_PESSOA, COD_EDITAL, NUM_EDITAL, "
                                     "COD_PLANOTRABALHO_IMP, COD_INSTITUICAO, IMPLEMENTADO "
                                     "from PROJ_PLANOTRABALHO_LOCALIZA(%1, 502)").arg(gama)),
                 (QStringList{QStringLiteral("%1|Plano um revisto|%2|2|5|%3|700|1|S").arg(one).arg(owner, number),
                              QStringLiteral("%1|Plano dois|%2|2|5|%3|701|1|N").arg(two).arg(owner, number)}));

        // COD_ALTERACAO|COD_EDITAL|COD_EDITAL_RENOVACAO for a project and plan
        const struct {
            const char *title;
            int plan;
            const char *expected;
        } cases[] = {
            {"Alfa nunca enviado", 0, "1|1|0"},
            {"Beta edital aberto", 0, "1|4|0"},
            {"Gama renovação", two, "2|5|60"},
            {"Gama renovação", one, "0|5|60"}, // implemented plan
            {"Delta encerrado", 0, "0|5|0"},
        };
        // Never-sent projects have a null remote key, which coalesce turns into "0" before it goes
        // into the call.
        for (const auto &c : cases) {
            const int project = fixture_.value(QString::fromUtf8(c.title));
            const QString remote =
                rows(QStringLiteral("select coalesce(COD_PROJETO_IMP, 0) from PROJ_PROJETOS where COD_PROJETO = %1").arg(project))
                    .value(0);
            QCOMPARE(rows(QStringLiteral("select * from PROJ_PROJETOS_ALT_REN(%1, %2, %3, %4)")
                              .arg(project)
                              .arg(remote)
                              .arg(c.plan)
                              .arg(Pessoa)),
                     QStringList{QString::fromUtf8(c.expected)});
        }
        // Drops the plans and situations so the database is back at the committed fixtures for
        // cleanupTestCase.
        db_->defaultTransaction().rollbackRetaining();
    }
};

// Runs the slots with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstLocalRoutines)
#include "tst_local_routines.moc"
