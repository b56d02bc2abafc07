// The data module's statements on stored projects: the save through the
// local routines, deletion, search and loading.
#include "projects/UDMDadosProjetos.h"

#include "projects/DadosProjeto.h"

#include "fb/Query.h"
#include "fb/Transaction.h"
#include "projects/Validacao.h"

namespace projects {

namespace {

const QString SqlDeleteAuxiliares = QStringLiteral("execute procedure PROJ_DELETE_AUXILIARES(:COD_PROJETO)");

const QString SqlProjetosIns = QStringLiteral(
    "Select CD_PROJETO From PROJ_PROJETOS_INS(:COD_PROJETO, :TITULO, :SUBTITULO, :COD_PESSOA, "
    ":COD_INSTITUICAO, :COD_GRUPOPESQUISA, :COD_LINHAPESQUISA, :COD_AREACONHECIMENTO, "
    ":COD_GAREACONHECIMENTO, :COD_SAREACONHECIMENTO, :DT_INICIO, :DT_TERMINO, :CARGAHORARIA, "
    ":RESUMO, :ARQUIVO_RTF, :PALAVRASCHAVE, :COD_MODALIDADE, :COD_EDITAL)");

const QString SqlCepIns = QStringLiteral(
    "execute procedure PROJ_CEP_INS(:COD_PROJETO, :COD_OUTROSDOC, :NUM_PROTOCOLO, :COD_QUESTIONARIO, :RESPOSTA)");

const QString SqlParticipantesIns = QStringLiteral(
    "execute procedure PROJ_PARTICIPANTES_INS(:COD_PROJETO, :COD_PESSOA, :CARGAHORARIA_ORIENTADOR, "
    ":NOME_PARTICIPANTE, :COD_TIPOPARTICIPANTE, :CARGAHORARIA_PARTICIPANTE, :COD_AUXILIAR, "
    ":CARGAHORARIA_AUXILIAR)");

const QString SqlVinculosIns = QStringLiteral(
    "execute procedure PROJ_VINCULOS_INS(:COD_PROJETO, :COD_PROJETOVINCULADO, :TITULO, :NOME_INSTITUICAO, "
    ":COD_CURSO, :DESCRICAO, :COD_AREAVINCULADA, :COD_RECURSO, :VALOR)");

const QString SqlExtProjetosIns = QStringLiteral(
    "Select CD_PROJETOEXTENSAO From EXT_PROJETOS_INS(:COD_PROJETO, :COD_ATIVIDADE, :COD_PROGRAMA, "
    ":COD_LINHAPROGRAMATICA, :COD_AREATEMATICA, :COD_PROJETOEXTENSAO)");

const QString SqlExtAuxiliaresIns = QStringLiteral(
    "execute procedure EXT_AUXILIARES_INS(:COD_PROJETOEXTENSAO, :COD_AREACONHECIMENTO, :COD_AREATEMATICA, "
    ":COD_DEPARTAMENTO, :COD_PUBLICO, :QUANTIDADE)");

const QString SqlExtEventosIns = QStringLiteral(
    "execute procedure EXT_EVENTOS_INS(:COD_EVENTO, :COD_PROJETOEXTENSAO, :NUM_VAGAS_MIN, :NUM_VAGAS_MAX, "
    ":CARGA_HORARIA, :FREQ_MINIMA, :COMPLEMENTO)");

const QString SqlEventoDoProjeto = QStringLiteral(
    "Select COD_EVENTO From EXT_EVENTOS Where COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO");

const QString SqlDataTaxaEventos = QStringLiteral(
    "execute procedure EXT_DATATAXA_EVENTOS(:COD_EVENTO, :COD_TIPODATA, :DT_INICIO, :DT_FIM, :LOCAL_EVENTO, "
    ":COD_TIPOTAXA, :VALOR)");

const QString SqlDeleteProjEdital = QStringLiteral(
    "Delete from PROJ_EDITAL where COD_EDITAL = :COD_EDITAL and COD_PROJETO = :COD_PROJETO");
const QString SqlInsertProjEdital = QStringLiteral(
    "insert into PROJ_EDITAL ( COD_PROJEDITAL, COD_EDITAL, COD_PROJETO, ATIVO) values "
    "( gen_id(PROJ_COD_PROJEDITAL_GEN, 1), :COD_EDITAL, :COD_PROJETO, 'S')");

const QString SqlFinanciamentoIns = QStringLiteral(
    "execute procedure PROJ_FINANCIAMENTO_INS(:COD_PROJETO, :COD_FINANCIAMENTO, :COD_EDITAL, :EDITAL)");

const QString SqlPlanoIns = QStringLiteral(
    "Select CD_PLANOTRABALHO From PROJ_PLANOTRABALHO_INS(:COD_PROJETO, :COD_PLANOTRABALHO, :COD_EDITAL, "
    ":COD_PESSOA, :COD_INSTITUICAO, :TITULO, :ARQUIVO)");

void cepIns(fb::Query &q, int projeto, int outrosDoc, const QString &protocolo, int questao, const QString &resposta)
{
    q.setInt(QStringLiteral("COD_PROJETO"), projeto);
    q.setInt(QStringLiteral("COD_OUTROSDOC"), outrosDoc);
    q.setText(QStringLiteral("NUM_PROTOCOLO"), protocolo);
    q.setInt(QStringLiteral("COD_QUESTIONARIO"), questao);
    q.setText(QStringLiteral("RESPOSTA"), resposta);
    q.exec();
}

struct Participante {
    int pessoa = 0, chOrientador = 0;
    QString nome;
    int tipo = 0, chParticipante = 0, auxiliar = 0, chAuxiliar = 0;
};

void participantesIns(fb::Query &q, int projeto, const Participante &p)
{
    q.setInt(QStringLiteral("COD_PROJETO"), projeto);
    q.setInt(QStringLiteral("COD_PESSOA"), p.pessoa);
    q.setInt(QStringLiteral("CARGAHORARIA_ORIENTADOR"), p.chOrientador);
    q.setText(QStringLiteral("NOME_PARTICIPANTE"), p.nome);
    q.setInt(QStringLiteral("COD_TIPOPARTICIPANTE"), p.tipo);
    q.setInt(QStringLiteral("CARGAHORARIA_PARTICIPANTE"), p.chParticipante);
    q.setInt(QStringLiteral("COD_AUXILIAR"), p.auxiliar);
    q.setInt(QStringLiteral("CARGAHORARIA_AUXILIAR"), p.chAuxiliar);
    q.exec();
}

struct Vinculo {
    int projetoVinculado = 0;
    QString titulo;
    int curso = 0;
    QString descricao;
    int areaVinculada = 0, recurso = 0;
    double valor = 0;
};

void vinculosIns(fb::Query &q, int projeto, const Vinculo &v)
{
    q.setInt(QStringLiteral("COD_PROJETO"), projeto);
    q.setInt(QStringLiteral("COD_PROJETOVINCULADO"), v.projetoVinculado);
    q.setText(QStringLiteral("TITULO"), v.titulo);
    q.setText(QStringLiteral("NOME_INSTITUICAO"), QString());
    q.setInt(QStringLiteral("COD_CURSO"), v.curso);
    q.setText(QStringLiteral("DESCRICAO"), v.descricao);
    q.setInt(QStringLiteral("COD_AREAVINCULADA"), v.areaVinculada);
    q.setInt(QStringLiteral("COD_RECURSO"), v.recurso);
    q.setDouble(QStringLiteral("VALOR"), v.valor);
    q.exec();
}

void extAuxiliaresIns(fb::Query &q, int extensao, int area, int tematica, int departamento, int publico,
                      int quantidade)
{
    q.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), extensao);
    q.setInt(QStringLiteral("COD_AREACONHECIMENTO"), area);
    q.setInt(QStringLiteral("COD_AREATEMATICA"), tematica);
    q.setInt(QStringLiteral("COD_DEPARTAMENTO"), departamento);
    q.setInt(QStringLiteral("COD_PUBLICO"), publico);
    q.setInt(QStringLiteral("QUANTIDADE"), quantidade);
    q.exec();
}

// Project header, text, questionnaire, team, links and extension complement.
int gravaCadastro(fb::Database &db, fb::Transaction &tr, const DadosProjeto &d, int *codExtensao)
{
    {
        fb::Query q(db, tr);
        q.setSql(SqlDeleteAuxiliares);
        q.setInt(QStringLiteral("COD_PROJETO"), d.codProjeto);
        q.exec();
    }

    int projeto = 0;
    {
        fb::Query q(db, tr);
        q.setSql(SqlProjetosIns);
        q.setInt(QStringLiteral("COD_PROJETO"), d.codProjeto);
        q.setText(QStringLiteral("TITULO"), d.titulo);
        q.setText(QStringLiteral("SUBTITULO"), d.subtitulo);
        q.setInt(QStringLiteral("COD_PESSOA"), d.codPessoa);
        q.setInt(QStringLiteral("COD_INSTITUICAO"), qMax(0, d.codInstituicao));
        q.setInt(QStringLiteral("COD_GRUPOPESQUISA"), qMax(0, d.codGrupoPesquisa));
        q.setInt(QStringLiteral("COD_LINHAPESQUISA"), qMax(0, d.codLinhaPesquisa));
        q.setInt(QStringLiteral("COD_AREACONHECIMENTO"), d.codGrupoPesquisa > 0 ? d.codAreaConhecimento : 0);
        q.setInt(QStringLiteral("COD_GAREACONHECIMENTO"), d.codGrupoPesquisa > 0 ? d.codGAreaConhecimento : 0);
        q.setInt(QStringLiteral("COD_SAREACONHECIMENTO"), qMax(0, d.codSAreaConhecimento));
        q.setDate(QStringLiteral("DT_INICIO"), d.inicio);
        q.setDate(QStringLiteral("DT_TERMINO"), d.termino);
        q.setText(QStringLiteral("CARGAHORARIA"), d.cargaHoraria);
        q.setText(QStringLiteral("RESUMO"), d.resumo);
        if (d.arquivo.isEmpty())
            q.setNull(QStringLiteral("ARQUIVO_RTF"));
        else
            q.setBlob(QStringLiteral("ARQUIVO_RTF"), d.arquivo);
        q.setText(QStringLiteral("PALAVRASCHAVE"), d.palavrasChave);
        q.setInt(QStringLiteral("COD_MODALIDADE"), d.modalidade);
        q.setInt(QStringLiteral("COD_EDITAL"), qMax(0, d.codEdital));
        q.open();
        projeto = q.field(QStringLiteral("CD_PROJETO")).asInt();
        q.close();
    }

    {
        fb::Query q(db, tr);
        q.setSql(SqlCepIns);
        for (const LinhaCEP &l : d.questionario)
            cepIns(q, projeto, 0, QString(), l.CODIGO_QUESTAO, l.RESPOSTA);
        for (const Entrada &e : d.documentos)
            cepIns(q, projeto, e.chave, textoInicial(e.texto), 0, QString());
    }

    {
        fb::Query q(db, tr);
        q.setSql(SqlParticipantesIns);
        for (const Entrada &e : d.orientadores) {
            Participante p;
            p.pessoa = e.chave;
            p.chOrientador = e.valor;
            participantesIns(q, projeto, p);
        }
        for (const Entrada &e : d.auxiliares) {
            Participante p;
            p.auxiliar = e.chave;
            p.chAuxiliar = e.valor;
            participantesIns(q, projeto, p);
        }
        for (const Entrada &e : d.participantes) {
            Participante p;
            p.nome = textoInicial(e.texto);
            p.tipo = e.chave;
            p.chParticipante = e.valor;
            participantesIns(q, projeto, p);
        }
    }

    {
        fb::Query q(db, tr);
        q.setSql(SqlVinculosIns);
        for (const Entrada &e : d.entidades) {
            Vinculo v;
            v.descricao = textoInicial(e.texto);
            vinculosIns(q, projeto, v);
        }
        for (const Entrada &e : d.vincOrgaos) {
            Vinculo v;
            v.areaVinculada = e.chave;
            vinculosIns(q, projeto, v);
        }
        for (const Entrada &e : d.vincProjetos) {
            Vinculo v;
            v.projetoVinculado = e.chave;
            v.titulo = textoInicial(e.texto);
            vinculosIns(q, projeto, v);
        }
        for (const Entrada &e : d.vincCursos) {
            Vinculo v;
            v.curso = e.chave;
            vinculosIns(q, projeto, v);
        }
        for (const LinhaRecurso &r : d.recursos) {
            Vinculo v;
            v.recurso = r.COD_RECURSO;
            v.valor = r.VALOR;
            vinculosIns(q, projeto, v);
        }
    }

    *codExtensao = d.codProjetoExtensao;
    if (d.modalidade != ModalidadeExtensao)
        return projeto;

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
    {
        fb::Query q(db, tr);
        q.setSql(SqlExtAuxiliaresIns);
        for (int k : d.demaisAreas)
            extAuxiliaresIns(q, extensao, 0, k, 0, 0, 0);
        for (int k : d.areasConhecimento)
            extAuxiliaresIns(q, extensao, k, 0, 0, 0, 0);
        for (const Entrada &e : d.departamentos)
            extAuxiliaresIns(q, extensao, 0, 0, e.chave, 0, 0);
        for (const Entrada &e : d.publicos)
            extAuxiliaresIns(q, extensao, 0, 0, 0, e.chave, e.valor);
    }
    {
        fb::Query q(db, tr);
        q.setSql(SqlExtEventosIns);
        q.setInt(QStringLiteral("COD_EVENTO"), d.eventos.isEmpty() ? 0 : d.eventos.first().COD_EVENTO);
        q.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), extensao);
        q.setInt(QStringLiteral("NUM_VAGAS_MIN"), d.vagasMin);
        q.setInt(QStringLiteral("NUM_VAGAS_MAX"), d.vagasMax);
        q.setInt(QStringLiteral("CARGA_HORARIA"), d.cargaHorariaEvento);
        q.setDouble(QStringLiteral("FREQ_MINIMA"), d.frequencia);
        q.setText(QStringLiteral("COMPLEMENTO"), d.complemento);
        q.exec();
    }
    int evento = 0;
    {
        fb::Query q(db, tr);
        q.setSql(SqlEventoDoProjeto);
        q.setInt(QStringLiteral("COD_PROJETOEXTENSAO"), extensao);
        q.open();
        if (!q.eof())
            evento = q.field(QStringLiteral("COD_EVENTO")).asInt();
        q.close();
    }
    {
        fb::Query q(db, tr);
        q.setSql(SqlDataTaxaEventos);
        for (const LinhaEvento &e : d.eventos) {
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

QString textoInicial(const QString &texto)
{
    const int barra = texto.indexOf(u'|');
    QString r = barra < 0 ? texto : texto.left(barra);
    while (!r.isEmpty() && r.back() == u' ')
        r.chop(1);
    return barra < 0 ? texto : r;
}

void TDMDadosProjetos::gravaProjeto(DadosProjeto &d)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    // Everything before the save is already stored: the save is one unit.
    tr.commitRetaining();
    int projeto = d.codProjeto;
    int extensao = d.codProjetoExtensao;
    QList<LinhaPlanoTrabalho> planos = d.planos;
    try {
        if (!d.renovacao)
            projeto = gravaCadastro(db, tr, d, &extensao);

        if (d.codEdital > 0) {
            if (d.renovacao) {
                fb::Query del(db, tr);
                del.setSql(SqlDeleteProjEdital);
                del.setInt(QStringLiteral("COD_EDITAL"), d.codEdital);
                del.setInt(QStringLiteral("COD_PROJETO"), projeto);
                del.exec();
                fb::Query ins(db, tr);
                ins.setSql(SqlInsertProjEdital);
                ins.setInt(QStringLiteral("COD_EDITAL"), d.codEdital);
                ins.setInt(QStringLiteral("COD_PROJETO"), projeto);
                ins.exec();
            }
            {
                fb::Query q(db, tr);
                q.setSql(SqlFinanciamentoIns);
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
                q.open();
                p.COD_PLANO = q.field(QStringLiteral("CD_PLANOTRABALHO")).asInt();
                q.close();
                p.COD_EDITAL = d.codEdital;
                p.NUM_EDITAL = d.numEdital;
            }
        }
        tr.commitRetaining();
    } catch (...) {
        tr.rollbackRetaining();
        throw;
    }
    d.codProjeto = projeto;
    d.codProjetoExtensao = extensao;
    d.planos = planos;
}

void TDMDadosProjetos::excluiProjeto(int codProjeto)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    const QStringList comandos = {QStringLiteral("Delete from PROJ_PROJETOS Where COD_PROJETO = :COD_PROJETO"),
                                  QStringLiteral("Delete from PROJ_PLANOTRABALHO Where COD_PROJETO = :COD_PROJETO"),
                                  QStringLiteral("execute procedure PROJ_DELETE_AUXILIARES(:COD_PROJETO)")};
    for (const QString &sql : comandos) {
        fb::Query q(db, tr);
        q.setSql(sql);
        q.setInt(QStringLiteral("COD_PROJETO"), codProjeto);
        q.exec();
        tr.commitRetaining();
    }
}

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
    fb::Query q(db, tr);
    q.setSql(sql);
    parametros(q);
    q.open();
    const QStringList colunas = q.columnNames();
    QList<QVariantMap> r;
    for (; !q.eof(); q.next()) {
        QVariantMap m;
        for (int i = 0; i < colunas.size(); ++i)
            if (!naoLidas.contains(colunas.at(i)))
                m.insert(colunas.at(i), valorDaColuna(q.field(i)));
        r << m;
    }
    q.close();
    return r;
}

QList<QVariantMap> doProjeto(fb::Database &db, fb::Transaction &tr, const QString &sql, const QString &parametro,
                             int chave)
{
    return linhas(db, tr, sql, [&](fb::Query &q) { q.setInt(parametro, chave); });
}

} // namespace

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

QVariantMap TDMDadosProjetos::textoDoProjeto(int codProjeto)
{
    const QList<QVariantMap> r = linhas(
        db_, tr_, QStringLiteral("Select RESUMO, ARQUIVO_RTF From PROJ_ARQUIVO Where COD_PROJETO = :COD_PROJETO"),
        [&](fb::Query &q) { q.setInt(QStringLiteral("COD_PROJETO"), codProjeto); });
    return r.isEmpty() ? QVariantMap() : r.first();
}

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
    if (r.isEmpty())
        return {{QStringLiteral("COD_ALTERACAO"), 0}};
    return r.first();
}

SubRegistros TDMDadosProjetos::carregaSubRegistros(int codProjeto, int codProjetoImp, int codEdital,
                                                   int codProjetoExtensao)
{
    fb::Database &db = db_;
    fb::Transaction &tr = tr_;
    SubRegistros s;
    const QString P = QStringLiteral("COD_PROJETO");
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
        s.fontes << Entrada{txt(m, "DESCRICAO"), 0, num(m, "COD_FINANCIAMENTO")};
        s.editalExterno = txt(m, "EDITAL");
    }

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select Q.COD_QUESTIONARIO, Q.DESCRICAO, Q.OBSERVACOES, P.RESPOSTA "
                                  "from PROJ_PROJETOXQUESTIONARIO P join GER_QUESTIONARIO Q "
                                  "on Q.COD_QUESTIONARIO = P.COD_QUESTIONARIO where P.COD_PROJETO = :COD_PROJETO "
                                  "order by Q.COD_QUESTIONARIO"),
                   P, codProjeto)) {
        LinhaCEP l;
        l.CODIGO_QUESTAO = num(m, "COD_QUESTIONARIO");
        l.DESCRICAO = txt(m, "DESCRICAO");
        l.OBS = txt(m, "OBSERVACOES");
        l.RESPOSTA = txt(m, "RESPOSTA");
        s.questionario << l;
    }

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select D.NUM_PROTOCOLO, O.DESCRICAO, D.COD_OUTROSDOC from PROJ_OUTROSDOCXPROJETO D "
                                  "join PROJ_OUTROSDOCUMENTOS O on O.COD_OUTROSDOC = D.COD_OUTROSDOC "
                                  "where D.COD_PROJETO = :COD_PROJETO"),
                   P, codProjeto))
        s.documentos << Entrada{txt(m, "NUM_PROTOCOLO") + QStringLiteral(" | Órgão Emissor: ") + txt(m, "DESCRICAO"),
                                0, num(m, "COD_OUTROSDOC")};

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select distinct P.NOMECOMPLETO, O.COD_PESSOA, O.CARGAHORARIA "
                                  "from PROJ_ORIENTADORXPROJETO O join GER_PESSOA P on P.COD_PESSOA = O.COD_PESSOA "
                                  "where O.COD_PROJETO = :COD_PROJETO"),
                   P, codProjeto))
        s.orientadores << Entrada{txt(m, "NOMECOMPLETO") + QStringLiteral(" - Carga Horária: ") + txt(m, "CARGAHORARIA"),
                                  num(m, "CARGAHORARIA"), num(m, "COD_PESSOA")};

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select P.NOMECOMPLETO, X.COD_AUXILIAR, X.CARGAHORARIA from PROJ_AUXXPROJETO X "
                                  "join GER_AUXILIAR A on A.COD_AUXILIAR = X.COD_AUXILIAR "
                                  "join GER_PESSOA P on P.COD_PESSOA = A.COD_PESSOA "
                                  "where X.COD_PROJETO = :COD_PROJETO"),
                   P, codProjeto))
        s.auxiliares << Entrada{txt(m, "NOMECOMPLETO") + QStringLiteral(" | C.H. : ") + txt(m, "CARGAHORARIA"),
                                num(m, "CARGAHORARIA"), num(m, "COD_AUXILIAR")};

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select distinct X.COD_TIPOPARTICIPANTE, X.NOME_PARTICIPANTE, T.DESCRICAO, "
                                  "X.CARGA_HORARIA from PROJ_PARTICIPANTES X join GER_TIPOPARTICIPANTE T "
                                  "on T.COD_TIPOPARTICIPANTE = X.COD_TIPOPARTICIPANTE "
                                  "where X.COD_PROJETO = :COD_PROJETO"),
                   P, codProjeto))
        s.participantes << Entrada{txt(m, "NOME_PARTICIPANTE") + QStringLiteral(" | ") + txt(m, "DESCRICAO")
                                       + QStringLiteral(" | C.H.: ") + txt(m, "CARGA_HORARIA"),
                                   num(m, "CARGA_HORARIA"), num(m, "COD_TIPOPARTICIPANTE")};

    for (const QVariantMap &m :
         doProjeto(db, tr, QStringLiteral("select DESCRICAO from PROJ_PARCERIA where COD_PROJETO = :COD_PROJETO"), P,
                   codProjeto))
        s.entidades << Entrada{txt(m, "DESCRICAO"), 0, 0};

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select G.DESCRICAO, X.COD_AREAVINCULADA from PROJ_AREAVINCULADA X "
                                  "join GER_AREAVINCULADA G on G.COD_AREAVINCULADA = X.COD_AREAVINCULADA "
                                  "where X.COD_PROJETO = :COD_PROJETO"),
                   P, codProjeto))
        s.vincOrgaos << Entrada{txt(m, "DESCRICAO"), 0, num(m, "COD_AREAVINCULADA")};

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select TITULO, COD_PROJETOVINCULADO from PROJ_VINCULOS "
                                  "where COD_PROJETO = :COD_PROJETO"),
                   P, codProjeto))
        s.vincProjetos << Entrada{txt(m, "TITULO"), 0, num(m, "COD_PROJETOVINCULADO")};

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select C.NOME_CURSO, X.COD_CURSO from PROJ_CURSOS X "
                                  "join CUR_CURSOS C on C.COD_CURSO = X.COD_CURSO where X.COD_PROJETO = :COD_PROJETO"),
                   P, codProjeto))
        s.vincCursos << Entrada{txt(m, "NOME_CURSO"), 0, num(m, "COD_CURSO")};

    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select distinct X.COD_RECURSO, G.DESCRICAO, X.VALOR from PROJ_RECURSOSFINANCEIROS X "
                                  "join GER_RECURSOS G on G.COD_RECURSO = X.COD_RECURSO "
                                  "where X.COD_PROJETO = :COD_PROJETO"),
                   P, codProjeto))
        s.recursos << LinhaRecurso{num(m, "COD_RECURSO"), txt(m, "DESCRICAO"), m.value(QStringLiteral("VALOR")).toDouble()};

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
        l.ARQUIVO = m.value(QStringLiteral("ARQUIVO")).toByteArray();
        l.NUM_EDITAL = txt(m, "NUM_EDITAL");
        s.planos << l;
    }

    if (codProjetoExtensao <= 0)
        return s;
    const QString X = QStringLiteral("COD_PROJETOEXTENSAO");
    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select COD_AREACONHECIMENTO from EXT_PROJETOXAREACONHECIMENTO "
                                  "where COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO"),
                   X, codProjetoExtensao))
        s.areasConhecimento << num(m, "COD_AREACONHECIMENTO");
    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select COD_AREATEMATICA from EXT_PROJETOXAREATEMATICA "
                                  "where COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO"),
                   X, codProjetoExtensao))
        s.demaisAreas << num(m, "COD_AREATEMATICA");
    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select G.DESCRICAO, X.COD_DEPARTAMENTO from EXT_PROJETOXDEPARTAMENTO X "
                                  "join GER_DEPARTAMENTO G on G.COD_DEPARTAMENTO = X.COD_DEPARTAMENTO "
                                  "where X.COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO"),
                   X, codProjetoExtensao))
        s.departamentos << Entrada{txt(m, "DESCRICAO"), 0, num(m, "COD_DEPARTAMENTO")};
    for (const QVariantMap &m :
         doProjeto(db, tr,
                   QStringLiteral("select G.DESCRICAO, X.COD_PUBLICO, X.QUANTIDADE from EXT_PROJETOXPUBLICO X "
                                  "join GER_PUBLICO G on G.COD_PUBLICO = X.COD_PUBLICO "
                                  "where X.COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO"),
                   X, codProjetoExtensao))
        s.publicos << Entrada{txt(m, "DESCRICAO") + QStringLiteral(" - ") + txt(m, "QUANTIDADE"), num(m, "QUANTIDADE"),
                              num(m, "COD_PUBLICO")};

    const QList<QVariantMap> eventos = doProjeto(
        db, tr,
        QStringLiteral("select COD_EVENTO, NUM_VAGAS_MIN, NUM_VAGAS_MAX, CARGA_HORARIA, FREQ_MINIMA, COMPLEMENTO "
                       "from EXT_EVENTOS where COD_PROJETOEXTENSAO = :COD_PROJETOEXTENSAO order by COD_EVENTO"),
        X, codProjetoExtensao);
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

void TDMDadosProjetos::buscaCandidatos(int codPessoa, int codProjetoImp)
{
    fb::Database &reitoria = DBReitoria();
    fb::Transaction tr(reitoria);
    fb::Query q(reitoria, tr);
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
    CDSProjetos.clear();
    for (; !q.eof(); q.next())
        CDSProjetos << LinhaProjeto{q.field(QStringLiteral("COD_PROJETO")).asInt(),
                                    q.field(QStringLiteral("TITULO")).asString()};
    q.close();
}

} // namespace projects
