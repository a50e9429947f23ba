#pragma once

#include <optional>
#include <string>

#include <QString>

#include "platform/system/Files.h"

namespace tarvi {

// A library sound dragged onto the timeline, as plain text: "sound:" (or "music:"), the library
// sub-folder's name (empty for a file at the top), "|" and the file's absolute path. Folder names
// hold no "/", so a reader splits at the first "|/", whatever bars the folder's name holds.
struct DraggedSound {
    bool music = false;
    std::string folder;
    Path file;

    QString text() const;
    // Nothing for a text of another kind, or whose path is not absolute.
    static std::optional<DraggedSound> read(const QString& text);

    bool operator==(const DraggedSound&) const = default;
};

}  // namespace tarvi
