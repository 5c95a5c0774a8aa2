// Control codes before the worker has finished starting get "not ready" (the
// state question 4 too: a service still starting is not running yet);
// unknown codes are accepted (and logged); the stop code posts the quit.
#include "platform/ControlProtocol.h"
#include "service/ServiceHost.h"
#include "service/worker/ZandrelFrm.h"

#include <gtest/gtest.h>

TEST(ServiceHost, RequestsBeforeStartUpAreNotReady)
{
    CServiceHost host;
    host.m_pWorkerThread = std::make_unique<CZandrelFrm>(); // created, not started
    for (uint32_t code : {4u, 133u, 135u, 136u, 137u, 144u, 145u})
        EXPECT_EQ(host.HandleControl(code), zctl::kNotReady) << code;
    for (uint32_t code : {2u, 3u, 5u, 6u, 140u, 200u})
        EXPECT_EQ(host.HandleControl(code), zctl::kAccepted) << code;
}
