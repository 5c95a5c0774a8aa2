// The records a downlinks input reads, entered into a worker, so that a
// pass of the downlinks thread takes that input back from them; passes of
// the thread over a worker's records.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "common/records/DbItem.h"
#include "common/records/RouteItem.h"
#include "service/scan/topology/DownlinkInput.h"
#include "service/scan/topology/ScanDownlinksThread.h"
#include "service/worker/ZandrelFrm.h"

inline void EnterInputRecords(CZandrelFrm& frm, const DownlinkInput& input)
{
    for (const DownlinkInput::Device& d : input.arrDevices) {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = input.View(d.strMac);
        p->m_strIpList = input.View(d.strIpList);
        p->m_strSysObjectId = input.View(d.strSysObjectId);
        p->m_bActive = 1;
        p->m_bRouter = d.bRouter;
        frm.AddDevice(std::string(input.View(d.strMac)), std::move(p));
    }
    for (const DownlinkInput::Port& in : input.arrPorts) {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = input.PortDevice(in);
        p->m_strPortIfIndex = input.PortIfIndex(in);
        p->m_strPortType = input.PortType(in);
        p->m_strPortPhysAddress = input.PortPhysAddress(in);
        p->m_strPortSwitchMacs = input.PortSwitchMacs(in);
        p->m_strPortMacCount = std::to_string(in.nMacCount);
        p->m_bPortUp = in.bUp ? 1 : 0;
        frm.AddPort(std::string(input.View(in.strKey)), std::move(p));
    }
    for (const DownlinkInput::Node& in : input.arrNodes) {
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = input.View(in.strMac);
        p->m_strNodeIp = input.View(in.strIp);
        frm.AddNode(std::string(input.View(in.strMac)), std::move(p));
    }
    for (const DownlinkInput::Route& in : input.arrRoutes) {
        auto p = std::make_unique<CRouteItem>();
        p->m_strNextHop = input.View(in.strNextHop);
        p->m_strType = input.View(in.strType);
        p->m_strIfIndex = input.View(in.strIfIndex);
        frm.m_pmapRoutes->SetAt(std::string(input.View(in.strKey)), std::move(p));
    }
}

// Runs passes of one downlinks thread over the worker's records, without
// pauses; gives what they logged.
inline std::string RunPassesOver(CZandrelFrm& frm, int nPasses = 1)
{
    CScanDownlinksThread thread;
    thread.m_ctx.m_pHost = &frm;
    thread.m_pause = std::chrono::milliseconds(0);
    testing::internal::CaptureStdout();
    for (int i = 0; i < nPasses; ++i)
        thread.RunPass();
    return testing::internal::GetCapturedStdout();
}
