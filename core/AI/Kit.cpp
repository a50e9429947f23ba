/*
 * Holds the table of AI jobs and turns a job's request template into the text an assistant
 * receives. The table is built on the first call of kits and stays constant afterwards; kit finds
 * a row by using the id's numeric value as its position. prompt works on a copy of the row's
 * template, so the shared table is not altered by filling it in.
 */
#include "core/AI/Kit.h"

#include "platform/text/Unicode.h"

namespace tarvi {

namespace {

// Replaces every occurrence of `gap` in place. `gap` must not be empty, because an empty string is
// found at every position and the loop would not end.
void replaceAll(std::string& text, std::string_view gap, std::string_view with) {
    // The search resumes behind the inserted text. Starting again at `at` would find the gap once
    // more whenever `with` contains it, and never finish.
    for (std::size_t at = text.find(gap); at != std::string::npos; at = text.find(gap, at + with.size()))
        text.replace(at, gap.size(), with);
}

// Rows must stand in the order of the KitId enumerators, with none left out, because kit uses the
// id as an index. A row in the wrong place would be returned for another id without any error.
std::vector<Kit> catalogue() {
    using enum Kit::Scope;
    // Values are given by position, in the order of Kit's fields: after the scope come inApp and
    // then overMCP, two bools that are easily swapped unnoticed. Rows with overMCP set carry a
    // request and the others leave it empty; keep the two in step. Requests begin in lower case
    // because prompt puts "In Tarvi, " before them.
    return {
        {KitId::transcribe, "Transcribe",
         "Lines from what is said: on this computer for free, or with Scribe, better in Thai.", clips, true, false,
         "Right-click a clip ▸ Transcribe, or tick it in Add Files and Add Stream", "Transcribed", ""},
        {KitId::describeClips, "Describe Clips",
         "A title and a summary for each clip, so the rest can find things without reading everything.", clips, true,
         true, "Right-click a clip ▸ Describe Clip, or tick it in Add Files and Add Stream", "Described",
         "describe clips {picked}: read their lines and notes, and give each a title, a summary of two or three "
         "sentences, its energy and kind, the line that sums it up, and what you could not make out."},
        {KitId::notesFromFrames, "Notes from Frames",
         "Words for a stretch where nobody speaks, written from a few of its frames.", stretch, true, false,
         "Transcript tab: pick a range ▸ Notes from Frames", "Noted", ""},
        {KitId::fixWords, "Fix Words",
         "The recognizer's mishearings corrected, game terms and English or Japanese inside Thai, kept as spoken.",
         clips, true, true, "Right-click a clip ▸ Fix Words", "Checked",
         "fix the words of {picked}: correct what the recognizer misheard (game terms, English or Japanese inside "
         "Thai), keeping the words as spoken."},
        {KitId::ideas, "Ideas", "Videos worth making from the footage, as proposals; nothing is made until you say.",
         project, true, true,
         "The inspector's Ask tab: say what to look for, or nothing ▸ Find Ideas; they wait in Project ▸ Ideas",
         "Found ideas",
         "find videos worth making in {picked}: read the clips' descriptions, read the lines of the ones that look "
         "promising, and propose up to three videos, each with a title, its hook, why it would work and its cuts by "
         "line id. Make none until I say."},
        {KitId::cutToInstruction, "Cut to Instruction", "One video cut to your words, from the clips it needs.",
         project, true, true, "The inspector's Ask tab: say what you want ▸ Make Video", "Cut",
         "make a video from {picked} to this: (say what you want). Read the clips' descriptions, read the lines you "
         "need, and cut it by line id."},
        {KitId::reviseCuts, "Revise Cuts", "The open video's cuts changed to your words, the rest and your trims kept.",
         video, true, true, "The inspector's Ask tab, with a video open: say what to change ▸ Revise", "Revised",
         "revise the cuts of {picked} to this: (say what you want). Change only what that needs and keep my trims."},
        {KitId::firstPass, "First Pass",
         "A video from clips or an idea, then its look, then its sound, each its own undo step.", clips, true, true,
         "Project ▸ Ideas: an idea ▸ First Pass, or right-click clips ▸ First Pass", "First pass",
         "give {picked} a first pass: cut a video from it, then its look (shots, punch-ins, big captions, overlays), "
         "then its sound. Tell me in a few lines what you did and what you were unsure of."},
        {KitId::look, "Look", "Shots, punch-ins, the punchlines' captions big and overlays, from what is said.", video,
         true, true, "The video's inspector ▸ AI ▸ Look", "Looked over",
         "give {picked} its look: shots by line (split for talking over the action, content for what happens on "
         "screen, face for reactions), punch-ins on the strongest moments, one to three punchlines big, and overlays "
         "where they help."},
        {KitId::sound, "Sound", "Sounds on the moments that want one, from your sound library.", video, true, true,
         "The video's inspector ▸ AI ▸ Sound", "Sounded",
         "give {picked} its sound: a few sounds on visual moments (a switch, a punch-in, a big caption, a loud "
         "moment), not on every one."},
        {KitId::makePlaybook, "Make a Playbook",
         "A new sticker, card or layout, drafted in rounds and saved when you allow it.", library, false, true,
         "Toolkit ▸ Make a Playbook ▸ Copy Prompt", "Made",
         "make a playbook for {picked}: (say what it should look like). Draft it, draw it over the video to check "
         "it, and save it to the library when it looks right."},
    };
}

}  // namespace

// Fills the template in two steps, first what was picked, then the owner's words. For
// cutToInstruction with "C03" picked and " a short one " asked, the text begins "In Tarvi, make a
// video from C03 to this: a short one. Read the clips' descriptions". A kit whose request is empty
// would give just the opening and the tail.
std::string Kit::prompt(std::string_view picked, std::optional<std::string_view> asking) const {
    std::string text = request;
    // Done before the owner's words go in, so a "{picked}" that the owner typed stays as typed.
    replaceAll(text, "{picked}", picked);
    if (asking) {
        const std::string_view words = Unicode::trimWhiteSpace(*asking);
        // With blank words the gap stays in the text, where it shows the owner what to fill in.
        // Replacing it with nothing would leave a sentence without its object.
        if (!words.empty()) {
            // A template holds one of these gaps or neither, so at least one call does nothing. A
            // request with neither, such as that of ideas, comes out the same with or without
            // words.
            replaceAll(text, "(say what you want)", words);
            replaceAll(text, "(say what it should look like)", words);
        }
    }
    return "In Tarvi, " + text +
           " Work from words; look at pictures only where words cannot tell you. Each change is one undo step for me.";
}

namespace Toolkit {

const std::vector<Kit>& kits() {
    // A function-local static is initialized once, even when several threads make the first call
    // together, and the returned references stay valid while the program runs.
    static const std::vector<Kit> table = catalogue();
    return table;
}

// KitId::ideas has the value 4 and so gives the fifth row. A value beyond the table makes at()
// throw std::out_of_range instead of reading past the end.
const Kit& kit(KitId id) { return kits().at(static_cast<std::size_t>(id)); }

}  // namespace Toolkit

}  // namespace tarvi
