// OpenSSL's libcrypto is opened the first time a digest is taken rather than
// when a program starts: loading and relocating it cost about a fifth of
// every start of zephyne-cli, and most runs take no digest. The programs do
// not link libcrypto. The few OpenSSL functions the engine calls are defined
// here instead, each passing the call on to the same function of the library
// opened on first use, of the major version the program was built against.
// A new OpenSSL call in the engine needs its line here (the link says so).
#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace {

const QByteArray kLibraryName = "libcrypto.so." + QByteArray::number(OPENSSL_VERSION_MAJOR);

// The dynamic loader's own exit status for a program whose libraries are missing.
constexpr int kExitLibraryMissing = 127;

#define ZP_CRYPTO_FUNCTIONS(X)                                                                                         \
    X(EVP_MD_fetch)                                                                                                   \
    X(EVP_sha256)                                                                                                     \
    X(EVP_MD_CTX_new)                                                                                                 \
    X(EVP_MD_CTX_free)                                                                                                \
    X(EVP_MD_CTX_copy_ex)                                                                                             \
    X(EVP_DigestInit_ex)                                                                                              \
    X(EVP_DigestUpdate)                                                                                               \
    X(EVP_DigestFinal_ex)

class ZPCryptoLibrary
{
public:
    // The opened library. It is a dependency of the program: without it the
    // program stops as the dynamic loader would, with a line on standard
    // error that names the library and the reason.
    static const ZPCryptoLibrary &loaded()
    {
        static const ZPCryptoLibrary *const library = [] {
            auto *opened = new ZPCryptoLibrary;
            const QByteArray failure = opened->open();
            if (!failure.isEmpty()) {
                std::fprintf(stderr, "error while loading shared libraries: %s: %s\n", kLibraryName.constData(),
                             failure.constData());
                std::_Exit(kExitLibraryMissing);
            }
            return opened;
        }();
        return *library;
    }

#define ZP_CRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    ZP_CRYPTO_FUNCTIONS(ZP_CRYPTO_MEMBER)
#undef ZP_CRYPTO_MEMBER

private:
    // Empty on success, else why the library could not be used.
    QByteArray open()
    {
        void *handle = ::dlopen(kLibraryName.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return ::dlerror();
#define ZP_CRYPTO_RESOLVE(name)                                                                                        \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                               \
    if (!name)                                                                                                        \
        return QByteArrayLiteral("the function " #name " is missing");
        ZP_CRYPTO_FUNCTIONS(ZP_CRYPTO_RESOLVE)
#undef ZP_CRYPTO_RESOLVE
        return {};
    }
};

const ZPCryptoLibrary &crypto()
{
    return ZPCryptoLibrary::loaded();
}

} // namespace

extern "C" {

EVP_MD *EVP_MD_fetch(OSSL_LIB_CTX *context, const char *algorithm, const char *properties)
{
    return crypto().EVP_MD_fetch(context, algorithm, properties);
}

const EVP_MD *EVP_sha256(void)
{
    return crypto().EVP_sha256();
}

EVP_MD_CTX *EVP_MD_CTX_new(void)
{
    return crypto().EVP_MD_CTX_new();
}

void EVP_MD_CTX_free(EVP_MD_CTX *context)
{
    crypto().EVP_MD_CTX_free(context);
}

int EVP_MD_CTX_copy_ex(EVP_MD_CTX *destination, const EVP_MD_CTX *source)
{
    return crypto().EVP_MD_CTX_copy_ex(destination, source);
}

int EVP_DigestInit_ex(EVP_MD_CTX *context, const EVP_MD *type, ENGINE *engine)
{
    return crypto().EVP_DigestInit_ex(context, type, engine);
}

int EVP_DigestUpdate(EVP_MD_CTX *context, const void *bytes, size_t length)
{
    return crypto().EVP_DigestUpdate(context, bytes, length);
}

int EVP_DigestFinal_ex(EVP_MD_CTX *context, unsigned char *digest, unsigned int *length)
{
    return crypto().EVP_DigestFinal_ex(context, digest, length);
}

} // extern "C"
