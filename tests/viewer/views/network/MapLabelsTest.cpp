// The map's labels as the network view draws them at the sizes users run it
// at: explored switches of 12, 26 and 48 ports (a switch and end nodes hung
// on their ports) and the whole network's disc with long, private and
// dotted names. No label lies over another label or over another node's
// picture, every label stays inside the map, and a label shows its title
// whole, or cut to the characters its room holds when no place around its
// node takes it whole; a node whose label is cut or left out still shows its
// whole title in its tooltip. The page is also tried at the sizes it has on
// a 1024 x 768 screen, as it opens and maximized. Shots at 1024 x 768: map-switch48-1024 and
// map-disc-1024.
#include "tests/viewer/support/CrowdedNames.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/viewer/views/network/MapTestNetwork.h"
#include "viewer/views/controls/HoverTip.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

using namespace map_test;

namespace {

std::string Mac(int n)
{
    char sz[13];
    std::snprintf(sz, sizeof sz, "0000000010%02X", n);
    return sz;
}

struct LabelsFixture : NetworkPage {
    explicit LabelsFixture(Network net, const std::string& strLayers)
    {
        net.Into(hub);
        CViewerSettings& settings = pStore->Edit();
        settings.m_strViewNetworkLayers = strLayers;
        settings.m_strViewNetworkLayers2 = "3;4;";
        MakePage();
    }
};

// A switch of nPorts ports named as its maker names them (52: four
// ten-gigabit ports after 48), with a switch hung on its port 2 and end
// nodes on ports 5 and 6.
Network SwitchNetwork(int nPorts)
{
    Network net;
    const std::string strSwitch = Mac(1);
    net.Device(strSwitch, "big" + std::to_string(nPorts) + "-station", true, false);
    net.Device(Mac(2), "edge-sw", true, false, Mac(2) + "/1", strSwitch + "/2");
    net.Port(Mac(2), "1", "Gi0/1", "");
    for (int n = 1; n <= nPorts; ++n) {
        std::string strName;
        if (nPorts == 12)
            strName = "GigabitEthernet 1/0/" + std::to_string(n) + (n % 3 == 0 ? " uplink to core" : "");
        else if (nPorts == 26)
            strName = n <= 24 ? "FastEthernet0/" + std::to_string(n) : "GigabitEthernet0/" + std::to_string(n - 24);
        else if (n <= 48)
            strName = "GigabitEthernet1/0/" + std::to_string(n);
        else
            strName = "TenGigabitEthernet1/1/" + std::to_string(n - 48);
        net.Port(strSwitch, std::to_string(n), strName, "");
    }
    for (int n = 0; n < 4; ++n)
        net.Node("52540000A0" + std::to_string(10 + n),
                 (nPorts == 52 ? "workstation-" : "host-") + std::to_string(n) + ".lab.example.org",
                 "Workstation (Linux)", strSwitch, n < 2 ? "5" : "6");
    return net;
}

// The whole network: a core with switches under it, some on others'
// ports, with long dotted names, a private one and two VLANs.
Network DiscNetwork()
{
    Network net;
    net.doc.m_bScanVlans = 1;
    net.Device(Mac(1), "core-rtr.corp.example.com", true, true);
    net.Port(Mac(1), "1", "Gi0/1", "10;20;");
    int n = 2;
    for (const char* pszName : crowded_map::kSwitchNames) {
        // Every third switch hangs on the port of the one before it.
        const std::string strDownlink = n % 3 == 1 ? Mac(n - 1) + "/3" : Mac(1) + "/1";
        net.Device(Mac(n), pszName, true, false, Mac(n) + "/1", strDownlink);
        net.Port(Mac(n), "1", "Gi1/0/1", n % 2 == 0 ? "10" : "20");
        net.Port(Mac(n), "3", "Gi1/0/3", n % 2 == 0 ? "10" : "20");
        ++n;
    }
    return net;
}

// A core with 300 switches under it, "sw-001" to "sw-300": names that
// differ only in their last characters.
Network CrowdNetwork()
{
    Network net;
    net.Device(Mac(1), "core-rtr.corp.example.com", true, true);
    net.Port(Mac(1), "1", "Gi0/1", "");
    for (int n = 1; n <= 300; ++n) {
        char szName[8];
        std::snprintf(szName, sizeof szName, "sw-%03d", n);
        char szMac[13];
        std::snprintf(szMac, sizeof szMac, "00000000%04X", 0x1000 + n);
        net.Device(szMac, szName, true, false, std::string(szMac) + "/1", Mac(1) + "/1");
        net.Port(szMac, "1", "Gi1/0/1", "");
    }
    return net;
}

// The title the map gives the node (names shown).
QString TitleOf(const CNetMapNode& node)
{
    return MapNodeText(node.Name().empty() && node.Address().empty() ? node.Detail() : node.Name());
}

// What the last paint drew: counts of the labels shown whole, cut and left
// out; every fault is reported as it is found.
struct LabelCounts {
    int nWhole = 0;
    int nCut = 0;
    int nHidden = 0;
    std::string strNotWhole; // the titles cut or left out
};

LabelCounts CheckLabels(CHyperMapCtrl& map, const std::string& strCase)
{
    LabelCounts counts;
    const std::vector<MapHitBox>& arrBoxes = map.HitBoxes();
    const QFontMetrics metrics(map.LabelFont());
    const QRect rcWindow(QPoint(0, 0), map.size());
    for (size_t i = 0; i < arrBoxes.size(); ++i) {
        const MapHitBox& box = arrBoxes[i];
        const QString strTitle = TitleOf(*box.pNode);
        const std::string strWhat = strCase + ": " + strTitle.toStdString();
        const QString strShown = box.strText.split('\n').join(' ');
        if (box.rcLabel.isEmpty() || strShown != strTitle)
            counts.strNotWhole += " " + strTitle.toStdString();
        if (box.rcLabel.isEmpty()) {
            ++counts.nHidden;
        } else if (strShown == strTitle) {
            ++counts.nWhole;
        } else {
            ++counts.nCut;
            // Cut: the title's first characters and the mark, as many as
            // the room holds, and never so few that they start another
            // node's title (a title the same as its own aside).
            const QString strMark = QStringLiteral("\u2026");
            EXPECT_TRUE(strShown.endsWith(strMark)) << strWhat << " cut to " << strShown.toStdString();
            const QString strKept = strShown.chopped(strShown.endsWith(strMark) ? 1 : 0);
            EXPECT_TRUE(!strKept.isEmpty() && strTitle.startsWith(strKept) && strKept.size() < strTitle.size())
                << strWhat << " cut to " << strShown.toStdString();
            for (const MapHitBox& other : arrBoxes) {
                const QString strOther = TitleOf(*other.pNode);
                EXPECT_FALSE(strOther != strTitle && strOther.startsWith(strKept))
                    << strWhat << " cut to " << strShown.toStdString() << " starts " << strOther.toStdString();
            }
            const bool bLonger = strKept.size() + 1 < strTitle.size()
                && metrics.horizontalAdvance(strTitle.left(strKept.size() + 1) + strMark) <= 2 * box.rx;
            EXPECT_FALSE(bLonger) << strWhat << " cut to " << strShown.toStdString() << " where the room holds more";
        }
        if (box.rcLabel.isEmpty() || strShown != strTitle) {
            const QStringList arrTip = HoverTipLines(MapNodeText(box.pNode->Detail()));
            EXPECT_TRUE(
                std::any_of(arrTip.begin(), arrTip.end(), [&](const QString& s) { return s.endsWith(strTitle); }))
                << strWhat << " has no whole title in its tooltip";
        }
        if (box.rcLabel.isEmpty())
            continue;
        EXPECT_TRUE(rcWindow.contains(box.rcLabel)) << strWhat << " reaches out of the map";
        for (size_t j = 0; j < arrBoxes.size(); ++j) {
            if (j == i)
                continue;
            const MapHitBox& other = arrBoxes[j];
            const std::string strOther = TitleOf(*other.pNode).toStdString();
            EXPECT_FALSE(j < i && box.rcLabel.intersects(other.rcLabel)) << strWhat << " covers label " << strOther;
            EXPECT_FALSE(box.rcLabel.intersects(other.rcShownPicture)) << strWhat << " meets picture of " << strOther;
        }
    }
    // No two labels read the same unless their titles are the same.
    std::map<QString, QString> mapShown;
    for (const MapHitBox& box : arrBoxes) {
        if (box.rcLabel.isEmpty())
            continue;
        const auto [it, bNew] = mapShown.emplace(box.strText.split('\n').join(' '), TitleOf(*box.pNode));
        EXPECT_TRUE(bNew || it->second == TitleOf(*box.pNode))
            << strCase << ": " << it->second.toStdString() << " and " << TitleOf(*box.pNode).toStdString()
            << " both read " << it->first.toStdString();
    }
    return counts;
}

// The page as the viewer opens it on a 1024 x 768 screen, the page of the
// viewer maximized there, and the page at the screens' sizes.
const QSize kSizes[] = {{819, 500}, {984, 584}, {1024, 768}, {1366, 768}, {1920, 1080}};

} // namespace

TEST(MapLabels, ExploredSwitchesShowEveryPortLabelWholeAndApart)
{
    for (const int nPorts : {12, 26, 48, 52}) {
        for (const QSize& size : kSizes) {
            const std::string strCase = std::to_string(nPorts) + " ports at " + std::to_string(size.width()) + "x"
                + std::to_string(size.height());
            LabelsFixture f(SwitchNetwork(nPorts), "2;");
            CNetworkViewWnd& page = f.Page();
            page.resize(size);
            ASSERT_TRUE(f.ShowAndBuild()) << strCase;
            CNetMapNode* pSwitch = f.Node("big" + std::to_string(nPorts) + "-station");
            ASSERT_NE(pSwitch, nullptr) << strCase;
            f.Map().m_pFocusNode = pSwitch;
            const int n = page.m_nRebuilds;
            page.ExploreDevice();
            ASSERT_TRUE(f.WaitRebuilds(n + 1)) << strCase;
            CHyperMapCtrl& map = f.Map();
            map.RenderMap();
            ASSERT_GE(map.HitBoxes().size(), static_cast<size_t>(nPorts + 1)) << strCase;
            const LabelCounts counts = CheckLabels(map, strCase);
            // The switch and every port whole from the maximized viewer's
            // page on a 1024 x 768 screen up: the ring and the space around
            // it have room for them all. (The page as the viewer opens it
            // there, 819 x 500, has not for 48 ports.)
            // (On that page the ring of 52 leaves one port out at most:
            // the ports' names differ only in their last characters, so
            // none can be cut.)
            if (size.height() >= 584)
                EXPECT_GE(counts.nWhole, nPorts == 52 && size.height() < 768 ? nPorts : nPorts + 1)
                    << strCase << ", not whole:" << counts.strNotWhole;
            else if (nPorts >= 48)
                KeepShot(page, QString("map-switch%1-819").arg(nPorts));
            if (nPorts >= 48 && size.width() == 1024)
                KeepShot(page, QString("map-switch%1-1024").arg(nPorts));
        }
    }
}

TEST(MapLabels, TheWholeNetworkDiscKeepsLabelsApart)
{
    for (const QSize& size : kSizes) {
        const std::string strCase = "disc at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        LabelsFixture f(DiscNetwork(), "0;1;2;");
        CNetworkViewWnd& page = f.Page();
        page.resize(size);
        ASSERT_TRUE(f.ShowAndBuild()) << strCase;
        CHyperMapCtrl& map = f.Map();
        map.RenderMap();
        const LabelCounts counts = CheckLabels(map, strCase);
        EXPECT_GT(counts.nWhole, 10) << strCase;
        if (size.width() == 1024)
            KeepShot(page, "map-disc-1024");
        // Dragged towards a corner, the crowd at the rim keeps apart too.
        const QPoint ptCentre = map.MapRect().center();
        ASSERT_TRUE(map.DragMap(ptCentre, ptCentre + QPoint(map.width() / 3, map.height() / 4))) << strCase;
        map.RenderMap();
        CheckLabels(map, strCase + " dragged");
    }
}

TEST(MapLabels, CutLabelsOfACrowdReadApart)
{
    // 300 switches whose names differ in their last characters: a label
    // cut in the crowd at the rim keeps enough of its name to tell it from
    // every other one (CheckLabels), and ends in the mark.
    for (const QSize& size : {QSize(984, 584), QSize(1920, 1080)}) {
        const std::string strCase =
            "300 switches at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        LabelsFixture f(CrowdNetwork(), "0;1;2;");
        CNetworkViewWnd& page = f.Page();
        page.resize(size);
        ASSERT_TRUE(f.ShowAndBuild()) << strCase;
        CHyperMapCtrl& map = f.Map();
        map.RenderMap();
        const LabelCounts counts = CheckLabels(map, strCase);
        EXPECT_GT(counts.nWhole + counts.nCut, 20) << strCase;
        if (size.width() == 984)
            KeepShot(page, "map-crowd-984");
    }
}
