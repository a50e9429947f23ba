/*
 * Sends a whole WAV file to a speech endpoint in one JSON request and turns the timed words of the
 * reply into caption lines. transcribe() reads the file, has bodyOf() build the request, posts it
 * and parses the answer. wordsOf() then picks out the usable words and lines() groups them, while
 * costOf() and failureOf() read the price and the error text from the same reply. The reply's
 * shape is not relied on: absent or oddly typed members lead to defaults or to a Problem.
 */
#include "core/Transcription/Scribe.h"

#include <chrono>

#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/text/TextEdges.h"
#include "platform/text/Unicode.h"

namespace tarvi {

namespace {

constexpr auto requestTimeout = std::chrono::seconds(300);
// 16,000 samples a second of two bytes each; used here only to state the sound's length in the
// request text.
constexpr int bytesPerSecond = 32000;

// The request body. The sound is spliced in as text rather than put into a JSON value, which
// would copy hours of base64 twice more.
std::string bodyOf(const std::string& model, const std::string& language, const Bytes& wav) {
    const json::Value settings = {{"model", model},
                                  {"language", language},
                                  {"response_format", "verbose_json"},
                                  {"timestamp_granularities", json::Value::array({"word"})}};
    std::string body = json::dump(settings, json::Style::compact);
    // Without its last brace the object stays open for one more member. The final }} of the body
    // closes input_audio and then the whole object, so the settings must be dumped as a non-empty
    // object first. Base64 text needs no JSON escaping.
    body.pop_back();  // the closing brace
    const std::string sound = Base64::encode(wav);
    // The fixed text around the sound is 42 characters, so 64 spare ones let the appends run
    // without moving the large buffer.
    body.reserve(body.size() + sound.size() + 64);
    body += R"(,"input_audio":{"data":")";
    body += sound;
    body += R"(","format":"wav"}})";
    return body;
}

// Null for a value that is not an object as well as for an absent key, so lookups can be chained
// without throwing. The pointer leads into the object and is good only while that object lives
// unchanged.
const json::Value* member(const json::Value& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The words of the reply; nothing when "words" is not an array of objects. Words without a text
// or a time are left out.
std::optional<std::vector<Scribe::Word>> wordsOf(const json::Value& reply) {
    const auto* list = member(reply, "words");
    if (list == nullptr || !list->is_array()) return std::nullopt;
    std::vector<Scribe::Word> words;
    for (const auto& item : *list) {
        if (!item.is_object()) return std::nullopt;
        const auto* text = member(item, "word");
        // The word's text may come under either key; "text" is tried when "word" is absent or not
        // a string.
        if (text == nullptr || !text->is_string()) text = member(item, "text");
        const auto* start = member(item, "start");
        const auto* end = member(item, "end");
        if (text == nullptr || !text->is_string() || start == nullptr || !start->is_number() || end == nullptr ||
            !end->is_number()) {
            continue;
        }
        words.push_back({text->get<std::string>(), start->get<double>(), end->get<double>()});
    }
    return words;
}

double costOf(const json::Value& reply) {
    const auto* usage = member(reply, "usage");
    const auto* cost = usage != nullptr ? member(*usage, "cost") : nullptr;
    return cost != nullptr && cost->is_number() ? cost->get<double>() : 0;
}

std::string failureOf(const json::Value& reply) {
    const auto* error = member(reply, "error");
    const auto* message = error != nullptr ? member(*error, "message") : nullptr;
    return message != nullptr && message->is_string() ? message->get<std::string>() : "No timed words came back.";
}

}  // namespace

std::vector<TimedText> Scribe::lines(const std::vector<Word>& words) {
    std::vector<TimedText> lines;
    for (const auto& word : words) {
        if (Unicode::trimWhiteSpace(word.text).empty()) continue;
        if (!lines.empty()) {
            auto& last = lines.back();
            const double gap = word.start - last.end;
            const double span = word.end - last.start;
            // A pause under 0.15 s joins while the line stays under 9 s, a pause from 0.15 s to
            // 0.6 s only while it stays under 5 s. For a line from 0 to 4.5, a word at 4.8–5.2 has
            // gap 0.3 and span 5.2 and opens a new line; at 4.6–5.2 the gap is 0.1 and it joins.
            if (gap < 0.6 && span < 9 && (gap < 0.15 || span < 5)) {
                // Both sides of the seam must be ASCII, and a word that brings its own leading
                // space gets no second one. Blank words were skipped above, so front() has a
                // character to read.
                const bool spaced = !last.text.empty() && TextEdges::endsWithAscii(last.text) &&
                                    TextEdges::startsWithAscii(word.text) && word.text.front() != ' ';
                if (spaced) last.text += ' ';
                last.text += word.text;
                last.end = word.end;
                continue;
            }
        }
        lines.push_back({word.start, word.end, std::string(Unicode::trimHorizontalSpace(word.text))});
    }
    return lines;
}

Transcribed Scribe::transcribe(const Path& wav, const std::string& language, const std::string& /*hint*/,
                               std::stop_token stop) const {
    if (key_.empty()) throw Problem("Add your OpenRouter key in Settings ▸ AI to use Scribe.");
    std::string request;
    std::string body;
    {
        // The sound itself is let go once it is in the body.
        const Bytes sound = Files::read(wav);
        // Integer division gives whole seconds, and the 44 header bytes hardly count: 320,044
        // bytes read as 10 s.
        request = model_ + ", language " + language + ", " + std::to_string(sound.size() / bytesPerSecond) +
                  " s of sound";
        body = bodyOf(model_, language, sound);
    }
    const auto response = HttpClient::send(
        HttpRequest::postJson(address_ + "/api/v1/audio/transcriptions", std::move(body), key_, requestTimeout),
        stop);
    json::Value reply = json::parse(response.body);
    // Valid JSON of another kind, such as an array, becomes an empty object: no cost, no words,
    // and the standard failure text.
    if (!reply.is_object()) reply = json::Value::object();
    const double cost = costOf(reply);
    if (response.status == 200) {
        // An empty word list is still an answer and returns no lines along with the cost. A
        // missing or malformed list, like a status other than 200, goes on to the throw.
        if (auto words = wordsOf(reply)) return {lines(*words), cost, request};
    }
    throw Problem("Scribe could not transcribe this. " + failureOf(reply));
}

}  // namespace tarvi
