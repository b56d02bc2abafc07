// CRC_BLOB: checksum of a blob's raw bytes, computed inside the Firebird server.
//
//   CRC_BLOB('HEX', 'MD5', <blob>) -> 32 lower-case hex digits
//
// The blob is read segment by segment and fed to OpenSSL's EVP digest, so the
// memory used does not depend on the blob size. A NULL blob is hashed as an
// empty one. Format and algorithm are matched case-insensitively after trimming
// blanks; anything else raises an error naming the rejected value.
//
// Declared in data/schema/crc_blob.sql as EXTERNAL NAME 'talvo_udr!crc_blob'.

#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>

using namespace Firebird;

namespace
{
    constexpr unsigned SEGMENT_BUFFER_SIZE = 32 * 1024;

    [[noreturn]] void raise(ThrowStatusWrapper* status, const std::string& message)
    {
        const ISC_STATUS vector[] = {
            isc_arg_gds, isc_random,
            isc_arg_string, reinterpret_cast<ISC_STATUS>(message.c_str()),
            isc_arg_end};
        // setErrors() copies the text, so the local string may go away.
        throw FbException(status, vector);
    }

    std::string_view trimmed(const char* str, unsigned length)
    {
        std::string_view s(str, length);
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (!s.empty() && blank(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && blank(s.back()))
            s.remove_suffix(1);
        return s;
    }

    bool equalsNoCase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() &&
            std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                return std::toupper(static_cast<unsigned char>(x)) ==
                    std::toupper(static_cast<unsigned char>(y));
            });
    }

    // Shows the value as the caller wrote it (or NULL) in error messages.
    std::string quoted(bool isNull, std::string_view value)
    {
        return isNull ? std::string("NULL") : "'" + std::string(value) + "'";
    }

    struct MdCtxDeleter
    {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

    // Releases a Firebird interface reference when leaving the scope.
    template <typename T>
    class Ref
    {
    public:
        explicit Ref(T* ptr = nullptr) : ptr_(ptr) {}
        ~Ref() { if (ptr_) ptr_->release(); }
        Ref(const Ref&) = delete;
        Ref& operator=(const Ref&) = delete;

        T* get() const { return ptr_; }
        T* operator->() const { return ptr_; }
        // Gives up ownership without releasing (for calls that free the interface).
        void forget() { ptr_ = nullptr; }

    private:
        T* ptr_;
    };
}


FB_UDR_BEGIN_FUNCTION(crc_blob)
    FB_UDR_MESSAGE(InMessage,
        (FB_VARCHAR(10), formato)
        (FB_VARCHAR(10), algoritmo)
        (FB_BLOB, conteudo)
    );

    FB_UDR_MESSAGE(OutMessage,
        (FB_VARCHAR(32), resultado)
    );

    // Firebird transliterates a text blob to the charset of the attachment
    // reading it (for us, the caller's connection charset). Running the
    // routine with NONE makes every read a plain byte copy, so the hash is the
    // hash of the stored bytes whatever charset the client connected with.
    void getCharSet(ThrowStatusWrapper* status, IExternalContext* context, char* name, unsigned nameSize)
    {
        static constexpr char none[] = "NONE";
        if (nameSize >= sizeof(none))
        {
            std::fill(name, name + nameSize, '\0');
            std::copy(none, none + sizeof(none), name);
        }
    }

    FB_UDR_EXECUTE_FUNCTION
    {
        const std::string_view format = in->formatoNull ?
            std::string_view() : trimmed(in->formato.str, in->formato.length);
        const std::string_view algorithm = in->algoritmoNull ?
            std::string_view() : trimmed(in->algoritmo.str, in->algoritmo.length);

        if (in->formatoNull || !equalsNoCase(format, "HEX"))
            raise(status, "CRC_BLOB: formato desconhecido: " + quoted(in->formatoNull, format) +
                " (aceito: 'HEX')");

        if (in->algoritmoNull || !equalsNoCase(algorithm, "MD5"))
            raise(status, "CRC_BLOB: algoritmo desconhecido: " + quoted(in->algoritmoNull, algorithm) +
                " (aceito: 'MD5')");

        MdCtx ctx(EVP_MD_CTX_new());
        if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
            raise(status, "CRC_BLOB: falha ao iniciar o MD5 (OpenSSL)");

        if (!in->conteudoNull)
        {
            Ref<IAttachment> attachment(context->getAttachment(status));
            Ref<ITransaction> transaction(context->getTransaction(status));
            Ref<IBlob> blob(attachment->openBlob(status, transaction.get(), &in->conteudo, 0, nullptr));

            auto buffer = std::make_unique<unsigned char[]>(SEGMENT_BUFFER_SIZE);
            for (;;)
            {
                unsigned read = 0;
                const int rc = blob->getSegment(status, SEGMENT_BUFFER_SIZE, buffer.get(), &read);
                if (rc == IStatus::RESULT_NO_DATA)
                    break;
                // RESULT_SEGMENT only means the segment did not fit; the rest
                // comes with the next call, which is all we need for hashing.
                if (rc != IStatus::RESULT_OK && rc != IStatus::RESULT_SEGMENT)
                    raise(status, "CRC_BLOB: falha ao ler o blob");
                if (read > 0 && EVP_DigestUpdate(ctx.get(), buffer.get(), read) != 1)
                    raise(status, "CRC_BLOB: falha ao calcular o MD5 (OpenSSL)");
            }

            blob->close(status);
            blob.forget();      // a successful close() frees the interface
        }

        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned digestLength = 0;
        if (EVP_DigestFinal_ex(ctx.get(), digest, &digestLength) != 1 || digestLength * 2 > sizeof(out->resultado.str))
            raise(status, "CRC_BLOB: falha ao finalizar o MD5 (OpenSSL)");

        static constexpr char hexDigits[] = "0123456789abcdef";
        for (unsigned i = 0; i < digestLength; ++i)
        {
            out->resultado.str[2 * i] = hexDigits[digest[i] >> 4];
            out->resultado.str[2 * i + 1] = hexDigits[digest[i] & 0x0F];
        }
        out->resultado.length = static_cast<ISC_USHORT>(digestLength * 2);
        out->resultadoNull = FB_FALSE;
    }
FB_UDR_END_FUNCTION


FB_UDR_IMPLEMENT_ENTRY_POINT
