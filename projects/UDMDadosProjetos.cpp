// Data module of the project editor: lookup lists and working tables.
#include "projects/UDMDadosProjetos.h"

#include "app/ConectaReitoria.h"
#include "app/Shell.h"
#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

namespace projects {

namespace {

// The lists the users read are ordered the Portuguese way: the collation
// WIN_PTBR of the databases' character set ignores accents and case, so
// that "Álgebra" comes before "Análise".

// Periods in which a project may be written: inscription (2), pre-qualification (3),
// renewal (25), extension inscription (32), research without scholarship (33).
const QString SqlEditais = QStringLiteral(
    "select distinct E.COD_EDITAL, E.NUM_EDITAL, E.COD_MODALIDADE, M.DESCRICAO as MODALIDADE "
    "from GER_EDITAL E "
    "join GER_MODALIDADE M on M.COD_MODALIDADE = E.COD_MODALIDADE "
    "join GER_PERIODOXEDITAL P on P.COD_EDITAL = E.COD_EDITAL "
    "where E.ATIVO = 'S' and P.COD_PERIODO in (2, 3, 25, 32, 33) "
    "and :AGORA between P.DT_INICIO and P.DT_FIM "
    "order by E.NUM_EDITAL collate WIN_PTBR");

// Looks up a single edital by key with no ATIVO or period condition, so an opened project still
// finds its own edital after that edital has closed or been deactivated.
const QString SqlEditalDoProjeto = QStringLiteral(
    "select E.COD_EDITAL, E.NUM_EDITAL, E.COD_MODALIDADE, M.DESCRICAO as MODALIDADE "
    "from GER_EDITAL E "
    "join GER_MODALIDADE M on M.COD_MODALIDADE = E.COD_MODALIDADE "
    "where E.COD_EDITAL = :COD_EDITAL "
    "order by E.NUM_EDITAL collate WIN_PTBR");

// DISTINCT keeps one row per funding source even if GER_EDITALXFINANCIAMENTO links the same source
// to the edital more than once.
const QString SqlFinanciamentos = QStringLiteral(
    "select distinct F.COD_FINANCIAMENTO, F.DESCRICAO "
    "from GER_FINANCIAMENTO F "
    "join GER_EDITALXFINANCIAMENTO EF on EF.COD_FINANCIAMENTO = F.COD_FINANCIAMENTO "
    "where EF.COD_EDITAL = :COD_EDITAL "
    "order by F.DESCRICAO collate WIN_PTBR");

// DISTINCT is needed because the join on PROF_PROFESSOR yields one row per professor row, so a
// person with several rows at the same ZUV institution would otherwise see that campus repeated.
const QString SqlCampi = QStringLiteral(
    "select distinct I.COD_INSTITUICAO, I.NOME_INSTITUICAO "
    "from GER_INSTITUICAO I "
    "join PROF_PROFESSOR PR on PR.COD_INSTITUICAO = I.COD_INSTITUICAO "
    "where I.ZUV = 'S' and PR.COD_PESSOA = :COD_PESSOA "
    "order by I.NOME_INSTITUICAO collate WIN_PTBR");

// Reads only the campus already stored on an opened project, without the ZUV or professor
// conditions, so that campus can still be shown.
const QString SqlCampusDoProjeto = QStringLiteral(
    "select I.COD_INSTITUICAO, I.NOME_INSTITUICAO "
    "from GER_INSTITUICAO I "
    "where I.COD_INSTITUICAO = :COD_INSTITUICAO "
    "order by I.NOME_INSTITUICAO collate WIN_PTBR");

// Groups of the person, with the labels the editor shows beside the choice.
QString sqlGrupos(bool somenteAtivos)
{
    // DISTINCT collapses the rows the joins multiply: one per IC_ORIENTADOR row and research line
    // leading to the same group. The left joins keep groups that lack a type or area; those extras
    // then come back null, which valorDaColuna turns into an invalid QVariant.
    return QStringLiteral(
               "select distinct G.COD_GRUPOPESQUISA, G.DESCRICAO, T.DESCRICAO as TIPO, "
               "GA.DESCRICAO as GAREACONHECIMENTO, A.DESCRICAO as AREACONHECIMENTO, A.CODIGO, "
               "G.COD_AREACONHECIMENTO, G.COD_GAREACONHECIMENTO "
               "from IC_ORIENTADOR O "
               "join PESQ_LINHAPESQUISA L on L.COD_LINHAPESQUISA = O.COD_LINHAPESQUISA "
               "join PESQ_GRUPOPESQUISA G on G.COD_GRUPOPESQUISA = L.COD_GRUPOPESQUISA "
               "left join PESQ_TIPOGRUPOPESQUISA T on T.COD_TIPOGPESQUISA = G.COD_TIPOGPESQUISA "
               "left join GER_AREACONHECIMENTO A on A.COD_AREACONHECIMENTO = G.COD_AREACONHECIMENTO "
               "left join GER_AREACONHECIMENTO GA on GA.COD_AREACONHECIMENTO = G.COD_GAREACONHECIMENTO "
               "where O.COD_PESSOA = :COD_PESSOA ")
        + (somenteAtivos ? QStringLiteral("and G.ATIVO = 'S' ") : QString())
        + QStringLiteral("order by G.DESCRICAO collate WIN_PTBR");
}

// Both parameters must be bound. A line is listed only if the person has an IC_ORIENTADOR row on
// it, not merely because it belongs to the group.
const QString SqlLinhasPesquisa = QStringLiteral(
    "select distinct L.COD_LINHAPESQUISA, L.DESCRICAO "
    "from PESQ_LINHAPESQUISA L "
    "join IC_ORIENTADOR O on O.COD_LINHAPESQUISA = L.COD_LINHAPESQUISA "
    "where L.COD_GRUPOPESQUISA = :COD_GRUPOPESQUISA and O.COD_PESSOA = :COD_PESSOA "
    "order by L.DESCRICAO collate WIN_PTBR");

// CODIGO is compared as text against the bounds built by inicioSubAreas and fimSubAreas, so the
// bounds must have the same width and format as the stored codes.
const QString SqlSubAreas = QStringLiteral(
    "select A.COD_AREACONHECIMENTO, A.DESCRICAO, A.CODIGO "
    "from GER_AREACONHECIMENTO A "
    "where A.NIVEL = 3 and A.CODIGO between :INICIO and :FIM "
    "order by A.DESCRICAO collate WIN_PTBR");

// Ordered by key rather than by text, so the rows novoQuestionario builds follow question order.
const QString SqlQuestionario = QStringLiteral(
    "select COD_QUESTIONARIO, DESCRICAO, OBSERVACOES from GER_QUESTIONARIO order by COD_QUESTIONARIO");

// Excludes the person themselves, so the candidate advisers never include the logged-in user.
const QString SqlOrientadores = QStringLiteral(
    "select distinct P.COD_PESSOA, P.NOMECOMPLETO "
    "from GER_PESSOA P "
    "join PROF_PROFESSOR PR on PR.COD_PESSOA = P.COD_PESSOA "
    "where P.ATIVO = 'S' and P.COD_PESSOA <> :COD_PESSOA "
    "order by P.NOMECOMPLETO collate WIN_PTBR");

// Both the auxiliary row and its person must be active; the key is COD_AUXILIAR, not the person's
// key.
const QString SqlAuxiliares = QStringLiteral(
    "select A.COD_AUXILIAR, P.NOMECOMPLETO "
    "from GER_AUXILIAR A "
    "join GER_PESSOA P on P.COD_PESSOA = A.COD_PESSOA "
    "where A.ATIVO = 'S' and P.ATIVO = 'S' "
    "order by P.NOMECOMPLETO collate WIN_PTBR");

const QString SqlTiposParticipantes = QStringLiteral(
    "select COD_TIPOPARTICIPANTE, DESCRICAO from GER_TIPOPARTICIPANTE order by DESCRICAO collate WIN_PTBR");
const QString SqlRecursos = QStringLiteral(
    "select COD_RECURSO, DESCRICAO from GER_RECURSOS order by DESCRICAO collate WIN_PTBR");
const QString SqlVincOrgaos = QStringLiteral(
    "select COD_AREAVINCULADA, DESCRICAO from GER_AREAVINCULADA order by DESCRICAO collate WIN_PTBR");
const QString SqlVincCursos = QStringLiteral(
    "select COD_CURSO, NOME_CURSO from CUR_CURSOS order by NOME_CURSO collate WIN_PTBR");

const QString SqlAtividadesDoTipo = QStringLiteral(
    "select COD_ATIVIDADE, DESCRICAO, TIPO from EXT_ATIVIDADE where TIPO = :TIPO order by DESCRICAO collate WIN_PTBR");
const QString SqlAtividadesExceto = QStringLiteral(
    "select COD_ATIVIDADE, DESCRICAO, TIPO from EXT_ATIVIDADE where TIPO <> :TIPO order by DESCRICAO collate WIN_PTBR");
const QString SqlAtividadeDoProjeto = QStringLiteral(
    "select COD_ATIVIDADE, DESCRICAO, TIPO from EXT_ATIVIDADE where COD_ATIVIDADE = :COD_ATIVIDADE "
    "order by DESCRICAO collate WIN_PTBR");

const QString SqlProgramas = QStringLiteral(
    "select COD_PROGRAMA, DESCRICAO from EXT_PROGRAMA where ATIVO = 'S' order by DESCRICAO collate WIN_PTBR");
const QString SqlProgramaDoProjeto = QStringLiteral(
    "select COD_PROGRAMA, DESCRICAO from EXT_PROGRAMA where COD_PROGRAMA = :COD_PROGRAMA order by DESCRICAO collate WIN_PTBR");
const QString SqlLinhasExtensao = QStringLiteral(
    "select COD_LINHAPROGRAMATICA, DESCRICAO from EXT_LINHAPROGRAMATICA order by DESCRICAO collate WIN_PTBR");
const QString SqlAreasTematicas = QStringLiteral(
    "select COD_AREATEMATICA, DESCRICAO from GER_AREATEMATICA order by DESCRICAO collate WIN_PTBR");
const QString SqlAreasConhecimento = QStringLiteral(
    "select COD_AREACONHECIMENTO, DESCRICAO, CODIGO from GER_AREACONHECIMENTO where NIVEL = 1 "
    "order by DESCRICAO collate WIN_PTBR");
const QString SqlDepartamentos = QStringLiteral(
    "select COD_DEPARTAMENTO, DESCRICAO from GER_DEPARTAMENTO order by DESCRICAO collate WIN_PTBR");
const QString SqlPublicos = QStringLiteral(
    "select COD_PUBLICO, DESCRICAO from GER_PUBLICO order by DESCRICAO collate WIN_PTBR");
// Ordered by the table's ORDEM column rather than alphabetically, unlike the other lists.
const QString SqlTiposDatas = QStringLiteral(
    "Select COD_TIPODATA, DESCRICAO From GER_TIPODATAS Order By ORDEM");
const QString SqlTiposTaxas = QStringLiteral(
    "Select COD_TIPOTAXA, DESCRICAO From GER_TIPOTAXA Order By DESCRICAO collate WIN_PTBR");
const QString SqlDocOutros = QStringLiteral(
    "select COD_OUTROSDOC, DESCRICAO from PROJ_OUTROSDOCUMENTOS order by DESCRICAO collate WIN_PTBR");

// Single-column lookup used by nomePessoa; at most the first row is read.
const QString SqlNomePessoa = QStringLiteral(
    "select NOMECOMPLETO from GER_PESSOA where COD_PESSOA = :COD_PESSOA");


} // namespace

// Turns a field into a QVariant of matching type. Null becomes an invalid QVariant, integers
// become qint64, and both double and decimal become double. Blobs become text or bytes depending
// on isText(), and every other kind is read as a string.
QVariant valorDaColuna(const fb::Field &f)
{
    if (f.isNull())
        return {};
    switch (f.kind()) {
    case fb::FieldKind::Integer:
        return f.asInt64();
    case fb::FieldKind::Double:
    case fb::FieldKind::Decimal:
        return f.asDouble();
    case fb::FieldKind::Date:
        return f.asDate();
    case fb::FieldKind::DateTime:
        return f.asDateTime();
    case fb::FieldKind::Blob:
        // The explicit QVariant on both branches is needed because the conditional operator needs
        // one common type for QString and QByteArray.
        return f.isText() ? QVariant(f.asString()) : QVariant(f.asBytes());
    default:
        return f.asString();
    }
}

// Delegates to the explicit constructor using the shell's local connection and transaction. parent
// must therefore be something app::Shell::of can resolve.
TDMDadosProjetos::TDMDadosProjetos(QObject *parent)
    : TDMDadosProjetos(app::Shell::of(parent)->DBLocal0(), app::Shell::of(parent)->IBTransact(), parent)
{
}

// Keeps references to the database and transaction, so both must outlive this object. The central
// connection is created empty here and is configured and opened elsewhere.
TDMDadosProjetos::TDMDadosProjetos(fb::Database &db, fb::Transaction &tr, QObject *parent)
    : QObject(parent)
    , db_(db)
    , tr_(tr)
    , DBReitoria_(std::make_unique<fb::Database>())
{
    setObjectName(QStringLiteral("DMDadosProjetos"));
}

TDMDadosProjetos::~TDMDadosProjetos() = default;

// Shared reader for every lookup list. It binds parameters through the optional callback, reads
// the chave column as an int and texto as a string, and puts every other column into extras under
// its own name.
ListaOpcoes TDMDadosProjetos::le(const QString &sql, const QString &chave, const QString &texto,
                                 const Parametros &parametros)
{
    ListaOpcoes lista;
    // Only fb::Error is caught. On failure the partly built list is discarded and an empty list is
    // returned, so callers cannot tell a failed read from a list with no rows.
    try {
        fb::Query q(db_, tr_);
        q.setSql(sql);
        // An empty std::function means the statement takes no parameters.
        if (parametros)
            parametros(q);
        q.open();
        // Column names are read once after open and reused for every row to pick out the extras.
        const QStringList colunas = q.columnNames();
        for (; !q.eof(); q.next()) {
            OpcaoLista o;
            o.chave = q.field(chave).asInt();
            o.texto = q.field(texto).asString();
            for (const QString &c : colunas)
                if (c != chave && c != texto)
                    o.extras.insert(c, valorDaColuna(q.field(c)));
            lista.append(o);
        }
        // close is skipped when an error is thrown; in that case the Query's destructor runs on
        // the way out of the try block.
        q.close();
    } catch (const fb::Error &e) {
        // A list that cannot be read stays empty; the editor goes on.
        qWarning("lista do editor nao lida: %s", qPrintable(e.message()));
        return {};
    }
    return lista;
}

ListaOpcoes TDMDadosProjetos::editais()
{
    // Reads the current time through app::DATAHORA on db_ and passes it to the overload. The
    // overload with an explicit time is the one used to check the list at a chosen instant.
    return editais(app::DATAHORA(db_));
}

ListaOpcoes TDMDadosProjetos::editais(const QDateTime &agora)
{
    // The lambda captures agora by reference; this is fine because le calls it before returning.
    return le(SqlEditais, QStringLiteral("COD_EDITAL"), QStringLiteral("NUM_EDITAL"),
              [&](fb::Query &q) { q.setDateTime(QStringLiteral("AGORA"), agora); });
}

ListaOpcoes TDMDadosProjetos::editalDoProjeto(int codEdital)
{
    return le(SqlEditalDoProjeto, QStringLiteral("COD_EDITAL"), QStringLiteral("NUM_EDITAL"),
              [&](fb::Query &q) { q.setInt(QStringLiteral("COD_EDITAL"), codEdital); });
}

ListaOpcoes TDMDadosProjetos::financiamentos(int codEdital)
{
    return le(SqlFinanciamentos, QStringLiteral("COD_FINANCIAMENTO"), QStringLiteral("DESCRICAO"),
              [&](fb::Query &q) { q.setInt(QStringLiteral("COD_EDITAL"), codEdital); });
}

ListaOpcoes TDMDadosProjetos::campi(int codPessoa)
{
    return le(SqlCampi, QStringLiteral("COD_INSTITUICAO"), QStringLiteral("NOME_INSTITUICAO"),
              [&](fb::Query &q) { q.setInt(QStringLiteral("COD_PESSOA"), codPessoa); });
}

ListaOpcoes TDMDadosProjetos::campusDoProjeto(int codInstituicao)
{
    return le(SqlCampusDoProjeto, QStringLiteral("COD_INSTITUICAO"), QStringLiteral("NOME_INSTITUICAO"),
              [&](fb::Query &q) { q.setInt(QStringLiteral("COD_INSTITUICAO"), codInstituicao); });
}

// somenteAtivos only changes the SQL text, adding the G.ATIVO filter; the binding of COD_PESSOA is
// the same either way.
ListaOpcoes TDMDadosProjetos::gruposPesquisa(int codPessoa, bool somenteAtivos)
{
    return le(sqlGrupos(somenteAtivos), QStringLiteral("COD_GRUPOPESQUISA"), QStringLiteral("DESCRICAO"),
              [&](fb::Query &q) { q.setInt(QStringLiteral("COD_PESSOA"), codPessoa); });
}

ListaOpcoes TDMDadosProjetos::linhasPesquisa(int codGrupo, int codPessoa)
{
    return le(SqlLinhasPesquisa, QStringLiteral("COD_LINHAPESQUISA"), QStringLiteral("DESCRICAO"),
              [&](fb::Query &q) {
                  q.setInt(QStringLiteral("COD_GRUPOPESQUISA"), codGrupo);
                  q.setInt(QStringLiteral("COD_PESSOA"), codPessoa);
              });
}

// Keeps the first three characters of the area code and appends a fixed suffix; a code shorter
// than three characters is used whole. Example: "1234" gives "12300010".
QString TDMDadosProjetos::inicioSubAreas(const QString &codigoArea)
{
    return codigoArea.left(3) + QStringLiteral("00010");
}

// Same prefix as inicioSubAreas with the upper suffix, e.g. "1234" gives "12399999". Both bounds
// are inclusive in SqlSubAreas.
QString TDMDadosProjetos::fimSubAreas(const QString &codigoArea)
{
    return codigoArea.left(3) + QStringLiteral("99999");
}

ListaOpcoes TDMDadosProjetos::subAreas(const QString &codigoArea)
{
    return le(SqlSubAreas, QStringLiteral("COD_AREACONHECIMENTO"), QStringLiteral("DESCRICAO"),
              [&](fb::Query &q) {
                  // Both bounds come from the same codigoArea, so the range always stays within
                  // one three-character prefix.
                  q.setText(QStringLiteral("INICIO"), inicioSubAreas(codigoArea));
                  q.setText(QStringLiteral("FIM"), fimSubAreas(codigoArea));
              });
}

// Each row carries OBSERVACOES as an extra, which novoQuestionario copies into OBS.
ListaOpcoes TDMDadosProjetos::questionario()
{
    return le(SqlQuestionario, QStringLiteral("COD_QUESTIONARIO"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::orientadores(int codPessoa)
{
    return le(SqlOrientadores, QStringLiteral("COD_PESSOA"), QStringLiteral("NOMECOMPLETO"),
              [&](fb::Query &q) { q.setInt(QStringLiteral("COD_PESSOA"), codPessoa); });
}

ListaOpcoes TDMDadosProjetos::auxiliares()
{
    return le(SqlAuxiliares, QStringLiteral("COD_AUXILIAR"), QStringLiteral("NOMECOMPLETO"));
}

ListaOpcoes TDMDadosProjetos::tiposParticipantes()
{
    return le(SqlTiposParticipantes, QStringLiteral("COD_TIPOPARTICIPANTE"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::recursos()
{
    return le(SqlRecursos, QStringLiteral("COD_RECURSO"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::vincOrgaos()
{
    return le(SqlVincOrgaos, QStringLiteral("COD_AREAVINCULADA"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::vincCursos()
{
    return le(SqlVincCursos, QStringLiteral("COD_CURSO"), QStringLiteral("NOME_CURSO"));
}

// atividadesDoTipo and atividadesExceto take the same TIPO value and together cover every activity
// that has a non-null TIPO.
ListaOpcoes TDMDadosProjetos::atividadesDoTipo(const QString &tipo)
{
    return le(SqlAtividadesDoTipo, QStringLiteral("COD_ATIVIDADE"), QStringLiteral("DESCRICAO"),
              [&](fb::Query &q) { q.setText(QStringLiteral("TIPO"), tipo); });
}

ListaOpcoes TDMDadosProjetos::atividadesExceto(const QString &tipo)
{
    return le(SqlAtividadesExceto, QStringLiteral("COD_ATIVIDADE"), QStringLiteral("DESCRICAO"),
              [&](fb::Query &q) { q.setText(QStringLiteral("TIPO"), tipo); });
}

// Reads only the activity stored on an opened project, without the type condition, so it can be
// shown whatever the editor's current type filter is.
ListaOpcoes TDMDadosProjetos::atividadeDoProjeto(int codAtividade)
{
    return le(SqlAtividadeDoProjeto, QStringLiteral("COD_ATIVIDADE"), QStringLiteral("DESCRICAO"),
              [&](fb::Query &q) { q.setInt(QStringLiteral("COD_ATIVIDADE"), codAtividade); });
}

ListaOpcoes TDMDadosProjetos::programas()
{
    return le(SqlProgramas, QStringLiteral("COD_PROGRAMA"), QStringLiteral("DESCRICAO"));
}

// Has no ATIVO condition, so an opened project keeps its program even after that program has been
// deactivated.
ListaOpcoes TDMDadosProjetos::programaDoProjeto(int codPrograma)
{
    return le(SqlProgramaDoProjeto, QStringLiteral("COD_PROGRAMA"), QStringLiteral("DESCRICAO"),
              [&](fb::Query &q) { q.setInt(QStringLiteral("COD_PROGRAMA"), codPrograma); });
}

ListaOpcoes TDMDadosProjetos::linhasExtensao()
{
    return le(SqlLinhasExtensao, QStringLiteral("COD_LINHAPROGRAMATICA"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::areasTematicas()
{
    return le(SqlAreasTematicas, QStringLiteral("COD_AREATEMATICA"), QStringLiteral("DESCRICAO"));
}

// Only level-1 areas are listed; their CODIGO extra is the value subAreas expects as codigoArea.
ListaOpcoes TDMDadosProjetos::areasConhecimento()
{
    return le(SqlAreasConhecimento, QStringLiteral("COD_AREACONHECIMENTO"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::departamentos()
{
    return le(SqlDepartamentos, QStringLiteral("COD_DEPARTAMENTO"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::publicos()
{
    return le(SqlPublicos, QStringLiteral("COD_PUBLICO"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::docOutros()
{
    return le(SqlDocOutros, QStringLiteral("COD_OUTROSDOC"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::tiposDatas()
{
    return le(SqlTiposDatas, QStringLiteral("COD_TIPODATA"), QStringLiteral("DESCRICAO"));
}

ListaOpcoes TDMDadosProjetos::tiposTaxas()
{
    return le(SqlTiposTaxas, QStringLiteral("COD_TIPOTAXA"), QStringLiteral("DESCRICAO"));
}

// Unlike le, this method catches nothing, so a database error reaches the caller. A missing person
// gives an empty QString.
QString TDMDadosProjetos::nomePessoa(int codPessoa)
{
    fb::Query q(db_, tr_);
    q.setSql(SqlNomePessoa);
    q.setInt(QStringLiteral("COD_PESSOA"), codPessoa);
    q.open();
    // eof right after open means no row, which gives an empty name instead of reading a field that
    // does not exist.
    const QString nome = q.eof() ? QString() : q.field(QStringLiteral("NOMECOMPLETO")).asString();
    q.close();
    return nome;
}

// Clears only the in-memory lists; nothing in the database is touched.
void TDMDadosProjetos::esvaziaTabelas()
{
    CDSCEP.clear();
    CDSPlanoTrabalho.clear();
    CDSProjetos.clear();
    CDSEventos.clear();
    CDSRecursos.clear();
}

// Rebuilds CDSCEP from scratch. If the questionnaire read fails, le returns an empty list and
// CDSCEP ends up empty.
void TDMDadosProjetos::novoQuestionario()
{
    CDSCEP.clear();
    for (const OpcaoLista &q : questionario()) {
        LinhaCEP l;
        l.CODIGO_QUESTAO = q.chave;
        l.DESCRICAO = q.texto;
        // Each answer starts as "N", matching LinhaCEP's default; it is set explicitly so the row
        // does not depend on that default.
        l.RESPOSTA = QStringLiteral("N");
        l.OBS = q.extra(QStringLiteral("OBSERVACOES")).toString();
        CDSCEP.append(l);
    }
}

} // namespace projects
