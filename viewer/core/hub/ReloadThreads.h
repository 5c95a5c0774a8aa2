#pragma once
// The two reload threads of the viewer. Each reads the selected server's
// files into maps of its own, filters them with the same rules as the hub's
// load (FilterDatabase) and hands the snapshots to the hub, whose lock is
// taken only for the swap. They never touch a widget: what the GUI must do
// (fill the find combos, take devices out of the ignore list and save the
// viewer's settings) reaches it through the callbacks, which must post to
// the GUI thread.
//
// Each cycle also reads the server's settings into a fresh document and,
// when that read succeeds, makes it the hub's settings snapshot.
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/PeriodicThread.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ReloadCallbacks {
    std::function<void(FindLists)> fnFindLists;               // new texts of the find combos
    std::function<void(std::vector<std::string>)> fnUnignore; // keys to take out of the ignore list
    std::function<void()> fnDatabaseTaken;                    // the hub took the devices, ports or nodes read
    std::function<void()> fnAlertsTaken;                      // the hub took the alerts read
};

// Reads the server's settings into a fresh document and swaps it into the
// hub; false (the snapshot kept) when it could not be read.
bool ReloadHubSettings(CDataHub& hub);

// A reload thread: RunCycle every period on a thread of its own.
class CReloadThread {
public:
    explicit CReloadThread(CDataHub& hub)
        : m_hub(hub)
    {
    }
    virtual ~CReloadThread() = default; // the derived class stops it
    CReloadThread(const CReloadThread&) = delete;
    CReloadThread& operator=(const CReloadThread&) = delete;

    void Start(std::chrono::milliseconds period = std::chrono::seconds(60));
    void Stop() { m_thread.Stop(); }
    const CPeriodicThread& Thread() const { return m_thread; }

    // One cycle (the thread runs it; tests may too). False when the file
    // could not be read and the cycle was skipped.
    virtual bool RunCycle() = 0;

protected:
    CDataHub& m_hub;
    CPeriodicThread m_thread;
};

// Every period: the database, filtered, handed over whole.
class CZandrelDb : public CReloadThread {
public:
    CZandrelDb(CDataHub& hub, ReloadCallbacks callbacks)
        : CReloadThread(hub),
          m_callbacks(std::move(callbacks))
    {
    }
    ~CZandrelDb() override { Stop(); }
    bool RunCycle() override;

private:
    ReloadCallbacks m_callbacks;
};

// Every period: the alert log; when it holds more alerts than at the
// previous cycle, the database too. Of the callbacks it runs the two
// hand-over ones.
class CZandrelLog : public CReloadThread {
public:
    explicit CZandrelLog(CDataHub& hub, ReloadCallbacks callbacks = {})
        : CReloadThread(hub),
          m_callbacks(std::move(callbacks))
    {
    }
    ~CZandrelLog() override { Stop(); }
    bool RunCycle() override;

private:
    ReloadCallbacks m_callbacks;
    int64_t m_nLastAlertCount = 0;
};
