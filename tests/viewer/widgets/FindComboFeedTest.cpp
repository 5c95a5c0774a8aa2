// A find combo holds exactly the texts of its list, in the list's order;
// each entry's full text is its tooltip, and what the user typed stays in
// the box with its caret. The texts are converted only while the combo
// shows, the last list given wins, and an unchanged list leaves the model
// as it is.
#include "viewer/widgets/FindComboFeed.h"
#include "tests/support/WaitLimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

Texts Items(const QComboBox& combo)
{
    Texts arr;
    for (int i = 0; i < combo.count(); ++i)
        arr.push_back(combo.itemText(i).toStdString());
    return arr;
}

CFindComboFeed::Texts Share(Texts arr)
{
    return std::make_shared<const FindTextList>(arr);
}

// Gives the list and waits until the combo holds it.
bool Feed(CFindComboFeed& feed, Texts arr)
{
    feed.SetTexts(Share(std::move(arr)));
    return QTest::qWaitFor([&] { return feed.IsCurrent(); }, kWaitLimitMs);
}

struct ShownCombo {
    QComboBox combo;
    CFindComboFeed feed {combo};

    ShownCombo()
    {
        combo.setEditable(true);
        combo.show();
    }
};

TEST(FindComboFeed, HoldsExactlyTheList)
{
    ShownCombo f;
    f.combo.addItems({"10.0.0.1", "typed by hand", "core"});
    ASSERT_TRUE(Feed(f.feed, {"00:00:00:00:00:01", "10.0.0.1", "10.0.0.22", "core"}));
    EXPECT_EQ(Items(f.combo), (Texts {"00:00:00:00:00:01", "10.0.0.1", "10.0.0.22", "core"}));
    f.feed.SetTexts(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.feed.IsCurrent(); }, kWaitLimitMs));
    EXPECT_EQ(f.combo.count(), 0);
}

TEST(FindComboFeed, KeepsTheTypedTextAndGivesFullTooltips)
{
    ShownCombo f;
    f.combo.lineEdit()->setText("lab");
    f.combo.lineEdit()->setCursorPosition(2);
    const std::string strLong(70000, 'x');
    ASSERT_TRUE(Feed(f.feed, {"edge-sw", "lab-sw", strLong}));
    EXPECT_EQ(f.combo.currentIndex(), -1);
    EXPECT_EQ(f.combo.currentText(), "lab");
    EXPECT_EQ(f.combo.lineEdit()->cursorPosition(), 2);
    EXPECT_EQ(f.combo.itemData(2, Qt::ToolTipRole).toString().size(), 70000);
    EXPECT_EQ(f.combo.itemData(1, Qt::ToolTipRole).toString(), "lab-sw");

    // A picked entry stays picked where it moved to, and goes with its text.
    f.combo.setCurrentIndex(1);
    ASSERT_TRUE(Feed(f.feed, {"core", "edge-sw", "lab-sw"}));
    EXPECT_EQ(f.combo.currentIndex(), 2);
    EXPECT_EQ(f.combo.currentText(), "lab-sw");
    ASSERT_TRUE(Feed(f.feed, {"core", "edge-sw"}));
    EXPECT_EQ(f.combo.currentIndex(), -1);
    EXPECT_EQ(f.combo.currentText(), "lab-sw");
}

TEST(FindComboFeed, ConvertsOnlyWhileShownAndTheLastListWins)
{
    QWidget page;
    QComboBox combo(&page);
    CFindComboFeed feed(combo);
    QSignalSpy resets(combo.model(), &QAbstractItemModel::modelReset);

    // Hidden: lists wait, and only the last is converted once it shows.
    feed.SetTexts(Share({"a", "b"}));
    feed.SetTexts(Share({"c"}));
    QTest::qWait(100);
    EXPECT_FALSE(feed.IsCurrent());
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(resets.count(), 0);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed.IsCurrent(); }, kWaitLimitMs));
    EXPECT_EQ(Items(combo), Texts {"c"});
    EXPECT_EQ(resets.count(), 1);

    // Shown: lists given one after another while one converts end with the
    // last; an equal list in a new object changes nothing.
    Texts arrMany;
    for (int i = 0; i < 50000; ++i)
        arrMany.push_back("host-" + std::to_string(100000 + i));
    feed.SetTexts(Share(arrMany));
    feed.SetTexts(Share({"d", "e"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed.IsCurrent(); }, kWaitLimitMs));
    EXPECT_EQ(Items(combo), (Texts {"d", "e"}));
    const int nResets = resets.count();
    QSignalSpy taken(&feed, &CFindComboFeed::textsTaken);
    ASSERT_TRUE(Feed(feed, {"d", "e"}));
    EXPECT_EQ(taken.count(), 1);
    EXPECT_EQ(resets.count(), nResets);
}

} // namespace
