/*
 * Sorts the playbooks once, in the constructor, into short offers for the model and tables for
 * applying its reply; overlay books are copied, so overlay() returns pointers into this object,
 * not the caller's library.
 */
#include "app/Editor/LookLibrary.h"

#include <algorithm>

namespace tarvi {

namespace {

constexpr double standardLength = 3.0;

LookKit::Offer offer(const Book& book) {
    return {.id = book.id(), .name = book.playbook.name, .about = book.playbook.about.value_or("")};
}

}  // namespace

LookLibrary::LookLibrary(const std::vector<Book>& library) {
    for (const Book& book : library) {
        if (book.playbook.kind == "layout") {
            layoutOffers.push_back(offer(book));
            layouts.emplace(book.id(), book.version());
            continue;
        }
        // Past 40 only the offer is skipped.
        if (overlayOffers.size() < mostOffered) overlayOffers.push_back(offer(book));
        // emplace leaves an existing key alone, so the first of two equal ids wins.
        overlays.emplace(book.id(), LookKit::OverlayOffer{.version = book.version(),
                                                          .length = book.playbook.length.value_or(standardLength)});
        overlayBooks.push_back(book);
    }
}

const Book* LookLibrary::overlay(const std::string& id) const {
    const auto found = std::ranges::find(overlayBooks, id, &Book::id);
    return found == overlayBooks.end() ? nullptr : &*found;
}

}  // namespace tarvi
