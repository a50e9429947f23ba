#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Format/Cut.h"
#include "core/Format/Project.h"
#include "core/Format/TimeRange.h"
#include "platform/system/Uuid.h"

namespace tarvi {

class Editor;

// Footage handed from one view to another by drag and drop: one clip, several picked clips, or a
// stretch of a source. It travels as one line of plain text ("clip:<ID>", "clips:<ID>,<ID>",
// "range:<ID>:<lower>:<upper>") that names things by id only; what a clip covers is looked up
// when the text is turned into cuts. Texts of other drag kinds read as nothing, so a reader may
// try this form after its own.
class DraggedFootage {
public:
    struct Clip {
        Uuid id;
        bool operator==(const Clip&) const = default;
    };
    // In pick order.
    struct Clips {
        std::vector<Uuid> ids;
        bool operator==(const Clips&) const = default;
    };
    // Seconds of the source's own time line, lower below upper.
    struct Range {
        Uuid source;
        TimeRange span;
        bool operator==(const Range&) const = default;
    };
    using Payload = std::variant<Clip, Clips, Range>;

    explicit DraggedFootage(Payload payload) : payload_(std::move(payload)) {}

    // What dragging a clip carries: every picked clip, in pick order, when it is one of two or
    // more picked; else that clip alone.
    static DraggedFootage of(const Uuid& clip, const std::vector<Uuid>& picked);
    static DraggedFootage of(const Uuid& clip, const Editor& editor);

    // The payload a text stands for; nothing for any text that is not footage.
    static std::optional<DraggedFootage> read(std::string_view text);

    const Payload& payload() const { return payload_; }
    std::string text() const;

    // New cuts for what the payload names in the project: a clip held with a marked range gives
    // that range; ids and sources the project lacks give nothing.
    std::vector<Cut> cuts(const Project& project, const std::optional<Uuid>& heldClip,
                          const std::optional<TimeRange>& marked) const;
    std::vector<Cut> cuts(const Editor& editor) const;

    bool operator==(const DraggedFootage&) const = default;

    // A bound as the text writes it: the shortest text that reads back exactly, in plain decimals
    // with at least one fractional digit, or in exponent form below 0.0001 ("5e-05").
    static std::string bound(double seconds);

private:
    Payload payload_;
};

}  // namespace tarvi
