/*
 * Translates between the library's binary values and the text the service works with. ParseOidText
 * and ParseHexText are strict readers that report malformed text with false, while OidText and
 * HexText write the opposite direction. SnmpValueText chooses a form by the variable's type and
 * falls back to hexadecimal for bytes that would not read as plain text.
 */
#include "service/snmp/SnmpValueText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

static_assert(sizeof(oid) == sizeof(unsigned long), "net-snmp arcs are unsigned long");

// Turns ".1.3.6" into 1, 3, 6; the leading dot is optional. Refused are a single arc, an empty arc
// as in "1..3", a trailing dot, an arc above 4294967295 and more than MAX_OID_LEN arcs. After
// false, arcs may hold the part read so far.
bool ParseOidText(std::string_view text, std::vector<unsigned long>& arcs)
{
    arcs.clear();
    if (!text.empty() && text.front() == '.')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        if (p == end || *p < '0' || *p > '9')
            return false;
        unsigned long n = 0;
        auto [next, ec] = std::from_chars(p, end, n);
        if (ec != std::errc() || n > 0xFFFFFFFFul || arcs.size() == MAX_OID_LEN)
            return false;
        arcs.push_back(n);
        p = next;
        if (p == end)
            break;
        if (*p != '.')
            return false;
        ++p;
    }
    return arcs.size() >= 2;
}

// nSize must be at least 1, as one byte is reserved for the NUL. Text that does not fit is cut,
// even inside an arc: 1.3.61 in six bytes becomes "1.3.6", so a caller that needs the exact
// identifier must give enough room.
size_t OidText(const unsigned long* pArcs, size_t nArcs, char* pOut, size_t nSize)
{
    char* p = pOut;
    char* const pEnd = pOut + nSize - 1;
    char buf[24];
    for (size_t i = 0; i < nArcs && p < pEnd; ++i) {
        if (i)
            *p++ = '.';
        const auto r = std::to_chars(buf, buf + sizeof buf, pArcs[i]);
        const size_t n = std::min(static_cast<size_t>(r.ptr - buf), static_cast<size_t>(pEnd - p));
        std::memcpy(p, buf, n);
        p += n;
    }
    *p = '\0';
    return static_cast<size_t>(p - pOut);
}

std::string OidText(const unsigned long* pArcs, size_t nArcs)
{
    // At most ten digits and a dot an arc.
    std::string text(nArcs * 11 + 1, '\0');
    text.resize(OidText(pArcs, nArcs, text.data(), text.size()));
    return text;
}

std::string HexText(const unsigned char* p, size_t n)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        text[2 * i] = kDigits[p[i] >> 4];
        text[2 * i + 1] = kDigits[p[i] & 0x0F];
    }
    return text;
}

bool ParseHexText(std::string_view text, std::string& bytes)
{
    bytes.clear();
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    // Two digits make a byte, so "0x0A1" is refused, while empty text succeeds with no bytes.
    if (text.size() % 2)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned int b = 0;
        auto r = std::from_chars(text.data() + i, text.data() + i + 2, b, 16);
        // The end position is checked as well, because from_chars accepts "1G" as 1 and merely
        // stops early.
        if (r.ec != std::errc() || r.ptr != text.data() + i + 2)
            return false;
        bytes += static_cast<char>(b);
    }
    return true;
}

namespace {

template <typename T>
std::string Decimal(T n)
{
    // The longest 64-bit number takes 20 characters, so the conversion cannot run out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

// Carriage return and line feed pass, but a tab or a byte above 0x7E sends the whole value to
// hexadecimal. An empty string counts as printable and so stays empty.
bool Printable(const unsigned char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if ((p[i] < 0x20 || p[i] > 0x7E) && p[i] != '\r' && p[i] != '\n')
            return false;
    return true;
}

} // namespace

std::string SnmpValueText(const variable_list& var, bool bHex)
{
    switch (var.type) {
    case ASN_INTEGER:
        return Decimal(static_cast<int32_t>(*var.val.integer));
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER:
        // The library stores these in a signed long. The cast to 32 unsigned bits shows a full
        // counter as 4294967295, not as -1.
        return Decimal(static_cast<uint32_t>(*var.val.integer));
    case ASN_COUNTER64:
        // The library keeps the two 32-bit halves apart: high 1 and low 5 give 4294967301.
        return Decimal((static_cast<uint64_t>(var.val.counter64->high) << 32) | var.val.counter64->low);
    case ASN_IPADDRESS:
        if (var.val_len != 4)
            return HexText(var.val.string, var.val_len);
        return Decimal(var.val.string[0]) + '.' + Decimal(var.val.string[1]) + '.' + Decimal(var.val.string[2]) + '.'
            + Decimal(var.val.string[3]);
    case ASN_OBJECT_ID:
        return OidText(var.val.objid, var.val_len / sizeof(oid));
    case ASN_OCTET_STR:
        // Without bHex, a MAC address whose bytes are 41 42 43 44 45 46 would come back as
        // "ABCDEF" instead of "414243444546", so the form would vary from device to device.
        if (!bHex && Printable(var.val.string, var.val_len))
            return std::string(reinterpret_cast<const char*>(var.val.string), var.val_len);
        return HexText(var.val.string, var.val_len);
    case ASN_NULL:
        return {};
    default:
        return var.val.string ? HexText(var.val.string, var.val_len) : std::string();
    }
}
