// A find combo holds exactly the texts of its list: others go, missing ones
// are added and sorted in, the ones present stay; each entry's full text is
// its tooltip, and what the user typed stays in the box with its caret.
#include "viewer/widgets/FindCombo.h"

#include <QComboBox>
#include <QLineEdit>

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

TEST(FindCombo, KeepsTheTypedTextAndGivesFullTooltips)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.lineEdit()->setText("lab");
    combo.lineEdit()->setCursorPosition(2);
    const std::string strLong(70000, 'x');
    RefreshFindCombo(combo, {"edge-sw", "lab-sw", strLong});
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), "lab");
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 2);
    EXPECT_EQ(combo.itemData(2, Qt::ToolTipRole).toString().size(), 70000);
    EXPECT_EQ(combo.itemData(1, Qt::ToolTipRole).toString(), "lab-sw");

    // A picked entry stays picked where it moved to.
    combo.setCurrentIndex(1);
    RefreshFindCombo(combo, {"core", "edge-sw", "lab-sw"});
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.currentText(), "lab-sw");
}

} // namespace
