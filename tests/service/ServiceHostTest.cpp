// Control codes before the worker has finished starting get "not ready" (the
// state question 4 too: a service still starting is not running yet);
// unknown codes are refused, and logged at most once a window per user;
// the stop code posts the quit.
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
    for (uint32_t code : {2u, 3u, 5u})
        EXPECT_EQ(host.HandleControl(code), zctl::kAccepted) << code;
}

// 303 unknown codes from one member and one from another: each is refused,
// and the log holds one line per user, naming the code and the user; the
// codes that mean nothing to do write nothing.
TEST(ServiceHost, UnknownCodesAreRefusedAndLoggedOncePerUser)
{
    CServiceHost host;
    host.m_pWorkerThread = std::make_unique<CZandrelFrm>();
    testing::internal::CaptureStdout();
    for (uint32_t code : {2u, 3u, 5u})
        EXPECT_EQ(host.HandleControl(code, 1000), zctl::kAccepted) << code;
    for (int i = 0; i < 101; ++i)
        for (uint32_t code : {6u, 140u, 200u})
            EXPECT_EQ(host.HandleControl(code, 1000), zctl::kRefused) << code;
    EXPECT_EQ(host.HandleControl(0x12345678, 1001), zctl::kRefused);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Bad service request 6 from uid 1000\nBad service request 305419896 from uid 1001\n");
}
