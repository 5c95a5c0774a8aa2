#include "service/ServiceHost.h"
#include "service/core/ServiceHeap.h"

int main(int argc, char** argv)
{
    TuneServiceHeap();
    CServiceHost host;
    return host.Main(argc, argv);
}
