#include "app/App/TarviApp.h"

#include <iostream>

namespace tarvi::TarviApp {

int main() {
    std::cout << "The Tarvi editor window is not part of this build yet; use the command-line modes.\n";
    return 1;
}

}  // namespace tarvi::TarviApp
