#include <iostream>

#include "app/App/Arguments.h"
#include "app/App/Headless.h"
#include "app/App/TarviApp.h"
#include "app/App/TerminalOutput.h"
#include "platform/system/LargeBlocks.h"
#include "platform/system/OpenFileLimit.h"

int main(int argc, char** argv) {
    tarvi::mapLargeBlocks();
    tarvi::raiseOpenFileLimit();
    tarvi::Arguments::set(argc, argv);
    // Static, so that they outlive the std::exit of the command-line modes.
    static const tarvi::TerminalOutput out(std::cout), errors(std::cerr);
    tarvi::Headless::run(tarvi::Arguments::process());
    return tarvi::TarviApp::main(argc, argv);
}
