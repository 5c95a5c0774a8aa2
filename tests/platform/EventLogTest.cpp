// The event log writes every entry as one line: outside text cannot start a
// line of its own, and a cut entry says so. A bounded line is written once
// a window per key, the next one saying how many were left out.
#include "platform/EventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The lines LogEvent writes to standard output while fn runs.
template <class Fn>
std::vector<std::string> CapturedLogLines(Fn fn)
{
    SetEventLogStdout(true);
    testing::internal::CaptureStdout();
    fn();
    const std::string text = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    for (size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    return lines;
}

bool EndsWith(const std::string& s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(EventLog, ControlCharactersInOutsideTextAreEscaped)
{
    struct Case {
        std::string arg, expected;
    } cases[] = {
        {"10.9.9.9\r\nZandrelSrv[1]: Service stopped (FAKE)",
         "Scan request 10.9.9.9\\r\\nZandrelSrv[1]: Service stopped (FAKE)"},
        {"tab\there, escape\x1b[2J, delete\x7f, bell\a",
         "Scan request tab\\there, escape\\x1b[2J, delete\\x7f, bell\\x07"},
        {"caf\xc3\xa9 \\n stays", "Scan request caf\xc3\xa9 \\n stays"},
    };
    for (const auto& c : cases) {
        auto lines = CapturedLogLines([&] { LogEvent("Scan request %s", c.arg.c_str()); });
        ASSERT_EQ(lines.size(), 1u) << c.expected;
        EXPECT_EQ(lines[0], c.expected);
    }
}

TEST(EventLog, LongEntryIsCutWithAMarkOnACharacterBoundary)
{
    const std::string fits(kEventLogMaxLine, 'a');
    auto lines = CapturedLogLines([&] { LogEvent("%s", fits.c_str()); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], fits);

    const std::string big(3000, 'b');
    lines = CapturedLogLines([&] { LogEvent("Entry %s", big.c_str()); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), kEventLogMaxLine);
    EXPECT_TRUE(EndsWith(lines[0], kEventLogCutMark)) << lines[0].substr(lines[0].size() - 20);

    // Two-byte characters after an odd prefix, and escapes near the end:
    // the cut splits neither.
    std::string wide = "x";
    for (int i = 0; i < 1500; ++i)
        wide += "\xc3\xa9";
    std::string line = EventLogLine(wide);
    ASSERT_TRUE(EndsWith(line, kEventLogCutMark));
    std::string body = line.substr(0, line.size() - kEventLogCutMark.size());
    EXPECT_EQ(body.size() % 2, 1u);
    EXPECT_EQ(body, wide.substr(0, body.size()));

    line = EventLogLine(std::string(1010, 'c') + std::string(20, '\n'));
    ASSERT_LE(line.size(), kEventLogMaxLine);
    ASSERT_TRUE(EndsWith(line, kEventLogCutMark));
    body = line.substr(1010, line.size() - 1010 - kEventLogCutMark.size());
    EXPECT_EQ(body.size() % 2, 0u);
    EXPECT_EQ(body.find_first_not_of("\\n"), std::string::npos);
    for (size_t i = 0; i < body.size(); i += 2)
        EXPECT_EQ(body.substr(i, 2), "\\n");
}

// Three lines of one key and one of another within a window, then one more
// of the first once the window is over: three lines written, the last with
// the count of the two left out.
TEST(EventLog, BoundedLineIsWrittenOnceAWindowWithTheCountLeftOut)
{
    using namespace std::chrono_literals;
    CLogBound bound(1h);
    const auto lines = CapturedLogLines([&] {
        for (int i = 0; i < 3; ++i)
            bound.Log(1000, "more times", "Denied for uid %u (try %d)", 1000u, i);
        bound.Log(1001, "more", "Denied for uid %u (try %d)", 1001u, 0);
        bound.SetWindow(0ms); // the window is over
        bound.Log(1000, "more times", "Denied for uid %u (try %d)", 1000u, 3);
    });
    EXPECT_EQ(lines,
              (std::vector<std::string> {
                  "Denied for uid 1000 (try 0)",
                  "Denied for uid 1001 (try 0)",
                  "Denied for uid 1000 (try 3), and 2 more times since the last such line",
              }));
}

// Lines told once per key: a key's second line is dropped, another key's
// is written, and a key forgotten (its trouble over) is told again.
TEST(EventLog, LogOnceTellsEachKeyOnceUntilItIsForgotten)
{
    CLogOnce logOnce;
    const auto lines = CapturedLogLines([&] {
        logOnce.Log("10.0.0.1\nifTable", "cut %d", 1);
        logOnce.Log("10.0.0.1\nifTable", "cut %d", 2);
        logOnce.Log("10.0.0.2\nifTable", "cut %d", 3);
        EXPECT_FALSE(logOnce.Take("10.0.0.2\nifTable"));
        logOnce.Forget("10.0.0.1\nifTable");
        logOnce.Forget("never logged");
        EXPECT_TRUE(logOnce.Take("10.0.0.1\nifTable"));
        logOnce.Log("10.0.0.1\nifTable", "cut %d", 4);
        logOnce.Forget("10.0.0.1\nifTable");
        logOnce.Log("10.0.0.1\nifTable", "cut %d", 5);
    });
    EXPECT_EQ(lines, (std::vector<std::string> {"cut 1", "cut 3", "cut 5"}));
}

} // namespace
