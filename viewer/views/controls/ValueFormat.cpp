#include "viewer/views/controls/ValueFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <string>

bool IsValueFormat(const QString& strFormat)
{
    const std::string strText = strFormat.toStdString();
    const char* p = strText.c_str();
    int nConversions = 0;
    while (*p) {
        if (*p++ != '%')
            continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == '.') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p)))
                ++p;
        }
        if (!*p || !std::strchr("fFeEgGaA", *p) || ++nConversions > 1)
            return false;
        ++p;
    }
    return true;
}

namespace {

// Where the precision of the format's conversion stands and its digits
// (-1 when it names none), for a fixed-point conversion only.
struct FixedPrecision {
    size_t nStart = 0;  // the '.' or, without one, the conversion letter
    size_t nLength = 0; // of the '.' and its digits
    int nDigits = -1;
};

std::optional<FixedPrecision> FixedPrecisionOf(const std::string& strFormat)
{
    for (size_t i = 0; i < strFormat.size(); ++i) {
        if (strFormat[i] != '%')
            continue;
        if (i + 1 < strFormat.size() && strFormat[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t n = i + 1;
        while (n < strFormat.size() && std::strchr("-+ #0", strFormat[n]))
            ++n;
        while (n < strFormat.size() && std::isdigit(static_cast<unsigned char>(strFormat[n])))
            ++n;
        FixedPrecision precision {n, 0, -1};
        if (n < strFormat.size() && strFormat[n] == '.') {
            size_t nEnd = n + 1;
            while (nEnd < strFormat.size() && std::isdigit(static_cast<unsigned char>(strFormat[nEnd])))
                ++nEnd;
            precision.nLength = nEnd - n;
            precision.nDigits = std::atoi(strFormat.c_str() + n + 1);
            n = nEnd;
        }
        if (n < strFormat.size() && (strFormat[n] == 'f' || strFormat[n] == 'F'))
            return precision;
        return std::nullopt;
    }
    return std::nullopt;
}

// A positive value that the format's decimals would show as nothing but
// zeros gets the decimals that show its first two significant digits: a
// chart of small rates never reads 0 beside a bar, nor tops its axis with
// 0. Values the format shows keep it.
std::string ShownFormat(const std::string& strFormat, double dValue)
{
    if (!(dValue > 0) || !std::isfinite(dValue))
        return strFormat;
    const std::optional<FixedPrecision> precision = FixedPrecisionOf(strFormat);
    if (!precision)
        return strFormat;
    const int nDigits = precision->nDigits < 0 ? 6 : precision->nDigits;
    char szNumber[64];
    std::snprintf(szNumber, sizeof szNumber, "%.*f", nDigits, dValue);
    if (std::strpbrk(szNumber, "123456789"))
        return strFormat;
    constexpr int kMostDigits = 12;
    // The decimal of the first significant digit, and one more.
    const int nFirst = int(std::ceil(-std::log10(dValue) - 1e-9));
    const int nShown = std::clamp(nFirst + 1, nDigits + 1, kMostDigits);
    std::string strShown = strFormat;
    strShown.replace(precision->nStart, precision->nLength, "." + std::to_string(nShown));
    return strShown;
}

} // namespace

QString FormatValue(const QString& strFormat, double dValue)
{
    if (strFormat.isEmpty() || !IsValueFormat(strFormat))
        return {};
    const std::string strText = ShownFormat(strFormat.toStdString(), dValue);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int nLength = std::snprintf(nullptr, 0, strText.c_str(), dValue);
    if (nLength <= 0)
        return {};
    std::string strOut(size_t(nLength), '\0');
    std::snprintf(strOut.data(), strOut.size() + 1, strText.c_str(), dValue);
#pragma GCC diagnostic pop
    return QString::fromStdString(strOut);
}
