#pragma once
// A port's speed as the pages show it: the bits-per-second text of the data
// files cut (never rounded) to whole gigabits, megabits or kilobits.
#include <string>
#include <string_view>

// "1 Gb", "100 Mb", "64 Kb" by the text's length: more than 9 characters
// drop the last 9, more than 6 the last 6, more than 3 the last 3 (1500000
// gives "1 Mb"). A text of 3 characters or fewer is an unknown speed: empty.
std::string PortSpeedText(std::string_view strSpeed);
