/*
 * Gathers and prints the receipt of a sent report. preparaComprovanteRelatorio reads, inside the
 * caller's open transaction, the call number, the project and work-plan titles, the person's name
 * and CPF and the report's stored hash, registers a protocol stamped with the server time, and
 * fills a DadosComprovanteRelatorio. emiteComprovanteRelatorio needs only the database and that
 * filled data: it builds the receipt, records an activity row and writes the PDF. The data is
 * therefore read before the caller commits, and the emission runs afterwards.
 */
#include "reports/ComprovanteRelatorio.h"

#include "app/CriaLog.h"
#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Folders.h"
#include "print/GravaPdf.h"
#include "print/NumeroProtocolo.h"
#include "print/Protocolo.h"

#include <QDir>

namespace reports {

namespace {

// Takes the time from the database server, through the single-row rdb$database table, so receipt
// times do not depend on the local clock.
QDateTime horaServidor(fb::Database &db, fb::Transaction &tr)
{
    fb::Query q(db, tr);
    q.setSql(QStringLiteral("select current_timestamp as DATA from rdb$database"));
    q.open();
    return q.field(QStringLiteral("DATA")).asDateTime();
}

} // namespace

print::DadosComprovanteRelatorio preparaComprovanteRelatorio(fb::Database &central, fb::Transaction &tr,
                                                              const print::ContextoEnvio &ctx, qint32 codRelatorio)
{
    print::DadosComprovanteRelatorio d;
    QString numEdital;
    {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("Select NUM_EDITAL From GER_EDITAL Where COD_EDITAL = :CDEDITAL"));
        q.setInt(QStringLiteral("CDEDITAL"), ctx.codEdital);
        q.open();
        // When no call matches, numEdital stays empty and the call text starts with " - ".
        if (!q.eof())
            numEdital = q[QStringLiteral("NUM_EDITAL")].asString();
    }
    // Modality 4 has no text, so its call text ends in " - "; for example call "X" with modality 4
    // gives "X - ".
    const QString modalidade = ctx.modalidade == 4 ? QString() : print::textoModalidade(ctx.modalidade);
    const QString textoEdital = numEdital + QStringLiteral(" - ") + modalidade;
    {
        fb::Query q(central, tr);
        // Titles are found only through an active report (ATIVO = 'S') whose work plan belongs to
        // a project; with no match both titles stay empty.
        q.setSql(QStringLiteral("Select P.TITULO as TITULO_PROJETO, PL.TITULO as TITULO_PLANO "
                                "From PROJ_PROJETOS P "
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
    {
        fb::Query q(central, tr);
        q.setSql(QStringLiteral("Select GER_PESSOA.NOMECOMPLETO, GER_PESSOA.CPF From GER_PESSOA "
                                "Where GER_PESSOA.COD_PESSOA = :CDPESSOA"));
        q.setInt(QStringLiteral("CDPESSOA"), ctx.codPessoa);
        q.open();
        if (!q.eof()) {
            d.nome = q[QStringLiteral("NOMECOMPLETO")].asString();
            d.cpf = q[QStringLiteral("CPF")].asString();
        }
    }
    d.versao = print::linhaVersao(ctx.versaoModulo, ctx.revisaoModulo);
    // The same server time feeds both the protocol number and PROTOCOLO's stamp, so the two agree.
    const QDateTime t = horaServidor(central, tr);
    d.protocolo = print::PROTOCOLO(central, tr, ctx, print::numeroProtocoloCandidatura(t),
                                    print::kProtocoloCandidatura, t);
    d.candidatura = d.protocolo + QStringLiteral(" - Edital: ") + textoEdital;
    {
        fb::Query q(central, tr);
        // The hash is read only when the report belongs to ctx.codPessoa; otherwise crc stays
        // empty.
        q.setSql(QStringLiteral("Select CRC_MD5 From PROJ_RELATORIO Where COD_RELATORIO = :CDRELATORIO "
                                "and COD_PESSOA = :CDPESSOA"));
        q.setInt(QStringLiteral("CDRELATORIO"), codRelatorio);
        q.setInt(QStringLiteral("CDPESSOA"), ctx.codPessoa);
        q.open();
        if (!q.eof())
            d.crc = q[QStringLiteral("CRC_MD5")].asString();
    }
    // A second server read, taken after the protocol was registered, so the moment shown can
    // differ from the protocol's time t.
    d.momento = horaServidor(central, tr);
    // Modalities above 2 count as extension: 3 and 4 set this, 1 and 2 do not.
    d.extensao = ctx.modalidade > 2;
    return d;
}

QString emiteComprovanteRelatorio(fb::Database &central, const print::ContextoEnvio &ctx,
                                  const print::DadosComprovanteRelatorio &d, const print::SaidaComprovante &saida)
{
    const print::Comprovante c = print::comprovanteRelatorio(d);
    // The activity row is recorded before the PDF is written.
    app::CRIALOG(ctx.shell, central, ctx.codProjeto, QStringLiteral("COMPROVANTE DE ENVIO - RELATÓRIO DE BOLSISTA ") + d.candidatura,
                 2);
    // An empty folder in saida falls back to the suite folder; the name depends only on the
    // project key, so every receipt of one project gets the same path.
    const QString pasta = saida.pasta.isEmpty() ? platform::suiteFolder() : saida.pasta;
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("comprovante-relatorio-%1.pdf").arg(ctx.codProjeto));
    print::gravaPdf(c, arquivo);
    // Opening is optional: without an abre callback the file is only written and its path
    // returned.
    if (saida.abre)
        saida.abre(arquivo);
    return arquivo;
}

} // namespace reports
