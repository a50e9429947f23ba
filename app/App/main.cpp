#include "app/App/Arguments.h"
#include "app/App/Headless.h"
#include "app/App/TarviApp.h"
#include "platform/system/LargeBlocks.h"
#include "platform/system/OpenFileLimit.h"

int main(int argc, char** argv) {
    tarvi::mapLargeBlocks();
    tarvi::raiseOpenFileLimit();
    tarvi::Arguments::set(argc, argv);
    tarvi::Headless::run(tarvi::Arguments::process());
    return tarvi::TarviApp::main(argc, argv);
}
