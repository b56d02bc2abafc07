/*
 * Implements the packed-value format. Empacota encodes plain text as Windows-1252, enciphers it
 * with Triple DES in CFB-8 under a key derived from salt and key text, Base64-encodes the
 * ciphertext, then Base64-encodes salt, vector and that inner text together. Desempacota reverses
 * the steps: a strict outer decode, a split at bytes 8 and 16, a lenient inner decode,
 * decipherment and Windows-1252 decoding. Both directions share cipherKey and cfb8, so any change
 * to the key derivation or cipher parameters has to apply to both. unpackKeyFor picks the key text
 * from a section name.
 */
#include "Desempacota.h"

#include "Haval.h"
#include "Win1252Text.h"

#include "text/Win1252.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace config {
namespace {

constexpr int kSaltBytes = 8;
constexpr int kVectorBytes = 8;
// Three 8-byte DES keys for EDE; only the first 24 of the digest's 32 bytes are used.
constexpr int kKeyBytes = 24;

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 character, or -1 outside the alphabet.
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

QByteArray encodeBase64(const QByteArray &bytes)
{
    QByteArray out;
    // Four characters for every started group of three bytes: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype n = qMin<qsizetype>(3, bytes.size() - i);
        // Up to three bytes are packed into 24 bits, first byte highest; missing bytes stay zero
        // bits.
        quint32 group = quint32(quint8(bytes[i])) << 16;
        if (n > 1)
            group |= quint32(quint8(bytes[i + 1])) << 8;
        if (n > 2)
            group |= quint32(quint8(bytes[i + 2]));
        out.append(kAlphabet[(group >> 18) & 0x3F]);
        out.append(kAlphabet[(group >> 12) & 0x3F]);
        // A final group holding one byte yields two characters and "==", one holding two bytes
        // yields three characters and "=".
        out.append(n > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        out.append(n > 2 ? kAlphabet[group & 0x3F] : '=');
    }
    return out;
}

UnpackError notBase64()
{
    return UnpackError(QStringLiteral(
        "Valor empacotado inválido: o texto não está em Base64."));
}

// Strict MIME decoding of the outer packed text: CR and LF are skipped, the
// rest must be whole groups of four alphabet characters, with '=' filling
// only the end of the last group.
QByteArray decodeOuter(const QString &packed)
{
    QByteArray text;
    text.reserve(packed.size());
    for (QChar c : packed) {
        if (c == u'\r' || c == u'\n')
            continue;
        // Non-ASCII characters are rejected before the narrowing to char, so a character such as
        // U+0141 cannot be truncated to 0x41 and read as 'A'.
        if (c.unicode() > 0x7F)
            throw notBase64();
        text.append(char(c.unicode()));
    }
    // The length is counted after line breaks are removed. An empty text passes here, decodes to
    // nothing and is refused by Desempacota's 16-byte check.
    if (text.size() % 4 != 0)
        throw notBase64();

    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int fill = 0;
        // Padding is looked at only in the last group; a '=' anywhere else reaches sextet, gives
        // -1 and throws. "xx==" gives fill 2, "xxx=" gives fill 1.
        if (last && text[i + 3] == '=')
            fill = text[i + 2] == '=' ? 2 : 1;
        quint32 group = 0;
        for (int k = 0; k < 4; ++k) {
            // Padded positions contribute zero bits, so after four shifts group always holds 24
            // bits.
            const int v = k < 4 - fill ? sextet(text[i + k]) : 0;
            if (v < 0)
                throw notBase64();
            group = group << 6 | quint32(v);
        }
        // The top byte is always kept, the middle one unless fill is 2, the low one only when fill
        // is 0. "QQ==" therefore yields a single byte.
        out.append(char(group >> 16));
        if (fill < 2)
            out.append(char(group >> 8));
        if (fill < 1)
            out.append(char(group));
    }
    return out;
}

// Lenient decoding of the inner text: four characters at a time, an
// incomplete final group ignored, a character outside the alphabet taken
// as zero bits. '=' as the fourth character of a group leaves two bytes,
// as the third one byte.
QByteArray decodeInner(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    // The condition i + 4 <= size drops one to three trailing characters.
    for (qsizetype i = 0; i + 4 <= text.size(); i += 4) {
        quint32 group = 0;
        for (int k = 0; k < 4; ++k)
            group = group << 6 | quint32(qMax(0, sextet(text[i + k])));
        int bytes = 3;
        // A '=' in third place wins over the fourth: "AB=C" still yields one byte.
        if (text[i + 2] == '=')
            bytes = 1;
        else if (text[i + 3] == '=')
            bytes = 2;
        out.append(char(group >> 16));
        if (bytes > 1)
            out.append(char(group >> 8));
        if (bytes > 2)
            out.append(char(group));
    }
    return out;
}

QByteArray cipherKey(const QByteArray &salt, const QString &keyText)
{
    // The key text is converted to Windows-1252, appended after the 8-byte salt and hashed. The
    // second argument only names the text in the message toWin1252 throws.
    return haval256_5(salt + toWin1252(keyText, QStringLiteral("A chave de empacotamento")))
        .left(kKeyBytes);
}

// Deleter for the unique_ptr below, so the context is freed on every throw and on return.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Triple DES EDE (K1 = key[0..7], K2 = key[8..15], K3 = key[16..23]) in
// 8-bit cipher feedback: the register starts as iv; each byte is XORed with
// the first byte of the enciphered register, and the ciphertext byte is
// shifted into the register.
QByteArray cfb8(const QByteArray &input, const QByteArray &key, const QByteArray &iv, bool encrypt)
{
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw Error(QStringLiteral("Falha ao preparar a cifra Triple DES."));
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    // The Triple DES CFB-8 cipher takes the 24-byte key and the 8-byte vector; the last argument
    // chooses encryption or decryption.
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cfb8(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        throw Error(QStringLiteral("Falha ao preparar a cifra Triple DES."));

    // CFB-8 works byte by byte with no padding, so the output is never longer than the input. The
    // Final call completes the operation, and truncate keeps the count actually written.
    QByteArray out(input.size(), Qt::Uninitialized);
    int written = 0;
    int total = 0;
    // Update is skipped for empty input, so an empty plain text packs to an empty ciphertext.
    if (!input.isEmpty()) {
        if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                             reinterpret_cast<const unsigned char *>(input.constData()), int(input.size())) != 1)
            throw Error(QStringLiteral("Falha na cifra Triple DES."));
        total = written;
    }
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &written) != 1)
        throw Error(QStringLiteral("Falha na cifra Triple DES."));
    total += written;
    out.truncate(total);
    return out;
}

} // namespace

QString Desempacota(const QString &packed, const QString &keyText)
{
    const QByteArray d = decodeOuter(packed);
    // Example: 24 outer characters decode to 18 bytes, which passes. The 2 bytes of inner text are
    // fewer than four characters, so decodeInner drops them and the result is empty.
    if (d.size() < kSaltBytes + kVectorBytes)
        throw UnpackError(QStringLiteral(
            "Valor empacotado inválido: são necessários ao menos 16 bytes depois da decodificação Base64, "
            "e o valor tem %1.").arg(d.size()));
    const QByteArray salt = d.left(kSaltBytes);
    const QByteArray iv = d.mid(kSaltBytes, kVectorBytes);
    // The inner Base64 text starts at byte 16, right after salt and vector.
    const QByteArray ciphertext = decodeInner(d.mid(kSaltBytes + kVectorBytes));
    return text::win1252::decode(cfb8(ciphertext, cipherKey(salt, keyText), iv, false));
}

QString Empacota(const QString &plain, const QString &keyText, const QByteArray &salt, const QByteArray &iv)
{
    if (salt.size() != kSaltBytes || iv.size() != kVectorBytes)
        throw Error(QStringLiteral("O sal e o vetor de inicialização devem ter 8 bytes cada."));
    const QByteArray bytes = toWin1252(plain, QStringLiteral("O texto a empacotar"));
    const QByteArray ciphertext = cfb8(bytes, cipherKey(salt, keyText), iv, true);
    // Example: 5 plain bytes give 5 ciphertext bytes and 8 inner characters; 16 + 8 = 24 bytes
    // then give 32 outer characters.
    return QString::fromLatin1(encodeBase64(salt + iv + encodeBase64(ciphertext)));
}

QString Empacota(const QString &plain, const QString &keyText)
{
    // Each call draws a new salt and vector, so the same text packs differently every time.
    // Desempacota reads them back from the value itself.
    return Empacota(plain, keyText, randomBytes(kSaltBytes), randomBytes(kVectorBytes));
}

QByteArray randomBytes(int n)
{
    // qMax keeps a negative n from sizing the array; n of 0 or less gives an empty array without
    // calling the generator.
    QByteArray out(qMax(0, n), Qt::Uninitialized);
    if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), n) != 1)
        throw Error(QStringLiteral("O gerador de números aleatórios do sistema falhou."));
    return out;
}

QString unpackKeyFor(const QString &section)
{
    // The comparison is exact and case-sensitive, unlike IniFile's section lookup, so
    // "bd_reitoria" gets the empty key.
    if (section == u"BD_PESQUISADOR")
        return mailKey();
    if (section == u"BD_REITORIA")
        return QStringLiteral("VQ8JH2LWZ6XKC3N");
    return QString();
}

QString mailKey()
{
    return QStringLiteral("Q7XW2KPL9ZBV4TRM8YC");
}

} // namespace config
