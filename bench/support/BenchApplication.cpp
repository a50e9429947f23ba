/*
 * Hands out the application object that already exists, and for playing benchmarks first maps
 * large blocks, once per process.
 */
#include "bench/support/BenchApplication.h"

#include "platform/system/LargeBlocks.h"

namespace tarvi::bench {

QCoreApplication& needApplication() { return *QCoreApplication::instance(); }

QCoreApplication& needPlayingApplication() {
    // The static's initializer makes the call on first use only; the comma expression just gives
    // it a value to hold.
    static const bool mapped = (mapLargeBlocks(), true);
    (void)mapped;
    return needApplication();
}

}  // namespace tarvi::bench
