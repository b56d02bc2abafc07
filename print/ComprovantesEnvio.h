#pragma once

#include "Comprovante.h"
#include "Protocolo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace app {
class Shell;
}

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace print {

// Checksum of empty content, printed as "Sem arquivo válido".
inline const QString kCrcVazio = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
inline const QString kSemArquivoValido = QStringLiteral("Sem arquivo válido");

// A stored checksum as the receipt prints it.
QString textoCrc(const QString &crc);
// "TALVO Versão(6.1)"
QString linhaVersao(int versao, int revisao);
// "Iniciação Científica ", "Extensão ", "Projetos de Pesquisa Outros " (empty for any other).
QString textoModalidade(int modalidade);

// Where a receipt goes: the folder (the suite folder when empty) and how
// it is opened once written (not at all when not set).
struct SaidaComprovante {
    QString pasta;
    std::function<void(const QString &)> abre;
    // The main window whose status bar says where each receipt was
    // written; without `abre`, receipts open through the system there, or
    // in the application's preview when the system cannot open them.
    app::Shell *shell = nullptr;
};

// A window's receipts: into `pasta`, opened by `abre` when set, else
// through the system (abreComprovante).
SaidaComprovante saidaComprovante(app::Shell &shell, const QString &pasta,
                                  const std::function<void(const QString &)> &abre);

// The file a receipt named `nome` is written to.
QString arquivoComprovante(const SaidaComprovante &saida, const QString &nome);

// Writes the receipt as `nome`, keeps it on this machine (its kind, number,
// title and moment for the list of receipts) and opens it; the file written.
QString gravaEAbre(const Comprovante &c, const SaidaComprovante &saida, const QString &nome, const QString &tipo,
                   const QString &protocolo, const QString &titulo, const QDateTime &momento);

// What a receipt step did: the receipt as printed, the file written and
// the numbers registered.
struct ResultadoComprovante {
    Comprovante comprovante;
    QString arquivo;
    QString protocoloCandidatura; // the number shown as candidature (found or new)
    QString protocoloEnvio;       // the number in "$protocolo$"
};

// The data a project receipt shows, read from the central rows.
struct DadosComprovanteProjeto {
    QString legendaCandidatura = QStringLiteral("   Protocolo Candidatura");
    QString candidatura;             // value of the first row
    QString nome;                    // GER_PESSOA.NOMECOMPLETO
    QString cpf;
    QString versao;                  // linhaVersao()
    QString titulo;                  // PROJ_PROJETOS.TITULO
    QString crc;                     // PROJ_ARQUIVO.CRC_MD5, empty when there is none
    bool mostraEnvio = true;         // the "  Protocolo de Envio" row
    QString envio;
    QStringList planos;              // "title - CRC : ..." lines
    QDateTime momento;               // "$data$" and "$hora$"
    QString protocolo;               // "$protocolo$"
    bool extensao = false;           // contact: extension sector, else research
};
Comprovante comprovanteProjeto(const DadosComprovanteProjeto &d, const Identidade &id = identidade());

struct DadosComprovanteRelatorio {
    QString candidatura; // number " - Edital: " call text
    QString nome;
    QString cpf;
    QString versao;
    QString tituloProjeto;
    QString tituloPlano;
    QString crc;
    QDateTime momento;
    QString protocolo;
    bool extensao = false;
};
Comprovante comprovanteRelatorio(const DadosComprovanteRelatorio &d, const Identidade &id = identidade());

struct DadosComprovanteParecer {
    QString protocolo;
    QString nome;
    QString cpf;
    QString versao;
    QString edital;       // call number
    QString tituloProjeto;
    QStringList itens;    // one line per item sent
    QDateTime momento;
    bool extensao = false;
};
Comprovante comprovanteParecer(const DadosComprovanteParecer &d, const Identidade &id = identidade());

// A project receipt prepared inside the sending's own central transaction:
// what it shows, with its protocols registered there (so that they are
// committed with the project, or not at all), and the activity text that
// goes with it.
struct PreparoComprovanteProjeto {
    DadosComprovanteProjeto dados;
    QString protocoloCandidatura;
    QString textoLog;
};

// The receipt step of a project sending: kind "S" (sent under a call) or
// "N" (extension event project). Registers, in `tr`, the candidature
// protocol when the project has none and the sending protocol. For kind "S"
// the call returned by VERIFICA_PERMISSAO_EDITAL becomes the context's
// current call.
PreparoComprovanteProjeto preparaComprovanteProjeto(fb::Database &central, fb::Transaction &tr, ContextoEnvio &ctx,
                                                    const QString &tipo);
// The receipt of an other-research project: a sending protocol only.
PreparoComprovanteProjeto preparaComprovanteOutros(fb::Database &central, fb::Transaction &tr,
                                                   const ContextoEnvio &ctx);
// Once committed: the activity row, "comprovante-<key>.pdf" written and opened.
ResultadoComprovante emiteComprovanteProjeto(fb::Database &central, const ContextoEnvio &ctx,
                                             const PreparoComprovanteProjeto &p, const SaidaComprovante &saida);

// Both steps at once, the protocols in a transaction of their own.
ResultadoComprovante VERIFICAPROTOCOLO(fb::Database &central, ContextoEnvio &ctx, const QString &tipo,
                                       const SaidaComprovante &saida = {});
ResultadoComprovante PROTOCOLOOUTROS(fb::Database &central, const ContextoEnvio &ctx,
                                     const SaidaComprovante &saida = {});

// The receipt of the scholarship report `codRelatorio` just sent (central
// key), "comprovante-relatorio-<key>.pdf": prepared in a transaction of its
// own, then issued.
ResultadoComprovante PROTOCOLORELATORIO(fb::Database &central, const ContextoEnvio &ctx, qint32 codRelatorio,
                                        const SaidaComprovante &saida = {});
// What the receipt of the report `codRelatorio` shows, read inside the
// caller's transaction (the report's own sending sees the report it has just
// stored), with its protocol (type 1, the server time plus one day)
// registered there.
DadosComprovanteRelatorio preparaComprovanteRelatorio(fb::Database &central, fb::Transaction &tr,
                                                      const ContextoEnvio &ctx, qint32 codRelatorio);
// Once the report is committed: the activity row of the receipt, the PDF
// "comprovante-relatorio-<project key>.pdf" written and opened; the receipt,
// its protocol and its file.
ResultadoComprovante emiteComprovanteRelatorio(fb::Database &central, const ContextoEnvio &ctx,
                                               const DadosComprovanteRelatorio &d, const SaidaComprovante &saida);

// The receipt closing an opinion sending started at `inicio` (server
// time), with the title of the last opinion's project and the item lines
// the sending produced; "comprovante-parecer<key>.pdf".
ResultadoComprovante PROTOCOLOPARECER(fb::Database &central, const ContextoEnvio &ctx, const QDateTime &inicio,
                                      const QString &tituloProjeto, const QStringList &itens,
                                      const SaidaComprovante &saida = {});

} // namespace print
