// Texts broken into lines between words, at widths taken from the texts'
// own measures in the font they are drawn in.
#include "viewer/utils/LookKit.h"
#include "viewer/utils/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TextLines, WordsFillLinesBrokenOnlyAtBlanks)
{
    const QFontMetricsF metrics(look::LookFont("Tahoma", 13));
    const auto Width = [&](const char* psz) { return int(std::ceil(metrics.horizontalAdvance(psz))); };
    const struct {
        const char* pszText;
        int nWidth;
        QStringList arrLines;
    } cases[] = {
        {"Enable the viewer at start (recommended).",
         Width("Enable the viewer at start"),
         {"Enable the viewer at start", "(recommended)."}},
        {"one two three", Width("one two three"), {"one two three"}},
        {"one two three", Width("one two three") - 1, {"one two", "three"}},
        // A word wider than the width keeps a line of its own, whole.
        {"a GigabitEthernet1/0/24 b", Width("a b"), {"a", "GigabitEthernet1/0/24", "b"}},
        // The text's own lines stay; repeated blanks count as one.
        {"first  line\nsecond", Width("first line second"), {"first line", "second"}},
        {"", 50, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(ztext::WordLines(c.pszText, metrics, c.nWidth), c.arrLines);
    }
}

} // namespace
