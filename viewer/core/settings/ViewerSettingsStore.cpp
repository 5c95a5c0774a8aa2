/*
 * Holds the viewer's settings in memory beside the INI file they are read from, and saves them
 * only on the thread that owns the object. Other threads pass a change to PostChange, which has
 * the owner's event loop apply it, save it and report the outcome.
 */
#include "viewer/core/settings/ViewerSettingsStore.h"

#include <QThread>

CViewerSettingsStore::CViewerSettingsStore(const QString& strFile, const std::string& strLocalFolder, QObject* pParent)
    : QObject(pParent),
      m_store(strFile, QSettings::IniFormat)
{
    ReadViewerSettings(m_store, m_settings, strLocalFolder);
}

bool CViewerSettingsStore::OnOwnerThread() const
{
    return QThread::currentThread() == thread();
}

bool CViewerSettingsStore::SaveLocalSettings()
{
    return OnOwnerThread() && WriteLocalSettings(m_store, m_settings);
}

bool CViewerSettingsStore::SaveReports(const std::vector<CReportItem>& arrReports)
{
    if (!OnOwnerThread())
        return false;
    // The reports held here stay as they were when the file cannot be
    // written, so that what the pages show is what is stored.
    if (!WriteReports(m_store, arrReports))
        return false;
    m_settings.m_arrReports = arrReports;
    return true;
}

void CViewerSettingsStore::PostChange(std::function<void(CViewerSettings&)> fnChange, std::function<void(bool)> fnDone)
{
    // Queued, so even on the owner thread the change waits for the event loop. A call still
    // pending when the store is destroyed is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, fnChange = std::move(fnChange), fnDone = std::move(fnDone)] {
            fnChange(m_settings);
            const bool bSaved = SaveLocalSettings();
            if (fnDone)
                fnDone(bSaved);
        },
        Qt::QueuedConnection);
}
