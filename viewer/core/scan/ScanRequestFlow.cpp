/*
 * Carries a scan request through withdrawing, clearing and scanning, by adding its key to a
 * settings list and taking it out again. Start makes the first move, the caller then passes each
 * look at the scan file to OnLook, and End withdraws the key. m_state tells OnLook whether an
 * entry belongs to an earlier request or to this one.
 */
#include "viewer/core/scan/ScanRequestFlow.h"

#include <algorithm>

CDataHub::SettingsChange CScanRequestFlow::Request(const std::string& strKey)
{
    return m_hub.ChangeSettingsIf([&](CZandrelDoc& doc) {
        std::vector<std::string>& arr = doc.*m_list;
        if (std::find(arr.begin(), arr.end(), strKey) == arr.end())
            arr.push_back(strKey);
        // True even when the key was listed already, so that the settings are saved and the
        // service hears of the request.
        return true;
    });
}

CDataHub::SettingsChange CScanRequestFlow::Withdraw(const std::string& strKey)
{
    return m_hub.ChangeSettingsIf([&](CZandrelDoc& doc) {
        std::vector<std::string>& arr = doc.*m_list;
        auto it = std::find(arr.begin(), arr.end(), strKey);
        if (it == arr.end())
            return false;
        arr.erase(it);
        return true;
    });
}

bool CScanRequestFlow::Start(const std::string& strKey, const std::function<ScanLook()>& fnLook)
{
    m_strKey = strKey;
    m_state = State::Idle;
    // NoChange is fine here: it means that no earlier request was listed.
    if (Withdraw(m_strKey) == CDataHub::SettingsChange::Failed)
        return false;
    if (fnLook() == ScanLook::Present) {
        m_state = State::Clearing;
        return true;
    }
    if (Request(m_strKey) != CDataHub::SettingsChange::Saved)
        return false;
    m_state = State::Scanning;
    return true;
}

CScanRequestFlow::Tick CScanRequestFlow::OnLook(ScanLook look)
{
    if (look == ScanLook::Unreadable)
        return Tick::Nothing;
    if (m_state == State::Clearing) {
        // Only a file that was read and lacks the key ends the clearing; an entry still present is
        // the earlier one.
        if (look != ScanLook::Absent)
            return Tick::Nothing;
        if (Request(m_strKey) != CDataHub::SettingsChange::Saved) {
            m_state = State::Idle;
            return Tick::Failed;
        }
        m_state = State::Scanning;
        // This look came before the new request, so it has nothing to show; the next one may bring
        // the entry.
        return Tick::Nothing;
    }
    return m_state == State::Scanning && look == ScanLook::Present ? Tick::Entry : Tick::Nothing;
}

CDataHub::SettingsChange CScanRequestFlow::End()
{
    m_state = State::Idle;
    return Withdraw(m_strKey);
}
