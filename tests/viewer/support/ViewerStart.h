#pragma once
// The whole viewer started as a user starts it, for tests that reach its
// pages through the frame.
#include "viewer/ZandrelApp.h"

#include <gtest/gtest.h>

// Constructs and starts app on options, then waits (10 seconds at most)
// until its frame is shown with the first load done.
::testing::AssertionResult StartViewer(CZandrelApp& app, const CZandrelApp::Options& options);
