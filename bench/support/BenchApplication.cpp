#include "bench/support/BenchApplication.h"

#include <QCoreApplication>

namespace tarvi::bench {

void needApplication() {
    static int argc = 1;
    static char name[] = "tarvi_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

}  // namespace tarvi::bench
