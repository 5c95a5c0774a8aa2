#pragma once
// A summary page of two panels (views, alerts) offscreen on its own hub and
// router: the commands its links route are collected, the server's users
// list and the user's rights are the test's to set.
#include "viewer/CommandRouter.h"
#include "viewer/core/hub/DataHub.h"
#include "tests/support/WaitLimit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

template <class TPage>
class SummaryPageFixture : public ::testing::Test {
protected:
    // Each of these commands, routed, is added to m_arrRouted; the page is
    // given a size.
    void Prepare(std::initializer_list<unsigned> commands)
    {
        for (unsigned nCommand : commands)
            m_router.Register(nCommand, [this, nCommand] { m_arrRouted.push_back(nCommand); });
        m_wnd.resize(900, 500);
    }

    void SetUsers(std::vector<std::string> arrUsers)
    {
        auto pDoc = std::make_shared<CZandrelDoc>();
        pDoc->m_arrAccessUsers = std::move(arrUsers);
        m_hub.SetSettings(pDoc);
    }

    void Reshow()
    {
        m_wnd.hide();
        m_wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
    }

    CDataHub m_hub;
    CCommandRouter m_router {[](unsigned) { return true; }};
    std::string m_strPermissions; // the tokens the users list grants the user
    std::vector<unsigned> m_arrRouted;
    TPage m_wnd {m_hub, m_router, [this] { return m_strPermissions; }};
};
