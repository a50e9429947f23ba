/*
 * Gives each AI kit a number, which serves as its row in the catalogue, and a text for stored
 * data.
 */
#pragma once

#include "core/Format/RawValue.h"

namespace tarvi {

// The identifier of an AI kit. Clips and videos key their recorded runs by its text.
enum class KitId {
    // Values count up from 0 and index the catalogue, so a kit added or moved here needs the same
    // place there.
    transcribe,
    describeClips,
    notesFromFrames,
    fixWords,
    ideas,
    cutToInstruction,
    reviseCuts,
    firstPass,
    look,
    sound,
    makePlaybook,
};

template <>
struct RawValues<KitId> {
    // Changing a text would leave runs already recorded under the old one without a matching kit.
    static constexpr std::array table{
        std::pair{KitId::transcribe, std::string_view("transcribe")},
        std::pair{KitId::describeClips, std::string_view("describeClips")},
        std::pair{KitId::notesFromFrames, std::string_view("notesFromFrames")},
        std::pair{KitId::fixWords, std::string_view("fixWords")},
        std::pair{KitId::ideas, std::string_view("ideas")},
        std::pair{KitId::cutToInstruction, std::string_view("cutToInstruction")},
        std::pair{KitId::reviseCuts, std::string_view("reviseCuts")},
        std::pair{KitId::firstPass, std::string_view("firstPass")},
        std::pair{KitId::look, std::string_view("look")},
        std::pair{KitId::sound, std::string_view("sound")},
        std::pair{KitId::makePlaybook, std::string_view("makePlaybook")},
    };
};

}  // namespace tarvi
