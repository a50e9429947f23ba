#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/AI/Kits/LookKit.h"
#include "core/Playbooks/Book.h"

namespace tarvi {

// What a look run offers the model from the playbook library, and what applying its reply needs:
// the layout playbooks (kind "layout") and the overlay playbooks (every other kind, or none), each
// in library order. Where two playbooks share an id, the first gives the facts. A plain value.
struct LookLibrary {
    // The most overlay playbooks offered; later ones are still known when the reply names them.
    static constexpr std::size_t mostOffered = 40;

    std::vector<LookKit::Offer> layoutOffers;
    std::vector<LookKit::Offer> overlayOffers;
    // Playbook id → version (1 when it has none).
    std::map<std::string, std::int64_t> layouts;
    // Playbook id → version and seconds (1 and 3 when it has none).
    std::map<std::string, LookKit::OverlayOffer> overlays;
    std::vector<Book> overlayBooks;

    explicit LookLibrary(const std::vector<Book>& library);

    // The first overlay playbook with the id (the empty text for one without), or null.
    const Book* overlay(const std::string& id) const;
};

}  // namespace tarvi
