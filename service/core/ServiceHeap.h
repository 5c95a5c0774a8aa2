#pragma once
// The heap settings of the service. A scan pass allocates and frees tens of
// megabytes of working memory; with the allocator's own settings its large
// blocks raise the threshold above which memory is mapped apart and given
// back at once, so later passes leave their memory in the threads' heaps,
// where it stays resident after the pass.

// Fixes the thresholds: blocks of 128 KiB and more are mapped apart (and
// unmapped when freed), and a heap's free top above 1 MiB goes back to the
// system. Called once at start, before the threads.
void TuneServiceHeap();

// Gives the free memory inside the heaps back to the system: the free pages
// between blocks still in use, which the top's threshold does not reach. A
// scan pass leaves them in every scanning thread's heap; called after each
// periodic save, so that the memory of the passes in between does not stay
// resident.
void TrimServiceHeap();
