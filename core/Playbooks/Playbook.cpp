/*
 * Holds the word lists of the playbook format and carries a playbook record from JSON and back.
 * fromJson reads member after member through PlaybookField, whose accessors throw with the path of
 * the value that failed, so no type is tested here. toJson writes under the same keys, and the two
 * have to change together. Whether a word belongs to its list is not asked while reading; the
 * checker does that with these same lists before decode calls fromJson.
 */
#include "core/Playbooks/Playbook.h"

#include <algorithm>

#include "core/Playbooks/PlaybookField.h"
#include "platform/json/Json.h"

namespace tarvi {

// The checker holds both "in" and "out" of a layer against this one list, so a word added here
// becomes valid for entrances and exits alike.
const std::vector<std::string_view> Playbook::enters{"none",       "fade",        "pop",        "zoom",
                                                     "slide-left", "slide-right", "slide-up",   "slide-down",
                                                     "drop",       "spin",        "stamp",      "wipe"};
const std::vector<std::string_view> Playbook::holds{"none", "wobble", "float", "pulse", "shake", "drift", "spin", "sway"};
// The last entry stands for a family of words: the checker accepts a tint by its prefix, so
// "tint:FF0000" passes although it is not in the list.
const std::vector<std::string_view> Playbook::effects{"mono",   "sepia", "vhs",      "blur",     "glow",
                                                      "zoom-blur", "invert", "pixel", "vignette", "comic",
                                                      "posterize", "bright", "dark", "saturate", "tint:RRGGBB"};
const std::vector<std::string_view> Playbook::blends{"normal", "multiply", "screen", "overlay", "add", "soft"};
const std::vector<std::string_view> Playbook::shapes{"rect", "round", "circle", "ring"};
const std::vector<std::string_view> Playbook::drifts{"rise", "fall", "burst", "float"};
const std::vector<std::string_view> Playbook::types{"text", "colour", "number", "choice", "toggle", "media"};
const std::vector<std::string_view> Playbook::eases{"smooth", "linear", "snap", "bounce"};
// A new field needs its key here as well as in fromJson and toJson, or the checker refuses it as
// unknown. The array's size is part of its type, so the header changes too.
const std::array<std::string_view, 12> Playbook::codingKeys{"id",     "kind",  "name",   "version",  "about",  "length",
                                                            "timing", "cover", "mute",   "captions", "params", "layers"};
const std::array<std::string_view, 2> Playbook::kinds{"layout", "generator"};

// A length of 0.1, zero or less gives 0.2, so the halves that enterLength and exitLength take from
// it are at least 0.1.
double Playbook::naturalLength() const {
    const double wanted = length.value_or(3);
    return wanted >= 0.2 ? wanted : 0.2;  // a not-a-number length fails the test too
}

// Half the length is the cap so that entrance and exit cannot overlap. At a length of 0.4 without
// timing, the 0.3 is cut to 0.2 and the exit gets the other 0.2.
double Playbook::enterLength() const {
    const double wanted = timing && timing->enter ? *timing->enter : 0.3;
    return std::min(wanted, naturalLength() / 2);
}

// Falls back separately from the entrance: a timing that gives only "in" still has an exit of 0.3.
double Playbook::exitLength() const {
    const double wanted = timing && timing->exit ? *timing->exit : 0.3;
    return std::min(wanted, naturalLength() / 2);
}

namespace {

// A missing key and a null both give nothing, while a present value of another type throws. The
// two helpers below work the same way.
std::optional<std::string> optionalText(const PlaybookField& field, std::string_view key) {
    const auto member = field.optional(key);
    return member ? std::optional(member->text()) : std::nullopt;
}

std::optional<double> optionalNumber(const PlaybookField& field, std::string_view key) {
    const auto member = field.optional(key);
    return member ? std::optional(member->number()) : std::nullopt;
}

std::optional<bool> optionalBoolean(const PlaybookField& field, std::string_view key) {
    const auto member = field.optional(key);
    return member ? std::optional(member->boolean()) : std::nullopt;
}

// Only the type is required. The default must be a JSON text even for a number parameter, so "5"
// reads and a bare 5 throws; min and max are real numbers.
Playbook::Param paramFromJson(const PlaybookField& field) {
    Playbook::Param param;
    param.type = field["type"].text();
    param.label = optionalText(field, "label");
    param.value = optionalText(field, "value");
    if (const auto options = field.optional("options")) param.options = options->texts();
    param.min = optionalNumber(field, "min");
    param.max = optionalNumber(field, "max");
    return param;
}

json::Value paramToJson(const Playbook::Param& param) {
    json::Value out = json::Value::object();
    out["type"] = param.type;
    json::putOptional(out, "label", param.label);
    json::putOptional(out, "value", param.value);
    json::putOptional(out, "options", param.options, [](const auto& list) { return json::Value(list); });
    putNumber(out, "min", param.min);
    putNumber(out, "max", param.max);
    return out;
}

}  // namespace

// The first fault throws and ends the reading, so a caller learns of one fault at a time, unlike
// with the checker.
Playbook Playbook::fromJson(const PlaybookField& field) {
    Playbook playbook;
    playbook.id = optionalText(field, "id");
    playbook.kind = optionalText(field, "kind");
    playbook.name = field["name"].text();
    // 2.0 reads as version 2, while 2.5 throws.
    if (const auto version = field.optional("version")) playbook.version = version->integer();
    playbook.about = optionalText(field, "about");
    playbook.length = optionalNumber(field, "length");
    // An empty timing object gives a Timing with both lengths absent, which differs from no timing
    // when records are compared, though the lengths worked out from it are the same.
    if (const auto timing = field.optional("timing"))
        playbook.timing = Timing{optionalNumber(*timing, "in"), optionalNumber(*timing, "out")};
    playbook.cover = optionalBoolean(field, "cover");
    playbook.mute = optionalBoolean(field, "mute");
    if (const auto captions = field.optional("captions")) playbook.captions = Num::fromJson(*captions);
    // Filled aside and then moved in, so that an empty params object becomes a present, empty map
    // and not an absent one.
    if (const auto params = field.optional("params")) {
        std::map<std::string, Param> all;
        for (const auto& [name, param] : params->members()) all.emplace(name, paramFromJson(param));
        playbook.params = std::move(all);
    }
    // The key must be there, but an empty list is accepted.
    for (const auto& layer : field["layers"].elements()) playbook.layers.push_back(Layer::fromJson(layer));
    return playbook;
}

// The name and the layers are written even when empty, because fromJson requires both.
json::Value Playbook::toJson() const {
    json::Value out = json::Value::object();
    json::putOptional(out, "id", id);
    json::putOptional(out, "kind", kind);
    out["name"] = name;
    json::putOptional(out, "version", version);
    json::putOptional(out, "about", about);
    putNumber(out, "length", length);
    json::putOptional(out, "timing", timing, [](const Timing& t) {
        json::Value object = json::Value::object();
        putNumber(object, "in", t.enter);
        putNumber(object, "out", t.exit);
        return object;
    });
    json::putOptional(out, "cover", cover);
    json::putOptional(out, "mute", mute);
    json::putOptional(out, "captions", captions, [](const Num& n) { return n.toJson(); });
    json::putOptional(out, "params", params, [](const std::map<std::string, Param>& all) {
        json::Value object = json::Value::object();
        for (const auto& [name, param] : all) object[name] = paramToJson(param);
        return object;
    });
    out["layers"] = json::array(layers, [](const Layer& layer) { return layer.toJson(); });
    return out;
}

}  // namespace tarvi
