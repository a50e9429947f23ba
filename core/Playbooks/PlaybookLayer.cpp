/*
 * Turns playbook layers and their keyframes into structs from JSON and back again. Layers go
 * through one table that pairs a JSON key with a pointer to the struct field: fromJson and toJson
 * walk it, and the overloads of read and write do the work for the field's type. Keyframes are few
 * and simple, so their members are named one by one instead. The public key list is copied from
 * the same table at start-up, which is why the table is defined above it.
 */
#include "core/Playbooks/PlaybookLayer.h"

#include <variant>

#include "core/Playbooks/PlaybookField.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {

using Layer = PlaybookLayer;

// One field of a layer and its JSON key, so that reading, writing and the list of keys come
// from one table in field order.
struct LayerField {
    std::string_view key;
    // Holds one alternative per field type, and the type of the member pointer decides which is
    // chosen. A field of a new type needs an alternative here and its own overloads of read and
    // write.
    std::variant<std::optional<std::string> Layer::*, std::optional<PlaybookNum> Layer::*, std::optional<bool> Layer::*,
                 std::optional<double> Layer::*, std::optional<std::int64_t> Layer::*,
                 std::optional<std::vector<PlaybookKey>> Layer::*, std::optional<std::vector<std::string>> Layer::*>
        member;
};

// The count 41 must match the number of rows: a row too many does not compile, but one too few
// leaves an entry with an empty key and a null member pointer, which fromJson and toJson would go
// on to use. The keys "in" and "out" belong to the fields enter and exit.
const std::array<LayerField, 41> layerFields{{
    {"image", &Layer::image},       {"video", &Layer::video},         {"text", &Layer::text},
    {"shape", &Layer::shape},       {"particles", &Layer::particles}, {"slot", &Layer::slot},
    {"sound", &Layer::sound},       {"x", &Layer::x},                 {"y", &Layer::y},
    {"w", &Layer::w},               {"h", &Layer::h},                 {"fill", &Layer::fill},
    {"scale", &Layer::scale},       {"rotation", &Layer::rotation},   {"opacity", &Layer::opacity},
    {"color", &Layer::color},       {"gradient", &Layer::gradient},   {"radius", &Layer::radius},
    {"size", &Layer::size},         {"style", &Layer::style},         {"outline", &Layer::outline},
    {"box", &Layer::box},           {"blend", &Layer::blend},         {"from", &Layer::from},
    {"to", &Layer::to},             {"in", &Layer::enter},            {"hold", &Layer::hold},
    {"out", &Layer::exit},          {"keys", &Layer::keys},           {"loop", &Layer::loop},
    {"bounce", &Layer::bounce},     {"speed", &Layer::speed},         {"key", &Layer::key},
    {"cutout", &Layer::cutout},     {"shot", &Layer::shot},           {"effects", &Layer::effects},
    {"count", &Layer::count},       {"seed", &Layer::seed},           {"drift", &Layer::drift},
    {"volume", &Layer::volume},     {"start", &Layer::start},
}};

// Reading one value of each field type.
std::string read(const PlaybookField& f, std::string*) { return f.text(); }
// The unnamed pointer is null and never looked at; its type alone picks the overload, since
// functions can't be overloaded on what they return.
PlaybookNum read(const PlaybookField& f, PlaybookNum*) { return PlaybookNum::fromJson(f); }
bool read(const PlaybookField& f, bool*) { return f.boolean(); }
double read(const PlaybookField& f, double*) { return f.number(); }
std::int64_t read(const PlaybookField& f, std::int64_t*) { return f.integer(); }
std::vector<std::string> read(const PlaybookField& f, std::vector<std::string>*) { return f.texts(); }
// An array without elements gives an empty vector, so the field counts as present and not as
// absent.
std::vector<PlaybookKey> read(const PlaybookField& f, std::vector<PlaybookKey>*) {
    std::vector<PlaybookKey> out;
    for (const auto& element : f.elements()) out.push_back(PlaybookKey::fromJson(element));
    return out;
}

// Writing one value of each field type.
json::Value write(const std::string& v) { return v; }
json::Value write(const PlaybookNum& v) { return v.toJson(); }
// Callers must pass exactly the field's type: a string literal would convert to bool here before
// it became a std::string.
json::Value write(bool v) { return v; }
json::Value write(double v) { return playbookNumber(v); }
json::Value write(std::int64_t v) { return v; }
json::Value write(const std::vector<std::string>& v) { return json::array(v, [](const auto& s) { return s; }); }
json::Value write(const std::vector<PlaybookKey>& v) { return json::array(v, [](const auto& k) { return k.toJson(); }); }

// The copied views stay valid because the keys in the table are string literals.
std::array<std::string_view, 41> layerKeys() {
    std::array<std::string_view, 41> keys{};
    for (std::size_t i = 0; i < layerFields.size(); ++i) keys[i] = layerFields[i].key;
    return keys;
}

}  // namespace

// Written by hand, so a member added to a keyframe has to be added here, in fromJson and in
// toJson.
const std::array<std::string_view, 7> PlaybookKey::codingKeys{"t", "x", "y", "scale", "rotation", "opacity", "ease"};

PlaybookKey PlaybookKey::fromJson(const PlaybookField& field) {
    PlaybookKey key;
    key.t = field["t"].number();
    // Keeps an absent member apart from a zero: {"t": 1, "x": 0} gives x the value 0 and leaves y
    // empty.
    auto number = [&](std::string_view name) {
        const auto member = field.optional(name);
        return member ? std::optional(member->number()) : std::nullopt;
    };
    key.x = number("x");
    key.y = number("y");
    key.scale = number("scale");
    key.rotation = number("rotation");
    key.opacity = number("opacity");
    if (const auto ease = field.optional("ease")) key.ease = ease->text();
    return key;
}

json::Value PlaybookKey::toJson() const {
    json::Value out = json::Value::object();
    // The time is the one member that is not optional, so it is written even when it is 0.
    out["t"] = playbookNumber(t);
    putNumber(out, "x", x);
    putNumber(out, "y", y);
    putNumber(out, "scale", scale);
    putNumber(out, "rotation", rotation);
    putNumber(out, "opacity", opacity);
    json::putOptional(out, "ease", ease);
    return out;
}

const std::array<std::string_view, 41> PlaybookLayer::codingKeys = layerKeys();

const std::array<std::string_view, 7> PlaybookLayer::kinds{"image", "video", "text", "shape", "particles", "slot", "sound"};

std::string_view PlaybookLayer::kind() const {
    // Position i here must mean the same field as position i in kinds, or a layer is reported as
    // the wrong kind. A layer with both an image and a text is an "image", as that comes first.
    const std::array<const std::optional<std::string>*, 7> present{&image, &video, &text, &shape, &particles, &slot, &sound};
    for (std::size_t i = 0; i < present.size(); ++i)
        if (present[i]->has_value()) return kinds[i];
    return {};
}

PlaybookLayer PlaybookLayer::fromJson(const PlaybookField& field) {
    PlaybookLayer layer;
    // Keys are looked up from the table, so one that is not in it has no effect here, and a field
    // whose key is absent stays empty.
    for (const auto& [key, member] : layerFields) {
        const auto value = field.optional(key);
        if (!value) continue;
        std::visit(
            [&](auto pointer) {
                // The lambda is compiled once for each alternative; T is the type inside the
                // optional, and a null T* carries it to the right read.
                auto& slot = layer.*pointer;
                using T = typename std::decay_t<decltype(slot)>::value_type;
                slot = read(*value, static_cast<T*>(nullptr));
            },
            member);
    }
    return layer;
}

json::Value PlaybookLayer::toJson() const {
    json::Value out = json::Value::object();
    for (const auto& [key, member] : layerFields) {
        const std::string name(key);
        std::visit(
            [&](auto pointer) {
                // Only fields that hold something are written. An empty text does hold something,
                // so an outline of "" survives the round trip and is not mistaken for no outline.
                if (const auto& slot = this->*pointer) out[name] = write(*slot);
            },
            member);
    }
    return out;
}

}  // namespace tarvi
