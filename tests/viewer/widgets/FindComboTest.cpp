// A find combo holds exactly the texts of its list: others go, missing ones
// are added and sorted in, the ones present stay.
#include "viewer/widgets/FindCombo.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Items(const QComboBox& combo)
{
    std::vector<std::string> arr;
    for (int i = 0; i < combo.count(); ++i)
        arr.push_back(combo.itemText(i).toStdString());
    return arr;
}

TEST(FindCombo, HoldsExactlyTheListAndKeepsWhatIsThere)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setInsertPolicy(QComboBox::InsertAlphabetically);
    combo.addItems({"10.0.0.1", "typed by hand", "core"});
    combo.model()->sort(0);
    RefreshFindCombo(combo, {"00:00:00:00:00:01", "10.0.0.1", "10.0.0.22", "core"});
    combo.model()->sort(0);
    EXPECT_EQ(Items(combo), (std::vector<std::string> {"00:00:00:00:00:01", "10.0.0.1", "10.0.0.22", "core"}));
    RefreshFindCombo(combo, {});
    EXPECT_EQ(combo.count(), 0);
}

} // namespace
