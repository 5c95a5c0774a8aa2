#include "service/ServiceThreads.h"

#include "service/ZandrelFrm.h"

std::vector<std::unique_ptr<CServiceThread>> CreateServiceThreads(CZandrelFrm& frm)
{
    std::vector<std::unique_ptr<CServiceThread>> threads;
    (void)frm;
    return threads;
}
