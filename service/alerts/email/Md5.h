#pragma once
// MD5 (RFC 1321) with an incremental interface, and HMAC-MD5 (RFC 2104) built
// on it: the digests of the mail session's CRAM-MD5 and DIGEST-MD5 logins.
// The hashing itself is OpenSSL's.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

class MD5 {
public:
    using Digest = std::array<uint8_t, 16>;

    MD5();
    ~MD5();
    MD5(const MD5&) = delete;
    MD5& operator=(const MD5&) = delete;

    // Hashes nLength more bytes. On a finalized digest it writes an error
    // line to the standard error stream and changes nothing.
    void update(const void* pInput, uint32_t nLength);
    void update(std::string_view strInput) { update(strInput.data(), static_cast<uint32_t>(strInput.size())); }
    // Ends the hashing and keeps the digest. A second call writes an error
    // line and changes nothing.
    void finalize();
    // The 16 bytes of the digest; nothing (and an error line) before finalize.
    std::optional<Digest> raw_digest() const;
    // The digest as 32 lower-case hexadecimal digits; an empty text (and an
    // error line) before finalize.
    std::string hex_digest() const;

private:
    evp_md_ctx_st* m_pContext;
    Digest m_digest {};
    bool m_bFinalized = false;
};

// The 16 bytes of the digest as 32 lower-case hexadecimal digits.
std::string HexDigest(const MD5::Digest& digest);

// HMAC-MD5 of the message with the key, as 32 lower-case hexadecimal digits.
// A key longer than 64 bytes is replaced by its MD5 first.
std::string HmacMd5Hex(std::string_view strKey, std::string_view strMessage);
