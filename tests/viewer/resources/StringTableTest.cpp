// The string table and the menus: the texts the program shows.
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, PermissionTokensAndGroupCaptions)
{
    int nTokens = 0;
    int nCaptions = 0;
    // Runs through the ids from the first to the last, both included, and relies on there being no
    // gap: an id without text stops the test. The 19 tokens and 6 captions make 25 ids.
    for (unsigned n = PERM_GROUP_SERVICE; n <= PERM_ALERTS_SETTINGS; ++n) {
        const std::string str = LoadString(n);
        ASSERT_FALSE(str.empty()) << n;
        (str.ends_with(" Permissions") ? nCaptions : nTokens)++;
    }
    EXPECT_EQ(nTokens, 19);
    EXPECT_EQ(nCaptions, 6);
    EXPECT_EQ(LoadString(PERM_USER_DEFINE_REPORTS), "User-define Reports");
    EXPECT_EQ(LoadString(PERM_SNMP_SETTINGS), "Snmp Settings");
    EXPECT_EQ(LoadString(IDS_NOT_CONNECTED), "Not Connected");
    EXPECT_EQ(LoadString(IDS_CONNECT_FAILED),
              "Zandrel failed connecting selected server, please check your access permissions.");
    // An unknown id gives an empty string, not an error.
    EXPECT_EQ(LoadString(12345), "");
}

TEST(StringTable, MenusGiveTheTextOfEachCommand)
{
    // The text belongs to the pair of menu and command: ID_SETTINGS reads "Zandrel Definitions" in
    // one menu and is empty in another that lacks it. The & before a shortcut letter is part of
    // the text.
    const struct {
        unsigned nMenu, nCommand;
        const char* pszText;
    } kCases[] = {
        {IDR_MAINFRAME, ID_APP_EXIT, "E&xit"},
        {IDR_MAINFRAME, ID_USER_DEFINE_REPORTS, "User-define Reports"},
        {IDR_MAINFRAME, ID_APP_ABOUT, "&About Zandrel..."},
        {IDR_MAIN_TOOLBAR, ID_VIEWS, "Views"},
        {IDR_MAIN_TOOLBAR, ID_DEVICES_ICON, "Devices"},
        {IDR_FAVORITES, ID_SETTINGS, "Zandrel Definitions"},
        {IDR_TRAY_MENU, ID_TRAY_SHUTDOWN, "Shutdown Zandrel"},
        {IDR_MAIN_MENU, ID_MENU_HELP, "Help"},
        {IDR_BACK_MENU, ID_BACK_VIEWS_SUMMARY, "Back to Views Summary"},
        {IDR_MAIN_TITLEBAR, ID_TITLE_VIEWS, "Real-time Views"},
        {IDR_MAIN_TITLEBAR, ID_SETTINGS, ""}, // not in that menu
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(MenuText(c.nMenu, c.nCommand), c.pszText);
    }

    // Menu 128: four popups at the top, separators inside.
    int nTop = 0, nSeparators = 0;
    for (const MenuItem& item : LoadMenu(IDR_MAINFRAME)) {
        // Each comparison adds 0 or 1. A separator is recognised by having neither a command nor a
        // text.
        nTop += item.nDepth == 0;
        nSeparators += item.nCommand == 0 && *item.pszText == '\0';
    }
    EXPECT_EQ(nTop, 4);
    EXPECT_EQ(nSeparators, 2);
    // A menu id that does not exist gives an empty list, as an unknown string id gives an empty
    // text.
    EXPECT_TRUE(LoadMenu(999).empty());
}

} // namespace
