#include "core/History/Parts.h"

#include <array>
#include <concepts>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Format/CaptionStyleJson.h"
#include "core/Format/ClipJson.h"
#include "core/Format/SourceJson.h"
#include "core/Format/TranscriptJson.h"
#include "core/Format/VideoJson.h"
#include "core/History/ElementMemo.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {

// The decode function of each record type that a part holds; encode(const T&) is found by its
// overloads.
template <class T>
struct Decoder;

template <class T, T (*decodeOne)(const json::Reader&)>
struct DecoderOf {
    static constexpr auto decode = decodeOne;
};

template <>
struct Decoder<SourceGroup> : DecoderOf<SourceGroup, decodeSourceGroup> {};
template <>
struct Decoder<Source> : DecoderOf<Source, decodeSource> {};
template <>
struct Decoder<Clip> : DecoderOf<Clip, decodeClip> {};
template <>
struct Decoder<Bookmark> : DecoderOf<Bookmark, decodeBookmark> {};
template <>
struct Decoder<Video> : DecoderOf<Video, decodeVideo> {};
template <>
struct Decoder<CaptionStyle> : DecoderOf<CaptionStyle, decodeCaptionStyle> {};
template <>
struct Decoder<Idea> : DecoderOf<Idea, decodeIdea> {};
template <>
struct Decoder<Transcript> : DecoderOf<Transcript, decodeTranscript> {};

// The compact JSON text of a part's value type. Throws json::EncodeError when encoding and
// json::DecodeError when decoding fails.
template <class T>
struct TextCoding {
    static std::string encode(const T& value) { return json::dump(tarvi::encode(value), json::Style::compact); }
    static T decode(std::string_view text) {
        const auto document = json::parse(text);
        return Decoder<T>::decode(json::Reader(document));
    }
};

template <>
struct TextCoding<std::string> {
    static std::string encode(const std::string& text) { return json::dump(json::Value(text), json::Style::compact); }
    static std::string decode(std::string_view text) {
        const auto document = json::parse(text);
        return json::Reader(document).string();
    }
};

template <class T>
struct TextCoding<std::vector<T>> {
    static std::string encode(const std::vector<T>& items) {
        return json::dump(json::array(items, [](const T& item) { return tarvi::encode(item); }), json::Style::compact);
    }
    static std::vector<T> decode(std::string_view text) {
        const auto document = json::parse(text);
        return json::Reader(document).list(Decoder<T>::decode);
    }
};

// Lists of records with an id go through one memo per record type, shared by every history of
// the process and locked here.
template <class T>
concept Identified = requires(const T& record) {
    { record.id } -> std::convertible_to<const Uuid&>;
};

std::mutex memoLock;

template <Identified T>
struct TextCoding<std::vector<T>> {
    static std::string encode(const std::vector<T>& items) {
        // New records are coded with the lock let go: a thread coding a large one (a stream's
        // whole marker text) keeps no other thread's steps waiting.
        std::unique_lock lock(memoLock);
        return memo().encodeList(items, lock);
    }
    static std::vector<T> decode(std::string_view text) {
        const std::lock_guard lock(memoLock);
        return memo().decodeList(text);
    }

private:
    static ElementMemo<T, Decoder<T>::decode>& memo() {
        static ElementMemo<T, Decoder<T>::decode> memo;
        return memo;
    }
};

bool isJsonWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the text is JSON null, told without parsing what may be a long text.
bool isNullText(std::string_view text) {
    while (!text.empty() && isJsonWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isJsonWhiteSpace(text.back())) text.remove_suffix(1);
    return text == "null";
}

// Absent values are null.
template <class T>
struct TextCoding<std::optional<T>> {
    static std::string encode(const std::optional<T>& value) { return value ? TextCoding<T>::encode(*value) : "null"; }
    static std::optional<T> decode(std::string_view text) {
        if (isNullText(text)) return std::nullopt;
        return TextCoding<T>::decode(text);
    }
};

// One part other than the transcripts: how it is compared, encoded and set.
struct Part {
    std::string_view name;
    bool (*same)(const Project&, const Project&);
    std::string (*encode)(const Project&);
    // Decodes the whole value before setting it, so that a failure (json::DecodeError) leaves the
    // project untouched.
    void (*set)(Project&, std::string_view);
};

template <auto field>
constexpr Part fieldPart(std::string_view name) {
    using T = std::remove_cvref_t<decltype(std::declval<const Project&>().*field)>;
    return Part{
        name,
        [](const Project& a, const Project& b) { return a.*field == b.*field; },
        [](const Project& project) { return TextCoding<T>::encode(project.*field); },
        [](Project& project, std::string_view text) { project.*field = TextCoding<T>::decode(text); },
    };
}

using Counters = std::array<std::int64_t, 3>;

Counters countersOf(const Project& project) { return {project.lastClip, project.lastBookmark, project.lastVideo}; }

constexpr Part countersPart{
    "counters",
    [](const Project& a, const Project& b) { return countersOf(a) == countersOf(b); },
    [](const Project& project) { return json::dump(json::Value(countersOf(project)), json::Style::compact); },
    [](Project& project, std::string_view text) {
        const auto document = json::parse(text);
        const json::Reader reader(document);
        const auto counters = reader.list([](const json::Reader& each) { return each.counter(); });
        if (counters.size() != 3) reader.fail("expected three counters");
        project.lastClip = counters[0];
        project.lastBookmark = counters[1];
        project.lastVideo = counters[2];
    },
};

// In the order in which changes are looked for.
constexpr std::array parts{
    fieldPart<&Project::groups>("groups"),
    fieldPart<&Project::sources>("sources"),
    fieldPart<&Project::clips>("clips"),
    fieldPart<&Project::bookmarks>("bookmarks"),
    fieldPart<&Project::videos>("videos"),
    fieldPart<&Project::captionStyle>("captionStyle"),
    fieldPart<&Project::styles>("styles"),
    countersPart,
    fieldPart<&Project::language>("language"),
    fieldPart<&Project::ideas>("ideas"),
};

const Part* partNamed(std::string_view name) {
    for (const auto& part : parts)
        if (part.name == name) return &part;
    return nullptr;
}

// The project's transcript of the source, or null when it has none.
std::string encodeTranscript(const Project& project, const Uuid& source) {
    const auto found = project.transcripts.find(source);
    return found == project.transcripts.end() ? "null" : TextCoding<Transcript>::encode(*found->second);
}

// Whether the two projects hold the same transcript of the source, or both none; shared
// transcripts compare by pointer.
bool sameTranscript(const Project& a, const Project& b, const Uuid& source) {
    const auto first = a.transcripts.find(source);
    const auto second = b.transcripts.find(source);
    const bool inFirst = first != a.transcripts.end();
    const bool inSecond = second != b.transcripts.end();
    return inFirst == inSecond && (!inFirst || first->second == second->second);
}

// Stores both sides of a changed part; a side that cannot be encoded leaves the part out.
template <class EncodeBefore, class EncodeAfter>
void store(Parts::Changes& changes, const std::string& name, EncodeBefore&& before, EncodeAfter&& after) {
    try {
        auto beforeData = bytesOf(before());
        auto afterData = bytesOf(after());
        changes.before.emplace(name, std::move(beforeData));
        changes.after.emplace(name, std::move(afterData));
    } catch (const json::EncodeError&) {
        // Such a value cannot have been read from a file either: the step goes without it.
    }
}

std::string_view textOf(const Bytes& data) {
    return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

// Sets the named part from its data. False when the part is named but its data does not decode,
// which leaves the project as it was; true for names of no part, which are passed over.
bool setPart(Project& project, const std::string& name, const Bytes& data) {
    try {
        if (const Part* part = partNamed(name)) {
            part->set(project, textOf(data));
            return true;
        }
        if (!name.starts_with(Parts::transcriptPrefix)) return true;
        const auto source = Uuid::parse(std::string_view(name).substr(Parts::transcriptPrefix.size()));
        if (!source) return true;
        auto transcript = TextCoding<std::optional<Transcript>>::decode(textOf(data));
        if (transcript)
            project.transcripts.insert_or_assign(*source, std::move(*transcript));
        else
            project.transcripts.erase(*source);
        return true;
    } catch (const json::DecodeError&) {
        return false;
    }
}

}  // namespace

namespace Parts {

Changes changed(const Project& from, const Project& to) {
    Changes changes;
    for (const auto& part : parts) {
        if (part.same(from, to)) continue;
        store(changes, std::string(part.name), [&] { return part.encode(from); }, [&] { return part.encode(to); });
    }

    // Transcripts are shared between copies of a project, so most compare by pointer.
    const auto compareTranscript = [&](const Uuid& source) {
        if (sameTranscript(from, to, source)) return;
        store(changes, std::string(transcriptPrefix) + source.text(), [&] { return encodeTranscript(from, source); },
              [&] { return encodeTranscript(to, source); });
    };
    for (const auto& entry : from.transcripts) compareTranscript(entry.first);
    for (const auto& entry : to.transcripts)
        if (!from.transcripts.contains(entry.first)) compareTranscript(entry.first);
    return changes;
}

bool same(const Project& a, const Project& b, const PartData& data) {
    for (const auto& entry : data) {
        const std::string_view name = entry.first;
        if (const Part* part = partNamed(name)) {
            if (!part->same(a, b)) return false;
        } else if (name.starts_with(transcriptPrefix)) {
            const auto source = Uuid::parse(name.substr(transcriptPrefix.size()));
            if (source && !sameTranscript(a, b, *source)) return false;
        }
    }
    return true;
}

void prepare(const Project& project) {
    for (const auto& part : parts) {
        try {
            part.encode(project);
        } catch (const json::EncodeError&) {
            // Coded again, and left out, when a step changes it.
        }
    }
}

bool decodes(const PartData& data) {
    Project scratch;
    for (const auto& [name, bytes] : data)
        if (!setPart(scratch, name, bytes)) return false;
    return true;
}

bool changeTranscript(Bytes& data, const std::function<void(Transcript&)>& change) {
    try {
        Transcript transcript = TextCoding<std::optional<Transcript>>::decode(
                                    std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))
                                    .value_or(Transcript());
        change(transcript);
        data = bytesOf(TextCoding<Transcript>::encode(transcript));
        return true;
    } catch (const json::DecodeError&) {
        return false;
    } catch (const json::EncodeError&) {
        return false;
    }
}

}  // namespace Parts

void Project::apply(const std::map<std::string, Bytes>& data) {
    for (const auto& [name, bytes] : data) setPart(*this, name, bytes);
}

}  // namespace tarvi
