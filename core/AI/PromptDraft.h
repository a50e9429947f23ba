#pragma once

#include <string>
#include <vector>

namespace tarvi {

// A free request for a connected assistant while the owner writes it. Clips and videos are put in
// by name, between curly quotation marks; the written form, what the assistant gets, has every
// such name replaced by the tag it stands for.
struct PromptDraft {
    // A name as shown in the text, with the tag it stands for.
    struct Named {
        std::string shown;
        std::string tag;
        bool operator==(const Named&) const = default;
    };
    // An item to put in.
    struct Item {
        std::string name;
        std::string tag;
    };

    // As the owner sees and edits it.
    std::string text;
    // Only ever added to, in the order first put in; no two entries share a shown name. An entry
    // whose name the owner deleted from the text has no effect.
    std::vector<Named> named;

    PromptDraft() = default;
    explicit PromptDraft(std::string text) : text(std::move(text)) {}

    // Appends the items' names to the text, joined by ", " and after a space when the text does
    // not already end in one (or a line feed), and records them. A name already recorded for
    // another tag is shown with its tag: “Intro” (C07).
    void put(const std::vector<Item>& items);

    // The text with every recorded name replaced by its tag, longest names first.
    std::string written() const;

    bool operator==(const PromptDraft&) const = default;
};

}  // namespace tarvi
