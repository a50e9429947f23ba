/*
 * Looks an instruction up by scanning the list in order; where ranges overlap, the earlier entry
 * wins.
 */
#include "platform/media/VideoCompositionSettings.h"

namespace tarvi {

const CompositionInstruction* VideoCompositionSettings::instructionAt(Ticks t) const {
    for (const auto& instruction : instructions)
        if (instruction->timeRange.contains(t)) return instruction.get();
    return nullptr;
}

}  // namespace tarvi
