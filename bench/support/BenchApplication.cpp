#include "bench/support/BenchApplication.h"

namespace tarvi::bench {

QCoreApplication& needApplication() { return *QCoreApplication::instance(); }

}  // namespace tarvi::bench
