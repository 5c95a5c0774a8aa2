#pragma once
// The viewer's application object: one per process. Its start-up refuses a
// second viewer of the same user, finds the program's folders and version,
// reads the viewer's settings and picks the default server; its
// initialisation opens that server's settings document and the frame, shown
// unless started with "autoRun". The first showing of the frame runs the
// start-up load (StartDataThreads).
#include "common/settings/ZandrelDoc.h"
#include "viewer/CommandRouter.h"
#include "viewer/SingleInstance.h"
#include "viewer/dialogs/AlertPopupPresenter.h"
#include "viewer/ViewerAreas.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/core/identity/LocalIdentity.h"
#include "viewer/core/service/ServiceControl.h"
#include "viewer/core/config/ViewerSettingsFile.h"
#include "viewer/core/config/ViewerSettingsStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CMainFrame;
class CServiceControl;

class CZandrelApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString strSettingsFile; // the viewer's settings; ViewerSettingsPath() when empty
        QString strRuntimeDir;   // for the single-instance lock; the user's runtime folder when empty
        std::chrono::milliseconds reloadPeriod {std::chrono::seconds(60)}; // the reload threads' cycle
        std::chrono::milliseconds popupPeriod {std::chrono::seconds(10)};  // the pop-ups' cycle
        HubLoadOptions loadOptions {};                                     // tries of the hub's loads
        // How the service is reached; host and socket follow the selected
        // server (the socket: zpath::ControlSocketPath() when empty here).
        ServiceControlTarget serviceTarget {};
        std::chrono::milliseconds splashDelay {3000}; // the splash's wait before the load
        // The areas' pages and dialogs the frame embeds and opens; each must
        // be set before InitInstance builds the frame.
        ViewerAreas areas {};
    };

    CZandrelApp();
    ~CZandrelApp() override;

    // Start-up: false when another viewer of this user runs (it was asked to
    // show itself): the process then ends with exit code 0.
    bool Construct(const Options& options);
    // Initialisation: the settings document and the frame. Started with an
    // argument holding "autoRun" the frame stays hidden.
    bool InitInstance(const QStringList& arrArguments);
    // The start-up load; each step runs once per process: the identity,
    // then the hub's loads off the GUI thread, after which the reload
    // threads start. fnDone runs on the GUI thread once that is done (at
    // once when it was done before).
    void StartDataThreads(std::function<void()> fnDone = {});
    // The hub's loads of the database and the alert log, off the GUI
    // thread; dataLoaded follows. A load while one runs does nothing
    // (false).
    bool LoadData();
    // Connect and Update Now: the selected server's settings document and
    // then its data files, both read off the GUI thread. With
    // bSettingsRequired a settings read that fails ends the reload there
    // and the data shown stay. fnDone runs on the GUI thread, unless
    // pContext is gone by then, with whether the settings were read and
    // whether the data were loaded. While a load runs the request waits
    // for its end; requests that waited together share one reload.
    void ReloadServer(bool bSettingsRequired, QObject* pContext,
                      std::function<void(bool bSettingsRead, bool bLoaded)> fnDone);
    bool IsLoading() const { return m_bLoading; }
    // The texts of the find combos of the current data.
    const FindLists& CurrentFindLists() const { return m_findLists; }
    // A scan now: the hub's devices, ports and nodes and the find lists
    // become empty.
    void EmptyDatabase();
    // Stores the ignore list in the viewer's settings and the hub.
    bool SetIgnoredDevices(std::vector<std::string> arrIgnored);
    bool AreDataThreadsStarted() const { return m_pDbThread != nullptr; }
    bool AreReloadThreadsRunning() const;
    // How many times the reload threads and the identity were set going.
    int ReloadThreadStarts() const { return m_nReloadStarts; }
    int IdentityReads() const { return m_nIdentityReads; }
    // The end of the viewer: the reload threads are stopped and joined
    // (each looks at its stop flag between steps, so a cycle ends soon),
    // the load in progress finishes, then the event loop ends with 0.
    void Shutdown();

    CAlertPopupPresenter* Popups() const { return m_pPopups.get(); }

    // Opens the selected server's settings into a new snapshot; true when
    // the file was read. A failure keeps the snapshot there was.
    bool OpenSettingsDocument();
    std::shared_ptr<const CZandrelDoc> SettingsDoc() const { return m_hub.CopySettings(); }
    const std::string& DocumentTitle() const { return m_strDocTitle; }
    // Where the selected server's settings are read and handed over.
    ViewerSettingsTarget SettingsTarget() const;

    // The tokens the selected server's users list grants the local user.
    std::string GetUserPermissions() const;
    // The check of a guarded command (a permission string id).
    bool IsPermitted(unsigned nToken) const;

    // The selected server's data, figures and settings snapshot.
    CDataHub& Hub() { return m_hub; }
    const CDataHub& Hub() const { return m_hub; }
    CCommandRouter& Router() { return m_router; }
    // The selected server's service: state, start, stop, scan now (a
    // remote server's is never acted on). Waits run off the GUI thread
    // (RunServiceRequest); the state may be asked on it.
    std::shared_ptr<CServiceControl> ServiceControl() const { return m_pServiceControl; }
    int IsServerRunning() const;
    CViewerSettingsStore& ViewerSettings() { return *m_pViewerSettings; }
    CMainFrame* Frame() const { return m_pFrame.get(); }
    std::chrono::milliseconds SplashDelay() const { return m_options.splashDelay; }
    const ViewerAreas& Areas() const { return m_options.areas; }
    bool IsIdentityRead() const { return m_bIdentityRead; }

    // Selects a server of the viewer's settings by name: its folder and
    // host. Unknown names select nothing (all empty).
    void SelectServer(const std::string& strName);
    // Selects a server as given, listed in the settings or not (the Local
    // area connects its rows before they are saved); strHost is empty for
    // a folder of this computer.
    void SelectServer(const std::string& strName, const std::string& strPath, const std::string& strHost);

    std::string m_strViewerVersion;
    std::string m_strViewerFolder;
    std::string m_strLocalDataFolder; // the hand-off folder; never created here
    std::string m_strServerName;
    std::string m_strServerPath;
    std::string m_strServerHost; // empty for a local folder

signals:
    void loadingChanged(bool bLoading);
    // A load of LoadData ended; bLoaded false when the database could not
    // be read (the hub kept its data).
    void dataLoaded(bool bLoaded);
    // The hub took a new database: from a load that read it, or from a
    // cycle of the database's reload thread.
    void databaseTaken();
    // The hub took a new alerts snapshot: from a load that read the alert
    // log, or from a cycle of the alert log's reload thread.
    void alertsTaken();
    void findListsChanged();

private:
    enum class SettingsRead {
        None,
        Read,
        Required
    };
    struct ReloadRequest {
        bool bSettingsRequired;
        QPointer<QObject> pContext;
        std::function<void(bool, bool)> fnDone;
    };

    void StartLoad(SettingsRead eSettings);
    void StartWaitingReload();
    // The settings read in two halves: the read into the hub (any thread;
    // bEverRead: a server's settings were read before, so a failure keeps
    // them), then the title and the frame's caption (GUI thread).
    bool ReadSettingsIntoHub(const ViewerSettingsTarget& target, bool bEverRead);
    void NoteSettingsRead(bool bRead);
    void ShowFrame();
    void ApplyFindLists(FindLists lists);
    void UnignoreDevices(const std::vector<std::string>& arrKeys);
    void StartReloadThreads();
    void StopThreads();

    std::unique_ptr<CSingleInstance> m_pSingleInstance;
    std::unique_ptr<CViewerSettingsStore> m_pViewerSettings;
    CDataHub m_hub;
    Options m_options;
    std::unique_ptr<CAlertPopupPresenter> m_pPopups;
    std::unique_ptr<CZandrelDb> m_pDbThread;
    std::unique_ptr<CZandrelLog> m_pLogThread;
    std::thread m_loadThread;
    bool m_bLoading = false;
    bool m_bDataStarted = false;
    std::function<void()> m_fnAfterLoad;
    std::vector<ReloadRequest> m_arrWaitingReloads; // for the next load
    std::vector<ReloadRequest> m_arrReloads;        // served by the running load
    FindLists m_findLists;
    bool m_bSettingsRead = false; // the hub's settings came from a server
    std::string m_strDocTitle;
    LocalIdentity m_identity;
    bool m_bIdentityRead = false;
    int m_nIdentityReads = 0;
    int m_nReloadStarts = 0;
    CCommandRouter m_router;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::shared_ptr<CServiceControl> m_pServiceControl;
    void ResetServiceControl();
};
