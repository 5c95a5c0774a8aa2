// The find combo of a view options panel after a reload: a combo of
// 300,000 texts (MACs, names and addresses, sorted, as the find list is)
// takes a list in which 10,000 texts changed, with a typed text in the box
// and again with the list dropped down; an unchanged list, and a list
// given while the panel is hidden, are timed too. The texts are compared
// and converted on a pool thread; the GUI thread only swaps them in.
// Prints, for each, the longest time the GUI thread was blocked (target:
// under 50 ms) and the time until the combo held the list (target: under
// 250 ms).
#include "viewer/views/ViewOptionsPanelBase.h"
#include "viewer/widgets/FindComboFeed.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(int n, int nRound)
{
    // The MACs spread over the range by a multiplier; unsigned, so the
    // product wraps rather than overflows.
    const unsigned nMac = static_cast<unsigned>(n) * 7919u + static_cast<unsigned>(nRound);
    char sz[40];
    switch (n % 3) {
    case 0:
        std::snprintf(sz, sizeof sz, "0050C2%06X", nMac & 0xFFFFFF);
        break;
    case 1:
        std::snprintf(sz, sizeof sz, "10.%d.%d.%d", n >> 16 & 255, n >> 8 & 255, n & 255);
        break;
    default:
        std::snprintf(sz, sizeof sz, "host-%07d-%d.corp.lan", n, nRound);
        break;
    }
    return sz;
}

std::vector<std::string> Sorted(std::vector<std::string> arr)
{
    std::sort(arr.begin(), arr.end());
    arr.erase(std::unique(arr.begin(), arr.end()), arr.end());
    return arr;
}

// Gives the feed the list and serves the event loop until the combo holds
// it, printing the longest gap between two ticks of a 1 ms timer (the GUI
// thread's longest block) and the time taken. Whether the target was met.
bool Fill(const char* pszName, CFindComboFeed& feed, const CFindComboFeed::Texts& pTexts,
          const std::function<void()>& fnAfterGiven = {})
{
    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 nLongest = 0;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { nLongest = std::max(nLongest, sinceTick.restart()); });
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    timer.start();
    feed.SetTexts(pTexts);
    nLongest = std::max(nLongest, sinceTick.restart());
    if (fnAfterGiven)
        fnAfterGiven();
    while (!feed.IsCurrent())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    nLongest = std::max(nLongest, sinceTick.elapsed());
    const qint64 nTotal = total.elapsed();
    const bool bMet = nLongest < 50 && nTotal < 250;
    std::printf("%s: GUI blocked %lld ms (target < 50 ms), held after %lld ms (target < 250 ms)%s\n", pszName,
                static_cast<long long>(nLongest), static_cast<long long>(nTotal), bMet ? "" : "  MISSED");
    return bMet;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kTexts = 300000;
    constexpr int kChanged = 10000;

    std::vector<std::string> arrFirst;
    arrFirst.reserve(kTexts);
    for (int n = 0; n < kTexts; ++n)
        arrFirst.push_back(Text(n, 0));
    // 10,000 texts go and 10,000 new ones come, spread over the list.
    auto fnChanged = [&](int nRound) {
        std::vector<std::string> arr = arrFirst;
        for (int i = 0; i < kChanged; ++i)
            arr[size_t(i) * (kTexts / kChanged)] = Text(i * (kTexts / kChanged), nRound);
        return Sorted(std::move(arr));
    };
    arrFirst = Sorted(std::move(arrFirst));
    const std::vector<std::string> arrSecond = fnChanged(1);
    const std::vector<std::string> arrThird = fnChanged(2);

    QWidget page;
    page.resize(1024, 768);
    CViewOptionsPanelBase panel({101, "Find"}, {102, "Trace"}, &page);
    page.show();
    QApplication::processEvents();

    // The lists as the hub hands them over: shared, built beforehand.
    auto fnShare = [](const std::vector<std::string>& arr) { return std::make_shared<const FindTextList>(arr); };
    const CFindComboFeed::Texts pFirst = fnShare(arrFirst);
    const CFindComboFeed::Texts pSecond = fnShare(arrSecond);
    const CFindComboFeed::Texts pThird = fnShare(arrThird);
    const CFindComboFeed::Texts pThirdAgain = fnShare(arrThird);

    CFindComboFeed& feed = panel.m_findFeed;
    bool bMet = Fill("first fill, 300,000 texts", feed, pFirst);
    panel.m_cboFind.lineEdit()->setText("host-00");
    bMet = Fill("10,000 changed, text typed", feed, pSecond) && bMet;
    panel.m_cboFind.showPopup();
    QApplication::processEvents();
    bMet = Fill("10,000 changed, list dropped down", feed, pThird) && bMet;
    panel.m_cboFind.hidePopup();
    bMet = Fill("unchanged list (a new object)", feed, pThirdAgain) && bMet;
    bool bKept = panel.m_cboFind.currentText() == "host-00" && panel.m_cboFind.count() == int(arrThird.size());
    std::printf("typed text kept, %d entries: %s\n", panel.m_cboFind.count(), bKept ? "yes" : "NO");
    // Hidden, the list waits; shown, it is converted.
    panel.hide();
    bMet = Fill("changed while hidden, then shown", feed, pSecond,
                [&] {
                    QApplication::processEvents();
                    std::printf("  hidden: combo holds the new list: %s\n", feed.IsCurrent() ? "yes" : "no");
                    panel.show();
                })
        && bMet;
    bKept = bKept && panel.m_cboFind.count() == int(arrSecond.size());
    std::printf("all targets met: %s\n", bMet ? "yes" : "no");
    return bKept ? 0 : 1;
}
