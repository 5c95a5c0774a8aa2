/*
 * Composes what a client sends for three kinds of login and checks the server's proof for the
 * third. PLAIN and CRAM-MD5 are put together directly from the inputs, while DIGEST-MD5 first
 * splits the challenge into name and value pairs and then runs a chain of hashes over them. Its
 * result carries both the text to send and the value the server has to return, so the caller keeps
 * that value until the server's second text arrives and passes it to CheckDigestMd5RspAuth.
 */
#include "service/alerts/email/SaslMechanisms.h"

#include "service/alerts/email/Md5.h"

#include <openssl/rand.h>
#include <utility>
#include <vector>

namespace {

using Directives = std::vector<std::pair<std::string, std::string>>;

// Folds ASCII letters alone, whatever the locale.
char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The name=value directives of a challenge (RFC 2831 2.1.1): names without
// regard to case, values a token or a quoted string with "\" escapes.
// Nothing when a quoted value has no end.
std::optional<Directives> ParseDirectives(std::string_view strText)
{
    // Each pass of the outer loop reads one directive. In realm="a,b",nonce=x the comma inside the
    // quotes belongs to the value, so two pairs result.
    Directives arr;
    size_t i = 0;
    const size_t n = strText.size();
    while (i < n) {
        while (i < n && (IsBlank(strText[i]) || strText[i] == ','))
            ++i;
        if (i >= n)
            break;
        std::string strName;
        // Names are stored in lower case, so FindDirective has to be asked in lower case.
        while (i < n && strText[i] != '=' && strText[i] != ',' && !IsBlank(strText[i]))
            strName += Fold(strText[i++]);
        while (i < n && IsBlank(strText[i]))
            ++i;
        std::string strValue;
        // A name without "=" is kept with an empty value.
        if (i < n && strText[i] == '=') {
            ++i;
            while (i < n && IsBlank(strText[i]))
                ++i;
            if (i < n && strText[i] == '"') {
                ++i;
                bool bClosed = false;
                while (i < n) {
                    char c = strText[i++];
                    if (c == '"') {
                        bClosed = true;
                        break;
                    }
                    // The character after a backslash is taken as it is, so an escaped quote does
                    // not close the value. A backslash at the very end of the text has nothing to
                    // escape, and the missing quote then rejects the whole text.
                    if (c == '\\' && i < n)
                        c = strText[i++];
                    strValue += c;
                }
                if (!bClosed)
                    return std::nullopt;
            } else {
                while (i < n && strText[i] != ',' && !IsBlank(strText[i]))
                    strValue += strText[i++];
            }
        }
        arr.emplace_back(std::move(strName), std::move(strValue));
        // Drops what stands between the value and the next comma, so that the rest of nonce=a b is
        // not read as another name.
        while (i < n && strText[i] != ',')
            ++i;
    }
    return arr;
}

const std::string* FindDirective(const Directives& arr, std::string_view strName)
{
    // The first match wins when a name occurs more than once.
    for (const auto& [strKey, strValue] : arr)
        if (strKey == strName)
            return &strValue;
    return nullptr;
}

std::string Quoted(std::string_view strValue)
{
    std::string strOut = "\"";
    for (char c : strValue) {
        // Writes the escapes that ParseDirectives takes away again: a"b becomes "a\"b".
        if (c == '"' || c == '\\')
            strOut += '\\';
        strOut += c;
    }
    return strOut + "\"";
}

std::string Md5Hex(std::string_view strText)
{
    MD5 md5;
    md5.update(strText);
    md5.finalize();
    return md5.hex_digest();
}

} // namespace

std::string PlainMessage(std::string_view strUser, std::string_view strPassword)
{
    std::string strMessage(strUser);
    // Appended as a character, because the string literal "\0" would count as empty and add
    // nothing.
    strMessage += '\0';
    strMessage += strUser;
    strMessage += '\0';
    strMessage += strPassword;
    return strMessage;
}

std::string CramMd5Answer(std::string_view strUser, std::string_view strPassword, std::string_view strChallenge)
{
    // The password is the HMAC's key and the challenge its message, so the password itself is not
    // in the answer; the user name is, in plain text.
    return std::string(strUser) + " " + HmacMd5Hex(strPassword, strChallenge);
}

std::optional<DigestMd5Answer> BuildDigestMd5Answer(std::string_view strUser, std::string_view strPassword,
                                                    std::string_view strChallenge, std::string_view strCnonce,
                                                    std::string_view strDigestUri)
{
    const auto arr = ParseDirectives(strChallenge);
    if (!arr)
        return std::nullopt;
    // Without a nonce there is nothing to answer. A missing realm is no obstacle: it is hashed as
    // an empty text and left out of the directives.
    const std::string* pstrNonce = FindDirective(*arr, "nonce");
    if (pstrNonce == nullptr)
        return std::nullopt;
    const std::string* pstrRealm = FindDirective(*arr, "realm");
    const std::string strRealm = pstrRealm != nullptr ? *pstrRealm : std::string();
    const std::string& strNonce = *pstrNonce;
    // The count declares the first use of the nonce, so an answer built here fits a challenge that
    // has not been answered before.
    constexpr std::string_view kNc = "00000001";
    constexpr std::string_view kQop = "auth";

    MD5 secret;
    secret.update(strUser);
    secret.update(":");
    secret.update(strRealm);
    secret.update(":");
    secret.update(strPassword);
    secret.finalize();
    // The second hash takes these 16 raw bytes; the hexadecimal form comes in only with its own
    // result, strHa1.
    const MD5::Digest secretDigest = *secret.raw_digest();
    MD5 a1;
    a1.update(secretDigest.data(), static_cast<uint32_t>(secretDigest.size()));
    a1.update(":");
    a1.update(strNonce);
    a1.update(":");
    a1.update(strCnonce);
    a1.finalize();
    const std::string strHa1 = a1.hex_digest();

    // Common to the client's response and the server's proof, so the two cannot drift apart in
    // nonce, count or quality of protection.
    const std::string strMiddle =
        ":" + strNonce + ":" + std::string(kNc) + ":" + std::string(strCnonce) + ":" + std::string(kQop) + ":";
    DigestMd5Answer answer;
    const std::string strResponse = Md5Hex(strHa1 + strMiddle + Md5Hex("AUTHENTICATE:" + std::string(strDigestUri)));
    // The proof differs from the response by leaving out the word AUTHENTICATE, so a server cannot
    // pass by sending the client's own response back.
    answer.strRspAuth = Md5Hex(strHa1 + strMiddle + Md5Hex(":" + std::string(strDigestUri)));

    // The hashes above use the plain values and the directives the escaped ones; swapping them
    // would break the login for a name with a quote or a backslash.
    answer.strResponse = "charset=utf-8,username=" + Quoted(strUser);
    if (!strRealm.empty())
        answer.strResponse += ",realm=" + Quoted(strRealm);
    answer.strResponse += ",nonce=" + Quoted(strNonce) + ",nc=" + std::string(kNc) + ",cnonce=" + Quoted(strCnonce)
        + ",digest-uri=" + Quoted(strDigestUri) + ",response=" + strResponse + ",qop=" + std::string(kQop);
    return answer;
}

bool CheckDigestMd5RspAuth(std::string_view strServerText, std::string_view strExpected)
{
    const auto arr = ParseDirectives(strServerText);
    if (!arr)
        return false;
    const std::string* pstrRspAuth = FindDirective(*arr, "rspauth");
    // An empty expectation matches nothing, not even an empty rspauth. The comparison respects
    // case, and strRspAuth is in lower case.
    return pstrRspAuth != nullptr && !strExpected.empty() && *pstrRspAuth == strExpected;
}

std::string MakeDigestMd5Cnonce()
{
    MD5::Digest bytes {};
    // There is no weaker substitute as in MakeMessageId, so the caller has to test for the empty
    // text.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        return std::string();
    return HexDigest(bytes);
}
