#include "platform/net/XmlReader.h"

#include <cstdint>

namespace zxml {

const XmlElement* XmlElement::Child(std::string_view strNs, std::string_view strLocalName) const
{
    for (const auto& pChild : arrChildren)
        if (pChild->strNamespace == strNs && pChild->strLocal == strLocalName)
            return pChild.get();
    return nullptr;
}

std::optional<std::string> XmlElement::LookupNamespace(std::string_view strPrefix) const
{
    if (strPrefix == "xml")
        return std::string("http://www.w3.org/XML/1998/namespace");
    for (const XmlElement* p = this; p; p = p->pParent)
        for (const auto& [strP, strUri] : p->arrNamespaces)
            if (strP == strPrefix)
                return strUri;
    if (strPrefix.empty())
        return std::string();
    return std::nullopt;
}

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameChar(char c)
{
    return !IsSpace(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' && c != '&' && c != '?'
        && c != '!';
}

void AppendUtf8(std::string& s, uint32_t cp)
{
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class CParser {
public:
    CParser(std::string_view strText, const XmlLimits& limits)
        : m_s(strText),
          m_limits(limits)
    {
    }

    std::unique_ptr<XmlElement> Parse()
    {
        if (m_s.size() > m_limits.nMaxBytes)
            return nullptr;
        if (m_s.substr(0, 3) == "\xEF\xBB\xBF")
            m_i = 3;
        if (!SkipMisc())
            return nullptr;
        if (!At("<"))
            return nullptr;
        auto pRoot = Element(nullptr, 1);
        if (!pRoot || !SkipMisc() || m_i != m_s.size())
            return nullptr;
        return pRoot;
    }

private:
    bool At(std::string_view strWhat) const { return m_s.substr(m_i, strWhat.size()) == strWhat; }

    void SkipSpace()
    {
        while (m_i < m_s.size() && IsSpace(m_s[m_i]))
            ++m_i;
    }

    // Moves past the next occurrence of strEnd; false when there is none.
    bool SkipPast(std::string_view strEnd)
    {
        size_t n = m_s.find(strEnd, m_i);
        if (n == std::string_view::npos)
            return false;
        m_i = n + strEnd.size();
        return true;
    }

    // Blanks, comments and processing instructions outside the root; a
    // document type declaration (or any other "<!") fails.
    bool SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (At("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else if (At("<!--")) {
                if (!SkipPast("-->"))
                    return false;
            } else if (At("<!")) {
                return false;
            } else {
                return true;
            }
        }
    }

    bool Name(std::string& strName)
    {
        size_t nStart = m_i;
        while (m_i < m_s.size() && IsNameChar(m_s[m_i]))
            ++m_i;
        strName.assign(m_s.substr(nStart, m_i - nStart));
        return !strName.empty();
    }

    // Character data up to one of the stop characters, entities resolved.
    bool CharData(std::string& strOut, char cStop)
    {
        while (m_i < m_s.size() && m_s[m_i] != cStop) {
            char c = m_s[m_i];
            if (c == '<' && cStop != '<')
                return false; // "<" in an attribute value
            if (c != '&') {
                strOut += c;
                ++m_i;
                continue;
            }
            size_t nEnd = m_s.find(';', m_i);
            if (nEnd == std::string_view::npos || nEnd - m_i > 10)
                return false;
            std::string_view strRef = m_s.substr(m_i + 1, nEnd - m_i - 1);
            m_i = nEnd + 1;
            if (strRef == "lt")
                strOut += '<';
            else if (strRef == "gt")
                strOut += '>';
            else if (strRef == "amp")
                strOut += '&';
            else if (strRef == "quot")
                strOut += '"';
            else if (strRef == "apos")
                strOut += '\'';
            else if (strRef.size() > 1 && strRef[0] == '#') {
                uint32_t cp = 0;
                bool bHex = strRef[1] == 'x';
                std::string_view strDigits = strRef.substr(bHex ? 2 : 1);
                if (strDigits.empty())
                    return false;
                for (char d : strDigits) {
                    int v;
                    if (d >= '0' && d <= '9')
                        v = d - '0';
                    else if (bHex && d >= 'a' && d <= 'f')
                        v = d - 'a' + 10;
                    else if (bHex && d >= 'A' && d <= 'F')
                        v = d - 'A' + 10;
                    else
                        return false;
                    cp = cp * (bHex ? 16 : 10) + static_cast<uint32_t>(v);
                    if (cp > 0x10FFFF)
                        return false;
                }
                if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
                    return false;
                AppendUtf8(strOut, cp);
            } else {
                return false; // no other entities exist here
            }
        }
        return m_i < m_s.size();
    }

    std::unique_ptr<XmlElement> Element(const XmlElement* pParent, int nDepth)
    {
        if (nDepth > m_limits.nMaxDepth || ++m_nElements > m_limits.nMaxElements)
            return nullptr;
        ++m_i; // "<"
        auto p = std::make_unique<XmlElement>();
        p->pParent = pParent;
        std::string strQName;
        if (!Name(strQName))
            return nullptr;

        bool bEmpty = false;
        for (;;) {
            bool bSpace = m_i < m_s.size() && IsSpace(m_s[m_i]);
            SkipSpace();
            if (At("/>")) {
                m_i += 2;
                bEmpty = true;
                break;
            }
            if (At(">")) {
                ++m_i;
                break;
            }
            std::string strAttr, strValue;
            if (!bSpace || !Name(strAttr))
                return nullptr;
            SkipSpace();
            if (!At("="))
                return nullptr;
            ++m_i;
            SkipSpace();
            if (m_i >= m_s.size() || (m_s[m_i] != '"' && m_s[m_i] != '\''))
                return nullptr;
            char cQuote = m_s[m_i++];
            if (!CharData(strValue, cQuote))
                return nullptr;
            ++m_i;
            for (const auto& a : p->arrAttributes)
                if (a.first == strAttr)
                    return nullptr;
            if (strAttr == "xmlns")
                p->arrNamespaces.emplace_back("", strValue);
            else if (strAttr.compare(0, 6, "xmlns:") == 0)
                p->arrNamespaces.emplace_back(strAttr.substr(6), strValue);
            p->arrAttributes.emplace_back(std::move(strAttr), std::move(strValue));
        }

        size_t nColon = strQName.find(':');
        std::string strPrefix = nColon == std::string::npos ? "" : strQName.substr(0, nColon);
        p->strLocal = nColon == std::string::npos ? strQName : strQName.substr(nColon + 1);
        if (p->strLocal.empty() || p->strLocal.find(':') != std::string::npos)
            return nullptr;
        auto strNs = p->LookupNamespace(strPrefix);
        if (!strNs)
            return nullptr;
        p->strNamespace = *strNs;
        if (bEmpty)
            return p;

        for (;;) {
            if (m_i >= m_s.size())
                return nullptr;
            if (At("</")) {
                m_i += 2;
                std::string strEnd;
                if (!Name(strEnd) || strEnd != strQName)
                    return nullptr;
                SkipSpace();
                if (!At(">"))
                    return nullptr;
                ++m_i;
                return p;
            }
            if (At("<!--")) {
                if (!SkipPast("-->"))
                    return nullptr;
            } else if (At("<![CDATA[")) {
                size_t nEnd = m_s.find("]]>", m_i + 9);
                if (nEnd == std::string_view::npos)
                    return nullptr;
                p->strText.append(m_s.substr(m_i + 9, nEnd - m_i - 9));
                m_i = nEnd + 3;
            } else if (At("<?")) {
                if (!SkipPast("?>"))
                    return nullptr;
            } else if (At("<!")) {
                return nullptr;
            } else if (At("<")) {
                auto pChild = Element(p.get(), nDepth + 1);
                if (!pChild)
                    return nullptr;
                p->arrChildren.push_back(std::move(pChild));
            } else if (!CharData(p->strText, '<')) {
                return nullptr;
            }
        }
    }

    std::string_view m_s;
    const XmlLimits& m_limits;
    size_t m_i = 0;
    size_t m_nElements = 0;
};

} // namespace

std::unique_ptr<XmlElement> ParseXml(std::string_view strText, const XmlLimits& limits)
{
    return CParser(strText, limits).Parse();
}

} // namespace zxml
