#pragma once
// A command text split into its arguments the way a shell splits words,
// without anything a shell would expand or run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Blanks, tabs and line breaks separate arguments. Inside single quotes
// every character stands for itself; inside double quotes a backslash keeps
// a following double quote or backslash, any other backslash stands for
// itself; outside quotes a backslash keeps the character after it. Quotes
// join with the text around them into one argument, and "" is an empty
// argument. "$", "*", ";", "|", "&", "`" and the like are plain characters.
// No value when a quote is not closed.
std::optional<std::vector<std::string>> SplitCommandArguments(std::string_view strText);
