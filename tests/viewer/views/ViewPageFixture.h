#pragma once
// What the view pages' tests share: the first fields of the device and
// port records their networks are made of, and a page over a real hub with
// its settings file in a folder of its own.
#include "common/records/DbItem.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "tests/support/WaitLimit.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

namespace view_test {

// A device record: the nth device of its network has the address 10.0.0.n.
inline std::unique_ptr<CDbItem> NewDevice(const std::string& strMac, const std::string& strName, size_t n,
                                          const std::string& strUplink, const std::string& strDownlink)
{
    auto p = std::make_unique<CDbItem>();
    p->m_strMac = strMac;
    p->m_strIpList = "10.0.0." + std::to_string(n);
    p->m_strName = strName;
    p->m_strUplinkPort = strUplink;
    p->m_strDownlinkPort = strDownlink;
    return p;
}

// A port record of the device, last seen at the same moment as all others.
inline std::unique_ptr<CDbItem> NewPort(const std::string& strMac, const std::string& strIfIndex,
                                        const std::string& strDescr, const std::string& strSpeed,
                                        const std::string& strType)
{
    auto p = std::make_unique<CDbItem>();
    p->m_strPortDevice = strMac;
    p->m_strPortIfIndex = strIfIndex;
    p->m_strPortDescr = strDescr;
    p->m_strPortSpeed = strSpeed;
    p->m_strPortType = strType;
    p->m_strPortLastSeen = "1700000000";
    return p;
}

// A view page (built by MakePage, once the hub and the settings are as the
// test wants them) over a real hub, its settings file in the folder.
template <class TPage>
struct PageFixture {
    QTemporaryDir dir;
    CDataHub hub;
    std::unique_ptr<CViewerSettingsStore> pStore =
        std::make_unique<CViewerSettingsStore>(SettingsFile(), dir.path().toStdString());
    std::unique_ptr<TPage> pPage;

    // The page at 1024 x 768, not shown yet.
    TPage& MakePage()
    {
        pPage = std::make_unique<TPage>(hub, *pStore);
        pPage->resize(1024, 768);
        return *pPage;
    }
    TPage& Page() { return *pPage; }
    QString SettingsFile() const { return dir.filePath("viewer.ini"); }
    QByteArray SettingsBytes() const
    {
        QFile file(SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Waits for the nth rebuild (its hand-over, on a page that has one).
    bool WaitRebuilds(int n)
    {
        return QTest::qWaitFor(
            [&] {
                if constexpr (requires { pPage->IsIdle(); })
                    return pPage->m_nRebuilds >= n && pPage->IsIdle();
                else
                    return pPage->m_nRebuilds >= n;
            },
            kWaitLimitMs);
    }
    // Shows the page and waits for its first rebuild.
    bool ShowAndBuild()
    {
        const int n = pPage->m_nRebuilds;
        pPage->show();
        return WaitRebuilds(n + 1);
    }
};

} // namespace view_test
