// Alert keys: the raising second ("%ld"), ".", and the alert's number within
// that second from 0. Every map of alerts (the alert log, the channel queues,
// the report store, the alert archives) is keyed by them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "%s.%d" of the seconds text and the number.
std::string MakeAlertKey(std::string_view strSeconds, int nSeq);

// The key's time: the decimal reading of the text before its first ".".
int64_t AlertKeySeconds(std::string_view strKey);

// Orders keys by their numbers: the seconds, then the number within the
// second. Keys with equal numbers are ordered by their texts.
bool AlertKeyLess(std::string_view strA, std::string_view strB);
