#pragma once
// A port's speed as the pages show it: the bits-per-second text of the data
// files cut (never rounded) to whole gigabits, megabits or kilobits.
#include <string>
#include <string_view>

// "1 Gb", "100 Mb", "64 Kb" by the length of the text's leading digits:
// more than 9 drop the last 9, more than 6 the last 6, more than 3 the last
// 3 (1500000 gives "1 Mb"). 3 digits or fewer is an unknown speed: empty.
// What follows the digits (the service's note that the port's rate cannot
// be measured at its poll interval) follows the unit.
std::string PortSpeedText(std::string_view strSpeed);

// The leading digits of a speed text: the speed in bit/s; empty when unknown.
std::string_view SpeedDigits(std::string_view strSpeed);
