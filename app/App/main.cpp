#include "app/App/Arguments.h"
#include "app/App/Headless.h"
#include "app/App/TarviApp.h"

int main(int argc, char** argv) {
    tarvi::Arguments::set(argc, argv);
    tarvi::Headless::run(tarvi::Arguments::process());
    return tarvi::TarviApp::main();
}
