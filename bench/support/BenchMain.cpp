// The main of every benchmark: the application object lives on main's stack, so that it is gone
// before the statics of Qt it uses are destroyed at exit.

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb under tests/support/private-display
    // measures in a real window).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "tarvi_bench";
    char* qtArgv[] = {name, nullptr};
    const QApplication application(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
