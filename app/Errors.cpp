/*
 * Turns an exception_ptr into the class name and message that error reports show. The class name
 * comes from the exception's dynamic type, so a derived class shows its own name rather than the
 * one it was caught as.
 */
#include "Errors.h"

#include "config/Error.h"
#include "fb/FbError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace app {

namespace {

// If demangling fails (nonzero status or null result), the raw name from type_info is used. The
// unique_ptr releases the buffer __cxa_demangle allocates, using std::free.
QString demangle(const std::type_info &type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

} // namespace

// For example, "config::UnpackError" gives "UnpackError"; a name without "::" is returned whole.
QString ErrorDescription::shortClassName() const
{
    const qsizetype at = className.lastIndexOf(QLatin1String("::"));
    return at < 0 ? className : className.mid(at + 2);
}

// fb::Error and config::Error are caught before std::exception so that their message() is used.
// For any other thrown value, the ABI supplies the type, and "desconhecido" is used when it has
// none.
ErrorDescription describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const fb::Error &e) {
        return {demangle(typeid(e)), e.message()};
    } catch (const config::Error &e) {
        return {demangle(typeid(e)), e.message()};
    } catch (const std::exception &e) {
        return {demangle(typeid(e)), QString::fromUtf8(e.what())};
    } catch (...) {
        const std::type_info *t = abi::__cxa_current_exception_type();
        return {t ? demangle(*t) : QStringLiteral("desconhecido"), QStringLiteral("Erro desconhecido")};
    }
}

} // namespace app
