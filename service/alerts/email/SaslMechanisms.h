#pragma once
// The texts of the mail session's logins: PLAIN (RFC 4616), CRAM-MD5
// (RFC 2195) and DIGEST-MD5 (RFC 2831, quality of protection "auth").
// Each returns the text before its base64 encoding.
#include <optional>
#include <string>
#include <string_view>

// The user name, NUL, the user name again, NUL and the password, byte for byte.
std::string PlainMessage(std::string_view strUser, std::string_view strPassword);

// The user name, a blank and the HMAC-MD5 of the decoded challenge keyed with
// the password, in lower-case hexadecimal.
std::string CramMd5Answer(std::string_view strUser, std::string_view strPassword, std::string_view strChallenge);

struct DigestMd5Answer {
    std::string strResponse; // the directives to send
    std::string strRspAuth;  // the "rspauth" value the server must answer with
};

// The answer to a decoded DIGEST-MD5 challenge; nothing when the challenge
// has no nonce or cannot be read. The realm is the challenge's first one, or
// empty. The client nonce and the digest URI ("smtp/" and the server's
// address) come from the caller.
std::optional<DigestMd5Answer> BuildDigestMd5Answer(std::string_view strUser, std::string_view strPassword,
                                                    std::string_view strChallenge, std::string_view strCnonce,
                                                    std::string_view strDigestUri);

// True when the server's decoded second challenge carries the expected
// "rspauth": the server knew the password too.
bool CheckDigestMd5RspAuth(std::string_view strServerText, std::string_view strExpected);

// A fresh client nonce: 128 random bits in hexadecimal; empty when the
// system's random source fails.
std::string MakeDigestMd5Cnonce();
