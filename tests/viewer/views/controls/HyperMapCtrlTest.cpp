// The map control offscreen: the room and boxes of the drawn nodes, the
// colours that carry meaning, the empty map, and the faults of tiny
// windows, wide trees and diagonal links.
#include "viewer/views/controls/HyperMapCtrl.h"
#include "viewer/views/controls/MapLabels.h"
#include "viewer/views/controls/MapPictures.h"
#include "tests/viewer/support/WidgetProbe.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QSignalSpy>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace {

constexpr MapColour kChildBack = MapRgb(236, 233, 216);

std::unique_ptr<CNetMapNode> Root(int nChildren)
{
    auto pRoot = std::make_unique<CNetMapNode>("Network View", "", "", 0, MapRgb(192, 192, 192), 0, NMT_ROOT, nullptr);
    for (int n = 0; n < nChildren; ++n)
        new CNetMapNode("Mac=" + std::to_string(n), "leaf" + std::to_string(n), "10.0.0." + std::to_string(n),
                        kChildBack, MapRgb(0, 100, 0), 0, NMT_DEVICE, pRoot.get());
    return pRoot;
}

struct MapFixture {
    CHyperMapCtrl ctrl;

    explicit MapFixture(int nChildren, int nSize = 408)
    {
        ctrl.resize(nSize, nSize);
        ctrl.CreateImageList();
        ctrl.SetRoot(Root(nChildren));
        ctrl.RenderMap();
    }
    const MapHitBox* BoxOf(const CNetMapNode* pNode) const
    {
        for (const MapHitBox& box : ctrl.HitBoxes()) {
            if (box.pNode == pNode)
                return &box;
        }
        return nullptr;
    }
};

QColor Pixel(const QImage& image, QPoint pt)
{
    return image.pixelColor(pt);
}

void ForEachItem(const CHyperLayoutItem& item, const std::function<void(const CHyperLayoutItem&)>& fn)
{
    fn(item);
    for (const CHyperLayoutItem& child : item.Children())
        ForEachItem(child, fn);
}

} // namespace

TEST(HyperMapCtrl, RoomAndBoxesOfRootAndLeaves)
{
    MapFixture map(3);
    const CNetMapNode* pRoot = map.ctrl.m_pRoot.get();
    const MapHitBox* pRootBox = map.BoxOf(pRoot);
    ASSERT_NE(pRootBox, nullptr);
    EXPECT_EQ(pRootBox->ptNode, QPoint(200, 200));
    EXPECT_EQ(pRootBox->rx, 68);
    EXPECT_EQ(pRootBox->ry, 68);
    const MapHitBox* pChild = map.BoxOf(pRoot->Child(1));
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->ptNode, QPoint(200, 322));
    EXPECT_EQ(pChild->rx, 70);
    EXPECT_EQ(pChild->ry, 39);

    // Every box as the same font measures give it: the picture above the
    // title, the label box 3 pixels round the title.
    const QFontMetrics metrics(map.ctrl.LabelFont());
    ASSERT_EQ(map.ctrl.HitBoxes().size(), 4u);
    for (const MapHitBox& box : map.ctrl.HitBoxes()) {
        QString strTitle = MapNodeText(box.pNode->Name().empty() ? box.pNode->Detail() : box.pNode->Name());
        const int nFit = 2 * box.rx / metrics.horizontalAdvance(QLatin1Char('J'));
        strTitle.truncate(nFit);
        const int w = metrics.horizontalAdvance(strTitle);
        const int x = box.ptNode.x() - w / 2;
        const int b = box.ptNode.y() + kMapPictureSize / 2 - 3;
        EXPECT_EQ(box.rcLabel, QRect(x - 3, b - metrics.ascent() - 3, w + 6, metrics.height() + 6))
            << strTitle.toStdString();
        const QRect rcPicture(box.ptNode.x() - 16, box.ptNode.y() - 32 + metrics.ascent() - 3, 32, 32);
        EXPECT_EQ(box.rcPicture, nFit > 4 ? rcPicture : QRect());
        EXPECT_EQ(map.ctrl.HitTestNode(box.rcLabel.center()), box.pNode);
    }
}

TEST(HyperMapCtrl, ColoursThatCarryMeaning)
{
    MapFixture map(3);
    const QImage& image = map.ctrl.RenderMap();
    // The right and bottom 8 pixels are background.
    for (int n = 0; n < 408; n += 7) {
        for (int k = 400; k < 408; ++k) {
            ASSERT_EQ(Pixel(image, QPoint(k, n)), QColor(255, 255, 255));
            ASSERT_EQ(Pixel(image, QPoint(n, k)), QColor(255, 255, 255));
        }
    }
    // The focus (the root) is highlighted; a child shows its own fill.
    const MapHitBox* pRoot = map.BoxOf(map.ctrl.m_pRoot.get());
    const MapHitBox* pChild = map.BoxOf(map.ctrl.m_pRoot->Child(1));
    ASSERT_TRUE(pRoot && pChild);
    EXPECT_EQ(Pixel(image, pRoot->rcLabel.topLeft() + QPoint(1, 1)), QColor(49, 106, 197));
    EXPECT_EQ(Pixel(image, pChild->rcLabel.topLeft() + QPoint(1, 1)), QColor(236, 233, 216));
    // The focus title is white on the highlight.
    bool bWhiteText = false;
    for (int y = pRoot->rcLabel.top() + 3; y < pRoot->rcLabel.bottom() - 2; ++y) {
        for (int x = pRoot->rcLabel.left() + 3; x < pRoot->rcLabel.right() - 2; ++x)
            bWhiteText = bWhiteText || Pixel(image, QPoint(x, y)) == QColor(255, 255, 255);
    }
    EXPECT_TRUE(bWhiteText);
    // The picture of the child: a green device over its label.
    const QColor pictureCentre = Pixel(image, pChild->rcPicture.center());
    EXPECT_GT(pictureCentre.green(), pictureCentre.red());
}

TEST(HyperMapCtrl, RemoveAllLeavesTheEmptyText)
{
    MapFixture map(3);
    map.ctrl.m_pHotNode = map.ctrl.m_pRoot->Child(0);
    map.ctrl.m_strEmptyText = QStringLiteral("Loading...");
    map.ctrl.RemoveAll();
    EXPECT_EQ(map.ctrl.m_pRoot, nullptr);
    EXPECT_EQ(map.ctrl.m_pLayout, nullptr);
    EXPECT_EQ(map.ctrl.m_pFocusNode, nullptr);
    EXPECT_EQ(map.ctrl.m_pHotNode, nullptr);
    EXPECT_EQ(map.ctrl.m_pHotLink, nullptr);
    const QImage& image = map.ctrl.RenderMap();
    int nGrey = 0;
    QRect rcText;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Pixel(image, QPoint(x, y)) == QColor(85, 85, 85)) {
                ++nGrey;
                rcText |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GT(nGrey, 50);                     // bold strokes
    EXPECT_NEAR(rcText.center().x(), 200, 3); // centred in the map rectangle
    EXPECT_NEAR(rcText.center().y(), 200, 3);

    // A new tree: the focus is its root and the hint is announced.
    QSignalSpy spy(&map.ctrl, &CHyperMapCtrl::hintChanged);
    map.ctrl.m_strHint = QStringLiteral("Hold and drag");
    map.ctrl.SetRoot(Root(2));
    EXPECT_EQ(map.ctrl.m_pFocusNode, map.ctrl.m_pRoot.get());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("Hold and drag"));
    EXPECT_FALSE(map.ctrl.accessibleName().isEmpty());
}

TEST(HyperMapCtrl, TinyWindowTakesDragsWithoutNaN)
{
    for (int nSize : {9, 10, 11}) {
        MapFixture map(5, nSize);
        SCOPED_TRACE(nSize);
        const bool bUsable = map.ctrl.Window().Usable();
        EXPECT_EQ(bUsable, nSize >= 10);
        for (int n = 0; n < 50; ++n)
            EXPECT_EQ(map.ctrl.DragMap(QPoint(n % nSize, 0), QPoint(nSize - 1, (3 * n) % nSize)), bUsable);
        const CHyperMoebius& motion = map.ctrl.Motion();
        ASSERT_TRUE(std::isfinite(motion.A().real()) && std::isfinite(motion.A().imag()));
        ASSERT_LT(std::abs(motion.A()), 1.0);
        ForEachItem(*map.ctrl.m_pLayout, [&](const CHyperLayoutItem& item) {
            const DiscPoint z = map.ctrl.ScreenPointOf(item);
            ASSERT_TRUE(std::isfinite(z.real()) && std::isfinite(z.imag()));
        });
        map.ctrl.RenderMap();
    }
}

TEST(HyperMapCtrl, FiveThousandChildrenPaintInsideTheWindow)
{
    MapFixture map(5000);
    // Drag the rim towards the centre so that the crowded leaves get room.
    map.ctrl.DragMap(QPoint(395, 200), QPoint(200, 200));
    map.ctrl.RenderMap();
    ASSERT_FALSE(map.ctrl.HitBoxes().empty());
    for (const MapHitBox& box : map.ctrl.HitBoxes()) {
        ASSERT_TRUE(map.ctrl.MapRect().adjusted(0, 0, 1, 1).contains(box.ptNode));
        ASSERT_GE(box.rx, 0);
        ASSERT_GE(box.ry, 0);
    }
    ForEachItem(*map.ctrl.m_pLayout, [&](const CHyperLayoutItem& item) {
        const DiscPoint z = map.ctrl.ScreenPointOf(item);
        ASSERT_TRUE(std::isfinite(z.real()) && std::isfinite(z.imag()));
    });
}

TEST(HyperMapCtrl, DiagonalLinkGetsAHoverHit)
{
    // With four children the second one hangs at 45 degrees to the lower
    // right of the root.
    MapFixture map(4);
    map.ctrl.m_bLinkTips = true;
    map.ctrl.RenderMap();
    const CNetMapNode* pDiagonal = map.ctrl.m_pRoot->Child(1);
    const MapLinkSegment* pLink = nullptr;
    for (const MapLinkSegment& link : map.ctrl.LinkSegments()) {
        if (link.pChild == pDiagonal)
            pLink = &link;
    }
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->ptParent, QPoint(200, 200));
    EXPECT_EQ(pLink->ptChild.x() - 200, pLink->ptChild.y() - 200);
    // Away from the label boxes, on the line, beside it and off it.
    const QPoint ptMid = (pLink->ptChild + pLink->ptParent) / 2 + QPoint(10, 10);
    EXPECT_EQ(map.ctrl.HitTestNode(ptMid), nullptr);
    EXPECT_EQ(map.ctrl.HitTestLink(ptMid), pDiagonal);
    EXPECT_EQ(map.ctrl.HitTestLink(ptMid + QPoint(1, -1)), pDiagonal);
    EXPECT_EQ(map.ctrl.HitTestLink(ptMid + QPoint(3, -3)), nullptr);
    // Without link tips nothing is kept.
    map.ctrl.m_bLinkTips = false;
    map.ctrl.RenderMap();
    EXPECT_TRUE(map.ctrl.LinkSegments().empty());
    EXPECT_EQ(map.ctrl.HitTestLink(ptMid), nullptr);
}

TEST(HyperMapCtrl, PicturesOneDistinctPerType)
{
    const std::vector<QImage>& arrPictures = MapPictureImages();
    ASSERT_EQ(arrPictures.size(), static_cast<size_t>(NMT_COUNT));
    std::set<qint64> setKeys;
    for (const QImage& picture : arrPictures) {
        ASSERT_EQ(picture.size(), QSize(32, 32));
        setKeys.insert(picture.cacheKey());
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0); // transparent ground
    }
    // Same shape, state by colour: green, red, grey.
    for (int nType : {1, 13, 28}) {
        const QColor up = MapPictureColour(nType), down = MapPictureColour(nType + 1),
                     grey = MapPictureColour(nType + 2);
        EXPECT_GT(up.green(), up.red());
        EXPECT_GT(down.red(), down.green());
        EXPECT_EQ(grey.red(), grey.green());
    }
    EXPECT_NE(arrPictures[13], arrPictures[16]);
    EXPECT_NE(arrPictures[13], arrPictures[14]);
    EXPECT_TRUE(PaintMapPicture(40).isNull());
}

TEST(HyperMapCtrl, WindowShowsThePaintedMap)
{
    MapFixture map(6, 640);
    for (int d = 0; d < 6; ++d) {
        CNetMapNode* pDevice = map.ctrl.m_pRoot->Child(d);
        for (int p = 0; p < 4; ++p) {
            auto* pPort = new CNetMapNode("Port=" + std::to_string(p), "Gi0/" + std::to_string(p), "", kChildBack,
                                          MapRgb(153, 50, 204), 0, NMT_PORT_STANDARD + (p % 3), pDevice);
            new CNetMapNode("Mac=1", "host-" + std::to_string(p), "", kChildBack, MapRgb(255, 140, 0), 0,
                            NMT_END_WORKSTATION + (p % 3), pPort);
        }
    }
    auto pTree = std::move(map.ctrl.m_pRoot);
    map.ctrl.SetRoot(std::move(pTree));
    map.ctrl.m_pFocusNode = map.ctrl.m_pRoot->Child(2);
    const QImage image = GrabImage(map.ctrl);
    EXPECT_EQ(image, map.ctrl.RenderMap().convertToFormat(image.format()));
    KeepShot(map.ctrl, QStringLiteral("network-map"));
}

TEST(HyperMapCtrl, CrowdedTreePaintsAsBefore)
{
    // 40 children with 60 grandchildren and 3 great-grandchildren each,
    // links in three colours: near the rim whole families share pixels,
    // and labels lie over links. The pictures, before and after a drag,
    // are those the map draws when it visits every node and draws every
    // link, skipping nothing (digests of the pixels; worked out so when the
    // links' walk replaced the painter's lines, and again, looked at, when
    // labels under pictures came to show whole and to keep off each other,
    // when every label came to keep off labels and pictures, drawn over
    // the links, when labels with no near place came to take a far one,
    // and when labels came to be drawn as shaped text with cuts marked).
    auto pRoot = Root(0);
    static constexpr MapColour kLinks[] = {MapRgb(0, 100, 0), MapRgb(200, 0, 0), MapRgb(0, 0, 160)};
    for (int c = 0; c < 40; ++c) {
        auto* pChild = new CNetMapNode("Mac=c", "child" + std::to_string(c), "", kChildBack, kLinks[c % 3], 0,
                                       NMT_DEVICE, pRoot.get());
        for (int g = 0; g < 60; ++g) {
            auto* pGrand = new CNetMapNode("Port=g", "port" + std::to_string(g), "", kChildBack, kLinks[g % 3], 0,
                                           NMT_PORT_STANDARD, pChild);
            for (int e = 0; e < 3; ++e)
                new CNetMapNode("Mac=e", "end", "", kChildBack, kLinks[(g + e) % 3], 0, NMT_END_OTHER, pGrand);
        }
    }
    CHyperMapCtrl ctrl;
    ctrl.resize(408, 408);
    ctrl.CreateImageList();
    ctrl.SetRoot(std::move(pRoot));
    auto digest = [](const QImage& image) {
        uint64_t h = 14695981039346656037ull;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* pLine = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                h = (h ^ (pLine[x] & 0xFFFFFFu)) * 1099511628211ull;
        }
        return h;
    };
    const QImage first = ctrl.RenderMap().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(digest(first), 3900609862239059449ull);
    ctrl.DragMap(QPoint(380, 210), QPoint(230, 190));
    const QImage dragged = ctrl.RenderMap().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(digest(dragged), 12484897191523278696ull);
}

TEST(HyperMapCtrl, SkippedSubtreesChangeNoPixel)
{
    // Devices in chains four deep with ports and end nodes, links in three
    // colours: most of the tree lies near the rim, where the paint skips
    // whole subtrees. Each picture must equal the one drawn with every
    // subtree visited (the same layout with its reaches unknown), with the
    // same hit boxes and the same answers to link hover tests: at the
    // start, after drags that send most of the map to the rim, with a
    // traced path and a hot link deep down, and in a wide window.
    static constexpr MapColour kLinks[] = {MapRgb(0, 100, 0), MapRgb(200, 0, 0), MapRgb(0, 0, 160)};
    auto pRoot = Root(0);
    std::vector<CNetMapNode*> arrEnds;
    std::function<void(CNetMapNode*, int)> addDevice = [&](CNetMapNode* pParent, int nDepth) {
        auto* pDevice = new CNetMapNode("Mac=d", "switch", "", kChildBack, kLinks[nDepth % 3], 0, NMT_DEVICE, pParent);
        for (int p = 0; p < 16; ++p) {
            auto* pPort = new CNetMapNode("Port=p", "Gi0/" + std::to_string(p), "", kChildBack, kLinks[p % 3], 0,
                                          NMT_PORT_STANDARD, pDevice);
            if (p < 2 && nDepth < 3)
                addDevice(pPort, nDepth + 1);
            for (int e = 0; e < p % 4; ++e)
                arrEnds.push_back(new CNetMapNode("Mac=e", "host", "", kChildBack, kLinks[(p + e) % 3], 0,
                                                  NMT_END_WORKSTATION, pPort));
        }
    };
    for (int d = 0; d < 12; ++d)
        addDevice(pRoot.get(), 0);
    CHyperMapCtrl ctrl;
    ctrl.resize(640, 480);
    ctrl.CreateImageList();
    ctrl.m_bLinkTips = true;
    ctrl.SetRoot(std::move(pRoot));
    ASSERT_GT(ctrl.m_pRoot->CountSubtree(), 5000u);
    std::unique_ptr<CHyperLayoutItem> pUnknown = LayoutTree(*ctrl.m_pRoot, 0);
    ForEachItem(*pUnknown, [](const CHyperLayoutItem& item) {
        auto& unknown = const_cast<CHyperLayoutItem&>(item);
        unknown.m_reachTanh = unknown.m_reachExtentsTanh = 1.0F;
    });

    struct Paint {
        QImage image;
        std::vector<MapHitBox> arrBoxes;
        size_t nLinks = 0;
        std::vector<const CNetMapNode*> arrHovers;
    };
    // A paint, with the layout whose reaches are unknown or with the
    // control's own, and the link under each probe.
    auto paint = [&](bool bVisitAll, const std::vector<QPoint>& arrProbes) {
        if (bVisitAll)
            std::swap(ctrl.m_pLayout, pUnknown);
        Paint result {ctrl.RenderMap().copy(), ctrl.HitBoxes(), ctrl.LinkSegments().size(), {}};
        for (QPoint pt : arrProbes)
            result.arrHovers.push_back(ctrl.HitTestLink(pt));
        if (bVisitAll)
            std::swap(ctrl.m_pLayout, pUnknown);
        return result;
    };
    size_t nSkippedLinks = 0;
    auto compare = [&](const char* pszCase) {
        SCOPED_TRACE(pszCase);
        // Hover probes: a grid, and beside every seventh link's child end.
        std::vector<QPoint> arrProbes;
        for (int y = 0; y < ctrl.height(); y += 9)
            for (int x = 0; x < ctrl.width(); x += 9)
                arrProbes.emplace_back(x, y);
        std::swap(ctrl.m_pLayout, pUnknown);
        ctrl.RenderMap();
        for (size_t n = 0; n < ctrl.LinkSegments().size(); n += 7) {
            arrProbes.push_back(ctrl.LinkSegments()[n].ptChild);
            arrProbes.push_back(ctrl.LinkSegments()[n].ptChild + QPoint(1, 2));
        }
        std::swap(ctrl.m_pLayout, pUnknown);
        const Paint full = paint(true, arrProbes);
        const Paint skipped = paint(false, arrProbes);
        ASSERT_EQ(skipped.image.size(), full.image.size());
        int nDifferent = 0;
        for (int y = 0; y < full.image.height(); ++y)
            for (int x = 0; x < full.image.width(); ++x)
                nDifferent += full.image.pixel(x, y) != skipped.image.pixel(x, y);
        EXPECT_EQ(nDifferent, 0);
        ASSERT_EQ(skipped.arrBoxes.size(), full.arrBoxes.size());
        for (size_t n = 0; n < full.arrBoxes.size(); ++n) {
            EXPECT_EQ(skipped.arrBoxes[n].pNode, full.arrBoxes[n].pNode);
            EXPECT_EQ(skipped.arrBoxes[n].rcLabel, full.arrBoxes[n].rcLabel);
            EXPECT_EQ(skipped.arrBoxes[n].rcPicture, full.arrBoxes[n].rcPicture);
        }
        EXPECT_EQ(skipped.arrHovers, full.arrHovers);
        ASSERT_LE(skipped.nLinks, full.nLinks);
        nSkippedLinks += full.nLinks - skipped.nLinks;
    };
    compare("start");
    ctrl.DragMap(QPoint(600, 240), QPoint(40, 240));
    ctrl.DragMap(QPoint(600, 240), QPoint(40, 240));
    compare("dragged to the rim");
    const CNetMapNode* pDeep = arrEnds[arrEnds.size() / 3];
    for (const CNetMapNode* pNode = pDeep; pNode->m_pParent != nullptr; pNode = pNode->m_pParent)
        ctrl.m_arrMarks.push_back({const_cast<CNetMapNode*>(pNode), pNode->m_pParent});
    ctrl.m_pHotLink = arrEnds[arrEnds.size() * 2 / 3];
    ctrl.m_pFocusNode = arrEnds.back();
    compare("a traced path and a hot link");
    ctrl.ClearMarks();
    ctrl.m_pHotLink = nullptr;
    ctrl.resize(1200, 500);
    ctrl.DragMap(QPoint(100, 250), QPoint(900, 100));
    compare("wide");
    EXPECT_GT(nSkippedLinks, 1000u);
}

TEST(HyperMapCtrl, LabelsDrawEveryLetter)
{
    // The label font, without antialiasing at its small size, drew letters
    // the font joins ("fl", "fi") as one glyph that reads as other letters:
    // "floor2-sw" read "fbor2-sw". Each letter of a label, as the map draws
    // it, is the glyph the letter has on its own.
    CHyperMapCtrl ctrl;
    const QFont font = ctrl.LabelFont();
    const QRawFont raw = QRawFont::fromFont(font);
    // The non-joiner is drawn as nothing, or as the blank glyph.
    const QList<quint32> arrJoiner = raw.glyphIndexesForString(QString(QChar(0x200C)) + QLatin1Char(' '));
    for (const QString& strName : {QStringLiteral("floor2-sw"), QStringLiteral("office-fi.lan")}) {
        QTextLayout layout(UnjoinedLetters(strName), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QList<quint32> arrDrawn;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            for (const quint32 nGlyph : run.glyphIndexes()) {
                if (!arrJoiner.contains(nGlyph))
                    arrDrawn.push_back(nGlyph);
            }
        }
        QList<quint32> arrOwn;
        for (const QChar ch : strName)
            arrOwn += raw.glyphIndexesForString(QString(ch));
        EXPECT_EQ(arrDrawn, arrOwn) << strName.toStdString();
    }
}

TEST(HyperMapCtrl, LabelLettersStandApartAsTheFontSpacesThem)
{
    // Drawn letter by letter the labels took the font's unhinted advances
    // beside hinted letters: a gap after "m" ("exam ple.net", "dist-am
    // ber") and "cc" run together; and the font's joined letters ("fl")
    // read as other letters. In the drawn image every character of these
    // titles is a run of inked columns of its own, at most two blank
    // columns from the next.
    const QStringList arrNames {"example.net", "dist-amber", "accent", "floor2-sw", "office-fi.lan"};
    auto pRoot = std::make_unique<CNetMapNode>("Network View", "", "", 0, MapRgb(192, 192, 192), 0, NMT_ROOT, nullptr);
    for (int n = 0; n < arrNames.size(); ++n)
        new CNetMapNode("Mac=" + std::to_string(n), arrNames[n].toStdString(), "10.0.0." + std::to_string(n),
                        kChildBack, MapRgb(0, 100, 0), 0, NMT_DEVICE, pRoot.get());
    CHyperMapCtrl ctrl;
    ctrl.resize(600, 600);
    ctrl.SetRoot(std::move(pRoot));
    const QImage& image = ctrl.RenderMap();
    const QRgb ink = qRgb(0, 0, 0);
    int nChecked = 0;
    for (const MapHitBox& box : ctrl.HitBoxes()) {
        if (box.pNode == ctrl.m_pRoot.get())
            continue;
        ASSERT_EQ(box.strText.toStdString(), box.pNode->Name()) << "the label is not whole";
        std::vector<int> arrRuns;   // the inked runs' widths, left to right
        std::vector<int> arrBlanks; // the blank runs between them
        int nBlank = 0;
        for (int x = box.rcLabel.left(); x <= box.rcLabel.right(); ++x) {
            bool bInk = false;
            for (int y = box.rcLabel.top(); y <= box.rcLabel.bottom() && !bInk; ++y)
                bInk = image.pixel(x, y) == ink;
            if (!bInk) {
                ++nBlank;
            } else if (nBlank > 0 || arrRuns.empty()) {
                if (!arrRuns.empty())
                    arrBlanks.push_back(nBlank);
                arrRuns.push_back(1);
                nBlank = 0;
            } else {
                ++arrRuns.back();
            }
        }
        const std::string strName(box.pNode->Name());
        EXPECT_EQ(arrRuns.size(), strName.size()) << strName;
        EXPECT_LE(*std::max_element(arrBlanks.begin(), arrBlanks.end()), 2) << strName;
        ++nChecked;
    }
    EXPECT_EQ(nChecked, arrNames.size());
}
