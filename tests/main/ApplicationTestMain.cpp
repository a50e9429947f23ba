// The application's tests run inside one QApplication, offscreen unless told otherwise, so that
// widgets, timers, signals and coroutines behave as in the program.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/Editor/Workers.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const tarvi::Workers::FinishedAtEnd workers;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
