/*
 * Wraps one OpenSSL digest context as a running SHA-256. The constructor starts it, update feeds
 * bytes in order, and finish ends it; call finish once, after the last update. Copying clones the
 * state reached so far, and from then on the two digests run apart, each freeing its own context.
 */
#include "duplicates/ZPSha256.h"

#include <openssl/evp.h>

namespace {

// Fetched once: an implicit fetch at every start would look the algorithm up
// again, under OpenSSL's locks, for each of many small files.
const EVP_MD *sha256Algorithm()
{
    // C++ runs this initialisation once, even when several threads make the first call together.
    static EVP_MD *algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return algorithm;
}

} // namespace

ZPSha256::ZPSha256()
    : m_context(EVP_MD_CTX_new())
{
    const int started = EVP_DigestInit_ex(m_context, sha256Algorithm(), nullptr);
    Q_ASSERT_X(started == 1, "ZPSha256", "OpenSSL could not start a SHA-256");
    Q_UNUSED(started);
}

ZPSha256::ZPSha256(const ZPSha256 &other)
    : m_context(EVP_MD_CTX_new())
{
    const int copied = EVP_MD_CTX_copy_ex(m_context, other.m_context);
    Q_ASSERT_X(copied == 1, "ZPSha256", "OpenSSL could not copy a running SHA-256");
    Q_UNUSED(copied);
}

ZPSha256::~ZPSha256()
{
    EVP_MD_CTX_free(m_context);
}

void ZPSha256::update(const void *bytes, std::size_t length)
{
    EVP_DigestUpdate(m_context, bytes, length);
}

QByteArray ZPSha256::finish()
{
    // Left uninitialised because the final call writes the 32 bytes.
    QByteArray digest(kDigestBytes, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context, reinterpret_cast<unsigned char *>(digest.data()), &length);
    Q_ASSERT_X(length == unsigned(kDigestBytes), "ZPSha256::finish", "SHA-256 gave a digest that is not 32 bytes");
    return digest;
}
