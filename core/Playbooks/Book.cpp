/*
 * Works out a placement's parameter values; the defaults go in first, so a given value of the same
 * name replaces its default.
 */
#include "core/Playbooks/Book.h"

namespace tarvi {

PlaybookValues Book::values(const std::optional<PlaybookValues>& given) const {
    PlaybookValues out;
    if (playbook.params)
        for (const auto& [name, param] : *playbook.params)
            if (param.value) out[name] = *param.value;
    if (given)
        for (const auto& [name, value] : *given) out[name] = value;
    return out;
}

}  // namespace tarvi
