// How long a test's wait goes on before it fails: far beyond any machine's
// slowness (CI machines run at load 25 and more), so that only what never
// happens fails. A wait returns as soon as its condition holds; figures of
// speed belong in bench/.
#pragma once

#include <chrono>

constexpr std::chrono::seconds kWaitLimit {300};
constexpr int kWaitLimitMs = 300000; // for Qt's waits, which take int milliseconds
