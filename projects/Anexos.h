#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace projects {

// ---- Choosing a file -------------------------------------------------------

inline constexpr auto TituloProcuraArquivo = "Procurar Arquivo";
// The choosers' filter ("Arquivos RTF - DOC|*.rtf; *.RTF; *.doc; *.DOC") in
// the form of the Qt file dialog.
inline constexpr auto FiltroArquivosRtfDoc = "Arquivos RTF - DOC (*.rtf *.RTF *.doc *.DOC)";

// The chosen name as the file field shows it: without double quotes.
QString nomeSemAspas(QString nome);

// ---- File rules ------------------------------------------------------------

inline constexpr qint64 TamanhoMaximoAnexo = 3000000;

inline constexpr auto MensagemFormatoInvalido =
    "Formato de Arquivo Inválido! Somente são aceitos arquivos no formato \".RTF\" ou \".DOC\"!";
inline constexpr auto MensagemTamanhoExcedido =
    "Tamanho do arquivo excedeu o limite permitido que é de 1Mb!";
inline constexpr auto MensagemArquivoAberto = "Arquivo está aberto - Feche o editor de textos!";
inline constexpr auto MensagemArquivoVazio = "Erro no Arquivo";
// A file chosen earlier that is no longer where it was; %1 is its name.
inline constexpr auto MensagemArquivoInexistente =
    "O arquivo \"%1\" não foi encontrado.\rEle pode ter sido apagado, movido ou renomeado. "
    "Escolha o arquivo novamente!";

// Which attachment is checked: the project's file or a work plan's, which
// must not be empty either.
enum class TipoAnexo { Projeto, PlanoTrabalho };

enum class ProblemaAnexo {
    Nenhum,
    Formato,  // extension other than .rtf or .doc          (exclamation icon)
    Tamanho,  // listed size above TamanhoMaximoAnexo       (exclamation icon)
    Inexistente, // no longer there (deleted, moved, renamed) (exclamation icon)
    Leitura,  // does not open for reading                  (exclamation icon)
    Vazio,    // a work plan's file without bytes           (error icon)
};

// The message of a problem with the file at caminho; empty for Nenhum.
QString mensagemProblemaAnexo(ProblemaAnexo problema, const QString &caminho = QString());

// True when the file's extension, in lower case, is ".rtf" or ".doc".
bool extensaoAnexoAceita(const QString &caminho);

// True when the file system lists the file with more than TamanhoMaximoAnexo
// bytes. A file the listing cannot find does not exceed the limit.
bool anexoExcedeTamanho(const QString &caminho);

// The rules in their order (extension, the file still there, size,
// reading, and for a work plan not empty); the first that fails. When the file was read, conteudo (if
// given) receives its bytes.
ProblemaAnexo verificaAnexo(const QString &caminho, TipoAnexo tipo,
                            QByteArray *conteudo = nullptr);

// ---- Viewing ---------------------------------------------------------------

inline constexpr auto MensagemVisualizacaoAberta = "Arquivo já está aberto!";
inline constexpr auto MensagemSemAnexo = "Não há arquivo anexado";

// The temporary files through which an attachment held in memory is viewed,
// in the suite's folder; always ".rtf", also for a DOC attachment.
// codPessoa is the editor's person key (COD_PESSOA of the coordinator).
QString arquivoVisualizacaoProjeto(qint64 codPessoa);
QString arquivoVisualizacaoPlano(qint64 codPessoa);

// Writes the whole attachment over the temporary file (creating its folder
// when missing). False when the file cannot be written (open elsewhere): the
// caller says MensagemVisualizacaoAberta and opens the earlier copy.
bool gravaArquivoVisualizacao(const QString &caminho, const QByteArray &conteudo);

// ---- MD5 (RFC 1321) --------------------------------------------------------

// The 16-byte digest of bytes.
QByteArray md5(QByteArrayView bytes);

// The 16-byte digest of a whole file, read through a read-only mapping (or
// streamed when the file cannot be mapped). Never fails: a file that cannot
// be opened or read gives the digest of no bytes, the same as an empty file;
// lido, when given, tells whether the file was read.
QByteArray md5Arquivo(const QString &caminho, bool *lido = nullptr);

// A digest printed as lower-case hexadecimal, two digits a byte
// (32 characters for an MD5 digest).
QString imprimeDigesto(const QByteArray &digesto);

// Shorthands: printed digests of bytes and of a file.
QString md5Hex(QByteArrayView bytes);
QString md5HexArquivo(const QString &caminho);

} // namespace projects
