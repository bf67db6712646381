#include "cryptolib.h"

#include "lazylibrary.h"

namespace cryptolib {

namespace {

Functions resolve()
{
    static LazyLibrary library("libcrypto.so.3", QStringLiteral("empreintes et mots de passe"));
    Functions f;
#define TONNEL_CRYPTO_RESOLVE(name) f.name = library.get<decltype(&::name)>(#name);
    TONNEL_CRYPTO_FUNCTIONS(TONNEL_CRYPTO_RESOLVE)
#undef TONNEL_CRYPTO_RESOLVE
    return f;
}

} // namespace

const Functions &functions()
{
    // A failed resolution throws and is tried again by the next call.
    static const Functions f = resolve();
    return f;
}

} // namespace cryptolib
