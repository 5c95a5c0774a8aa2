#include "viewer/widgets/FindCombo.h"

#include <QComboBox>

#include <unordered_set>

void RefreshFindCombo(QComboBox& combo, const std::vector<std::string>& arrTexts)
{
    const std::unordered_set<std::string> wanted(arrTexts.begin(), arrTexts.end());
    std::unordered_set<std::string> present;
    combo.setUpdatesEnabled(false);
    for (int i = combo.count() - 1; i >= 0; --i) {
        std::string strItem = combo.itemText(i).toStdString();
        if (wanted.contains(strItem))
            present.insert(std::move(strItem));
        else
            combo.removeItem(i);
    }
    for (const std::string& strText : arrTexts) {
        if (!present.contains(strText))
            combo.addItem(QString::fromStdString(strText));
    }
    combo.setUpdatesEnabled(true);
}
