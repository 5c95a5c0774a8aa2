#pragma once
// One scan-now request of the viewer's scan dialogs, from Start to its end.
// The request is an entry (an address or a device MAC) of one of the
// settings' request lists, handed to the service with one settings change;
// the service writes the progress into a scan file keyed by that entry, and
// keeps a finished entry for as long as it stays requested, dropping it at
// its next data save once it is not. So Start first withdraws an old
// request and, while the file still holds an entry for the key, waits for
// it to go before asking again: the outcome shown is always of this scan.
#include "viewer/core/hub/DataHub.h"

#include <functional>
#include <string>
#include <vector>

// What a scan file says of the key.
enum class ScanLook {
    Unreadable, // missing, locked or damaged: nothing to learn this time
    Absent,     // read, and no entry for the key
    Present,    // read; the entry is copied out
};

// A scan file's look for the key from a read of it: Present copies the
// entry out.
template <class Item>
ScanLook LookUpScan(FileRead read, const CObMap<Item>& scans, const std::string& strKey, Item& out)
{
    if (read != FileRead::Read)
        return ScanLook::Unreadable;
    const Item* pItem = scans.Lookup(strKey);
    if (pItem == nullptr)
        return ScanLook::Absent;
    out = *pItem;
    return ScanLook::Present;
}

class CScanRequestFlow {
public:
    using RequestList = std::vector<std::string> CZandrelDoc::*;
    CScanRequestFlow(CDataHub& hub, RequestList list)
        : m_hub(hub),
          m_list(list)
    {
    }

    enum class State {
        Idle,
        Clearing, // an entry of an earlier request is still in the file: wait until the service drops it
        Scanning, // requested; the file is read for progress
    };

    // Appends the key unless listed (saved either way: the save is what
    // tells the service); takes out its first entry (NoChange, nothing
    // saved, when it is not listed).
    CDataHub::SettingsChange Request(const std::string& strKey);
    CDataHub::SettingsChange Withdraw(const std::string& strKey);

    // Starts a request for the key; fnLook reads the scan file. False when
    // a settings change failed: the state is Idle then.
    bool Start(const std::string& strKey, const std::function<ScanLook()>& fnLook);

    // What a tick makes of its look at the file.
    enum class Tick {
        Nothing, // nothing of this request yet
        Entry,   // Scanning, and the entry read is of this request
        Failed,  // the request after the clearing failed: Idle now
    };
    Tick OnLook(ScanLook look);

    // Ends the request (Idle) and withdraws it; Failed when that save
    // failed.
    CDataHub::SettingsChange End();

    State m_state = State::Idle;
    std::string m_strKey; // the key of the last Start

private:
    CDataHub& m_hub;
    RequestList m_list;
};
