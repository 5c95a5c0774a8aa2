// Where the map's labels go, without a map: a few nodes' rooms and
// pictures, placed in a small image with the map's label font. Labels keep
// apart and inside the image, move off a taken place, break between words
// under a picture, and the root's label is drawn whatever lies there.
#include "viewer/views/controls/HyperMapCtrl.h"
#include "viewer/views/controls/MapLabels.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The map's own label font.
QFont PlacementFont()
{
    static const QFont font = CHyperMapCtrl().LabelFont();
    return font;
}

// A node without a picture standing at pt whose room is rx by ry, its
// label's place where it stands as the map works it out (the title centred
// on the node).
MapPlacedNode LabelAt(const QString& strTitle, QPoint pt, int rx, int ry = 20)
{
    const QFontMetrics metrics(PlacementFont());
    MapPlacedNode placed;
    placed.ptNode = pt;
    placed.ptParent = pt - QPoint(0, 40);
    placed.rx = rx;
    placed.ry = ry;
    placed.strTitle = strTitle;
    placed.nFit = 2 * rx / metrics.horizontalAdvance(QLatin1Char('J'));
    const int w = metrics.horizontalAdvance(strTitle.left(placed.nFit));
    placed.ptLabel = QPoint(pt.x() - w / 2 - 3, pt.y() - metrics.height() / 2 - 3);
    placed.rcAround = QRect(placed.ptLabel, QSize(w + 6, metrics.height() + 6));
    return placed;
}

// The same with a picture of the size centred on the node, the label under
// it.
MapPlacedNode PictureAt(const QString& strTitle, QPoint pt, int rx, const QImage& picture)
{
    MapPlacedNode placed = LabelAt(strTitle, pt, rx, 40);
    placed.pPicture = &picture;
    placed.rcPicture = QRect(pt - QPoint(picture.width() / 2, picture.height() / 2), picture.size());
    placed.rcAround = placed.rcPicture;
    placed.ptLabel = QPoint(pt.x() - 3, placed.rcPicture.bottom() + 1);
    return placed;
}

void ExpectApartAndInside(const std::vector<MapPlacedNode>& arrPlaced, QSize size)
{
    for (size_t i = 0; i < arrPlaced.size(); ++i) {
        const QRect& rc = arrPlaced[i].rcLabel;
        if (rc.isEmpty())
            continue;
        const std::string strWhat = arrPlaced[i].strTitle.toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(rc)) << strWhat;
        for (size_t j = 0; j < arrPlaced.size(); ++j) {
            if (j == i)
                continue;
            EXPECT_FALSE(rc.intersects(arrPlaced[j].rcPicture)) << strWhat << " over a picture";
            EXPECT_FALSE(j < i && rc.intersects(arrPlaced[j].rcLabel)) << strWhat << " over a label";
        }
    }
}

} // namespace

TEST(MapLabelPlacement, LabelsOnOnePlaceMoveApart)
{
    // Five nodes on nearly one spot, each room wide enough for its title:
    // the first keeps its own place, the others find free ones around it.
    const QSize size(300, 200);
    std::vector<MapPlacedNode> arrPlaced;
    for (int n = 0; n < 5; ++n)
        arrPlaced.push_back(LabelAt("switch-" + QString::number(n), QPoint(150 + n, 100), 60));
    PlaceMapLabels(arrPlaced, nullptr, size, PlacementFont());
    ExpectApartAndInside(arrPlaced, size);
    // The first where it stands: over its node.
    EXPECT_TRUE(arrPlaced[0].rcLabel.contains(arrPlaced[0].ptNode));
    EXPECT_EQ(arrPlaced[0].rcLabel.top(), arrPlaced[0].ptLabel.y());
    for (const MapPlacedNode& placed : arrPlaced) {
        EXPECT_EQ(placed.arrLines, QStringList {placed.strTitle});
        EXPECT_EQ(placed.rcLabel.width(), QFontMetrics(PlacementFont()).horizontalAdvance(placed.strTitle) + 6);
    }
}

TEST(MapLabelPlacement, LabelsStayInsideTheImageAndOffPictures)
{
    // A label whose every place near its node lies on a wide picture or
    // off the image is left out; the root's label is drawn whole, whatever
    // lies where it stands.
    const QSize size(160, 80);
    QImage picture(140, 40, QImage::Format_RGB32);
    std::vector<MapPlacedNode> arrPlaced;
    arrPlaced.push_back(PictureAt("big", QPoint(80, 22), 70, picture));
    arrPlaced.push_back(LabelAt("under-the-picture-node-with-a-long-name", QPoint(80, 22), 10, 10));
    MapPlacedNode root = LabelAt("the-root", QPoint(80, 22), 60, 30);
    root.bRoot = true;
    arrPlaced.push_back(root);
    PlaceMapLabels(arrPlaced, nullptr, size, PlacementFont());
    ExpectApartAndInside({arrPlaced.begin(), arrPlaced.end() - 1}, size);
    EXPECT_FALSE(arrPlaced[0].rcLabel.isEmpty());
    EXPECT_TRUE(arrPlaced[1].rcLabel.isEmpty());
    EXPECT_EQ(arrPlaced[2].arrLines, QStringList {"the-root"});
    EXPECT_FALSE(arrPlaced[2].rcLabel.isEmpty());
}

TEST(MapLabelPlacement, LabelUnderAPictureBreaksBetweenWords)
{
    // Under a picture a label breaks between words into lines no wider
    // than the room; one with a word wider than the room keeps one line.
    const QFontMetrics metrics(PlacementFont());
    const QSize size(400, 300);
    QImage picture(16, 16, QImage::Format_RGB32);
    const int rx = (metrics.horizontalAdvance("Ethernet 1/0/1") + 4) / 2;
    std::vector<MapPlacedNode> arrPlaced {
        PictureAt("Gigabit Ethernet 1/0/1 uplink", QPoint(100, 100), rx, picture),
        PictureAt("GigabitEthernet1/0/1-uplink x", QPoint(300, 100), rx, picture),
    };
    PlaceMapLabels(arrPlaced, nullptr, size, PlacementFont());
    ExpectApartAndInside(arrPlaced, size);
    EXPECT_EQ(arrPlaced[0].arrLines, (QStringList {"Gigabit", "Ethernet 1/0/1", "uplink"}));
    EXPECT_EQ(arrPlaced[0].w, metrics.horizontalAdvance("Ethernet 1/0/1"));
    EXPECT_EQ(arrPlaced[0].rcLabel.height(), 3 * metrics.height() + 6);
    EXPECT_EQ(arrPlaced[1].arrLines, QStringList {"GigabitEthernet1/0/1-uplink x"});
}

TEST(MapLabelPlacement, CutLabelsEndInTheMarkAndReadAsNoOtherName)
{
    // An image too narrow for the two long titles whole: each is cut to
    // what its room holds and the mark, yet never to a start of another
    // title ("ab-1-long" is A's start and a title of its own; B shares
    // "ab-"), so no cut reads as another's name or as another's cut. The
    // short title shows whole.
    const QFontMetrics metrics(PlacementFont());
    const QString strMark = QStringLiteral("\u2026");
    const QSize size(metrics.horizontalAdvance("ab-1-long-tail") + 10, 150);
    std::vector<MapPlacedNode> arrPlaced {
        LabelAt("ab-1-long-tail-name-of-a", QPoint(size.width() / 2, 20), metrics.horizontalAdvance("ab-1-lo") / 2),
        LabelAt("ab-2-long-tail-name-of-b", QPoint(size.width() / 2, 70), metrics.horizontalAdvance("ab-2-lo") / 2),
        LabelAt("ab-1-long", QPoint(size.width() / 2, 120), metrics.horizontalAdvance("ab-1-long") / 2 + 4),
    };
    PlaceMapLabels(arrPlaced, nullptr, size, PlacementFont());
    ExpectApartAndInside(arrPlaced, size);
    EXPECT_EQ(arrPlaced[2].arrLines, QStringList {"ab-1-long"});
    QStringList arrCuts;
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(arrPlaced[i].arrLines.size(), 1) << i;
        const QString strCut = arrPlaced[i].arrLines[0];
        ASSERT_TRUE(strCut.endsWith(strMark)) << strCut.toStdString();
        const QString strKept = strCut.chopped(1);
        EXPECT_TRUE(arrPlaced[i].strTitle.startsWith(strKept)) << strCut.toStdString();
        for (const MapPlacedNode& other : arrPlaced)
            EXPECT_TRUE(other.strTitle == arrPlaced[i].strTitle || !other.strTitle.startsWith(strKept))
                << strCut.toStdString() << " starts " << other.strTitle.toStdString();
        arrCuts << strCut;
    }
    // A's cut keeps more than the title it starts with; B's no more than
    // its room holds, past the "ab-" it shares.
    EXPECT_GT(arrCuts[0].size() - 1, QString("ab-1-long").size());
    EXPECT_LE(metrics.horizontalAdvance(arrCuts[1]), metrics.horizontalAdvance("ab-2-lo"));
    EXPECT_GT(arrCuts[1].size() - 1, 3);
}
