#include "bench/support/BenchApplication.h"

#include <QApplication>

namespace tarvi::bench {

QCoreApplication& needApplication() {
    static int argc = 1;
    static char name[] = "tarvi_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

}  // namespace tarvi::bench
