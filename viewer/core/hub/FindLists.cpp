#include "viewer/core/hub/FindLists.h"

#include "common/records/DeviceIpList.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsUsable(std::string_view str)
{
    return !str.empty() && !std::isspace(static_cast<unsigned char>(str.front()));
}

void AddUsable(std::vector<std::string>& arr, std::string_view str)
{
    if (IsUsable(str))
        arr.emplace_back(str);
}

} // namespace

std::vector<std::string> FindTexts(const HubDevices* pDevices, const HubPorts* pPorts, const HubNodes* pNodes)
{
    std::vector<std::string> arr;
    if (pDevices != nullptr) {
        for (const auto& [strKey, pDevice] : pDevices->m_map) {
            AddUsable(arr, pDevice->m_strMac);
            AddUsable(arr, IsUsable(pDevice->m_strName) ? pDevice->m_strName.View() : pDevice->m_strSysName.View());
            if (IsUsable(pDevice->m_strIpList)) {
                for (const std::string& strAddress : SplitIpList(pDevice->m_strIpList))
                    AddUsable(arr, strAddress);
            }
        }
    }
    if (pPorts != nullptr) {
        for (const auto& [strKey, pPort] : pPorts->m_map)
            AddUsable(arr, pPort->m_strPortAlias);
    }
    if (pNodes != nullptr) {
        for (const auto& [strKey, pNode] : pNodes->m_map) {
            AddUsable(arr, pNode->m_strNodeMac);
            AddUsable(arr, pNode->m_strNodeIp);
            AddUsable(arr, pNode->m_strNodeName);
        }
    }
    std::sort(arr.begin(), arr.end());
    arr.erase(std::unique(arr.begin(), arr.end()), arr.end());
    return arr;
}

FindLists BuildFindLists(const HubDevices& devices, const HubPorts& ports, const HubNodes& nodes)
{
    return {std::make_shared<const std::vector<std::string>>(FindTexts(&devices, &ports, &nodes)),
            std::make_shared<const std::vector<std::string>>(FindTexts(&devices, nullptr, nullptr))};
}
