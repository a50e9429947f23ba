#include "app/MCP/MemoryAfterBursts.h"

namespace tarvi {

void MemoryAfterBursts::noteConnection() {
    ++connections_;
    heard_ = true;
    // A timer already set looks again when it fires; a flood sets no more than one.
    if (!check_.pending()) check_ = clock_.after(quiet, [this] { check(); });
}

void MemoryAfterBursts::check() {
    if (heard_) {
        heard_ = false;
        check_ = clock_.after(quiet, [this] { check(); });
        return;
    }
    if (connections_ >= burst) giveBack_();
    connections_ = 0;
}

}  // namespace tarvi
