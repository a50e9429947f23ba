#include "platform/system/LargeBlocks.h"

#include <malloc.h>

namespace tarvi {

void mapLargeBlocks() {
    // A fixed threshold also stops the allocator from raising it after the first large free.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Below that, the bands of rows and parts of pictures drawn for every frame are made and
    // dropped on every drawing thread. A heap trimmed as soon as a few hundred kilobytes lie free
    // at its top hands those pages back and faults them in again for the next frame, and each
    // trim stops every thread of the process to flush its address translations.
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
}

void giveBackFreeMemory() { malloc_trim(0); }

}  // namespace tarvi
