#include "service/ServiceHost.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // Each of the service's twenty-odd threads would otherwise get a heap
    // of its own (up to eight per core), and every heap keeps the memory its
    // thread freed: the scanners' records and texts left tens of megabytes
    // in each. A few heaps shared by all threads keep the free memory where
    // the next allocation finds it, at little cost: the threads spend their
    // time waiting for the network, not in malloc.
    mallopt(M_ARENA_MAX, 2);
    CServiceHost host;
    return host.Main(argc, argv);
}
