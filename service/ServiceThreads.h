#pragma once
// The long-running threads of the service, in the order the worker starts
// them. Each thread class lands here as it is built.
#include <memory>
#include <vector>

#include "service/ServiceThread.h"

class CZandrelFrm;

// Creates the threads (not started) with their members set from the worker.
std::vector<std::unique_ptr<CServiceThread>> CreateServiceThreads(CZandrelFrm& frm);
