#pragma once
// The start table: the long-running threads of the service, in the order the
// worker starts them. The worker gives each its context before the start.
#include <memory>
#include <vector>

#include "service/core/ScanHost.h"
#include "service/core/ServiceThread.h"

// Creates the threads (not started, without their context); the exports
// take the host's maps and locks.
std::vector<std::unique_ptr<CServiceThread>> CreateServiceThreads(IScanHost& host);
