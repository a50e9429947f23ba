#pragma once

#include <optional>
#include <string>

#include "core/Playbooks/Playbook.h"
#include "platform/system/Files.h"

namespace tarvi {

// A playbook together with the folder that holds its JSON text and its assets; a stock playbook
// has no folder.
struct Book {
    Playbook playbook;
    std::optional<Path> folder;

    // The playbook's id, or the empty text.
    std::string id() const { return playbook.id.value_or(""); }
    // The playbook's version, 1 when it has none.
    std::int64_t version() const { return playbook.version.value_or(1); }

    // The parameter values of one placement: the declared defaults with the given values laid
    // over them (given names the playbook does not declare stay).
    PlaybookValues values(const std::optional<PlaybookValues>& given) const;

    bool operator==(const Book&) const = default;
};

}  // namespace tarvi
