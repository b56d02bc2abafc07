/*
 * Builds and issues the sending receipts for projects, student reports and report opinions. Each
 * issue path reads names, titles and checksums from the central database and takes the time, from
 * the server or from the caller. It registers new protocol numbers through PROTOCOLO and fills a
 * data struct, which a comprovante* function turns into a Comprovante. The project and report
 * paths do all database work in one scoped transaction, committed before emission. Emission then
 * logs, writes the PDF through gravaEAbre, records it when a shell is given, and opens it through
 * the caller's callback or the shell.
 */
#include "ComprovantesEnvio.h"

#include "AbreComprovante.h"
#include "ComprovantesGuardados.h"
#include "Preview.h"

#include "GravaPdf.h"
#include "NumeroProtocolo.h"

#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/Shell.h"

#include "fb/Database.h"
#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/Folders.h"

#include <QDir>

namespace print {

QString textoCrc(const QString &crc)
{
    // A stored checksum equal to kCrcVazio is shown as kSemArquivoValido; any other value is shown
    // unchanged.
    return crc == kCrcVazio ? kSemArquivoValido : crc;
}

QString linhaVersao(int versao, int revisao)
{
    // Version 3, revision 12 gives "TALVO Versão(3.12)".
    return QStringLiteral("TALVO Versão(%1.%2)").arg(versao).arg(revisao);
}

QString textoModalidade(int modalidade)
{
    // Modalities 1 and 2 share one text; each text ends in a blank, which callers append to. Any
    // other value, 0 included, gives a null string.
    switch (modalidade) {
    case 1:
    case 2:
        return QStringLiteral("Iniciação Científica ");
    case 3:
        return QStringLiteral("Extensão ");
    case 4:
        return QStringLiteral("Projetos de Pesquisa Outros ");
    default:
        return {};
    }
}

namespace {

Setor contato(bool extensao, const Identidade &id)
{
    // Extension receipts show the extension sector's contact; every other receipt shows the
    // research sector's.
    return extensao ? id.extensao : id.pesquisa;
}

} // namespace

Comprovante comprovanteProjeto(const DadosComprovanteProjeto &d, const Identidade &id)
{
    Comprovante c;
    c.titulo = QStringLiteral("COMPROVANTE DE ENVIO ");
    // The first caption comes from the data: the event path relabels it, and
    // preparaComprovanteOutros clears it.
    c.quadro = {{d.legendaCandidatura, d.candidatura},
                {QStringLiteral("  Solicitante"), d.nome},
                {QStringLiteral("  CPF"), d.cpf},
                {QStringLiteral("  Formulário"), d.versao},
                {QStringLiteral("  Título do Projeto"), d.titulo},
                {QStringLiteral("  CRC Projeto"), d.crc.isEmpty() ? QString() : textoCrc(d.crc)}};
    // The sending-protocol row is added only when mostraEnvio is set, after the CRC row.
    if (d.mostraEnvio)
        c.quadro << LinhaQuadro{QStringLiteral("  Protocolo de Envio"), d.envio};
    c.declaracao = declaracaoProjeto().preenchida(d.momento, d.protocolo);
    // Only a non-empty plan list is printed, under the "Plano(s) de Trabalho:" heading.
    if (!d.planos.isEmpty())
        c.listas << Lista{QStringLiteral("Plano(s) de Trabalho:"), d.planos};
    c.contato = contato(d.extensao, id);
    // Project receipts always show "Autenticidade". The barcode carries the raw CRC, not
    // textoCrc's text, so an empty CRC prints no bars.
    c.autenticidade = true;
    c.codigoBarras = d.crc;
    return c;
}

Comprovante comprovanteRelatorio(const DadosComprovanteRelatorio &d, const Identidade &id)
{
    Comprovante c;
    c.titulo = QStringLiteral("COMPROVANTE DE ENVIO - RELATÓRIO DE BOLSISTA");
    // This caption begins with three blanks, the others with two.
    c.quadro = {{QStringLiteral("   Protocolo Candidatura"), d.candidatura},
                {QStringLiteral("  Bolsista"), d.nome},
                {QStringLiteral("  CPF"), d.cpf},
                {QStringLiteral("  Formulário"), d.versao},
                {QStringLiteral("  Título do Projeto"), d.tituloProjeto},
                {QStringLiteral("  Título Plano de Trabalho"), d.tituloPlano},
                {QStringLiteral("  CRC Relatório"), d.crc.isEmpty() ? QString() : textoCrc(d.crc)}};
    c.declaracao = declaracaoRelatorio().preenchida(d.momento, d.protocolo);
    c.contato = contato(d.extensao, id);
    c.autenticidade = true;
    c.codigoBarras = d.crc;
    return c;
}

Comprovante comprovanteParecer(const DadosComprovanteParecer &d, const Identidade &id)
{
    Comprovante c;
    c.titulo = QStringLiteral("COMPROVANTE DE ENVIO - Parecer de Relatório do Bolsista  ");
    c.quadro = {{QStringLiteral("  Número do protocolo"), d.protocolo},
                {QStringLiteral("  Orientador"), d.nome},
                {QStringLiteral("  CPF"), d.cpf},
                {QStringLiteral("  Formulário"), d.versao},
                {QStringLiteral("  Edital"), d.edital},
                {QStringLiteral("  Título do Projeto"), d.tituloProjeto}};
    c.declaracao = declaracaoParecer().preenchida(d.momento, d.protocolo);
    Lista itens;
    // Each item is followed by an empty line, so two items give four lines; the list has no
    // heading.
    for (const QString &item : d.itens)
        itens.linhas << item << QString();
    // With no items no list is added. Opinion receipts have no barcode.
    if (!itens.linhas.isEmpty())
        c.listas << itens;
    c.contato = contato(d.extensao, id);
    return c;
}

namespace {

struct Pessoa {
    QString nome;
    QString cpf;
};

// rdb$database has one row, so this reads the database server's clock, not the workstation's.
QDateTime horaServidor(fb::Database &db, fb::Transaction &tr)
{
    fb::Query q(db, tr);
    q.setSql(QStringLiteral("select current_timestamp as DATA from rdb$database"));
    q.open();
    return q.field(QStringLiteral("DATA")).asDateTime();
}

Pessoa lePessoa(fb::Database &db, fb::Transaction &tr, qint32 codPessoa)
{
    fb::Query q(db, tr);
    q.setSql(QStringLiteral("Select GER_PESSOA.NOMECOMPLETO, GER_PESSOA.CPF From GER_PESSOA "
                            "Where GER_PESSOA.COD_PESSOA = :CDPESSOA"));
    q.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    q.open();
    // An unknown person gives an empty name and CPF rather than an error.
    return q.eof() ? Pessoa{} : Pessoa{q[QStringLiteral("NOMECOMPLETO")].asString(), q[QStringLiteral("CPF")].asString()};
}

QString tituloProjeto(fb::Database &db, fb::Transaction &tr, qint32 codProjeto)
{
    fb::Query q(db, tr);
    q.setSql(QStringLiteral("Select TITULO From PROJ_PROJETOS Where COD_PROJETO = :CDPROJETO"));
    q.setInt(QStringLiteral("CDPROJETO"), codProjeto);
    q.open();
    return q.eof() ? QString() : q[QStringLiteral("TITULO")].asString();
}

QString crcProjeto(fb::Database &db, fb::Transaction &tr, qint32 codProjeto)
{
    fb::Query q(db, tr);
    // Only the first row is read, so with several files the checksum is that of the lowest
    // COD_ARQUIVO.
    q.setSql(QStringLiteral("Select CRC_MD5 From PROJ_ARQUIVO Where COD_PROJETO = :CDPROJETO Order By COD_ARQUIVO"));
    q.setInt(QStringLiteral("CDPROJETO"), codProjeto);
    q.open();
    return q.eof() ? QString() : q[QStringLiteral("CRC_MD5")].asString();
}

// "title - CRC : checksum" lines of the plans a select returns.
QStringList linhasPlanos(fb::Query &q)
{
    QStringList linhas;
    // The caller sets the SQL and parameters; this opens the query and makes one line per row. No
    // rows give an empty list.
    for (q.open(); !q.eof(); q.next()) {
        linhas << q[QStringLiteral("TITULO")].asString() + QStringLiteral(" - CRC : ")
                + textoCrc(q[QStringLiteral("CRC_MD5")].asString());
    }
    return linhas;
}

} // namespace

QString arquivoComprovante(const SaidaComprovante &saida, const QString &nome)
{
    // An empty folder falls back to the suite folder.
    const QString pasta = saida.pasta.isEmpty() ? platform::suiteFolder() : saida.pasta;
    return QDir(pasta).filePath(nome);
}

QString gravaEAbre(const Comprovante &c, const SaidaComprovante &saida, const QString &nome, const QString &tipo,
                   const QString &protocolo, const QString &titulo, const QDateTime &momento)
{
    // Steps run in order: write the PDF, record it among the saved receipts (only with a shell),
    // then open it.
    const QString arquivo = arquivoComprovante(saida, nome);
    gravaPdf(c, arquivo);
    if (saida.shell)
        guardaComprovante(*saida.shell, tipo, protocolo, titulo, momento, arquivo);
    // With a callback, the shell only shows a notice and the callback opens the file. Without one,
    // the shell opens it with documento(c). With neither, the file is only written.
    if (saida.abre) {
        if (saida.shell)
            avisaComprovanteGravado(*saida.shell, arquivo);
        saida.abre(arquivo);
    } else if (saida.shell) {
        abreComprovante(*saida.shell, arquivo, documento(c));
    }
    return arquivo;
}

SaidaComprovante saidaComprovante(app::Shell &shell, const QString &pasta,
                                  const std::function<void(const QString &)> &abre)
{
    // Only the shell's address is kept, so the returned value must not outlive the shell.
    return SaidaComprovante{pasta, abre, &shell};
}

PreparoComprovanteProjeto preparaComprovanteProjeto(fb::Database &central, fb::Transaction &tr, ContextoEnvio &ctx,
                                                    const QString &tipo)
{
    // Only tipo "S" takes this branch. There the call number and modality come from the permission
    // procedure, and ctx.codEdital is replaced by the code it returns.
    const bool soEdital = tipo == QStringLiteral("S");

    // What the central database says of the sending now.
    QString numEdital;
    QString modalidadeEdital;
    {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("Select * From VERIFICA_PERMISSAO_EDITAL(:CDPROJETO, :COD_PESSOA, :COD_EDITAL)"));
        q.setInt(QStringLiteral("CDPROJETO"), ctx.codProjeto);
        q.setInt(QStringLiteral("COD_PESSOA"), ctx.codPessoa);
        q.setInt(QStringLiteral("COD_EDITAL"), ctx.codEdital);
        q.open();
        // With no row, the call number and modality stay empty and ctx.codEdital is unchanged.
        if (!q.eof()) {
            numEdital = q[QStringLiteral("NUM_EDITAL")].asString();
            modalidadeEdital = q[QStringLiteral("MODALIDADE")].asString();
            if (soEdital)
                ctx.codEdital = q[QStringLiteral("COD_EDITAL")].asInt();
        }
    }
    // Outside "S" the text is the modality's; modality 3 gives "Extensão ".
    const QString textoEdital = soEdital ? numEdital + QStringLiteral(" - ") + modalidadeEdital
                                         : textoModalidade(ctx.modalidade);
    const QString separador = soEdital ? QStringLiteral(" - Edital: ") : QStringLiteral(" -  ");

    PreparoComprovanteProjeto p;
    DadosComprovanteProjeto &d = p.dados;
    d.titulo = tituloProjeto(central, tr, ctx.codProjeto);
    const Pessoa pessoa = lePessoa(central, tr, ctx.codPessoa);
    d.nome = pessoa.nome;
    d.cpf = pessoa.cpf;
    d.versao = linhaVersao(ctx.versaoModulo, ctx.revisaoModulo);

    // The candidature protocol: the project's active one, or a new one.
    QString candidatura;
    {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("Select NUM_PROTOCOLO From GER_PROTOCOLO Where COD_PROJETO = :CDPROJETO "
                                "and COD_TIPO = 1 and ATIVO = 'S' Order By COD_PROTOCOLO"));
        q.setInt(QStringLiteral("CDPROJETO"), ctx.codProjeto);
        q.open();
        if (!q.eof())
            candidatura = q[QStringLiteral("NUM_PROTOCOLO")].asString();
    }
    // One server time both names and dates any number registered here.
    const QDateTime t = horaServidor(central, tr);
    const bool novaCandidatura = candidatura.isEmpty();
    // A candidature number is registered only when the project has no active one.
    if (novaCandidatura)
        candidatura = PROTOCOLO(central, tr, ctx, numeroProtocoloCandidatura(t), kProtocoloCandidatura, t);
    d.candidatura = candidatura + separador + textoEdital;
    // Two cases: a first sending that is not "S" registers just the candidature and names it.
    // Every other sending also registers a sending number, which the declaration names. A first
    // "S" sending thus registers two numbers.
    if (novaCandidatura && !soEdital) {
        // A first sending of an event project registers only its
        // candidature; the declaration names that number.
        d.protocolo = candidatura;
    } else {
        d.envio = PROTOCOLO(central, tr, ctx, numeroProtocolo(t), kProtocoloEnvio, t);
        d.protocolo = d.envio;
    }

    d.crc = crcProjeto(central, tr, ctx.codProjeto);
    // The time is read again, so the printed moment can be a little later than t.
    d.momento = horaServidor(central, tr);
    {
        // For "S" the plans are filtered by the call code the procedure returned.
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("Select TITULO, CRC_MD5 From PROJ_PLANOTRABALHO Where COD_PROJETO = :CDPROJETO "
                                "and COD_EDITAL = :CDEDITAL and COD_PESSOA = :CDPESSOA Order By COD_PLANOTRABALHO"));
        q.setInt(QStringLiteral("CDPROJETO"), ctx.codProjeto);
        q.setInt(QStringLiteral("CDEDITAL"), ctx.codEdital);
        q.setInt(QStringLiteral("CDPESSOA"), ctx.codPessoa);
        d.planos = linhasPlanos(q);
    }
    // Only an "S" sending of modality 3 uses the extension contact. Other types force research,
    // relabel the first row and hide the sending row.
    d.extensao = ctx.modalidade == 3;
    if (!soEdital) {
        d.legendaCandidatura = QStringLiteral("Protolo de Envio");
        d.mostraEnvio = false;
        d.extensao = false;
    }
    p.protocoloCandidatura = candidatura;
    // A first event sending has no sending number: the log names the one
    // number of its receipt.
    p.textoLog = QStringLiteral("COMPROVANTE DE ENVIO - ") + (d.envio.isEmpty() ? d.protocolo : d.envio);
    return p;
}

PreparoComprovanteProjeto preparaComprovanteOutros(fb::Database &central, fb::Transaction &tr,
                                                   const ContextoEnvio &ctx)
{
    PreparoComprovanteProjeto p;
    DadosComprovanteProjeto &d = p.dados;
    // The first row keeps its value but shows no caption.
    d.legendaCandidatura.clear();
    d.candidatura = QStringLiteral("Projetos de Pesquisa - Outros");
    d.titulo = tituloProjeto(central, tr, ctx.codProjeto);
    const Pessoa pessoa = lePessoa(central, tr, ctx.codPessoa);
    d.nome = pessoa.nome;
    d.cpf = pessoa.cpf;
    d.versao = linhaVersao(ctx.versaoModulo, ctx.revisaoModulo);
    const QDateTime t = horaServidor(central, tr);
    d.envio = PROTOCOLO(central, tr, ctx, numeroProtocolo(t), kProtocoloEnvio, t);
    d.protocolo = d.envio;
    d.crc = crcProjeto(central, tr, ctx.codProjeto);
    d.momento = horaServidor(central, tr);
    {
        fb::Query q(central, tr);
        QString sql = QStringLiteral("Select TITULO, CRC_MD5 From PROJ_PLANOTRABALHO Where COD_PROJETO = :CDPROJETO "
                                     "and COD_PESSOA = :CDPESSOA and ATIVO = 'S'");
        // Below modality 3 the plans are limited to the call. Otherwise all active plans of the
        // person on the project are listed; the parameter is set only when the SQL has it.
        if (ctx.modalidade < 3)
            sql += QStringLiteral(" and COD_EDITAL = :CDEDITAL");
        q.setSql(sql + QStringLiteral(" Order By COD_PLANOTRABALHO"));
        q.setInt(QStringLiteral("CDPROJETO"), ctx.codProjeto);
        q.setInt(QStringLiteral("CDPESSOA"), ctx.codPessoa);
        if (ctx.modalidade < 3)
            q.setInt(QStringLiteral("CDEDITAL"), ctx.codEdital);
        d.planos = linhasPlanos(q);
    }
    d.extensao = false;
    p.textoLog = QStringLiteral("COMPROVANTE DE ENVIO - Pesquisa Outros") + d.envio;
    return p;
}

ResultadoComprovante emiteComprovanteProjeto(fb::Database &central, const ContextoEnvio &ctx,
                                             const PreparoComprovanteProjeto &p, const SaidaComprovante &saida)
{
    ResultadoComprovante r;
    // The receipt is built with comprovanteProjeto's default identity.
    r.comprovante = comprovanteProjeto(p.dados);
    r.protocoloCandidatura = p.protocoloCandidatura;
    // The sending protocol reported is the one the declaration names, the candidature number on a
    // first event sending.
    r.protocoloEnvio = p.dados.protocolo;
    // The log entry is written before the file is made.
    app::CRIALOG(ctx.shell, central, ctx.codProjeto, p.textoLog, 2);
    // The name depends only on the project, so each receipt of a project gets the same file name.
    r.arquivo = gravaEAbre(r.comprovante, saida, QStringLiteral("comprovante-%1.pdf").arg(ctx.codProjeto),
                           QStringLiteral("Projeto"), p.dados.protocolo, p.dados.titulo, p.dados.momento);
    return r;
}

ResultadoComprovante VERIFICAPROTOCOLO(fb::Database &central, ContextoEnvio &ctx, const QString &tipo,
                                       const SaidaComprovante &saida)
{
    PreparoComprovanteProjeto p;
    {
        // Reads and protocol registrations share one transaction, committed before the PDF is
        // made; the numbers stay registered whatever emission does afterwards.
        fb::ScopedTransaction tr(central);
        p = preparaComprovanteProjeto(central, tr, ctx, tipo);
        tr.commit();
    }
    return emiteComprovanteProjeto(central, ctx, p, saida);
}

ResultadoComprovante PROTOCOLOOUTROS(fb::Database &central, const ContextoEnvio &ctx, const SaidaComprovante &saida)
{
    PreparoComprovanteProjeto p;
    {
        fb::ScopedTransaction tr(central);
        p = preparaComprovanteOutros(central, tr, ctx);
        tr.commit();
    }
    return emiteComprovanteProjeto(central, ctx, p, saida);
}

DadosComprovanteRelatorio preparaComprovanteRelatorio(fb::Database &central, fb::Transaction &tr,
                                                      const ContextoEnvio &ctx, qint32 codRelatorio)
{
    DadosComprovanteRelatorio d;
    QString numEdital;
    {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("Select NUM_EDITAL From GER_EDITAL Where COD_EDITAL = :CDEDITAL"));
        q.setInt(QStringLiteral("CDEDITAL"), ctx.codEdital);
        q.open();
        if (!q.eof())
            numEdital = q[QStringLiteral("NUM_EDITAL")].asString();
    }
    // Modality 4 prints nothing after the dash.
    const QString modalidade = ctx.modalidade == 4 ? QString() : textoModalidade(ctx.modalidade);
    const QString textoEdital = numEdital + QStringLiteral(" - ") + modalidade;
    {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("Select P.TITULO as TITULO_PROJETO, PL.TITULO as TITULO_PLANO From PROJ_PROJETOS P "
                                "Join PROJ_PLANOTRABALHO PL on PL.COD_PROJETO = P.COD_PROJETO "
                                "Join PROJ_RELATORIO R on R.COD_PLANOTRABALHO = PL.COD_PLANOTRABALHO "
                                "and R.ATIVO = 'S' Where R.COD_RELATORIO = :CDRELATORIO"));
        q.setInt(QStringLiteral("CDRELATORIO"), codRelatorio);
        q.open();
        if (!q.eof()) {
            d.tituloProjeto = q[QStringLiteral("TITULO_PROJETO")].asString();
            d.tituloPlano = q[QStringLiteral("TITULO_PLANO")].asString();
        }
    }
    const Pessoa pessoa = lePessoa(central, tr, ctx.codPessoa);
    d.nome = pessoa.nome;
    d.cpf = pessoa.cpf;
    d.versao = linhaVersao(ctx.versaoModulo, ctx.revisaoModulo);
    const QDateTime t = horaServidor(central, tr);
    // A report registers a candidature-type number, used as both its protocol and the first part
    // of the candidature row.
    d.protocolo = PROTOCOLO(central, tr, ctx, numeroProtocoloCandidatura(t), kProtocoloCandidatura, t);
    d.candidatura = d.protocolo + QStringLiteral(" - Edital: ") + textoEdital;
    {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("Select CRC_MD5 From PROJ_RELATORIO Where COD_RELATORIO = :CDRELATORIO "
                                "and COD_PESSOA = :CDPESSOA"));
        q.setInt(QStringLiteral("CDRELATORIO"), codRelatorio);
        q.setInt(QStringLiteral("CDPESSOA"), ctx.codPessoa);
        q.open();
        if (!q.eof())
            d.crc = q[QStringLiteral("CRC_MD5")].asString();
    }
    d.momento = horaServidor(central, tr);
    // Modality 3 and every higher value use the extension contact.
    d.extensao = ctx.modalidade > 2;
    return d;
}

ResultadoComprovante emiteComprovanteRelatorio(fb::Database &central, const ContextoEnvio &ctx,
                                               const DadosComprovanteRelatorio &d, const SaidaComprovante &saida)
{
    ResultadoComprovante r;
    r.comprovante = comprovanteRelatorio(d);
    // Both reported numbers are the single report protocol.
    r.protocoloCandidatura = d.protocolo;
    r.protocoloEnvio = d.protocolo;
    app::CRIALOG(ctx.shell, central, ctx.codProjeto,
                 QStringLiteral("COMPROVANTE DE ENVIO - RELATÓRIO DE BOLSISTA ") + d.candidatura, 2);
    // The name depends only on the project, so reports of different plans of one project share it.
    r.arquivo = gravaEAbre(r.comprovante, saida, QStringLiteral("comprovante-relatorio-%1.pdf").arg(ctx.codProjeto),
                           QStringLiteral("Relatório"), d.protocolo, d.tituloPlano, d.momento);
    return r;
}

ResultadoComprovante PROTOCOLORELATORIO(fb::Database &central, const ContextoEnvio &ctx, qint32 codRelatorio,
                                        const SaidaComprovante &saida)
{
    DadosComprovanteRelatorio d;
    {
        fb::ScopedTransaction tr(central);
        d = preparaComprovanteRelatorio(central, tr, ctx, codRelatorio);
        tr.commit();
    }
    return emiteComprovanteRelatorio(central, ctx, d, saida);
}

ResultadoComprovante PROTOCOLOPARECER(fb::Database &central, const ContextoEnvio &ctx, const QDateTime &inicio,
                                      const QString &tituloProjeto, const QStringList &itens,
                                      const SaidaComprovante &saida)
{
    DadosComprovanteParecer d;
    d.edital = ctx.numEdital;
    d.tituloProjeto = tituloProjeto;
    d.itens = itens;
    // There is no scoped transaction: the person is read in the default transaction, and PROTOCOLO
    // is called without one.
    const Pessoa pessoa = lePessoa(central, central.defaultTransaction(), ctx.codPessoa);
    d.nome = pessoa.nome;
    d.cpf = pessoa.cpf;
    d.extensao = ctx.modalidade == 3;
    // The caller's inicio, not the server time, names, dates and prints this protocol.
    d.protocolo = PROTOCOLO(central, ctx, numeroProtocolo(inicio), kProtocoloParecer, inicio);
    d.momento = inicio;
    d.versao = linhaVersao(ctx.versaoModulo, ctx.revisaoModulo);

    ResultadoComprovante r;
    r.comprovante = comprovanteParecer(d);
    r.protocoloEnvio = d.protocolo;
    app::CRIALOG(ctx.shell, central, ctx.codProjeto,
                 QStringLiteral("COMPROVANTE DE ENVIO - Parecer Relatório - Protocolo: ") + d.protocolo, 1);
    // There is no dash before the code: project 12 gives "comprovante-parecer12.pdf".
    r.arquivo = gravaEAbre(r.comprovante, saida, QStringLiteral("comprovante-parecer%1.pdf").arg(ctx.codProjeto),
                           QStringLiteral("Parecer"), d.protocolo, d.tituloProjeto, d.momento);
    return r;
}

} // namespace print
