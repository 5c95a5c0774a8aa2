/*
 * Turns the text of a control API answer into a result code or a page of IPv4 leases.
 * ParseDhcpResult and ParseDhcpLeasePage both go through ParseAnswer, which hands on an object
 * only when it holds an integer result, so they read that member without testing for it again.
 * Refusals travel as return values: parsing runs with exceptions off, and each later conversion
 * follows a type check.
 */
#include "platform/net/DhcpLeaseAnswer.h"

#include <arpa/inet.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

// Answers nest four levels deep (array, answer, arguments, leases, lease).
constexpr int kMaxDepth = 8;

std::optional<json> ParseAnswer(std::string_view strBody)
{
    bool bTooDeep = false;
    // The parser drops a value when this returns false. The flag is needed as well, because
    // dropping an inner value alone would leave the outer answer looking valid.
    json::parser_callback_t onEvent = [&bTooDeep](int nDepth, json::parse_event_t, json&) {
        if (nDepth > kMaxDepth)
            bTooDeep = true;
        return !bTooDeep;
    };
    json answer = json::parse(strBody.begin(), strBody.end(), onEvent, false);
    if (bTooDeep || answer.is_discarded())
        return std::nullopt;
    // The control agent answers with one object per service asked.
    if (answer.is_array()) {
        if (answer.empty())
            return std::nullopt;
        // The element is moved out first, since assigning to answer destroys the array that owns
        // it.
        json first = std::move(answer.front());
        answer = std::move(first);
    }
    if (!answer.is_object())
        return std::nullopt;
    auto result = answer.find("result");
    if (result == answer.end() || !result->is_number_integer())
        return std::nullopt;
    return answer;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool ParseDottedAddress(std::string_view strText, uint32_t& nAddress)
{
    if (strText.size() > 15)
        return false;
    in_addr address {};
    if (::inet_pton(AF_INET, std::string(strText).c_str(), &address) != 1)
        return false;
    nAddress = ntohl(address.s_addr);
    return true;
}

std::vector<uint8_t> ParseHardwareAddress(std::string_view strText)
{
    std::vector<uint8_t> arrBytes;
    if (strText.empty())
        return arrBytes;
    size_t nPos = 0;
    for (;;) {
        const size_t nEnd = std::min(strText.find(':', nPos), strText.size());
        const std::string_view group = strText.substr(nPos, nEnd - nPos);
        // An empty group covers a leading, doubled or trailing colon. With 20 bytes stored, a
        // further group refuses the whole text instead of cutting it short.
        if (group.empty() || group.size() > 2 || arrBytes.size() == 20)
            return {};
        int nValue = 0;
        for (char c : group) {
            const int nDigit = HexDigit(c);
            if (nDigit < 0)
                return {};
            nValue = nValue * 16 + nDigit;
        }
        arrBytes.push_back(static_cast<uint8_t>(nValue));
        if (nEnd == strText.size())
            return arrBytes;
        nPos = nEnd + 1;
    }
}

std::optional<int> ParseDhcpResult(std::string_view strBody)
{
    const auto answer = ParseAnswer(strBody);
    if (!answer)
        return std::nullopt;
    const auto nResult = answer->at("result").get<int64_t>();
    // The range is checked before narrowing, so that 4294967296 is not mistaken for 0, the success
    // code.
    if (nResult < INT32_MIN || nResult > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(nResult);
}

DhcpLeasePage ParseDhcpLeasePage(std::string_view strBody, std::vector<DhcpLease>& arrLeases, uint32_t& nLast)
{
    arrLeases.clear();
    const auto answer = ParseAnswer(strBody);
    if (!answer)
        return DhcpLeasePage::Error;
    const auto nResult = answer->at("result").get<int64_t>();
    if (nResult == kDhcpResultEmpty)
        return DhcpLeasePage::End;
    if (nResult != kDhcpResultSuccess)
        return DhcpLeasePage::Error;
    const auto arguments = answer->find("arguments");
    if (arguments == answer->end() || !arguments->is_object())
        return DhcpLeasePage::Error;
    const auto leases = arguments->find("leases");
    if (leases == arguments->end() || !leases->is_array())
        return DhcpLeasePage::Error;
    if (leases->empty())
        return DhcpLeasePage::End;

    bool bAnyAddress = false;
    for (const json& item : *leases) {
        if (!item.is_object())
            continue;
        const auto address = item.find("ip-address");
        DhcpLease lease;
        if (address == item.end() || !address->is_string()
            || !ParseDottedAddress(address->get_ref<const std::string&>(), lease.nAddress))
            continue;
        const auto hardware = item.find("hw-address");
        if (hardware != item.end() && hardware->is_string())
            lease.arrHardware = ParseHardwareAddress(hardware->get_ref<const std::string&>());
        if (!bAnyAddress || lease.nAddress > nLast)
            nLast = lease.nAddress;
        bAnyAddress = true;
        arrLeases.push_back(std::move(lease));
    }
    // A page whose leases all lack an address gives nowhere to go on from.
    return bAnyAddress ? DhcpLeasePage::Leases : DhcpLeasePage::Error;
}
