#include "app/App/Arguments.h"
#include "app/App/Headless.h"
#include "app/App/TarviApp.h"
#include "platform/system/LargeBlocks.h"

int main(int argc, char** argv) {
    tarvi::mapLargeBlocks();
    tarvi::Arguments::set(argc, argv);
    tarvi::Headless::run(tarvi::Arguments::process());
    return tarvi::TarviApp::main(argc, argv);
}
