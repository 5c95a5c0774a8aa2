#include "common/text/GlobMatch.h"

#include <cstddef>
#include <vector>

namespace {

char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

// The first position at or after nFrom where strNeedle occurs in strText
// (letters folded), or npos. Knuth-Morris-Pratt: every text character is
// looked at a bounded number of times.
size_t FindFolded(std::string_view strText, std::string_view strNeedle, size_t nFrom)
{
    const size_t m = strNeedle.size();
    if (m == 0)
        return nFrom;
    std::vector<size_t> arrBorder(m, 0);
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && Fold(strNeedle[i]) != Fold(strNeedle[k]))
            k = arrBorder[k - 1];
        if (Fold(strNeedle[i]) == Fold(strNeedle[k]))
            ++k;
        arrBorder[i] = k;
    }
    for (size_t i = nFrom, k = 0; i < strText.size(); ++i) {
        while (k > 0 && Fold(strText[i]) != Fold(strNeedle[k]))
            k = arrBorder[k - 1];
        if (Fold(strText[i]) == Fold(strNeedle[k]))
            ++k;
        if (k == m)
            return i + 1 - m;
    }
    return std::string_view::npos;
}

} // namespace

bool MatchWildcard(std::string_view strText, std::string_view strPattern)
{
    size_t nStar = strPattern.find('*');
    if (nStar == std::string_view::npos)
        return EqualFolded(strText, strPattern);

    // The pattern is head * middle ... * tail: the head must begin the text,
    // the tail end it, and the middle pieces follow each other in between.
    // Taking each middle piece at its leftmost place leaves the most room for
    // the rest, so no other placement needs trying.
    std::string_view strHead = strPattern.substr(0, nStar);
    std::string_view strTail = strPattern.substr(strPattern.rfind('*') + 1);
    if (strHead.size() + strTail.size() > strText.size())
        return false;
    if (!EqualFolded(strText.substr(0, strHead.size()), strHead)
        || !EqualFolded(strText.substr(strText.size() - strTail.size()), strTail))
        return false;

    std::string_view strBetween = strText.substr(strHead.size(), strText.size() - strHead.size() - strTail.size());
    std::string_view strMiddle = strPattern.substr(nStar + 1, strPattern.size() - nStar - 1 - strTail.size());
    size_t nPos = 0;
    while (!strMiddle.empty()) {
        size_t nEnd = strMiddle.find('*');
        std::string_view strPiece = strMiddle.substr(0, nEnd);
        strMiddle = nEnd == std::string_view::npos ? std::string_view() : strMiddle.substr(nEnd + 1);
        if (strPiece.empty())
            continue;
        size_t nAt = FindFolded(strBetween, strPiece, nPos);
        if (nAt == std::string_view::npos)
            return false;
        nPos = nAt + strPiece.size();
    }
    return true;
}
