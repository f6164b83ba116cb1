#pragma once

#include <QByteArray>

#include <cstddef>

struct evp_md_ctx_st;

// A running SHA-256 (OpenSSL, which uses the processor's SHA instructions).
class ZPSha256
{
public:
    static constexpr qsizetype kDigestBytes = 32;

    ZPSha256();
    ~ZPSha256();
    // A second running digest that starts where this one stands.
    ZPSha256(const ZPSha256 &other);
    ZPSha256 &operator=(const ZPSha256 &) = delete;

    void update(const void *bytes, std::size_t length);
    // The 32-byte digest of everything fed so far; the state is spent.
    QByteArray finish();

private:
    evp_md_ctx_st *m_context;
};
