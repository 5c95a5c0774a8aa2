#include "tests/viewer/support/FixtureServer.h"

#include "common/ArchiveFile.h"
#include "common/DataFiles.h"
#include "platform/Paths.h"
#include "tests/common/GeneratedDatabase.h"

FixtureServer::FixtureServer()
{
    m_settings.m_strVersion = kZandrelVersion;
    m_settings.SetFirstRunValues();
}

void FixtureServer::Generate(unsigned nDevices, unsigned nPortsPerDevice, unsigned nNodes)
{
    FillGeneratedDatabase(m_database, nDevices, nPortsPerDevice, nNodes);
    unsigned n = 0;
    for (const auto& [strMac, pDevice] : m_database.m_mapDevices) {
        if (n++ % 10 != 0)
            continue;
        auto pAlert = std::make_unique<CAlertItem>();
        pAlert->m_strKind = "State";
        pAlert->m_nSeverity = 4;
        pAlert->m_strSource = strMac;
        pAlert->m_strMac = strMac;
        pAlert->m_strName = pDevice->m_strName;
        pAlert->m_strType = "Device State";
        pAlert->m_strBefore = "Active";
        pAlert->m_strCurrent = "Inactive";
        m_alerts.SetAt("1700000000." + std::to_string(n / 10), std::move(pAlert));
    }
    auto pSnapshot = std::make_unique<CMapStringToOb>();
    for (const auto& [strKey, pPort] : m_database.m_mapPorts) {
        auto pSample = std::make_unique<CPortStatItem>();
        pSample->m_strTime = "1700000000";
        pSample->m_strSpeed = pPort->m_strPortSpeed;
        pSample->m_strRcvRate = "12";
        pSample->m_strXmtRate = "3";
        pSample->m_strErrRate = "0";
        pSample->m_strBcastRate = "1";
        pSnapshot->SetAt(strKey, std::move(pSample));
    }
    m_portHistory.AddHead(std::move(pSnapshot));
    for (auto& group : m_status)
        group = {"Waiting", "1700000000", "1699999990", "1699999995"};
}

void FixtureServer::WriteTo(const std::string& strFolder)
{
    for (const char* pszName : {DATABASE_FILE_NAME, ALERTS_FILE_NAME, PORT_HISTORY_FILE_NAME, SCAN_STATUS_FILE_NAME,
                                SWITCH_SCANS_FILE_NAME, DEVICE_SCANS_FILE_NAME}) {
        SaveArchiveFile(zpath::Join(strFolder, pszName), [this](CArchive& ar) {
            for (DataContent content : SelectDataContent(ar.GetFileName())) {
                switch (content) {
                case DataContent::Database:
                    m_database.Serialize(ar);
                    break;
                case DataContent::Alerts:
                    m_alerts.Serialize(ar);
                    break;
                case DataContent::PortHistory:
                    m_portHistory.Serialize(ar);
                    break;
                case DataContent::ScanStatus:
                    for (auto& group : m_status)
                        for (std::string& str : group)
                            ar.Io(str);
                    break;
                case DataContent::SwitchScans:
                    m_switchScans.Serialize(ar);
                    break;
                case DataContent::DeviceScans:
                    m_deviceScans.Serialize(ar);
                    break;
                case DataContent::ReportAlerts:
                    break;
                }
            }
        });
    }
    const std::string strSettings = zpath::Join(strFolder, "Zandrel.ini");
    WriteFileAtomically(strSettings, m_settings.Store(), strSettings + ".tmp");
}
