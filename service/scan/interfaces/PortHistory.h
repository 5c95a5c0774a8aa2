#pragma once
// The port history: after every pass the ports scanner folds raw samples
// that left the current local hour into one hourly sample per port, drops
// samples older than 30 days and everything beyond the sample cap, and adds
// a snapshot of every port at the head of the list.
#include <cstdint>
#include <functional>
#include <memory>

#include "common/archive/ObMap.h"
#include "common/records/DbItem.h"
#include "service/core/Collections.h"

// The start of the local hour that holds t (its minutes and seconds 0).
int64_t LocalHourStart(int64_t t);

// How many samples one ageing pass keeps at most (the one after this many
// visits and every later one are dropped), and the age limit in days.
inline constexpr int64_t kHistorySampleCap = 250000;
inline constexpr int64_t kHistoryKeepDays = 30;

// Ages the history at second now. Visits every sample from the head map to
// the tail, each map in its own order: drops samples more than 30 whole days
// old and all after the cap; keeps samples stamped on the hour and samples of
// the current hour; folds the others into one new map of hourly samples
// (pairwise means, stamped with the start of the hour of the first one
// folded), which goes to the head of the list. Maps left empty are deleted.
// pause runs before the first visit and after every 50th.
void AgePortHistory(CPortHistoryList& history, int64_t now, const std::function<void()>& pause);

// A snapshot of every port: time of its last poll, speed and the four rates,
// under the port key.
std::unique_ptr<CPortSampleMap> TakePortSnapshot(const CObMap<CDbItem>& ports);
