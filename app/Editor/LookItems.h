#pragma once

#include <algorithm>
#include <vector>

#include "platform/system/Uuid.h"

// Finding and removing a look's shots, overlays and cues by id.
namespace tarvi::LookItems {

// The first item with the id, or null; valid while the list is not changed.
template <class List>
auto first(List& items, const Uuid& id) -> decltype(&*items.begin()) {
    const auto found = std::ranges::find_if(items, [&](const auto& item) { return item.id == id; });
    return found == items.end() ? nullptr : &*found;
}

// Removes every item with the id, the others keeping their order.
template <class Item>
void remove(std::vector<Item>& items, const Uuid& id) {
    std::erase_if(items, [&](const Item& item) { return item.id == id; });
}

}  // namespace tarvi::LookItems
