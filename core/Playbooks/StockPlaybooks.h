#pragma once

#include <string_view>
#include <vector>

#include "core/Playbooks/Book.h"

namespace tarvi::StockPlaybooks {

// The JSON texts of the playbooks built into the program: the layouts, then the generators,
// then the overlays. None names a file, so none needs a folder.
const std::vector<std::string_view>& texts();

// The books of the texts that decode, in their order; a text that does not decode is left out.
std::vector<Book> books(const std::vector<std::string_view>& texts);

}  // namespace tarvi::StockPlaybooks
