// The find combo of a view options panel after a reload: a combo of
// 300,000 texts (MACs, names and addresses, sorted, as the find list is)
// takes a list in which 10,000 texts changed, on the GUI thread, with a
// typed text in the box and again with the list dropped down. Target:
// under 250 ms each. A refresh with an unchanged list is timed too.
#include "viewer/views/ViewOptionsPanelBase.h"
#include "viewer/widgets/FindCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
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

    QElapsedTimer timer;
    timer.start();
    RefreshFindCombo(panel.m_cboFind, arrFirst);
    QApplication::processEvents();
    std::printf("first fill, %zu texts: %lld ms\n", arrFirst.size(), static_cast<long long>(timer.restart()));

    panel.m_cboFind.lineEdit()->setText("host-00");
    timer.restart();
    RefreshFindCombo(panel.m_cboFind, arrSecond);
    QApplication::processEvents();
    std::printf("%d changed, text typed: %lld ms\n", kChanged, static_cast<long long>(timer.restart()));

    panel.m_cboFind.showPopup();
    QApplication::processEvents();
    timer.restart();
    RefreshFindCombo(panel.m_cboFind, arrThird);
    QApplication::processEvents();
    std::printf("%d changed, list dropped down: %lld ms\n", kChanged, static_cast<long long>(timer.restart()));
    panel.m_cboFind.hidePopup();

    timer.restart();
    RefreshFindCombo(panel.m_cboFind, arrThird);
    std::printf("unchanged list: %lld ms\n", static_cast<long long>(timer.restart()));
    const bool bKept = panel.m_cboFind.currentText() == "host-00" && panel.m_cboFind.count() == int(arrThird.size());
    std::printf("typed text kept, %d entries: %s\n", panel.m_cboFind.count(), bKept ? "yes" : "NO");
    return bKept ? 0 : 1;
}
