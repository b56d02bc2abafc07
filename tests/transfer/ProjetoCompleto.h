#pragma once

// A project with every kind of sub-record, plans with documents and an
// extension complement with an event, saved as the editor saves it; and the
// rows of each of its tables as the databases hold them, without the keys
// that differ from one database to another. Shared by the sending and the
// receiving tests, with a plain research project and the steps of a whole
// sending.
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Transaction.h"
#include "projects/DadosProjeto.h"
#include "projects/UDMDadosProjetos.h"
#include "transfer/EnvioProjeto.h"

#include <algorithm>

namespace testsupport {

// Rows of a table of the project, without the keys that differ between the
// two databases, sorted.
struct Tabela {
    const char *nome;
    const char *colunas;
    const char *porProjeto; // the condition that picks the project's rows (":P" its key)
};

inline const Tabela Tabelas[] = {
    {"PROJ_PROJETOS", "TITULO, SUBTITULO, COD_PESSOA, COD_INSTITUICAO, DT_INICIO, DT_TERMINO, CARGAHORARIA",
     "COD_PROJETO = :P"},
    {"PROJ_ARQUIVO", "PALAVRASCHAVE, RESUMO, CRC_MD5", "COD_PROJETO = :P"},
    {"PROJ_EDITAL", "COD_EDITAL", "COD_PROJETO = :P"},
    {"PROJ_FINANCIAMENTO", "COD_FINANCIAMENTO, COD_EDITAL, EDITAL", "COD_PROJETO = :P"},
    {"PROJ_PLANOTRABALHO", "TITULO, COD_EDITAL, COD_PESSOA, COD_INSTITUICAO, CRC_MD5", "COD_PROJETO = :P"},
    {"PROJ_CURSOS", "COD_CURSO", "COD_PROJETO = :P"},
    {"PROJ_OUTROSDOCXPROJETO", "COD_OUTROSDOC, NUM_PROTOCOLO", "COD_PROJETO = :P"},
    {"PROJ_MODALIDADE", "COD_MODALIDADE", "COD_PROJETO = :P"},
    {"PROJ_ORIENTADORXPROJETO", "COD_PESSOA, CARGAHORARIA", "COD_PROJETO = :P"},
    {"PROJ_AUXXPROJETO", "COD_AUXILIAR, CARGAHORARIA", "COD_PROJETO = :P"},
    {"PROJ_PROJETOXQUESTIONARIO", "COD_QUESTIONARIO, RESPOSTA", "COD_PROJETO = :P"},
    {"PROJ_PARCERIA", "COD_INSTITUICAO, DESCRICAO", "COD_PROJETO = :P"},
    {"PROJ_VINCULOS", "COD_PROJETOVINCULADO, TITULO, NOME_INSTITUICAO", "COD_PROJETO = :P"},
    {"PROJ_AREAVINCULADA", "COD_AREAVINCULADA", "COD_PROJETO = :P"},
    {"PROJ_RECURSOSFINANCEIROS", "COD_RECURSO, VALOR", "COD_PROJETO = :P"},
    {"PROJ_PARTICIPANTES", "COD_PESSOA, NOME_PARTICIPANTE, COD_TIPOPARTICIPANTE, CARGA_HORARIA", "COD_PROJETO = :P"},
    {"EXT_PROJETOS", "COD_ATIVIDADE, COD_PROGRAMA, COD_LINHAPROGRAMATICA, COD_AREATEMATICA", "COD_PROJETO = :P"},
    {"EXT_PROJETOXAREACONHECIMENTO", "COD_AREACONHECIMENTO",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_PROJETOXAREATEMATICA", "COD_AREATEMATICA",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_PROJETOXPUBLICO", "COD_PUBLICO, QUANTIDADE",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_PROJETOXDEPARTAMENTO", "COD_DEPARTAMENTO",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_EVENTOS", "NUM_VAGAS_MIN, NUM_VAGAS_MAX, CARGA_HORARIA, FREQ_MINIMA, COMPLEMENTO",
     "COD_PROJETOEXTENSAO in (select COD_PROJETOEXTENSAO from EXT_PROJETOS where COD_PROJETO = :P)"},
    {"EXT_DATAEVENTOS", "COD_TIPODATA, DT_INICIO, DT_FIM, LOCAL_EVENTO",
     "COD_EVENTO in (select V.COD_EVENTO from EXT_EVENTOS V join EXT_PROJETOS X on X.COD_PROJETOEXTENSAO = "
     "V.COD_PROJETOEXTENSAO where X.COD_PROJETO = :P)"},
    {"EXT_TAXAEVENTOS", "COD_TIPOTAXA, VALOR",
     "COD_EVENTO in (select V.COD_EVENTO from EXT_EVENTOS V join EXT_PROJETOS X on X.COD_PROJETOEXTENSAO = "
     "V.COD_PROJETOEXTENSAO where X.COD_PROJETO = :P)"},
};

// An extension project of the person under call 3 with every collection,
// a 300 KB document and two plans; returns its local key.
inline int salvaProjetoCompleto(fb::Database &local, fb::Transaction &tr, int pessoa = 2)
{
    projects::TDMDadosProjetos dm(local, tr);
    projects::DadosProjeto d;
    d.codPessoa = pessoa;
    d.codPessoaLogada = pessoa;
    d.titulo = QStringLiteral("Águas \"claras\" d'Oeste");
    d.subtitulo = QStringLiteral("Subtítulo");
    d.codInstituicao = 1;
    d.inicio = QDate(2027, 3, 1);
    d.termino = QDate(2028, 2, 28);
    d.cargaHoraria = QStringLiteral("20");
    d.resumo = QString(QStringLiteral("palavra ")).repeated(10000);
    d.palavrasChave = QStringLiteral("água, solo, clima");
    for (int i = 0; i < 300000; ++i)
        d.arquivo.append(char(i * 7 % 256));
    d.modalidade = 3;
    d.codEdital = 3;
    d.numEdital = QStringLiteral("003");
    d.fontes = {projects::Entrada{QStringLiteral("Fonte"), 0, 1}};
    d.documentos = {projects::Entrada{QStringLiteral("Doc. Nº: 12 | Órgão Emissor: X"), 0, 1}};
    d.orientadores = {projects::Entrada{QStringLiteral("Outro"), 10, 3}};
    d.auxiliares = {projects::Entrada{QStringLiteral("Aux"), 8, 1}};
    d.participantes = {projects::Entrada{QStringLiteral("Ana | Aluno | C.H.: 4"), 4, 1}};
    d.entidades = {projects::Entrada{QStringLiteral("Cooperativa"), 0, 0}};
    d.vincOrgaos = {projects::Entrada{QStringLiteral("Setor"), 0, 2}};
    d.vincProjetos = {projects::Entrada{QStringLiteral("Irmão"), 0, 0}};
    d.vincCursos = {projects::Entrada{QStringLiteral("Curso"), 0, 3}};
    d.recursos = {projects::LinhaRecurso{1, QStringLiteral("Material"), 1500.5}};
    d.questionario = {projects::LinhaCEP{1, QStringLiteral("Q"), QStringLiteral("S"), QString()},
                      projects::LinhaCEP{2, QStringLiteral("Q2"), QStringLiteral("N"), QString()}};
    for (int i = 0; i < 2; ++i) {
        projects::LinhaPlanoTrabalho p;
        p.TITULO = QStringLiteral("Plano %1").arg(i);
        p.COD_CAMPUS = 1;
        p.ARQUIVO = QByteArray(100000 + i, char('a' + i));
        p.COD_ORIENTADOR = pessoa;
        p.COD_EDITAL = 3;
        p.IMPLEMENTADO = QStringLiteral("N");
        d.planos << p;
    }
    d.codAtividade = 1;
    d.codPrograma = 1;
    d.codLinhaProgramatica = 1;
    d.codAreaTematica = 1;
    d.demaisAreas = {2};
    d.areasConhecimento = {1};
    d.departamentos = {projects::Entrada{QStringLiteral("Dep"), 0, 1}};
    d.publicos = {projects::Entrada{QStringLiteral("Público"), 30, 1}};
    d.temEvento = true;
    d.vagasMin = 10;
    d.vagasMax = 40;
    d.cargaHorariaEvento = 8;
    d.frequencia = 75;
    d.complemento = QStringLiteral("Na praça.");
    d.eventos = {projects::LinhaEvento{0, QStringLiteral("Auditório"), 1, QString(),
                                       QDateTime(QDate(2027, 1, 10), QTime(8, 0)),
                                       QDateTime(QDate(2027, 1, 12), QTime(18, 0)), 1, QString(), 25.0}};
    dm.gravaProjeto(d);
    return d.codProjeto;
}

// A research project of the person under the call, with one source of
// funding and one plan, as the editor fills it in.
inline projects::DadosProjeto projetoDePesquisa(int pessoa, int edital, const QString &titulo)
{
    projects::DadosProjeto d;
    d.codPessoa = pessoa;
    d.codPessoaLogada = pessoa;
    d.titulo = titulo;
    d.codInstituicao = 1;
    d.inicio = QDate(2027, 3, 1);
    d.termino = QDate(2028, 2, 28);
    d.cargaHoraria = QStringLiteral("20");
    d.resumo = QStringLiteral("Resumo.");
    d.palavrasChave = QStringLiteral("a, b, c");
    d.arquivo = QByteArray("{\\rtf1 projeto}");
    d.modalidade = 1;
    d.codEdital = edital;
    d.fontes = {projects::Entrada{QStringLiteral("Fonte"), 0, 1}};
    projects::LinhaPlanoTrabalho p;
    p.TITULO = QStringLiteral("Plano");
    p.COD_CAMPUS = 1;
    p.ARQUIVO = QByteArray("{\\rtf1 plano}");
    p.COD_ORIENTADOR = pessoa;
    p.IMPLEMENTADO = QStringLiteral("N");
    d.planos = {p};
    return d;
}

// The steps of a whole sending, in the order the sending window runs them,
// up to its closing (conclui), which is the caller's.
inline void enviaEtapas(transfer::EnvioProjeto &e)
{
    e.ENVIAPRINCIPAL();
    e.ENVIA_PLANO();
    e.ENVIAAUXILIARES();
    e.ENVIAOUTROS();
    e.ENVIAEXT();
    e.ENVIABOLSISTAS();
}

// The university grants the sent project's first plan ("Plano 0") to the
// scholarship holder 10.
inline const QString ConcedePrimeiroPlano =
    QStringLiteral("insert into PROJ_BOLSISTAXPROJETO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, COD_FINANCIAMENTO, "
                   "ATIVO, CARGAHORARIA) select COD_PROJETO, COD_PLANOTRABALHO, 10, 1, 'S', 20 from "
                   "PROJ_PLANOTRABALHO where TITULO = 'Plano 0'");

// The rows of a table of the project whose key (in that database) is chave.
inline QStringList linhasDoProjeto(fb::Database &db, const Tabela &t, int chave)
{
    QStringList r = rows(db, QStringLiteral("select %1 from %2 where %3")
                                 .arg(QLatin1String(t.colunas), QLatin1String(t.nome),
                                      QString::fromLatin1(t.porProjeto).replace(QStringLiteral(":P"),
                                                                                QString::number(chave))));
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace testsupport
