/*
 * Loads the viewer's settings from an INI file at construction and then works on the copy in
 * memory. Saving first checks the calling thread, and a refused save and a failed write both come
 * back as false. The window's place skips that copy: it is read from and written to its own group
 * directly.
 */
#include "viewer/core/config/ViewerSettingsStore.h"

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
    // Queued even when called on the owner thread, so the change is not yet in force on return. If
    // this object is destroyed first, Qt drops the call and neither function runs.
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

std::optional<FramePlace> CViewerSettingsStore::KeptFramePlace() const
{
    if (!m_store.childGroups().contains("Window"))
        return std::nullopt;
    const auto Number = [this](const char* pszKey) { return m_store.value(QString("Window/") + pszKey).toInt(); };
    FramePlace place {QRect(Number("Left"), Number("Top"), Number("Width"), Number("Height")),
                      Number("Maximized") != 0};
    // A missing key reads as 0, so a group without a width or height counts as no place.
    if (place.rcNormal.isEmpty())
        return std::nullopt;
    return place;
}

bool CViewerSettingsStore::KeepFramePlace(const FramePlace& place)
{
    if (!OnOwnerThread())
        return false;
    m_store.beginGroup("Window");
    m_store.setValue("Left", place.rcNormal.x());
    m_store.setValue("Top", place.rcNormal.y());
    m_store.setValue("Width", place.rcNormal.width());
    m_store.setValue("Height", place.rcNormal.height());
    m_store.setValue("Maximized", place.bMaximized ? 1 : 0);
    m_store.endGroup();
    // setValue changes only the copy in memory; sync writes it now, so the status below covers
    // this write.
    m_store.sync();
    return m_store.status() == QSettings::NoError;
}
