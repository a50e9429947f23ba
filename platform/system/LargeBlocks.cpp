#include "platform/system/LargeBlocks.h"

#include <malloc.h>

namespace tarvi {

void mapLargeBlocks() {
    // A fixed threshold also stops the allocator from raising it after the first large free.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

}  // namespace tarvi
