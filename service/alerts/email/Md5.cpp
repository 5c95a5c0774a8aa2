/*
 * Wraps an OpenSSL digest context in an object that is used once: construct, update as often as
 * needed, finalize, then read. When the set-up or an update fails, the context is freed and set to
 * null; later updates then do nothing and finalize still completes, so callers get a digest and no
 * error to test. HmacMd5Hex runs two such objects, the digest of the first feeding the second.
 */
#include "service/alerts/email/Md5.h"

#include <cstdio>
#include <cstring>
#include <openssl/evp.h>

MD5::MD5()
    : m_pContext(EVP_MD_CTX_new())
{
    // OpenSSL can refuse MD5, for example under a restrictive provider set-up, and then the null
    // context carries that failure on to finalize.
    if (m_pContext != nullptr && EVP_DigestInit_ex(m_pContext, EVP_md5(), nullptr) != 1) {
        EVP_MD_CTX_free(m_pContext);
        m_pContext = nullptr;
    }
}

MD5::~MD5()
{
    // After a failure the context is null, which EVP_MD_CTX_free accepts.
    EVP_MD_CTX_free(m_pContext);
}

void MD5::update(const void* pInput, uint32_t nLength)
{
    if (m_bFinalized) {
        std::fputs("MD5::update:  Can't update a finalized digest!\n", stderr);
        return;
    }
    if (m_pContext != nullptr && EVP_DigestUpdate(m_pContext, pInput, nLength) != 1) {
        EVP_MD_CTX_free(m_pContext);
        m_pContext = nullptr;
    }
}

void MD5::finalize()
{
    if (m_bFinalized) {
        std::fputs("MD5::finalize:  Already finalized this digest!\n", stderr);
        return;
    }
    // Without a working context (no MD5 in this OpenSSL) the digest stays
    // zero, which no peer accepts: the login fails, nothing else does.
    unsigned int nLength = 0;
    if (m_pContext == nullptr || EVP_DigestFinal_ex(m_pContext, m_digest.data(), &nLength) != 1
        || nLength != m_digest.size())
        m_digest.fill(0);
    // Set after a failure too, so raw_digest has a value once finalize has run; HmacMd5Hex relies
    // on that when it dereferences without a test.
    m_bFinalized = true;
}

std::optional<MD5::Digest> MD5::raw_digest() const
{
    if (!m_bFinalized) {
        std::fputs("MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n", stderr);
        return std::nullopt;
    }
    return m_digest;
}

std::string MD5::hex_digest() const
{
    if (!m_bFinalized) {
        std::fputs("MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n", stderr);
        return std::string();
    }
    return HexDigest(m_digest);
}

std::string HexDigest(const MD5::Digest& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string strHex;
    strHex.reserve(2 * digest.size());
    for (uint8_t b : digest) {
        strHex += kDigits[b >> 4];
        strHex += kDigits[b & 0x0F];
    }
    return strHex;
}

std::string HmacMd5Hex(std::string_view strKey, std::string_view strMessage)
{
    // Declared outside the block because strKey may come to point into it and is still read by the
    // copies below.
    MD5::Digest keyDigest {};
    // 64 bytes is MD5's block size; a key of exactly 64 is used as it is.
    if (strKey.size() > 64) {
        MD5 md5;
        md5.update(strKey);
        md5.finalize();
        keyDigest = *md5.raw_digest();
        strKey = std::string_view(reinterpret_cast<const char*>(keyDigest.data()), keyDigest.size());
    }
    uint8_t inner[64] = {};
    uint8_t outer[64] = {};
    // The key has at most 64 bytes by now, so it fits, and the zeros behind a shorter key are the
    // padding HMAC asks for.
    std::memcpy(inner, strKey.data(), strKey.size());
    std::memcpy(outer, strKey.data(), strKey.size());
    for (size_t i = 0; i < 64; ++i) {
        // A key byte 0x6B becomes 0x5D in the inner pad and 0x37 in the outer one; a padding zero
        // becomes the constant itself.
        inner[i] ^= 0x36;
        outer[i] ^= 0x5c;
    }
    MD5 innerMd5;
    innerMd5.update(inner, sizeof inner);
    innerMd5.update(strMessage);
    innerMd5.finalize();
    const MD5::Digest innerDigest = *innerMd5.raw_digest();

    MD5 outerMd5;
    outerMd5.update(outer, sizeof outer);
    // The outer hash takes the 16 raw bytes, not their hexadecimal digits.
    outerMd5.update(innerDigest.data(), static_cast<uint32_t>(innerDigest.size()));
    outerMd5.finalize();
    return outerMd5.hex_digest();
}
