// The map under the mouse at 408 x 408 with the frame tick injected:
// dragging as GetMove predicts, clicks that focus or centre, double- and
// right-clicks passed to the owner, the tooltip, the centring frames, the
// marked path and a press that stops an animation.
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/views/controls/HoverTip.h"
#include "viewer/views/controls/HyperAnimation.h"
#include "viewer/views/controls/HyperMapCtrl.h"
#include "viewer/views/controls/MapPictures.h"
#include "tests/support/WaitLimit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

constexpr double kTolerance = 1e-12;
constexpr MapColour kBack = MapRgb(236, 233, 216);

CNetMapNode* Leaf(CNetMapNode* pParent, const std::string& strName, int nPairs = 3)
{
    std::string strDetail = "Mac=00:11:22:33:44:55";
    for (int n = 1; n < nPairs; ++n)
        strDetail += "&Key " + std::to_string(n) + "=" + strName + " " + std::to_string(n);
    return new CNetMapNode(strDetail, strName, "", kBack, MapRgb(0, 100, 0), 0, NMT_DEVICE, pParent);
}

const CHyperLayoutItem* ItemOf(const CHyperLayoutItem& item, const CNetMapNode* pNode)
{
    if (item.m_pNode == pNode)
        return &item;
    for (const CHyperLayoutItem& child : item.Children())
        if (const CHyperLayoutItem* pFound = ItemOf(child, pNode))
            return pFound;
    return nullptr;
}

class HyperMapInput : public ::testing::Test {
protected:
    // The root with its leaves, shown at 408 x 408 and painted.
    void Show(int nLeaves)
    {
        auto pRoot =
            std::make_unique<CNetMapNode>("Network View", "", "", 0, MapRgb(192, 192, 192), 0, NMT_ROOT, nullptr);
        for (int n = 0; n < nLeaves; ++n)
            Leaf(pRoot.get(), "leaf" + std::to_string(n));
        ShowTree(std::move(pRoot));
    }
    void ShowTree(std::unique_ptr<CNetMapNode> pRoot)
    {
        map.resize(408, 408);
        map.CreateImageList();
        map.SetRoot(std::move(pRoot));
        map.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&map, kWaitLimitMs));
        Paint();
    }
    void Paint() { shot = GrabImage(map); }
    CNetMapNode* Child(int n) const { return map.m_pRoot->Child(n); }
    const CHyperLayoutItem& Item(const CNetMapNode* pNode) const { return *ItemOf(*map.m_pLayout, pNode); }
    QPoint LabelCentre(const CNetMapNode* pNode) const
    {
        for (const MapHitBox& box : map.HitBoxes())
            if (box.pNode == pNode)
                return box.rcLabel.center();
        ADD_FAILURE() << "node not drawn";
        return {};
    }
    void Send(QEvent::Type type, QPoint pt, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pt, map.mapToGlobal(pt), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&map, &event);
    }
    void Press(QPoint pt) { Send(QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton); }
    void DragTo(QPoint pt) { Send(QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint pt) { Send(QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton); }
    void Click(QPoint pt)
    {
        Press(pt);
        Release(pt);
    }
    void PlayAll()
    {
        while (!map.Frames().empty())
            map.PlayFrame();
    }
    static void ExpectSame(const CHyperMoebius& a, const CHyperMoebius& b)
    {
        EXPECT_NEAR(std::abs(a.A() - b.A()), 0, kTolerance);
        EXPECT_NEAR(std::abs(a.Theta() - b.Theta()), 0, kTolerance);
    }

    CHyperMapCtrl map;
    QImage shot;
};

TEST_F(HyperMapInput, DragMovesAsGetMovePredictsAndSmallMovesAddUp)
{
    Show(3);
    const QPoint ptStart(300, 120);
    Press(ptStart);
    // 4 pixels (Manhattan) or less: nothing moves, and the start stays.
    for (QPoint pt : {QPoint(302, 120), QPoint(303, 121), QPoint(300, 116)}) {
        DragTo(pt);
        ExpectSame(map.Motion(), CHyperMoebius());
    }
    CHyperMoebius expected = ApplyMove(CHyperMoebius(), map.ScreenToDisc(300, 120), map.ScreenToDisc(303, 122));
    DragTo(QPoint(303, 122));
    ExpectSame(map.Motion(), expected);
    expected = ApplyMove(expected, map.ScreenToDisc(303, 122), map.ScreenToDisc(250, 200));
    DragTo(QPoint(250, 200));
    ExpectSame(map.Motion(), expected);
    EXPECT_TRUE(map.m_bButtonDown);
    // The release after a drag only repaints, with hit boxes again.
    Release(QPoint(250, 200));
    EXPECT_FALSE(map.m_bButtonDown);
    EXPECT_TRUE(map.Frames().empty());
    ExpectSame(map.Motion(), expected);
    EXPECT_EQ(map.HitBoxes().size(), 4u);
}

TEST_F(HyperMapInput, CentringTheChildQueuesFivePlusOneFrames)
{
    // From the identity the child lies at 0.609983901727i; it glides to
    // the centre along the imaginary axis.
    Show(1);
    const CHyperLayoutItem& child = Item(Child(0));
    EXPECT_NEAR(std::abs(map.ScreenPointOf(child) - DiscPoint(0, 0.609983901727)), 0, 1e-12);
    map.CenterNode(child);
    const double expected[] = {-0.140836738110, -0.276195149083, -0.401417383651,
                               -0.513238532905, -0.609983901727, -0.609983901727};
    ASSERT_EQ(map.Frames().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(map.Frames()[i].A().real(), 0, kTolerance) << i;
        EXPECT_NEAR(map.Frames()[i].A().imag(), expected[i], 1e-12) << i;
        EXPECT_NEAR(std::abs(map.Frames()[i].Theta() - DiscPoint(1, 0)), 0, kTolerance) << i;
    }
    EXPECT_EQ(map.m_pFocusNode, Child(0));
    // A paint arms the 50 ms pause; each tick plays one frame.
    Paint();
    EXPECT_TRUE(map.FrameTimer().isActive());
    EXPECT_EQ(map.FrameTimer().interval(), 50);
    map.PlayFrame();
    EXPECT_EQ(map.Frames().size(), 5u);
    EXPECT_NEAR(map.Motion().A().imag(), expected[0], 1e-12);
    PlayAll();
    EXPECT_NEAR(std::abs(map.ScreenPointOf(child)), 0, 1e-12);

    // Centring what is at the centre queues nothing, but focuses.
    map.m_pFocusNode = map.m_pRoot.get();
    map.CenterNode(child);
    EXPECT_TRUE(map.Frames().empty());
    EXPECT_EQ(map.m_pFocusNode, Child(0));
}

TEST_F(HyperMapInput, ClickFocusesANodeOrCentresEmptySpace)
{
    Show(3);
    map.m_arrMarks.push_back({Child(2), map.m_pRoot.get()});
    // A node: it becomes the focus, the map stays, the marks go.
    Click(LabelCentre(Child(1)));
    EXPECT_EQ(map.m_pFocusNode, Child(1));
    EXPECT_TRUE(map.Frames().empty());
    ExpectSame(map.Motion(), CHyperMoebius());
    EXPECT_TRUE(map.m_arrMarks.empty());
    // The focus node again: nothing changes, the marks stay.
    map.m_arrMarks.push_back({Child(2), map.m_pRoot.get()});
    Paint();
    Click(LabelCentre(Child(1)));
    EXPECT_EQ(map.m_pFocusNode, Child(1));
    EXPECT_EQ(map.m_arrMarks.size(), 1u);
    EXPECT_TRUE(map.Frames().empty());
    // Empty space glides to the centre: 2.5 d + 1 frames and the exact one.
    const QPoint ptEmpty(60, 300);
    ASSERT_EQ(map.HitTestNode(ptEmpty), nullptr);
    const DiscPoint z = map.ScreenToDisc(ptEmpty.x(), ptEmpty.y());
    Click(ptEmpty);
    EXPECT_EQ(map.Frames().size(), size_t(std::floor(2.5 * DiscDistance(z, 0) + 1.5)) + 1);
    PlayAll();
    EXPECT_NEAR(std::abs(map.Motion()(0.0) - ApplyMove(CHyperMoebius(), z, 0.0)(0.0)), 0, 1e-9);
}

TEST_F(HyperMapInput, DoubleAndRightClicksReachTheOwnerWithTheFocusSet)
{
    Show(3);
    QSignalSpy doubles(&map, &CHyperMapCtrl::doubleClicked);
    QSignalSpy rights(&map, &CHyperMapCtrl::rightClicked);
    std::vector<const CNetMapNode*> arrFocusSeen;
    QObject::connect(&map, &CHyperMapCtrl::doubleClicked, [&] { arrFocusSeen.push_back(map.m_pFocusNode); });
    QObject::connect(&map, &CHyperMapCtrl::rightClicked, [&] { arrFocusSeen.push_back(map.m_pFocusNode); });

    const QPoint pt = LabelCentre(Child(0));
    Send(QEvent::MouseButtonDblClick, pt, Qt::LeftButton, Qt::LeftButton);
    Release(pt);
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].toPoint(), map.mapToGlobal(pt));
    EXPECT_TRUE(map.Frames().empty()); // the release was no click

    const QPoint ptRight = LabelCentre(Child(2));
    Send(QEvent::MouseButtonPress, ptRight, Qt::RightButton, Qt::RightButton);
    ASSERT_EQ(rights.count(), 1);
    EXPECT_EQ(rights[0][0].toPoint(), map.mapToGlobal(ptRight));
    EXPECT_EQ(arrFocusSeen, (std::vector<const CNetMapNode*> {Child(0), Child(2)}));

    // On empty space: nothing goes out, the focus stays, and the release
    // after a double-click starts no centring.
    const QPoint ptEmpty(60, 300);
    Send(QEvent::MouseButtonPress, ptEmpty, Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonDblClick, ptEmpty, Qt::LeftButton, Qt::LeftButton);
    Release(ptEmpty);
    EXPECT_EQ(rights.count(), 1);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(map.m_pFocusNode, Child(2));
    EXPECT_TRUE(map.Frames().empty());

    // A screen reader opens a node like a double-click, its menu like a
    // right-click.
    QAccessibleInterface* pMap = QAccessible::queryAccessibleInterface(&map);
    ASSERT_NE(pMap, nullptr);
    ASSERT_EQ(pMap->childCount(), 4);
    QAccessibleInterface* pLeaf = pMap->child(2);
    EXPECT_EQ(pLeaf->text(QAccessible::Name), "leaf1");
    EXPECT_EQ(pLeaf->text(QAccessible::Description), "Mac: 00:11:22:33:44:55\nKey 1: leaf1 1\nKey 2: leaf1 2");
    pLeaf->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(rights.count(), 2);
    EXPECT_EQ(map.m_pFocusNode, Child(1));
    pMap->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(doubles.count(), 2);
    EXPECT_EQ(map.m_pFocusNode, map.m_pRoot.get());

    // Each item's parts: its picture where drawn, then its label with the
    // text it shows, both where they are on the screen.
    map.RenderMap();
    for (int i = 0; i < pMap->childCount(); ++i) {
        const MapHitBox& box = map.HitBoxes().at(static_cast<size_t>(i));
        QAccessibleInterface* pItem = pMap->child(i);
        std::vector<std::tuple<QAccessible::Role, QString, QRect>> arrParts, arrDrawn;
        for (int n = 0; n < pItem->childCount(); ++n) {
            QAccessibleInterface* pPart = pItem->child(n);
            EXPECT_EQ(pPart->parent(), pItem);
            arrParts.emplace_back(pPart->role(), pPart->text(QAccessible::Name), pPart->rect());
        }
        if (!box.rcShownPicture.isEmpty())
            arrDrawn.emplace_back(QAccessible::Graphic, pItem->text(QAccessible::Name),
                                  QRect(map.mapToGlobal(box.rcShownPicture.topLeft()), box.rcShownPicture.size()));
        if (!box.rcLabel.isEmpty())
            arrDrawn.emplace_back(QAccessible::StaticText, box.strText,
                                  QRect(map.mapToGlobal(box.rcLabel.topLeft()), box.rcLabel.size()));
        EXPECT_FALSE(arrDrawn.empty());
        EXPECT_EQ(arrParts, arrDrawn) << i;
    }
}

TEST_F(HyperMapInput, TooltipAfterTheTickBelowOrAboveThePointer)
{
    auto pRoot = std::make_unique<CNetMapNode>("Name=Network&Kind=root", "", "", 0, 0, 0, NMT_ROOT, nullptr);
    Leaf(pRoot.get(), "up");
    Leaf(pRoot.get(), "down", 8);
    CNetMapNode* pQuiet = Leaf(pRoot.get(), "quiet", 0);
    NetMapNodeTexts quietTexts = pQuiet->Texts();
    quietTexts.strDetail = {};
    pQuiet->SetTexts(quietTexts);
    ShowTree(std::move(pRoot));
    const int nLine = QFontMetrics(HoverTipFont()).height();

    // On the root: its two pairs, 25 pixels below the pointer.
    const QPoint ptRoot = LabelCentre(map.m_pRoot.get());
    QTest::mouseMove(&map, ptRoot);
    EXPECT_EQ(map.m_pHotNode, map.m_pRoot.get());
    EXPECT_TRUE(map.HoverTimer().isActive());
    EXPECT_EQ(map.HoverTimer().interval(), 1000);
    EXPECT_EQ(HoverTipLines(map.PendingTip()), (QStringList {"Name: Network", "Kind: root"}));
    map.OnTimer();
    Paint();
    const int nTop = ptRoot.y() + 25;
    EXPECT_EQ(shot.pixelColor(ptRoot.x() - 1, nTop - 1), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(ptRoot.x() + 1, nTop + 1), QColor(255, 255, 204));
    EXPECT_EQ(shot.pixelColor(ptRoot.x() + 1, nTop + 2 * nLine - 1), QColor(255, 255, 204));
    EXPECT_EQ(shot.pixelColor(ptRoot.x() + 1, nTop + 2 * nLine), QColor(Qt::black));
    map.OnTimer();
    KeepShot(map, "map-tooltip");
    Paint(); // the paint after has none
    EXPECT_NE(shot.pixelColor(ptRoot.x() + 1, nTop + 1), QColor(255, 255, 204));

    // Eight lines near the bottom: above the pointer, ending 5 below it.
    const QPoint ptDown = LabelCentre(Child(1));
    QTest::mouseMove(&map, ptDown);
    EXPECT_EQ(map.m_pHotNode, Child(1));
    map.OnTimer();
    Paint();
    const int nAbove = ptDown.y() - 8 * nLine + 5;
    ASSERT_GE(ptDown.y() + 25 + 8 * nLine, 400);
    EXPECT_EQ(shot.pixelColor(ptDown.x() + 1, nAbove - 1), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(ptDown.x() + 1, nAbove), QColor(255, 255, 204));

    // A node without detail text does not become hot; empty space clears.
    QTest::mouseMove(&map, LabelCentre(Child(2)));
    EXPECT_EQ(map.m_pHotNode, Child(1));
    QTest::mouseMove(&map, QPoint(60, 300));
    EXPECT_EQ(map.m_pHotNode, nullptr);
    EXPECT_FALSE(map.HoverTimer().isActive());
}

TEST_F(HyperMapInput, AnimateToASiblingMarksTwoLinks)
{
    // root - device - {port a, port b}, root - other
    auto pRoot = std::make_unique<CNetMapNode>("Network View", "", "", 0, 0, 0, NMT_ROOT, nullptr);
    CNetMapNode* pDevice = Leaf(pRoot.get(), "device");
    CNetMapNode* pPortA = Leaf(pDevice, "a");
    CNetMapNode* pPortB = Leaf(pDevice, "b");
    CNetMapNode* pOther = Leaf(pRoot.get(), "other");
    ShowTree(std::move(pRoot));
    const CNetMapNode* pTop = map.m_pRoot.get();

    map.SelectNode(Item(pPortA));
    EXPECT_EQ(map.m_pFocusNode, pPortA);
    map.AnimateToNode(Item(pPortB));
    ASSERT_EQ(map.m_arrMarks.size(), 2u);
    EXPECT_EQ(map.m_arrMarks[0].pChild, pPortA);
    EXPECT_EQ(map.m_arrMarks[0].pParent, pDevice);
    EXPECT_EQ(map.m_arrMarks[1].pChild, pPortB);
    EXPECT_EQ(map.m_arrMarks[1].pParent, pDevice);
    EXPECT_EQ(map.m_pFocusNode, pPortB);
    EXPECT_FALSE(map.Frames().empty());
    // A trace again to the node the map now stands on keeps the way.
    map.AnimateToNode(Item(pPortB));
    ASSERT_EQ(map.m_arrMarks.size(), 2u);
    EXPECT_EQ(map.m_arrMarks[0].pChild, pPortA);
    EXPECT_EQ(map.m_arrMarks[1].pChild, pPortB);
    EXPECT_EQ(map.m_pFocusNode, pPortB);

    // Other paths: from the root all of the target's line; across the
    // root both lines; up to an ancestor the links in between.
    EXPECT_EQ(PathLinks(pTop, pPortB), (std::vector<CNetMapNode*> {pPortB, pDevice}));
    EXPECT_EQ(PathLinks(pPortA, pOther), (std::vector<CNetMapNode*> {pPortA, pDevice, pOther}));
    EXPECT_EQ(PathLinks(pPortA, pDevice), (std::vector<CNetMapNode*> {pPortA}));
    EXPECT_EQ(PathLinks(pDevice, pPortB), (std::vector<CNetMapNode*> {pPortB}));
    EXPECT_EQ(PathLinks(pPortA, pPortA), std::vector<CNetMapNode*> {}); // the focus itself: no way
    // CenterPoint brings the root back, focused, the marks gone.
    PlayAll();
    map.CenterPoint(0, true);
    EXPECT_EQ(map.m_pFocusNode, pTop);
    EXPECT_TRUE(map.m_arrMarks.empty());
    PlayAll();
    EXPECT_NEAR(std::abs(map.ScreenPointOf(*map.m_pLayout)), 0, 1e-9);
}

TEST_F(HyperMapInput, APressOrANewAnimationStartsFromWhereTheMapIs)
{
    Show(3);
    map.CenterNode(Item(Child(0)));
    ASSERT_FALSE(map.Frames().empty());
    map.PlayFrame();
    map.PlayFrame();
    const CHyperMoebius now = map.Motion();
    // A second centring replaces the queue, starting from the motion now.
    map.CenterNode(Item(Child(1)));
    const std::vector<CHyperMoebius> fresh = AnimationFrames(now, map.ScreenPointOf(Item(Child(1))), 0.0, 0);
    ASSERT_EQ(map.Frames().size(), fresh.size());
    ExpectSame(map.Frames().front(), fresh.front());
    // A press empties the queue; the drag that follows stays.
    Press(QPoint(60, 300));
    EXPECT_TRUE(map.Frames().empty());
    DragTo(QPoint(100, 300));
    const CHyperMoebius dragged = map.Motion();
    Release(QPoint(100, 300));
    map.PlayFrame();
    ExpectSame(map.Motion(), dragged);
}

} // namespace

TEST_F(HyperMapInput, ADoubleClickReachesThePictureDrawnOnTop)
{
    // A port crowded with end nodes; every label in a colour of its own.
    auto pRoot = std::make_unique<CNetMapNode>("Network View", "", "", 0, MapRgb(192, 192, 192), 0, NMT_ROOT, nullptr);
    auto* pPort = new CNetMapNode("Port=A/1", "Gi0/1", "", MapRgb(200, 0, 0), MapRgb(0, 100, 0), 0, NMT_PORT_STANDARD,
                                  pRoot.get());
    for (int n = 0; n < 12; ++n)
        new CNetMapNode("Mac=" + std::to_string(n), "host-" + std::to_string(n), "", MapRgb(200, 10 + 10 * n, 100),
                        MapRgb(0, 100, 0), 0, NMT_END_WORKSTATION, pPort);
    ShowTree(std::move(pRoot));

    // Labels keep off other nodes' pictures and labels, but pictures of
    // crowded nodes still overlap: a pixel of a picture that lies over an
    // earlier node's picture shows the later picture, and lies in no later
    // node's boxes.
    const std::vector<MapHitBox>& arrBoxes = map.HitBoxes();
    auto inLaterBox = [&](size_t j, QPoint pt) {
        return std::any_of(arrBoxes.begin() + long(j) + 1, arrBoxes.end(), [&](const MapHitBox& box) {
            return box.rcLabel.contains(pt) || box.rcPicture.contains(pt);
        });
    };
    auto pictureAt = [&](const MapHitBox& box, QPoint pt) {
        return MapPictureImages()[static_cast<size_t>(box.pNode->m_nType)].pixelColor(pt
                                                                                      - box.rcShownPicture.topLeft());
    };
    QPoint ptOverlap;
    const CNetMapNode* pOnTop = nullptr;
    for (size_t j = 1; j < arrBoxes.size() && pOnTop == nullptr; ++j) {
        const MapHitBox& top = arrBoxes[j];
        for (size_t i = 0; i < j && pOnTop == nullptr; ++i) {
            const QRect rc = top.rcShownPicture & top.rcPicture & arrBoxes[i].rcShownPicture;
            for (int y = rc.top(); y <= rc.bottom() && pOnTop == nullptr; ++y) {
                for (int x = rc.left(); x <= rc.right() && pOnTop == nullptr; ++x) {
                    const QPoint pt(x, y);
                    const QColor colour = pictureAt(top, pt);
                    if (colour.alpha() == 255 && colour != pictureAt(arrBoxes[i], pt) && shot.pixelColor(pt) == colour
                        && !inLaterBox(j, pt)) {
                        ptOverlap = pt;
                        pOnTop = top.pNode;
                    }
                }
            }
        }
    }
    ASSERT_NE(pOnTop, nullptr) << "no picture lies over another node's";

    QSignalSpy doubles(&map, &CHyperMapCtrl::doubleClicked);
    EXPECT_EQ(map.HitTestNode(ptOverlap), pOnTop);
    Send(QEvent::MouseButtonDblClick, ptOverlap, Qt::LeftButton, Qt::LeftButton);
    Release(ptOverlap);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(map.m_pFocusNode, pOnTop) << pOnTop->Name();
}
