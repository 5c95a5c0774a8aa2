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
