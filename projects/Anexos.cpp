/*
 * Checks an attachment chosen for a project or a work plan, writes an attachment held in memory to
 * a temporary file for viewing, and computes MD5 digests of bytes or whole files. verificaAnexo
 * applies the rules in a fixed order and returns the first failure, which mensagemProblemaAnexo
 * turns into the text shown to the user. The functions share no state.
 */
#include "Anexos.h"

#include "platform/Folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace projects {

QString nomeSemAspas(QString nome)
{
    // nome is a copy, so the caller's string is untouched; every double quote is removed, not only
    // the outer ones, e.g. "a.rtf" in quotes becomes a.rtf.
    return nome.remove(QLatin1Char('"'));
}

QString mensagemProblemaAnexo(ProblemaAnexo problema, const QString &caminho)
{
    switch (problema) {
    case ProblemaAnexo::Nenhum:
        return QString();
    case ProblemaAnexo::Formato:
        return QString::fromUtf8(MensagemFormatoInvalido);
    case ProblemaAnexo::Tamanho:
        return QString::fromUtf8(MensagemTamanhoExcedido);
    case ProblemaAnexo::Inexistente:
        // Only this message takes the path, shown with the platform's separators, e.g. C:/x/a.rtf
        // as C:\x\a.rtf on Windows.
        return QString::fromUtf8(MensagemArquivoInexistente).arg(QDir::toNativeSeparators(caminho));
    case ProblemaAnexo::Leitura:
        return QString::fromUtf8(MensagemArquivoAberto);
    case ProblemaAnexo::Vazio:
        return QString::fromUtf8(MensagemArquivoVazio);
    }
    // Reached only for a value outside the enumerators, such as one produced by a cast.
    return QString();
}

bool extensaoAnexoAceita(const QString &caminho)
{
    // The extension is what follows the last dot of the file's own name.
    const QString nome = QFileInfo(caminho).fileName();
    // Taking fileName first keeps dots in folder names out of the search. "dir.v2/plano" has no
    // extension and is refused, "a.tar.RTF" gives ".rtf" and is accepted, and a name ending in a
    // dot gives "." and is refused.
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0)
        return false;
    const QString extensao = nome.mid(ponto).toLower();
    return extensao == QLatin1String(".rtf") || extensao == QLatin1String(".doc");
}

bool anexoExcedeTamanho(const QString &caminho)
{
    const QFileInfo info(caminho);
    // The comparison is strict, so a file of exactly 3000000 bytes passes.
    return info.exists() && info.size() > TamanhoMaximoAnexo;
}

ProblemaAnexo verificaAnexo(const QString &caminho, TipoAnexo tipo, QByteArray *conteudo)
{
    // Because the extension is checked first, a missing ".txt" file reports Formato, not
    // Inexistente.
    if (!extensaoAnexoAceita(caminho))
        return ProblemaAnexo::Formato;
    if (!QFileInfo::exists(caminho))
        return ProblemaAnexo::Inexistente;
    if (anexoExcedeTamanho(caminho))
        return ProblemaAnexo::Tamanho;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return ProblemaAnexo::Leitura;
    QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        return ProblemaAnexo::Leitura;
    // Only a work plan rejects a file of zero bytes. A project attachment of zero bytes passes and
    // hands back an empty array.
    if (tipo == TipoAnexo::PlanoTrabalho && bytes.isEmpty())
        return ProblemaAnexo::Vazio;
    // On any earlier return, conteudo is left as the caller passed it.
    if (conteudo)
        *conteudo = std::move(bytes);
    return ProblemaAnexo::Nenhum;
}

QString arquivoVisualizacaoProjeto(qint64 codPessoa)
{
    // The name is appended directly to what suiteFolder returns, with no separator added;
    // codPessoa 42 gives "42-PROJETO.rtf".
    return platform::suiteFolder() + QString::number(codPessoa) + QStringLiteral("-PROJETO.rtf");
}

QString arquivoVisualizacaoPlano(qint64 codPessoa)
{
    return platform::suiteFolder() + QString::number(codPessoa) + QStringLiteral("-PLANO.rtf");
}

bool gravaArquivoVisualizacao(const QString &caminho, const QByteArray &conteudo)
{
    // The result of mkpath is not checked: if the folder cannot be made, open below fails and
    // false is returned.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Truncate stops a shorter attachment from leaving the tail of a longer earlier copy. A short
    // write or a failed flush also gives false.
    return arquivo.write(conteudo) == conteudo.size() && arquivo.flush();
}

QByteArray md5(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QByteArray md5Arquivo(const QString &caminho, bool *lido)
{
    // lido is set to false first, so every early return reports the file as unread.
    if (lido)
        *lido = false;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return md5({});
    const qint64 tamanho = arquivo.size();
    if (tamanho > 0) {
        // Mapping hashes the file in place without reading it into a buffer. A size of 0 skips the
        // mapping and falls through to the stream.
        if (uchar *mapa = arquivo.map(0, tamanho)) {
            const QByteArray digesto =
                md5(QByteArrayView(reinterpret_cast<const char *>(mapa), tamanho));
            arquivo.unmap(mapa);
            if (lido)
                *lido = true;
            return digesto;
        }
    }
    // Not mappable (an empty file, a device): read it through.
    QCryptographicHash hash(QCryptographicHash::Md5);
    // addData reads to the end of the file. The error check also catches a read that fails
    // partway.
    if (!hash.addData(&arquivo) || arquivo.error() != QFileDevice::NoError)
        return md5({});
    if (lido)
        *lido = true;
    return hash.result();
}

QString imprimeDigesto(const QByteArray &digesto)
{
    // toHex produces lower-case digits, e.g. bytes 0xAB 0x01 give "ab01".
    return QString::fromLatin1(digesto.toHex());
}

QString md5Hex(QByteArrayView bytes)
{
    return imprimeDigesto(md5(bytes));
}

QString md5HexArquivo(const QString &caminho)
{
    return imprimeDigesto(md5Arquivo(caminho));
}

} // namespace projects
