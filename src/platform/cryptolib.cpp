#include "cryptolib.h"

namespace cryptolib {

const Functions &functions()
{
    static LazyLibrary library("libcrypto.so.3", QStringLiteral("empreintes et mots de passe"));
    // A failed resolution throws and is tried again by the next call.
    static const Functions f(library);
    return f;
}

} // namespace cryptolib
