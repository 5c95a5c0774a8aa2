#include "viewer/views/controls/MapLabels.h"

#include "viewer/utils/TextLines.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

const QString kCutMark = QStringLiteral("\u2026"); // ends a cut label
constexpr int kFarRings = 4;                       // rings of far places a label without a near one tries

// The boxes a paint has placed, in square cells of the image, so that a
// new box is tried against the few boxes near it.
class LabelBoxGrid {
public:
    void Reset(QSize size)
    {
        m_nColumns = std::max(1, (size.width() + kCell - 1) / kCell);
        m_nRows = std::max(1, (size.height() + kCell - 1) / kCell);
        m_arrHeads.assign(static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows), -1);
        m_arrEntries.clear();
        m_arrBoxes.clear();
    }
    // Adds the box of the owner (an index of the paint's nodes).
    void Add(const QRect& rc, int nOwner)
    {
        const int nBox = static_cast<int>(m_arrBoxes.size());
        m_arrBoxes.push_back({rc, nOwner});
        ForCells(rc, [&](size_t nCell) {
            m_arrEntries.push_back({nBox, m_arrHeads[nCell]});
            m_arrHeads[nCell] = static_cast<int>(m_arrEntries.size()) - 1;
            return false;
        });
    }
    // True when the box meets a box of another owner.
    bool Meets(const QRect& rc, int nOwner) const
    {
        return ForCells(rc, [&](size_t nCell) {
            for (int e = m_arrHeads[nCell]; e >= 0; e = m_arrEntries[static_cast<size_t>(e)].nNext) {
                const Box& box = m_arrBoxes[static_cast<size_t>(m_arrEntries[static_cast<size_t>(e)].nBox)];
                if (box.nOwner != nOwner && box.rc.intersects(rc))
                    return true;
            }
            return false;
        });
    }

private:
    static constexpr int kCell = 32;
    struct Box {
        QRect rc;
        int nOwner;
    };
    struct Entry {
        int nBox;
        int nNext;
    };
    // Calls fn on every cell the box touches (within the image) until it
    // returns true; returns whether it did.
    template <class F>
    bool ForCells(const QRect& rc, F fn) const
    {
        const int c0 = std::clamp(rc.left() / kCell, 0, m_nColumns - 1);
        const int c1 = std::clamp(rc.right() / kCell, 0, m_nColumns - 1);
        const int r0 = std::clamp(rc.top() / kCell, 0, m_nRows - 1);
        const int r1 = std::clamp(rc.bottom() / kCell, 0, m_nRows - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                if (fn(static_cast<size_t>(r) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(c)))
                    return true;
            }
        }
        return false;
    }
    int m_nColumns = 1;
    int m_nRows = 1;
    std::vector<int> m_arrHeads;
    std::vector<Entry> m_arrEntries;
    std::vector<Box> m_arrBoxes;
};

// The labels of one paint placed one by one against the boxes placed
// before them.
class CLabelPlacer {
public:
    CLabelPlacer(std::vector<MapPlacedNode>& arrPlaced, const CNetMapNode* pFocus, QSize size, const QFont& font)
        : m_arrPlaced(arrPlaced),
          m_pFocus(pFocus),
          m_size(size),
          m_metrics(font),
          m_metricsF(font),
          m_nHeight(m_metrics.height())
    {
    }

    // The text broken between words into lines no wider than nWidth; empty
    // when a word is wider than that.
    QStringList BrokenLines(const QString& strText, int nWidth) const
    {
        if (m_metrics.horizontalAdvance(strText) <= nWidth)
            return {strText};
        const QStringList arrLines = ztext::WordLines(strText, m_metricsF, nWidth);
        const bool bWide = std::any_of(arrLines.begin(), arrLines.end(), [&](const QString& strLine) {
            return m_metricsF.horizontalAdvance(strLine) > nWidth;
        });
        return bWide ? QStringList() : arrLines;
    }

    // The label cut to the title's first characters and the mark: as many
    // as its room holds, yet never so few that they start another title of
    // the paint (CountDistinctStarts), so a cut label reads as no other
    // node's title or cut label. Empty when no such cut is narrower than
    // the whole title.
    QStringList CutLines(size_t i) const
    {
        const MapPlacedNode& placed = m_arrPlaced[i];
        const QString& strTitle = placed.strTitle;
        qsizetype n = m_arrLeast[i];
        if (n >= strTitle.size())
            return {};
        auto cut = [&](qsizetype nKept) {
            // A character of two halves is kept whole.
            if (nKept < strTitle.size() && strTitle[nKept].isLowSurrogate())
                ++nKept;
            return strTitle.left(nKept) + kCutMark;
        };
        while (n + 1 < strTitle.size() && m_metrics.horizontalAdvance(cut(n + 1)) <= 2 * placed.rx)
            ++n;
        const QString strCut = cut(n);
        if (strCut.size() > strTitle.size()
            || m_metrics.horizontalAdvance(strCut) >= m_metrics.horizontalAdvance(strTitle))
            return {};
        return {strCut};
    }

    // The lines of a label: a label under a picture whose room holds each
    // of its words breaks between words into lines as wide as the room;
    // any other shows on one line.
    QStringList WholeLines(const MapPlacedNode& placed) const
    {
        QStringList arrLines;
        if (placed.pPicture != nullptr)
            arrLines = BrokenLines(placed.strTitle, 2 * placed.rx);
        if (arrLines.isEmpty())
            arrLines = QStringList {placed.strTitle};
        return arrLines;
    }

    // The labels placed as PlaceMapLabels tells.
    void PlaceLabels()
    {
        CountDistinctStarts();
        const QRect rcBounds(QPoint(0, 0), m_size);
        m_grid.Reset(rcBounds.size());
        for (size_t i = 0; i < m_arrPlaced.size(); ++i) {
            if (!m_arrPlaced[i].rcPicture.isEmpty())
                m_grid.Add(m_arrPlaced[i].rcPicture, static_cast<int>(i));
        }
        std::vector<int> arrOrder(m_arrPlaced.size());
        for (size_t i = 0; i < arrOrder.size(); ++i)
            arrOrder[i] = static_cast<int>(i);
        auto rank = [this](int i) {
            const MapPlacedNode& placed = m_arrPlaced[static_cast<size_t>(i)];
            return placed.bRoot ? 0 : (placed.pNode == m_pFocus ? 1 : 2);
        };
        std::stable_sort(arrOrder.begin(), arrOrder.end(), [&](int a, int b) {
            const int ra = rank(a), rb = rank(b);
            if (ra != rb)
                return ra < rb;
            return m_arrPlaced[static_cast<size_t>(a)].ry > m_arrPlaced[static_cast<size_t>(b)].ry;
        });
        std::vector<int> arrLeft; // no near place for the whole label
        for (const int i : arrOrder) {
            MapPlacedNode& placed = m_arrPlaced[static_cast<size_t>(i)];
            QStringList arrLines = WholeLines(placed);
            bool bPlaced = FindPlace(placed, arrLines, i, rcBounds, false);
            if (!bPlaced && !placed.bRoot) {
                arrLeft.push_back(i);
                continue;
            }
            if (!bPlaced) {
                const QStringList arrCut = CutLines(static_cast<size_t>(i));
                if (!arrCut.isEmpty()) {
                    arrLines = arrCut;
                    bPlaced = FindPlace(placed, arrLines, i, rcBounds, false);
                }
            }
            if (!bPlaced && placed.bRoot) {
                // The root's label where the node stands, whatever lies there.
                placed.arrLines = arrLines;
                for (const QString& strLine : arrLines)
                    placed.w = std::max(placed.w, m_metrics.horizontalAdvance(strLine));
                placed.rcLabel =
                    QRect(placed.ptLabel, QSize(placed.w + 6, static_cast<int>(arrLines.size()) * m_nHeight + 6));
                bPlaced = true;
            }
            if (bPlaced)
                m_grid.Add(placed.rcLabel, i);
        }
        for (const int i : arrLeft) {
            MapPlacedNode& placed = m_arrPlaced[static_cast<size_t>(i)];
            bool bPlaced = FindPlace(placed, WholeLines(placed), i, rcBounds, true);
            if (!bPlaced) {
                const QStringList arrCut = CutLines(static_cast<size_t>(i));
                bPlaced = !arrCut.isEmpty() && FindPlace(placed, arrCut, i, rcBounds, false);
            }
            if (bPlaced)
                m_grid.Add(placed.rcLabel, i);
        }
    }

private:
    // For each node the fewest characters a cut of its title keeps: one
    // more than it shares at its start with any other title (titles the
    // same as its own aside). In the titles' sorted order the most a title
    // shares with any other it shares with a neighbour.
    void CountDistinctStarts()
    {
        std::vector<size_t> arrSorted(m_arrPlaced.size());
        std::iota(arrSorted.begin(), arrSorted.end(), size_t {0});
        std::sort(arrSorted.begin(), arrSorted.end(),
                  [&](size_t a, size_t b) { return m_arrPlaced[a].strTitle < m_arrPlaced[b].strTitle; });
        auto shared = [](const QString& a, const QString& b) {
            qsizetype n = 0;
            while (n < a.size() && n < b.size() && a[n] == b[n])
                ++n;
            return n;
        };
        m_arrLeast.assign(m_arrPlaced.size(), 1);
        const QString* pBefore = nullptr; // the last title before the run of equal ones
        for (size_t first = 0; first < arrSorted.size();) {
            const QString& strTitle = m_arrPlaced[arrSorted[first]].strTitle;
            size_t end = first + 1;
            while (end < arrSorted.size() && m_arrPlaced[arrSorted[end]].strTitle == strTitle)
                ++end;
            qsizetype nShared = pBefore != nullptr ? shared(*pBefore, strTitle) : 0;
            if (end < arrSorted.size())
                nShared = std::max(nShared, shared(strTitle, m_arrPlaced[arrSorted[end]].strTitle));
            for (size_t k = first; k < end; ++k)
                m_arrLeast[arrSorted[k]] = nShared + 1;
            pBefore = &strTitle;
            first = end;
        }
    }

    // The first free place of the label of these lines around its node,
    // kept in placed; false when none is free. bFar: after the near
    // places, the rings of places around the node's own, nearest first.
    bool FindPlace(MapPlacedNode& placed, const QStringList& arrLines, int nOwner, const QRect& rcBounds, bool bFar)
    {
        int w = 0;
        for (const QString& strLine : arrLines)
            w = std::max(w, m_metrics.horizontalAdvance(strLine));
        const QSize size(w + 6, static_cast<int>(arrLines.size()) * m_nHeight + 6);
        // Where the node stands: under the picture, or centred where the
        // cut title stands.
        const QRect& rcAround = placed.rcAround;
        const int x0 = placed.pPicture != nullptr ? std::max(0, placed.ptNode.x() - w / 2) - 3
                                                  : rcAround.center().x() - size.width() / 2;
        const int y0 = placed.ptLabel.y();
        const int yAbove = rcAround.top() - size.height();
        const int yBeside = rcAround.center().y() - size.height() / 2;
        const int h = size.height(), hw = size.width() / 2;
        // Along the link, away from the parent and towards it: the box's
        // centre k rows beyond the picture's edge.
        double ux = placed.ptNode.x() - placed.ptParent.x(), uy = placed.ptNode.y() - placed.ptParent.y();
        const double dLength = std::hypot(ux, uy);
        if (dLength < 1.0) {
            ux = 0.0;
            uy = 1.0;
        } else {
            ux /= dLength;
            uy /= dLength;
        }
        const QPoint ptCentre = rcAround.center();
        const double dStart =
            std::max(rcAround.width(), rcAround.height()) / 2.0 + 1.0 + std::abs(ux) * hw + std::abs(uy) * h / 2.0;
        auto away = [&](int nRows, double dSide) {
            const double d = dSide * (dStart + nRows * h);
            return QPoint(static_cast<int>(std::lround(ptCentre.x() + ux * d)) - hw,
                          static_cast<int>(std::lround(ptCentre.y() + uy * d)) - h / 2);
        };
        const QPoint arrCandidates[] = {
            {x0, y0},
            {x0, yAbove},
            {rcAround.right() + 1, yBeside},
            {rcAround.left() - size.width(), yBeside},
            away(0, 1.0),
            away(0, -1.0),
            away(1, 1.0),
            away(1, -1.0),
            {x0, y0 + h},
            {x0, yAbove - h},
            {x0 - hw, y0 + h},
            {x0 + hw, y0 + h},
            {x0 - hw, yAbove - h},
            {x0 + hw, yAbove - h},
            away(2, 1.0),
            away(2, -1.0),
            {x0, y0 + 2 * h},
            {x0, yAbove - 2 * h},
            {x0 - hw, y0 + 2 * h},
            {x0 + hw, y0 + 2 * h},
            {x0 - hw, yAbove - 2 * h},
            {x0 + hw, yAbove - 2 * h},
            away(3, 1.0),
            away(3, -1.0),
        };
        auto take = [&](QPoint pt) {
            const QRect rc(pt, size);
            if (!rcBounds.contains(rc) || m_grid.Meets(rc, nOwner))
                return false;
            placed.rcLabel = rc;
            placed.arrLines = arrLines;
            placed.w = w;
            return true;
        };
        for (const QPoint& pt : arrCandidates) {
            if (take(pt))
                return true;
        }
        if (!bFar)
            return false;
        // Ring r: the places r steps off the node's own (a step is half
        // the label's width across, its height down), nearest first.
        const int nStepX = std::max(1, hw);
        std::vector<std::pair<int, QPoint>> arrRing;
        for (int r = 1; r <= kFarRings; ++r) {
            arrRing.clear();
            for (int j = -r; j <= r; ++j) {
                for (int k = -r; k <= r; ++k) {
                    if (std::max(std::abs(j), std::abs(k)) != r)
                        continue;
                    const int dx = k * nStepX, dy = j * h;
                    arrRing.push_back({dx * dx + dy * dy, QPoint(x0 + dx, y0 + dy)});
                }
            }
            std::stable_sort(arrRing.begin(), arrRing.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [nDistance, pt] : arrRing) {
                if (take(pt))
                    return true;
            }
        }
        return false;
    }

    std::vector<MapPlacedNode>& m_arrPlaced;
    const CNetMapNode* m_pFocus;
    QSize m_size;
    QFontMetrics m_metrics;
    QFontMetricsF m_metricsF; // the word breaker's
    int m_nHeight;
    LabelBoxGrid m_grid;               // the pictures and the labels placed so far
    std::vector<qsizetype> m_arrLeast; // per node, the fewest characters of a cut (CountDistinctStarts)
};

} // namespace

void PlaceMapLabels(std::vector<MapPlacedNode>& arrPlaced, const CNetMapNode* pFocus, QSize size, const QFont& font)
{
    CLabelPlacer(arrPlaced, pFocus, size, font).PlaceLabels();
}

QString UnjoinedLetters(const QString& strText)
{
    QString str;
    str.reserve(strText.size() + 4);
    for (qsizetype n = 0; n < strText.size(); ++n) {
        str += strText[n];
        if (strText[n] == QLatin1Char('f') && n + 1 < strText.size() && strText[n + 1].isLetter())
            str += QChar(0x200C);
    }
    return str;
}
