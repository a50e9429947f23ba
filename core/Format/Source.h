#pragma once

#include <optional>
#include <string>

#include "core/Format/CopyOnWrite.h"
#include "core/Format/Framing.h"
#include "core/Format/RawValue.h"
#include "platform/system/Bytes.h"
#include "platform/system/Files.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// A named group of sources, one per intake.
struct SourceGroup {
    Uuid id = Uuid::random();
    std::string name;

    bool operator==(const SourceGroup&) const = default;
};

// One footage file or stream recording of a project. Everything else in the project points at a
// source by its id.
struct Source {
    enum class Kind {
        stream,  // a long stream recording, which may come with a marker file
        file,    // a video file from a camera or a phone
    };

    // The marker file that came with a stream recording.
    struct Stream {
        std::string markersName;
        // The marker file's whole text, as read when the stream was added. Never changed after, and
        // up to 16 MiB: shared between copies of the project, so that copying or comparing a
        // project does not copy or compare the text.
        CopyOnWrite<std::string> markers;

        bool operator==(const Stream&) const = default;
    };

    Uuid id = Uuid::random();
    // The group the source was added with.
    Uuid group;
    // Absolute file-system path of the footage.
    std::string path;
    // The data by which the file is found again after a move or rename.
    std::optional<Bytes> bookmark;
    Kind kind = Kind::file;
    // Length in seconds; source times on this source run from 0 to it.
    double length = 0;
    // What the footage is; the transcribing commands pass it to the speech engine as its hint.
    std::optional<std::string> note;
    std::optional<Stream> stream;
    // Absent: the default Framing().
    std::optional<Framing> framing;

    // The footage file (path is a file-system path, not a URL text).
    Path url() const { return Path(path); }
    // The footage file's name with its extension.
    std::string name() const { return Files::lastComponent(url()); }

    bool operator==(const Source&) const = default;
};

template <>
struct RawValues<Source::Kind> {
    static constexpr std::array table{std::pair{Source::Kind::stream, std::string_view("stream")},
                                      std::pair{Source::Kind::file, std::string_view("file")}};
};

}  // namespace tarvi
