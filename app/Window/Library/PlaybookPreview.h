#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include <QImage>
#include <QString>

#include "core/Format/Project.h"
#include "core/Format/Shot.h"
#include "core/Playbooks/Book.h"
#include "platform/graphics/Image.h"

namespace tarvi {

class Editor;

// What the library's playbook cards share: the item a card shows, with its preview timing and
// drag text, and the drawing of one preview picture of it over the open video at the playhead.
namespace PlaybookPreview {

// A built-in framing or a playbook with its folder. A plain value.
struct Item {
    std::variant<Shot::Layout, Book> shown;

    static Item layout(Shot::Layout layout) { return Item{layout}; }
    static Item book(Book book) { return Item{std::move(book)}; }

    const Book* asBook() const { return std::get_if<Book>(&shown); }
    // A playbook whose kind is exactly "layout".
    bool isLayoutPlaybook() const;
    // Framed like a shot (a built-in layout or a layout playbook) rather than laid over.
    bool frames() const { return !asBook() || isLayoutPlaybook(); }

    // The stretch in seconds a preview walks through, after `settled`.
    double length() const;
    // The moment within the item from which a preview's frames are taken.
    double settled() const;
    // The text by which the item is dropped on the timeline.
    QString dragged() const;

    bool operator==(const Item&) const = default;
};

// What one preview frame is drawn from, taken from the editor on the main thread.
struct Scene {
    Video video;
    Project project;
    std::set<Uuid> missing;
    std::optional<Path> package;
    std::string fonts;
    // The video time of the frame.
    double time = 0;
};

// The item placed on a copy of the open video (an empty vertical one when none is open) at the
// playhead, and the moment `offset` seconds after it, no later than 0.05 s before the end.
// Main thread; the editor's project is not touched.
Scene scene(const Item& item, Editor& editor, double offset);

// A rendered frame scaled to 2 × `width` pixels wide, the aspect kept; a null image when it has
// no area. Thread-safe.
QImage picture(const graphics::Image& frame, double width);

// The scene's frame scaled to 2 × `width` pixels wide, the aspect kept; a null image when it
// cannot be drawn. Reads footage: call it on a worker. Thread-safe.
QImage render(const Scene& scene, double width);

}  // namespace PlaybookPreview

}  // namespace tarvi

template <>
struct std::hash<tarvi::PlaybookPreview::Item> {
    std::size_t operator()(const tarvi::PlaybookPreview::Item& item) const noexcept;
};
