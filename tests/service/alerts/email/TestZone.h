#pragma once
// The local time zone of a mail test: Central European time with its
// summer time, given as a POSIX rule so that no zone files are needed; the
// process returns to UTC afterwards.
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

inline void SetTestZone(const char* pszZone)
{
    ::setenv("TZ", pszZone, 1);
    ::tzset();
}

class CetZoneTest : public ::testing::Test {
protected:
    void SetUp() override { SetTestZone("CET-1CEST,M3.5.0,M10.5.0/3"); }
    void TearDown() override { SetTestZone("UTC0"); }
};
