/*
 * Finds the faults in a playbook's JSON text and reports them together, so that its writer can
 * mend them in one pass. The text is parsed once; a Checker walks the parsed value and collects
 * messages, and if there are some they are thrown as one Problem. Playbook::check ends there,
 * while Playbook::decode reads the same parsed value into a record and rewords the reader's
 * errors. The Checker mostly passes over values of the wrong type, which the reader then reports.
 * It refers to the parsed value and the folder without owning them, so both must outlive it.
 */
#include <algorithm>

#include "core/Playbooks/Characters.h"
#include "core/Playbooks/Joined.h"
#include "core/Playbooks/Playbook.h"
#include "core/Playbooks/PlaybookField.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace tarvi {

namespace {

// Compares whole words and minds case, so "Fade" is not "fade". A template because the lists are
// partly vectors and partly arrays.
template <class List>
bool contains(const List& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

using playbook::joined;

std::string curly(std::string_view text) { return "\u201C" + std::string(text) + "\u201D"; }

// A list whose every element is of one type, or nothing: a rule that expects such a list says
// nothing about anything else, leaving type faults to the decoder.
bool isListOf(const json::Value& value, bool (json::Value::*test)() const noexcept) {
    // An empty list passes, whatever the test.
    return value.is_array() && std::all_of(value.begin(), value.end(), [&](const json::Value& v) { return (v.*test)(); });
}

// The pointer leads into the parsed value and is good only as long as that is. A key whose value
// is null is still found; only a missing key gives nullptr.
const json::Value* member(const json::Value& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Gives nullptr for a missing key and for a value that is no text alike, so the rules built on it
// stay silent about both.
const std::string* textMember(const json::Value& object, std::string_view key) {
    const auto* value = member(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

// The check of one playbook text: collects a message for every fault, in the order they are met.
class Checker {
public:
    // params_ is set only when params is an object holding nothing but objects. Otherwise it stays
    // null: parameter types go unchecked and declared knows no names.
    Checker(const json::Value& top, const std::optional<Path>& folder) : top_(top), folder_(folder) {
        const auto* params = member(top, "params");
        if (params && params->is_object() &&
            std::all_of(params->begin(), params->end(), [](const json::Value& v) { return v.is_object(); }))
            params_ = params;
    }

    // The order of the calls is the order of the messages. The list is moved out at the end, so a
    // Checker serves for one run.
    std::vector<std::string> run() {
        checkTopKeys();
        checkParamTypes();
        checkIdentity();
        checkKind();
        if (const auto* captions = member(top_, "captions")) declared(*captions, "captions");
        checkLayers();
        // checkLayers says nothing when layers is missing or no list, so that is reported here. A
        // list with something other than objects in it is left to the reader.
        const auto* layers = member(top_, "layers");
        if (!layers || !layers->is_array()) add("A playbook needs layers, a list.");
        return std::move(messages_);
    }

private:
    void add(std::string message) { messages_.push_back(std::move(message)); }

    void checkTopKeys() {
        // Sorted in a copy, so the message lists the fields by alphabet while codingKeys keeps
        // field order.
        std::vector<std::string_view> fields(Playbook::codingKeys.begin(), Playbook::codingKeys.end());
        std::sort(fields.begin(), fields.end());
        const std::string listed = joined(fields, ", ");
        for (const auto& item : top_.items())
            if (!contains(Playbook::codingKeys, item.key()))
                add(curly(item.key()) + " is not a field of a playbook. Fields: " + listed + ".");
    }

    void checkParamTypes() {
        if (!params_) return;
        for (const auto& item : params_->items()) {
            // A parameter without a type, or with one that is no text, is passed over here;
            // reading the record throws for it.
            const auto* type = textMember(item.value(), "type");
            if (type && !contains(Playbook::types, *type))
                add("params." + item.key() + ": type " + curly(*type) + " is not one of " + joined(Playbook::types, ", ") + ".");
        }
    }

    void checkIdentity() {
        const auto* id = textMember(top_, "id");
        // Two dots in a row are refused anywhere, so "a..b" fails as well as "../b". An id can get
        // this message and the one on control characters.
        if (id && (id->find('/') != std::string::npos || id->find("..") != std::string::npos))
            add("id: " + curly(*id) + " may not contain / or ..");
        // Both become folder names, which the file system would cut short at a NUL.
        for (const char* key : {"id", "name"})
            if (const auto* text = textMember(top_, key); text && Unicode::any(*text, Unicode::isControl))
                add(std::string(key) + ": may not contain control characters.");
    }

    void checkKind() {
        const auto* kind = textMember(top_, "kind");
        if (kind && !contains(Playbook::kinds, *kind))
            add("kind: " + curly(*kind) + " is not a kind of playbook; leave it out, or say layout or generator.");
    }

    void checkLayers() {
        const auto* layers = member(top_, "layers");
        if (!layers || !isListOf(*layers, &json::Value::is_object)) return;
        // Counts from zero, so the first layer is called layers[0] in messages.
        std::size_t index = 0;
        for (const auto& layer : *layers) checkLayer(layer, "layers[" + std::to_string(index++) + "]");
    }

    void checkLayer(const json::Value& layer, const std::string& place) {
        for (const auto& item : layer.items())
            if (!contains(PlaybookLayer::codingKeys, item.key()))
                add(place + ": " + curly(item.key()) + " is not a field of a layer.");

        // Kinds are found by their key alone, whatever the value: "image": null still counts as an
        // image.
        std::vector<std::string_view> found;
        for (const auto kind : PlaybookLayer::kinds)
            if (member(layer, kind)) found.push_back(kind);
        // A layer with both image and text is told "it is image and text", one with neither "it is
        // none".
        if (found.size() != 1)
            add(place + " must be exactly one of image, video, text, shape, particles, slot or sound; it is " +
                (found.empty() ? std::string("none") : joined(found, " and ")) + ".");

        word(layer, place, "in", Playbook::enters);
        word(layer, place, "out", Playbook::enters);
        word(layer, place, "hold", Playbook::holds);
        word(layer, place, "blend", Playbook::blends);
        word(layer, place, "shape", Playbook::shapes);
        word(layer, place, "drift", Playbook::drifts);

        if (const auto* effects = member(layer, "effects"); effects && isListOf(*effects, &json::Value::is_string))
            for (const auto& effect : *effects) {
                const auto& text = effect.get_ref<const std::string&>();
                // A tint carries its own colour and so cannot be matched as a whole word; its
                // prefix decides.
                if (!contains(Playbook::effects, text) && !text.starts_with("tint:"))
                    add(place + ".effects: " + curly(text) + " is not one of " + joined(Playbook::effects, ", ") + ".");
            }

        if (const auto* keys = member(layer, "keys"); keys && isListOf(*keys, &json::Value::is_object)) {
            std::size_t index = 0;
            for (const auto& key : *keys) {
                const std::string keyPlace = place + ".keys[" + std::to_string(index++) + "]";
                for (const auto& item : key.items())
                    if (!contains(PlaybookKey::codingKeys, item.key()))
                        add(keyPlace + ": " + curly(item.key()) + " is not a field of a key.");
                // Unlike the words tested through word, an ease that begins with $ is not excused:
                // it has to be in the list.
                const auto* ease = textMember(key, "ease");
                if (ease && !contains(Playbook::eases, *ease))
                    add(keyPlace + ".ease: " + curly(*ease) + " is not one of " + joined(Playbook::eases, ", ") + ".");
            }
        }

        // Runs over the layer's own members, unknown ones included. declared returns at once for a
        // value that is no text.
        for (const auto& item : layer.items()) declared(item.value(), place + "." + item.key());

        // decode passes no folder, so files are looked for only on behalf of check.
        if (folder_) checkFiles(layer, place);
    }

    void checkFiles(const json::Value& layer, const std::string& place) {
        for (const std::string_view kind : {"image", "video", "sound"}) {
            const auto* path = textMember(layer, kind);
            // A path with a $ depends on a parameter's value, so there is no fixed file to look
            // for.
            if (!path || path->find('$') != std::string::npos) continue;
            // The file system would read such a path cut short at a NUL, and a message quoting it
            // would be cut there too.
            if (Unicode::any(*path, Unicode::isControl)) {
                add(place + "." + std::string(kind) + ": may not contain control characters.");
                continue;
            }
            const std::string where = place + "." + std::string(kind) + ": " + *path;
            // Tested before the disk is asked, so a path with two dots is never looked up.
            if (path->find("..") != std::string::npos)
                add(where + " climbs out of the playbook.");
            else if (!Files::exists(Path(folder_->string() + "/" + *path)))
                add(where + " is not in the playbook.");
        }
    }

    // A value that begins with $ is filled in by a parameter, so it cannot be held against the
    // list; declared tests its name instead. "in": "$entry" passes here, while "in": "swirl"
    // brings a message with the whole list.
    void word(const json::Value& layer, const std::string& place, std::string_view key, const std::vector<std::string_view>& list) {
        const auto* value = textMember(layer, key);
        if (value && !value->starts_with("$") && !contains(list, *value))
            add(place + "." + std::string(key) + ": " + curly(*value) + " is not one of " + joined(list, ", ") + ".");
    }

    // Every "$name" in a text must name a declared parameter.
    void declared(const json::Value& value, const std::string& place) {
        if (!value.is_string()) return;
        const auto& text = value.get_ref<const std::string&>();
        std::size_t dollar = text.find('$');
        while (dollar != std::string::npos) {
            // Each piece runs from one dollar to the next or to the end. "$who beats $rival!"
            // gives "who beats " and "rival!", from which the names "who" and "rival" are taken.
            const std::size_t next = text.find('$', dollar + 1);
            const auto piece = std::string_view(text).substr(dollar + 1, next == std::string::npos ? std::string::npos : next - dollar - 1);
            std::string name;
            // The name ends at the first character that is neither alphanumeric nor an underscore.
            // The test looks at the character's base, but its whole text goes into the name.
            for (const auto& character : playbook::characters(piece)) {
                if (!(playbook::isAlphanumeric(character.base) || character.base == U'_')) break;
                name += character.text;
            }
            // A dollar with no name after it, as in "$ " or the first of "$$", is plain text and
            // brings no message.
            if (!name.empty() && !(params_ && params_->contains(name)))
                add(place + ": $" + name + " is not declared in params.");
            dollar = next;
        }
    }

    const json::Value& top_;
    const std::optional<Path>& folder_;
    // Points into top_; null when there are no params that can be used.
    const json::Value* params_ = nullptr;
    std::vector<std::string> messages_;
};

// A coding path as the person reading the message sees it: no full stop at either end, and
// "the top" for the whole text.
std::string spelled(const std::string& path) {
    // ".layers[0].x" becomes "layers[0].x"; an empty path, or one of dots only, becomes "the top".
    const auto first = path.find_first_not_of('.');
    if (first == std::string::npos) return "the top";
    const auto last = path.find_last_not_of('.');
    return path.substr(first, last - first + 1);
}

// Parses the text and checks it; returns the parsed value when it passes.
json::Value checked(const Bytes& text, const std::optional<Path>& folder) {
    auto top = json::parse(text);
    // A bare 5 or "hello" parses, yet gets the error for text that is not JSON. A list gets past
    // this test and is told that a playbook is an object.
    if (!top.is_object() && !top.is_array())
        throw json::DecodeError("", "not valid JSON (the text must hold an object or a list)");
    if (!top.is_object()) throw Problem("A playbook is a JSON object.");
    const auto messages = Checker(top, folder).run();
    if (!messages.empty()) throw Problem(joined(messages, "\n"));
    return top;
}

}  // namespace

// The parsed value is dropped: returning without a throw is the whole answer.
void Playbook::check(const Bytes& text, const std::optional<Path>& folder) { checked(text, folder); }

Playbook Playbook::decode(const Bytes& text) {
    const auto top = checked(text, std::nullopt);
    try {
        // The field points into top, which therefore has to live until the record is read.
        return fromJson(PlaybookField(top));
    } catch (const PlaybookReadError& error) {
        const std::string at = "At " + spelled(error.path()) + ": ";
        // Every case throws a Problem with the place in front, and only a mismatch adds the
        // reader's own description.
        switch (error.kind()) {
            case PlaybookReadError::Kind::missing:
                throw Problem(at + "this is needed.");
            case PlaybookReadError::Kind::null:
                throw Problem(at + "a value is needed.");
            case PlaybookReadError::Kind::mismatch:
                throw Problem(at + error.description());
        }
        // Reached only by a kind without a case above; it passes the caught error on unchanged.
        throw;
    }
}

}  // namespace tarvi
