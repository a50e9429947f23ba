#pragma once

namespace tarvi::TarviApp {

// The graphical start, when no command-line mode applies. Returns the process status.
int main(int& argc, char** argv);

}  // namespace tarvi::TarviApp
