#pragma once
#include "lazylibrary.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

// The OpenSSL functions the program uses (archive digests, password hashes)
// from libcrypto opened on first use: a start that neither checks a password
// nor packs an archive does not pay for loading it. Throws
// LazyLibrary::Missing when the library or a function cannot be found.
namespace cryptolib {

#define TONNEL_CRYPTO_FUNCTIONS(X)                                                                                               \
    X(EVP_sha256)                                                                                                                \
    X(EVP_MD_CTX_new)                                                                                                            \
    X(EVP_MD_CTX_free)                                                                                                           \
    X(EVP_DigestInit_ex)                                                                                                         \
    X(EVP_DigestUpdate)                                                                                                          \
    X(EVP_DigestFinal_ex)                                                                                                        \
    X(HMAC)                                                                                                                      \
    X(RAND_bytes)                                                                                                                \
    X(PKCS5_PBKDF2_HMAC)

struct Functions {
    TONNEL_CRYPTO_FUNCTIONS(TONNEL_LAZY_MEMBER)
    explicit Functions(LazyLibrary &library) { TONNEL_CRYPTO_FUNCTIONS(TONNEL_LAZY_RESOLVE) }
};

const Functions &functions();

} // namespace cryptolib
