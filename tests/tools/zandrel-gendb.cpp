// zandrel-gendb: writes a generated database for the daemon's tests.
//
//   zandrel-gendb FILE DEVICES PORTS_PER_DEVICE NODES
//   zandrel-gendb FILE --switch KEY ADDRESS PORTS NODES
//   zandrel-gendb --uniform FILE COUNT
//
// The devices' keys are 0011 followed by the device's number as eight hex
// digits (001100000000, 001100000001, ...); the content is that of
// tests/common/datafiles/GeneratedDatabase.h. With --switch: one switch (its
// key, its address, community "public"), its ports 1 to PORTS, and NODES
// nodes on them as its earlier scans would have left them (MACs 0A0000000000,
// 0A0000000001, ...).
//
// --uniform writes COUNT records that each take the same bytes in the file
// (the first one also carries its class's description), so that a test
// can tell from the sizes of files of one and two records where each
// record ends: by the file's name, devices (".db"), alerts (".log") or port
// history snapshots of 20 ports (".hps").
// Exit status: 0 written, 1 not written, 2 usage.
#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "common/archive/ArchiveFile.h"
#include "common/datafiles/AlertsFile.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/records/ArchiveClasses.h"
#include "tests/common/datafiles/GeneratedDatabase.h"

namespace {

bool ParseCount(std::string_view text, unsigned& n)
{
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && p == text.data() + text.size();
}

// COUNT records of one size, of the kind the file's name selects.
void WriteUniform(const std::string& strPath, unsigned nCount)
{
    char sz[32];
    if (strPath.find(".db") != std::string::npos) {
        CDatabaseFile db;
        for (unsigned i = 0; i < nCount; ++i) {
            std::snprintf(sz, sizeof sz, "0011%08X", i);
            auto p = std::make_unique<CDbItem>();
            p->m_strMac = sz;
            p->m_strName = std::string("uniform-") + sz;
            p->m_strSysDescr = std::string(900, 'd');
            p->m_strLastSeen = "1765000000";
            db.m_mapDevices.SetAt(sz, std::move(p));
        }
        SaveArchiveFile(strPath, [&](CArchive& ar) { db.Serialize(ar); });
    } else if (strPath.find(".log") != std::string::npos) {
        CAlertsFile file;
        for (unsigned i = 0; i < nCount; ++i) {
            std::snprintf(sz, sizeof sz, "%010u.0", 1765000000 + i);
            auto p = std::make_unique<CAlertItem>();
            p->m_strKind = "State";
            p->m_strType = "Device State";
            p->m_strSource = p->m_strMac = std::string(sz, 10) + "AA";
            p->m_strBefore = "upup";
            p->m_strCurrent = "down";
            file.m_mapAlerts.SetAt(sz, std::move(p));
        }
        SaveArchiveFile(strPath, [&](CArchive& ar) { file.Serialize(ar); });
    } else {
        CPortHistoryFile file;
        for (unsigned i = 0; i < nCount; ++i) {
            auto pSnapshot = std::make_unique<CMapStringToOb>();
            for (unsigned nPort = 0; nPort < 20; ++nPort) {
                std::snprintf(sz, sizeof sz, "0011%08X/%02u", i, nPort);
                auto p = std::make_unique<CPortStatItem>();
                p->m_strTime = "1765000000";
                p->m_strSpeed = "1000000000";
                p->m_strRcvRate = "12.50";
                p->m_strXmtRate = "03.25";
                p->m_strErrRate = "0";
                p->m_strBcastRate = "7";
                pSnapshot->SetAt(sz, std::move(p));
            }
            file.m_listPortHistory.AddTail(std::move(pSnapshot));
        }
        SaveArchiveFile(strPath, [&](CArchive& ar) { file.Serialize(ar); });
    }
}

} // namespace

// One switch with its ports and the nodes on them.
void FillSwitch(CDatabaseFile& db, const std::string& strKey, const std::string& strAddress, unsigned nPorts,
                unsigned nNodes)
{
    const std::string strTime = "1700000000";
    auto pDevice = std::make_unique<CDbItem>();
    pDevice->m_strMac = strKey;
    pDevice->m_strIpList = strAddress;
    pDevice->m_strCommunity = "public";
    pDevice->m_strFirstSeen = pDevice->m_strLastSeen = strTime;
    pDevice->m_strDownTime = "0";
    pDevice->m_bActive = 1;
    pDevice->m_bSwitch = 1;
    db.m_mapDevices.SetAt(strKey, std::move(pDevice));
    for (unsigned n = 1; n <= nPorts; ++n) {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = strKey;
        p->m_strPortIfIndex = std::to_string(n);
        p->m_strPortFirstSeen = p->m_strPortLastSeen = strTime;
        const std::string strPortKey = strKey + "/" + std::to_string(n);
        db.m_mapPorts.SetAt(strPortKey, std::move(p));
    }
    for (unsigned n = 0; n < nNodes; ++n) {
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = GeneratedMac(0x0A00, n);
        p->m_strNodeDevice = strKey;
        p->m_strNodeIfIndex = std::to_string(n % nPorts + 1);
        p->m_strNodeConnection = std::to_string(nNodes / nPorts);
        p->m_strNodeFirstSeen = p->m_strNodeLastSeen = strTime;
        std::string strMac = p->m_strNodeMac;
        db.m_mapNodes.SetAt(strMac, std::move(p));
    }
}

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string_view(argv[1]) == "--uniform") {
        unsigned nCount = 0;
        if (!ParseCount(argv[3], nCount)) {
            std::fprintf(stderr, "usage: zandrel-gendb --uniform FILE COUNT\n");
            return 2;
        }
        try {
            RegisterServiceClasses();
            WriteUniform(argv[2], nCount);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zandrel-gendb: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    unsigned nDevices = 0, nPorts = 0, nNodes = 0;
    if (argc == 7 && std::string_view(argv[2]) == "--switch") {
        if (!ParseCount(argv[5], nPorts) || !ParseCount(argv[6], nNodes) || nPorts == 0) {
            std::fprintf(stderr, "usage: zandrel-gendb FILE --switch KEY ADDRESS PORTS NODES\n");
            return 2;
        }
        try {
            RegisterServiceClasses();
            CDatabaseFile db;
            FillSwitch(db, argv[3], argv[4], nPorts, nNodes);
            SaveArchiveFile(argv[1], [&](CArchive& ar) { db.Serialize(ar); });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zandrel-gendb: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (argc != 5 || !ParseCount(argv[2], nDevices) || !ParseCount(argv[3], nPorts) || !ParseCount(argv[4], nNodes)) {
        std::fprintf(stderr, "usage: zandrel-gendb FILE DEVICES PORTS_PER_DEVICE NODES\n");
        return 2;
    }
    try {
        RegisterServiceClasses();
        CDatabaseFile db;
        FillGeneratedDatabase(db, nDevices, nPorts, nNodes);
        SaveArchiveFile(argv[1], [&](CArchive& ar) { db.Serialize(ar); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zandrel-gendb: %s\n", e.what());
        return 1;
    }
    return 0;
}
