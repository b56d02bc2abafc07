// The data module's statements on stored projects: the save through the
// local routines, deletion, search and loading.
#include "projects/UDMDadosProjetos.h"

#include "projects/DadosProjeto.h"

#include "fb/Query.h"
#include "fb/Transaction.h"
#include "projects/ColecoesProjeto.h"
#include "projects/Validacao.h"

namespace projects {

namespace {

// Runs for the project's key before the insert routine and before the collections are rewritten.
const QString SqlDeleteAuxiliares = QStringLiteral("execute procedure PROJ_DELETE_AUXILIARES(:COD_PROJETO)");

// A select on a selectable procedure: the project key comes back as CD_PROJETO. COD_PROJETO is
// passed in unchanged, so a new project is sent with whatever key the caller holds.
const QString SqlProjetosIns = QStringLiteral(
    "Select CD_PROJETO From PROJ_PROJETOS_INS(:COD_PROJETO, :TITULO, :SUBTITULO, :COD_PESSOA, "
    ":COD_INSTITUICAO, :COD_GRUPOPESQUISA, :COD_LINHAPESQUISA, :COD_AREACONHECIMENTO, "
    ":COD_GAREACONHECIMENTO, :COD_SAREACONHECIMENTO, :DT_INICIO, :DT_TERMINO, :CARGAHORARIA, "
    ":RESUMO, :ARQUIVO_RTF, :PALAVRASCHAVE, :COD_MODALIDADE, :COD_EDITAL)");

// Also selectable. It returns CD_PROJETOEXTENSAO, the key the event and collection writes that
// follow depend on.
const QString SqlExtProjetosIns = QStringLiteral(
    "Select CD_PROJETOEXTENSAO From EXT_PROJETOS_INS(:COD_PROJETO, :COD_ATIVIDADE, :COD_PROGRAMA, "
    ":COD_LINHAPROGRAMATICA, :COD_AREATEMATICA, :COD_PROJETOEXTENSAO)");

// Writes the event header for the extension record. The event key it uses is read back afterwards
// through SqlEventoDoProjeto.
const QString SqlExtEventosIns = QStringLiteral(
    "execute procedure EXT_EVENTOS_INS(:COD_EVENTO, :COD_PROJETOEXTENSAO, :NUM_VAGAS_MIN, :NUM_VAGAS_MAX, "
    ":CARGA_HORARIA, :FREQ_MINIMA, :COMPLEMENTO)");

const QString SqlEventoDoProjeto = QStringLiteral(
    "Select COD_EVENTO From EXT_EVENTOS Where COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO");

// Called once per date/fee row. Every call uses the event key read back from EXT_EVENTOS.
const QString SqlDataTaxaEventos = QStringLiteral(
    "execute procedure EXT_DATATAXA_EVENTOS(:COD_EVENTO, :COD_TIPODATA, :DT_INICIO, :DT_FIM, :LOCAL_EVENTO, "
    ":COD_TIPOTAXA, :VALOR)");

// Used together with SqlInsertProjEdital during renewal: the delete runs first, so the
// project–edital pair is replaced rather than added a second time.
const QString SqlDeleteProjEdital = QStringLiteral(
    "Delete from PROJ_EDITAL where COD_EDITAL = :COD_EDITAL and COD_PROJETO = :COD_PROJETO");
// The new row's key comes from the generator PROJ_COD_PROJEDITAL_GEN, and the row is inserted with
// ATIVO set to 'S'.
const QString SqlInsertProjEdital = QStringLiteral(
    "insert into PROJ_EDITAL ( COD_PROJEDITAL, COD_EDITAL, COD_PROJETO, ATIVO) values "
    "( gen_id(PROJ_COD_PROJEDITAL_GEN, 1), :COD_EDITAL, :COD_PROJETO, 'S')");

// Run once per funding source. EDITAL is the external edital text, which is the same on every call
// for a given save.
const QString SqlFinanciamentoIns = QStringLiteral(
    "execute procedure PROJ_FINANCIAMENTO_INS(:COD_PROJETO, :COD_FINANCIAMENTO, :COD_EDITAL, :EDITAL)");

// Returns the plan's key as CD_PLANOTRABALHO, which gravaProjeto writes back into the plan row.
const QString SqlPlanoIns = QStringLiteral(
    "Select CD_PLANOTRABALHO From PROJ_PLANOTRABALHO_INS(:COD_PROJETO, :COD_PLANOTRABALHO, :COD_EDITAL, "
    ":COD_PESSOA, :COD_INSTITUICAO, :TITULO, :ARQUIVO)");

// Project header, text, questionnaire, team, links and extension complement.
int gravaCadastro(fb::Database &db, fb::Transaction &tr, const DadosProjeto &d, int *codExtensao)
{
    {
        // Step one of the order gravaCadastro keeps: auxiliary cleanup, then the header insert
        // (which gives the key), then the collections, then the extension part. Every later step
        // needs the key returned by the insert.
        fb::Query q(db, tr);
        q.setSql(SqlDeleteAuxiliares);
        q.setInt(QStringLiteral("COD_PROJETO"), d.codProjeto);
        q.exec();
    }

    // Stays 0 only if the insert routine's row gives 0. Everything written after this point uses
    // this value, not d.codProjeto.
    int projeto = 0;
    {
        fb::Query q(db, tr);
        q.setSql(SqlProjetosIns);
        q.setInt(QStringLiteral("COD_PROJETO"), d.codProjeto);
        q.setText(QStringLiteral("TITULO"), d.titulo);
        q.setText(QStringLiteral("SUBTITULO"), d.subtitulo);
        q.setInt(QStringLiteral("COD_PESSOA"), d.codPessoa);
        // qMax maps any negative key (no choice made) to 0 before it is sent; for example, -1
        // becomes 0.
        q.setInt(QStringLiteral("COD_INSTITUICAO"), qMax(0, d.codInstituicao));
        q.setInt(QStringLiteral("COD_GRUPOPESQUISA"), qMax(0, d.codGrupoPesquisa));
        q.setInt(QStringLiteral("COD_LINHAPESQUISA"), qMax(0, d.codLinhaPesquisa));
        // The group's knowledge areas are sent only when a group has been chosen; otherwise both
        // are sent as 0, whatever d holds.
        q.setInt(QStringLiteral("COD_AREACONHECIMENTO"), d.codGrupoPesquisa > 0 ? d.codAreaConhecimento : 0);
        q.setInt(QStringLiteral("COD_GAREACONHECIMENTO"), d.codGrupoPesquisa > 0 ? d.codGAreaConhecimento : 0);
        q.setInt(QStringLiteral("COD_SAREACONHECIMENTO"), qMax(0, d.codSAreaConhecimento));
        q.setDate(QStringLiteral("DT_INICIO"), d.inicio);
        q.setDate(QStringLiteral("DT_TERMINO"), d.termino);
        q.setText(QStringLiteral("CARGAHORARIA"), d.cargaHoraria);
        q.setText(QStringLiteral("RESUMO"), d.resumo);
        // An empty document is sent as SQL null rather than as an empty blob.
        if (d.arquivo.isEmpty())
            q.setNull(QStringLiteral("ARQUIVO_RTF"));
        else
            q.setBlob(QStringLiteral("ARQUIVO_RTF"), d.arquivo);
        q.setText(QStringLiteral("PALAVRASCHAVE"), d.palavrasChave);
        q.setInt(QStringLiteral("COD_MODALIDADE"), d.modalidade);
        q.setInt(QStringLiteral("COD_EDITAL"), qMax(0, d.codEdital));
        // Opened rather than executed because the routine returns the key as a row. Field is read
        // on the first row without an eof check.
        q.open();
        projeto = q.field(QStringLiteral("CD_PROJETO")).asInt();
        q.close();
    }

    // The collections are written in this order: documents, participants, links. All of them use
    // the key just returned.
    gravaColecoes(db, tr, RotinaColecao::Documentos, projeto, d);
    gravaColecoes(db, tr, RotinaColecao::Participantes, projeto, d);
    gravaColecoes(db, tr, RotinaColecao::Vinculos, projeto, d);

    *codExtensao = d.codProjetoExtensao;
    // Before this return, codExtensao is set to the incoming extension key, so non-extension
    // projects pass it through unchanged.
    if (d.modalidade != ModalidadeExtensao)
        return projeto;

    // The extension block runs only for ModalidadeExtensao. Its key is returned through
    // codExtensao only once the whole block has finished.
    int extensao = 0;
    {
        fb::Query q(db, tr);
        q.setSql(SqlExtProjetosIns);
        q.setInt(QStringLiteral("COD_PROJETO"), projeto);
        q.setInt(QStringLiteral("COD_ATIVIDADE"), d.codAtividade);
        q.setInt(QStringLiteral("COD_PROGRAMA"), qMax(0, d.codPrograma));
        q.setInt(QStringLiteral("COD_LINHAPROGRAMATICA"), d.codLinhaProgramatica);
        q.setInt(QStringLiteral("COD_AREATEMATICA"), d.codAreaTematica);
        q.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), d.codProjetoExtensao);
        q.open();
        extensao = q.field(QStringLiteral("CD_PROJETOEXTENSAO")).asInt();
        q.close();
    }
    // The extension collections are keyed by the extension record, not by the project.
    gravaColecoes(db, tr, RotinaColecao::Extensao, extensao, d);
    {
        fb::Query q(db, tr);
        q.setSql(SqlExtEventosIns);
        // Uses the first event row's key, or 0 when there are no event rows.
        q.setInt(QStringLiteral("COD_EVENTO"), d.eventos.isEmpty() ? 0 : d.eventos.first().COD_EVENTO);
        q.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), extensao);
        q.setInt(QStringLiteral("NUM_VAGAS_MIN"), d.vagasMin);
        q.setInt(QStringLiteral("NUM_VAGAS_MAX"), d.vagasMax);
        q.setInt(QStringLiteral("CARGA_HORARIA"), d.cargaHorariaEvento);
        q.setDouble(QStringLiteral("FREQ_MINIMA"), d.frequencia);
        q.setText(QStringLiteral("COMPLEMENTO"), d.complemento);
        q.exec();
    }
    // Reads the event key back by the extension key. If several events exist, the first row
    // returned is the one taken; if none exist, the key stays 0.
    int evento = 0;
    {
        fb::Query q(db, tr);
        q.setSql(SqlEventoDoProjeto);
        q.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), extensao);
        q.open();
        // With no row, evento stays 0 and the date/fee rows below are written with event 0.
        if (!q.eof())
            evento = q.field(QStringLiteral("COD_EVENTO")).asInt();
        q.close();
    }
    {
        // A single prepared Query is reused, with parameters rebound for each row. An empty
        // eventos list writes nothing.
        fb::Query q(db, tr);
        q.setSql(SqlDataTaxaEventos);
        for (const LinhaEvento &e : d.eventos) {
            // Each row's own COD_EVENTO is ignored; every row is written against the key read back
            // above.
            q.setInt(QStringLiteral("COD_EVENTO"), evento);
            q.setInt(QStringLiteral("COD_TIPODATA"), e.COD_TIPODATA);
            q.setDateTime(QStringLiteral("DT_INICIO"), e.DT_INICIO);
            q.setDateTime(QStringLiteral("DT_FIM"), e.DT_FIM);
            q.setText(QStringLiteral("LOCAL_EVENTO"), e.LOCAL_EVENTO);
            q.setInt(QStringLiteral("COD_TIPOTAXA"), e.COD_TIPOTAXA);
            q.setDouble(QStringLiteral("VALOR"), e.VALOR);
            q.exec();
        }
    }
    *codExtensao = extensao;
    return projeto;
}

} // namespace

// Returns the text before the first '|' with trailing spaces removed, or the whole text when there
// is no '|'. Example: "Edital 5 | x" becomes "Edital 5", and "Edital 5" stays as it is.
QString textoInicial(const QString &texto)
{
    const int barra = texto.indexOf(u'|');
    QString r = barra < 0 ? texto : texto.left(barra);
    while (!r.isEmpty() && r.back() == u' ')
        r.chop(1);
    // r is used only when a bar was found; otherwise the original string is returned untouched,
    // trailing spaces included.
    return barra < 0 ? texto : r;
}

// Follows the ordering and rollback rules in the header. Renewals skip the project record itself
// and only rewrite the edital link, the funding sources and the plans.
void TDMDadosProjetos::gravaProjeto(DadosProjeto &d)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    // Everything before the save is already stored: the save is one unit.
    tr.commitRetaining();
    // The keys and plans are changed on local copies and copied back into d only after the commit,
    // so a thrown error leaves d exactly as it was passed in.
    int projeto = d.codProjeto;
    int extensao = d.codProjetoExtensao;
    QList<LinhaPlanoTrabalho> planos = d.planos;
    {
        // Every write below runs inside this scope; unidade.commit() near the end is what makes
        // them permanent.
        fb::RetainingScope unidade(tr);
        // In a renewal the project record is not rewritten and projeto stays d.codProjeto.
        if (!d.renovacao)
            projeto = gravaCadastro(db, tr, d, &extensao);

        // With no edital (codEdital of 0 or less), neither funding sources nor plans are written.
        if (d.codEdital > 0) {
            if (d.renovacao) {
                fb::Query del(db, tr);
                del.setSql(SqlDeleteProjEdital);
                del.setInt(QStringLiteral("COD_EDITAL"), d.codEdital);
                del.setInt(QStringLiteral("COD_PROJETO"), projeto);
                del.exec();
                // Re-adds the pair just deleted, so a renewal saved several times keeps a single
                // row for this project and edital.
                fb::Query ins(db, tr);
                ins.setSql(SqlInsertProjEdital);
                ins.setInt(QStringLiteral("COD_EDITAL"), d.codEdital);
                ins.setInt(QStringLiteral("COD_PROJETO"), projeto);
                ins.exec();
            }
            {
                fb::Query q(db, tr);
                q.setSql(SqlFinanciamentoIns);
                // Each Entrada's chave is the funding key; the edital and the external edital text
                // are the same on every call.
                for (const Entrada &e : d.fontes) {
                    q.setInt(QStringLiteral("COD_PROJETO"), projeto);
                    q.setInt(QStringLiteral("COD_FINANCIAMENTO"), e.chave);
                    q.setInt(QStringLiteral("COD_EDITAL"), d.codEdital);
                    q.setText(QStringLiteral("EDITAL"), d.editalExterno);
                    q.exec();
                }
            }
            fb::Query q(db, tr);
            q.setSql(SqlPlanoIns);
            for (LinhaPlanoTrabalho &p : planos) {
                // Only plans not yet implemented ("N") that belong to the logged-in person are
                // sent; every other plan is copied back unchanged.
                if (p.IMPLEMENTADO != QLatin1String("N") || p.COD_ORIENTADOR != d.codPessoaLogada)
                    continue;
                q.setInt(QStringLiteral("COD_PROJETO"), projeto);
                q.setInt(QStringLiteral("COD_PLANOTRABALHO"), p.COD_PLANO);
                q.setInt(QStringLiteral("COD_EDITAL"), d.codEdital);
                q.setInt(QStringLiteral("COD_PESSOA"), d.codPessoaLogada);
                q.setInt(QStringLiteral("COD_INSTITUICAO"), p.COD_CAMPUS);
                q.setText(QStringLiteral("TITULO"), p.TITULO);
                if (p.ARQUIVO.isEmpty())
                    q.setNull(QStringLiteral("ARQUIVO"));
                else
                    q.setBlob(QStringLiteral("ARQUIVO"), p.ARQUIVO);
                // p.COD_PLANO is overwritten with the key the routine returns, so a new plan gets
                // its key here.
                q.open();
                p.COD_PLANO = q.field(QStringLiteral("CD_PLANOTRABALHO")).asInt();
                q.close();
                // The plan is stamped with the edital it was just written under.
                p.COD_EDITAL = d.codEdital;
                p.NUM_EDITAL = d.numEdital;
            }
        }
        // The commit happens only if every step above succeeded; an exception skips it and leaves
        // the scope uncommitted.
        unidade.commit();
    }
    // Reached only after the commit, so d gets the new keys only when the save succeeded.
    d.codProjeto = projeto;
    d.codProjetoExtensao = extensao;
    d.planos = planos;
}

// Each of the three statements is committed as soon as it runs, so if a later statement fails, the
// earlier deletions stay committed.
void TDMDadosProjetos::excluiProjeto(int codProjeto)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    // Order: the project row, then its plans, then the auxiliary routine, all for the same
    // COD_PROJETO.
    const QStringList comandos = {QStringLiteral("Delete from PROJ_PROJETOS Where COD_PROJETO = :COD_PROJETO"),
                                  QStringLiteral("Delete from PROJ_PLANOTRABALHO Where COD_PROJETO = :COD_PROJETO"),
                                  QStringLiteral("execute procedure PROJ_DELETE_AUXILIARES(:COD_PROJETO)")};
    for (const QString &sql : comandos) {
        fb::Query q(db, tr);
        q.setSql(sql);
        q.setInt(QStringLiteral("COD_PROJETO"), codProjeto);
        q.exec();
        // commitRetaining keeps the transaction open for whoever shares tr_ after the commit.
        tr.commitRetaining();
    }
}

// Deletes a single plan by its key and commits at once; other plans of the project are not
// touched.
void TDMDadosProjetos::excluiPlano(int codPlano)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    fb::Query q(db, tr);
    q.setSql(QStringLiteral("Delete from PROJ_PLANOTRABALHO Where COD_PLANOTRABALHO = :COD_PLANOTRABALHO"));
    q.setInt(QStringLiteral("COD_PLANOTRABALHO"), codPlano);
    q.exec();
    tr.commitRetaining();
}

namespace {


// Every row of a select, by column name.
template <typename Parametros>
QList<QVariantMap> linhas(fb::Database &db, fb::Transaction &tr, const QString &sql, Parametros parametros,
                          const QStringList &naoLidas = {})
{
    // Reads every row into a map by column name, skipping columns listed in naoLidas. The callback
    // binds the parameters before open, and fields are read by index, in the order given by
    // columnNames.
    fb::Query q(db, tr);
    q.setSql(sql);
    parametros(q);
    q.open();
    const QStringList colunas = q.columnNames();
    QList<QVariantMap> r;
    for (; !q.eof(); q.next()) {
        QVariantMap m;
        // naoLidas is checked per column on every row, so the skipped columns never appear in the
        // maps, not even as null.
        for (int i = 0; i < colunas.size(); ++i)
            if (!naoLidas.contains(colunas.at(i)))
                m.insert(colunas.at(i), valorDaColuna(q.field(i)));
        r << m;
    }
    q.close();
    return r;
}

// Shortcut for a statement with a single integer parameter.
QList<QVariantMap> doProjeto(fb::Database &db, fb::Transaction &tr, const QString &sql, const QString &parametro,
                             int chave)
{
    return linhas(db, tr, sql, [&](fb::Query &q) { q.setInt(parametro, chave); });
}

} // namespace

// Every matching row is returned as a map, ordered by title. Callers open a project by passing one
// of these maps to carregaProjeto.
QList<QVariantMap> TDMDadosProjetos::localizaProjetos(const QString &titulo, int codPessoa)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    return linhas(db, tr,
                  QStringLiteral("Select * From PROJ_PROJETOS_LOCALIZA(:TITULO, :CD_PESSOA) Order By TITULO collate WIN_PTBR"),
                  [&](fb::Query &q) {
                      q.setText(QStringLiteral("TITULO"), titulo);
                      q.setInt(QStringLiteral("CD_PESSOA"), codPessoa);
                  },
                  // the documents are read when a project is opened, not at every keystroke
                  {QStringLiteral("RESUMO"), QStringLiteral("ARQUIVO_RTF")});
}

// Returns an empty map when PROJ_ARQUIVO has no row for the project, and the first row otherwise.
QVariantMap TDMDadosProjetos::textoDoProjeto(int codProjeto)
{
    const QList<QVariantMap> r = linhas(
        db_, tr_, QStringLiteral("Select RESUMO, ARQUIVO_RTF From PROJ_ARQUIVO Where COD_PROJETO = :COD_PROJETO"),
        [&](fb::Query &q) { q.setInt(QStringLiteral("COD_PROJETO"), codProjeto); });
    return r.isEmpty() ? QVariantMap() : r.first();
}

// Any other columns the routine returns are passed through in the map as they are.
QVariantMap TDMDadosProjetos::alteracaoPermitida(int codProjeto, int codProjetoImp, int codPlano, int codPessoa)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    const QList<QVariantMap> r = linhas(
        db, tr,
        QStringLiteral("Select * From PROJ_PROJETOS_ALT_REN(:COD_PROJETO, :COD_PROJETO_IMP, :COD_PLANO, :COD_PESSOA)"),
        [&](fb::Query &q) {
            q.setInt(QStringLiteral("COD_PROJETO"), codProjeto);
            q.setInt(QStringLiteral("COD_PROJETO_IMP"), codProjetoImp);
            q.setInt(QStringLiteral("COD_PLANO"), codPlano);
            q.setInt(QStringLiteral("COD_PESSOA"), codPessoa);
        });
    // With no row, only COD_ALTERACAO is present; COD_EDITAL and COD_EDITAL_RENOVACAO are then
    // missing from the map.
    if (r.isEmpty())
        return {{QStringLiteral("COD_ALTERACAO"), 0}};
    return r.first();
}

// Reads the funding sources for the edital, then the collections, then the plans. The event data
// is read only when codProjetoExtensao is positive and an event exists.
SubRegistros TDMDadosProjetos::carregaSubRegistros(int codProjeto, int codProjetoImp, int codEdital,
                                                   int codProjetoExtensao)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    SubRegistros s;
    const QString P = QStringLiteral("COD_PROJETO");
    // Both helpers return an empty string or 0 when the column is missing or null.
    auto txt = [](const QVariantMap &m, const char *c) { return m.value(QLatin1String(c)).toString(); };
    auto num = [](const QVariantMap &m, const char *c) { return m.value(QLatin1String(c)).toInt(); };

    for (const QVariantMap &m :
         linhas(db, tr,
                QStringLiteral("select distinct G.COD_FINANCIAMENTO, G.DESCRICAO, F.EDITAL from PROJ_FINANCIAMENTO F "
                               "join GER_FINANCIAMENTO G on G.COD_FINANCIAMENTO = F.COD_FINANCIAMENTO "
                               "where F.COD_PROJETO = :COD_PROJETO and F.COD_EDITAL = :COD_EDITAL "
                               "order by G.DESCRICAO collate WIN_PTBR"),
                [&](fb::Query &q) {
                    q.setInt(P, codProjeto);
                    q.setInt(QStringLiteral("COD_EDITAL"), codEdital);
                })) {
        // Each source becomes an Entrada built from DESCRICAO, 0 and COD_FINANCIAMENTO, in that
        // order.
        s.fontes << Entrada{txt(m, "DESCRICAO"), 0, num(m, "COD_FINANCIAMENTO")};
        // Each row overwrites the value, so editalExterno ends up with the EDITAL of the last row,
        // or stays empty when there are no rows.
        s.editalExterno = txt(m, "EDITAL");
    }

    // The collections are filled by both keys: the project and the extension record.
    carregaColecoes(db, tr, s, codProjeto, codProjetoExtensao);

    for (const QVariantMap &m :
         linhas(db, tr, QStringLiteral("Select * From PROJ_PLANOTRABALHO_LOCALIZA(:COD_PROJETO, :COD_PROJETO_IMP)"),
                [&](fb::Query &q) {
                    q.setInt(P, codProjeto);
                    q.setInt(QStringLiteral("COD_PROJETO_IMP"), codProjetoImp);
                })) {
        LinhaPlanoTrabalho l;
        l.COD_PLANO = num(m, "COD_PLANOTRABALHO");
        l.TITULO = txt(m, "TITULO");
        l.ORIENTADOR = txt(m, "NOMECOMPLETO");
        l.COD_ORIENTADOR = num(m, "COD_PESSOA");
        l.COD_EDITAL = num(m, "COD_EDITAL");
        l.COD_IMP = num(m, "COD_PLANOTRABALHO_IMP");
        l.COD_CAMPUS = num(m, "COD_INSTITUICAO");
        l.IMPLEMENTADO = txt(m, "IMPLEMENTADO");
        // ARQUIVO is read straight as bytes; a null column gives an empty QByteArray.
        l.ARQUIVO = m.value(QStringLiteral("ARQUIVO")).toByteArray();
        l.NUM_EDITAL = txt(m, "NUM_EDITAL");
        s.planos << l;
    }

    // Projects without an extension record get no event data; temEvento keeps its default.
    if (codProjetoExtensao <= 0)
        return s;
    const QString X = QStringLiteral("COD_PROJETOEXTENSAO");
    const QList<QVariantMap> eventos = doProjeto(
        db, tr,
        QStringLiteral("select COD_EVENTO, NUM_VAGAS_MIN, NUM_VAGAS_MAX, CARGA_HORARIA, FREQ_MINIMA, COMPLEMENTO "
                       "from EXT_EVENTOS where COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO order by COD_EVENTO"),
        X, codProjetoExtensao);
    // Only the first event, in COD_EVENTO order, is loaded; any further events are ignored.
    if (eventos.isEmpty())
        return s;
    const QVariantMap &ev = eventos.first();
    s.temEvento = true;
    s.vagasMin = num(ev, "NUM_VAGAS_MIN");
    s.vagasMax = num(ev, "NUM_VAGAS_MAX");
    s.cargaHorariaEvento = num(ev, "CARGA_HORARIA");
    s.frequencia = ev.value(QStringLiteral("FREQ_MINIMA")).toDouble();
    s.complemento = txt(ev, "COMPLEMENTO");
    const int codEvento = num(ev, "COD_EVENTO");
    // The detail rows are read for that one event, and each is stamped with its key.
    for (const QVariantMap &m :
         doProjeto(db, tr, QStringLiteral("Select * From EXT_EVENTOS_DETALHES(:COD_EVENTO)"), QStringLiteral("COD_EVENTO"),
                   codEvento)) {
        LinhaEvento e;
        e.COD_EVENTO = codEvento;
        e.LOCAL_EVENTO = txt(m, "LOCAL_EVENTO");
        e.COD_TIPODATA = num(m, "COD_TIPODATA");
        e.DATA = txt(m, "DATA");
        e.DT_INICIO = m.value(QStringLiteral("DT_INICIO")).toDateTime();
        e.DT_FIM = m.value(QStringLiteral("DT_FIM")).toDateTime();
        e.COD_TIPOTAXA = num(m, "COD_TIPOTAXA");
        e.TAXA = txt(m, "TAXA");
        e.VALOR = m.value(QStringLiteral("VALOR")).toDouble();
        s.eventos << e;
    }
    return s;
}

// linhaBusca is one row from localizaProjetos. The text columns it lacks are merged in before any
// field is read.
DadosProjeto TDMDadosProjetos::carregaProjeto(const QVariantMap &linhaBusca)
{
    QVariantMap l = linhaBusca;
    auto num = [&](const char *c) { return l.value(QLatin1String(c)).toInt(); };
    auto txt = [&](const char *c) { return l.value(QLatin1String(c)).toString(); };
    DadosProjeto d;
    d.codProjeto = num("COD_PROJETO");
    // QVariantMap::insert(map) overwrites matching keys, so RESUMO and ARQUIVO_RTF from
    // PROJ_ARQUIVO replace any values already in the row.
    l.insert(textoDoProjeto(d.codProjeto));
    d.codProjetoExtensao = num("COD_PROJETOEXTENSAO");
    d.codEdital = num("COD_EDITAL");
    // Assigns only the SubRegistros part of d, leaving the keys set above untouched; the header
    // fields are filled after this.
    static_cast<SubRegistros &>(d) = carregaSubRegistros(d.codProjeto, num("COD_PROJETO_IMP"), d.codEdital,
                                                          d.codProjetoExtensao);
    d.codPessoa = num("COD_PESSOA");
    d.modalidade = num("COD_MODALIDADE");
    d.titulo = txt("TITULO");
    d.subtitulo = txt("SUBTITULO");
    d.codInstituicao = num("COD_INSTITUICAO");
    d.codGrupoPesquisa = num("COD_GRUPOPESQUISA");
    d.codLinhaPesquisa = num("COD_LINHAPESQUISA");
    d.codSAreaConhecimento = num("COD_SAREACONHECIMENTO");
    d.inicio = l.value(QStringLiteral("DT_INICIO")).toDate();
    d.termino = l.value(QStringLiteral("DT_TERMINO")).toDate();
    d.cargaHoraria = txt("CARGAHORARIA");
    d.resumo = txt("RESUMO");
    d.arquivo = l.value(QStringLiteral("ARQUIVO_RTF")).toByteArray();
    d.palavrasChave = txt("PALAVRASCHAVE");
    d.codAtividade = num("COD_ATIVIDADE");
    d.codPrograma = num("COD_PROGRAMA");
    d.codLinhaProgramatica = num("COD_LINHAPROGRAMATICA");
    d.codAreaTematica = num("COD_AREATEMATICA");
    return d;
}

// DISTINCT gives each funding source once, even when several scholarship holders share it.
QList<Entrada> TDMDadosProjetos::fontesDosBolsistas(int codProjeto, int codEdital)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    QList<Entrada> r;
    for (const QVariantMap &m :
         linhas(db, tr,
                QStringLiteral("select distinct G.COD_FINANCIAMENTO, G.DESCRICAO from PROJ_BOLSISTAXPROJETO B "
                               "join GER_FINANCIAMENTO G on G.COD_FINANCIAMENTO = B.COD_FINANCIAMENTO "
                               "join PROJ_PLANOTRABALHO T on T.COD_PLANOTRABALHO = B.COD_PLANOTRABALHO "
                               "where B.COD_PROJETO = :COD_PROJETO and T.COD_EDITAL = :COD_EDITAL"),
                [&](fb::Query &q) {
                    q.setInt(QStringLiteral("COD_PROJETO"), codProjeto);
                    q.setInt(QStringLiteral("COD_EDITAL"), codEdital);
                }))
        r << Entrada{m.value(QStringLiteral("DESCRICAO")).toString(), 0,
                     m.value(QStringLiteral("COD_FINANCIAMENTO")).toInt()};
    return r;
}

// Replaces CDSProjetos with the person's active projects from the central connection, which must
// already be connected.
void TDMDadosProjetos::buscaCandidatos(int codPessoa, int codProjetoImp)
{
    fb::Database &reitoria = DBReitoria();
    // A transaction of its own on the central database; it is unrelated to tr_.
    fb::Transaction tr(reitoria);
    fb::Query q(reitoria, tr);
    // The first branch returns projects where the person is an adviser, with titles uppercased;
    // the second returns projects the person owns, except COD_PROJETO_IMP. "order by 2" sorts the
    // union by its second column, the title.
    q.setSql(QStringLiteral(
        "select distinct P.COD_PROJETO, upper(P.TITULO) as TITULO from PROJ_PROJETOS P "
        "join PROJ_ORIENTADORXPROJETO O on O.COD_PROJETO = P.COD_PROJETO "
        "where O.COD_PESSOA = :COD_PESSOA and P.ATIVO = 'S' "
        "union "
        "select distinct P.COD_PROJETO, P.TITULO from PROJ_PROJETOS P "
        "where P.COD_PESSOA = :COD_PESSOA and P.COD_PROJETO <> :COD_PROJETO_IMP and P.ATIVO = 'S' "
        "order by 2 collate WIN_PTBR"));
    q.setInt(QStringLiteral("COD_PESSOA"), codPessoa);
    q.setInt(QStringLiteral("COD_PROJETO_IMP"), codProjetoImp);
    q.open();
    // The table is cleared only after open succeeds, so if the query fails, the previous rows are
    // kept.
    CDSProjetos.clear();
    for (; !q.eof(); q.next())
        CDSProjetos << LinhaProjeto{q.field(QStringLiteral("COD_PROJETO")).asInt(),
                                    q.field(QStringLiteral("TITULO")).asString()};
    q.close();
}

} // namespace projects
