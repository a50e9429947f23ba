#pragma once

namespace tarvi {

// Makes the allocator hand out blocks of a megabyte and more (whole pictures) as mappings of
// their own, returned to the system when freed. Without it, pictures freed on the many drawing
// threads stay in those threads' heaps and an export's memory grows by hundreds of megabytes.
// Smaller blocks stay in the heaps, which keep up to 16 MB free rather than hand it back and
// fault it in again frame after frame. Call once at process start, before threads are made.
void mapLargeBlocks();

// Hands every free page of the heaps back to the system, not only those at a heap's top: after a
// burst that took much memory and let it go, the blocks freed inside a heap stay counted to the
// process otherwise. Walks the heaps (milliseconds per hundred megabytes), so call it off the
// main thread. Thread-safe.
void giveBackFreeMemory();

}  // namespace tarvi
