#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "core/Playbooks/Book.h"
#include "platform/system/Files.h"

namespace tarvi {

// The sheet the editor asks its window to open; handed on once, never compared.
namespace EditorSheets {
// The playbook editor on that playbook, or on a new one when absent.
struct Playbook {
    std::optional<Book> book;
};
// The add-files sheet with these files already chosen.
struct AddFiles {
    std::vector<Path> files;
};
// The add-stream sheet, with the recording already chosen when present.
struct AddStream {
    std::optional<Path> recording;
};
struct NewVideo {};
// The export sheet of the open video.
struct Export {};
}  // namespace EditorSheets

using EditorSheet = std::variant<EditorSheets::Playbook, EditorSheets::AddFiles, EditorSheets::AddStream,
                                 EditorSheets::NewVideo, EditorSheets::Export>;

}  // namespace tarvi
