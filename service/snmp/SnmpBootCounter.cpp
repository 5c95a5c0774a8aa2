/*
 * Raises one engine's counter in a small text file: the whole file is read into memory, the
 * engine's line is looked up by its hexadecimal identifier, and the text is written back with that
 * line replaced or a new one appended. A line whose counter does not parse ends the call before
 * anything is written.
 */
#include "service/snmp/SnmpBootCounter.h"

#include "platform/AtomicFile.h"
#include "service/snmp/SnmpValueText.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

// The largest value an engine's boot counter may take.
constexpr uint32_t kMaxBoots = 2147483647u;

// Upper and lower case digits count as equal, so a line with the identifier in lower case is found
// and not added a second time.
bool SameHex(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'f')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'f')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

bool RaiseBootCounter(const std::string& path, std::string_view strEngineId, uint32_t& nBoots, std::string& strError)
{
    const std::string strHex = HexText(reinterpret_cast<const unsigned char*>(strEngineId.data()), strEngineId.size());
    std::string text;
    int rc = zfile::ReadWhole(path, text);
    if (rc == ENOENT)
        text = "# SNMPv3 engine boot counters: the engine identifier in hexadecimal, a blank, the counter.\n";
    else if (rc != 0) {
        strError = std::string("cannot read it: ") + std::strerror(rc);
        return false;
    }

    uint32_t nOld = 0;
    size_t nLineStart = std::string::npos, nLineEnd = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        std::string_view line(text.data() + pos, eol - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#') {
            size_t blank = line.find_first_of(" \t");
            if (SameHex(line.substr(0, blank), strHex)) {
                std::string_view count = blank == std::string_view::npos ? std::string_view() : line.substr(blank);
                while (!count.empty() && (count.front() == ' ' || count.front() == '\t'))
                    count.remove_prefix(1);
                while (!count.empty() && (count.back() == ' ' || count.back() == '\t'))
                    count.remove_suffix(1);
                // from_chars takes no sign and refuses a number beyond 32 bits; the check of r.ptr
                // refuses trailing text, as in "12x".
                auto r = std::from_chars(count.data(), count.data() + count.size(), nOld);
                if (count.empty() || r.ec != std::errc() || r.ptr != count.data() + count.size()) {
                    strError = "the engine's line holds no valid counter";
                    return false;
                }
                // The range to replace ends at the newline, so a carriage return before it goes
                // with the old line.
                nLineStart = pos;
                nLineEnd = eol;
                break;
            }
        }
        pos = eol + 1;
    }

    // 41 becomes 42, but 2147483647 stays, since a counter that wrapped would look like an older
    // boot. nBoots is set even if the write below fails.
    nBoots = nOld < kMaxBoots ? nOld + 1 : kMaxBoots;
    std::string strLine = strHex + ' ' + std::to_string(nBoots);
    if (nLineStart != std::string::npos)
        text.replace(nLineStart, nLineEnd - nLineStart, strLine);
    else {
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += strLine + '\n';
    }
    rc = zfile::WriteAtomic(path, text, 0640);
    if (rc != 0) {
        strError = std::string("cannot write it: ") + std::strerror(rc);
        return false;
    }
    return true;
}
