// A report list of 100,000 rows and 5 columns: filling the model at once,
// sorting it by a text column and by a number column (as texts, byte-wise,
// as the report window sorts), and a view laying out the sorted rows.
// Target: each well under a second.
#include "viewer/models/ListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kRows = 100000;

    CListModel model;
    CByteOrderProxy sorted;
    sorted.setSourceModel(&model);
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&sorted);
    view.resize(800, 600);
    view.show();

    QElapsedTimer timer;
    timer.start();
    int nColumn = 0;
    for (const char* pszHeader : {"MAC Address", "IP Address", "Name", "Usage %", "Errors /s"})
        model.InsertColumn(nColumn++, pszHeader);
    std::vector<std::vector<std::string>> arrRows;
    arrRows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        char szMac[16];
        std::snprintf(szMac, sizeof szMac, "0050C2%06X", static_cast<unsigned>(r) * 7919u % 0xFFFFFF);
        arrRows.push_back(
            {szMac,
             "10." + std::to_string(r >> 16 & 255) + "." + std::to_string(r >> 8 & 255) + "." + std::to_string(r & 255),
             "switch-" + std::to_string((r * 31) % kRows), std::to_string((r * 13) % 100),
             std::to_string((r * 17) % 1000)});
    }
    model.AppendRows(std::move(arrRows));
    QApplication::processEvents();
    std::printf("fill %d rows: %lld ms (target < 1000 ms)\n", kRows, static_cast<long long>(timer.restart()));

    sorted.sort(2, Qt::DescendingOrder);
    QApplication::processEvents();
    std::printf("sort by a text column: %lld ms (target < 1000 ms)\n", static_cast<long long>(timer.restart()));

    sorted.sort(4, Qt::AscendingOrder);
    QApplication::processEvents();
    std::printf("sort by a number column: %lld ms (target < 1000 ms)\n", static_cast<long long>(timer.restart()));

    view.scrollToBottom();
    view.grab();
    std::printf("scroll to the end and paint: %lld ms (target < 1000 ms)\n", static_cast<long long>(timer.restart()));
    return 0;
}
