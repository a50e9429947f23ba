#include "core/History/Parts.h"

#include <array>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Format/CaptionStyleJson.h"
#include "core/Format/ClipJson.h"
#include "core/Format/SourceJson.h"
#include "core/Format/TranscriptJson.h"
#include "core/Format/VideoJson.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {

// The JSON coding of a part's value type: the records' own coding, lists as arrays and absent
// optionals as null.
template <class T>
struct Coding;

template <class T, T (*decodeOne)(const json::Reader&)>
struct RecordCoding {
    static json::Value encode(const T& value) { return tarvi::encode(value); }
    static T decode(const json::Reader& reader) { return decodeOne(reader); }
};

template <>
struct Coding<SourceGroup> : RecordCoding<SourceGroup, decodeSourceGroup> {};
template <>
struct Coding<Source> : RecordCoding<Source, decodeSource> {};
template <>
struct Coding<Clip> : RecordCoding<Clip, decodeClip> {};
template <>
struct Coding<Bookmark> : RecordCoding<Bookmark, decodeBookmark> {};
template <>
struct Coding<Video> : RecordCoding<Video, decodeVideo> {};
template <>
struct Coding<CaptionStyle> : RecordCoding<CaptionStyle, decodeCaptionStyle> {};
template <>
struct Coding<Idea> : RecordCoding<Idea, decodeIdea> {};
template <>
struct Coding<Transcript> : RecordCoding<Transcript, decodeTranscript> {};

template <>
struct Coding<std::string> {
    static json::Value encode(const std::string& text) { return text; }
    static std::string decode(const json::Reader& reader) { return reader.string(); }
};

template <class T>
struct Coding<std::vector<T>> {
    static json::Value encode(const std::vector<T>& items) { return json::array(items, Coding<T>::encode); }
    static std::vector<T> decode(const json::Reader& reader) { return reader.list(Coding<T>::decode); }
};

template <class T>
struct Coding<std::optional<T>> {
    static json::Value encode(const std::optional<T>& value) {
        return value ? Coding<T>::encode(*value) : json::Value(nullptr);
    }
    static std::optional<T> decode(const json::Reader& reader) {
        if (reader.isNull()) return std::nullopt;
        return Coding<T>::decode(reader);
    }
};

// One part other than the transcripts: how it is compared, encoded and set.
struct Part {
    std::string_view name;
    bool (*same)(const Project&, const Project&);
    json::Value (*encode)(const Project&);
    // Decodes the whole value before setting it, so that a failure (json::DecodeError) leaves the
    // project untouched.
    void (*set)(Project&, const json::Reader&);
};

template <auto field>
constexpr Part fieldPart(std::string_view name) {
    using T = std::remove_cvref_t<decltype(std::declval<const Project&>().*field)>;
    return Part{
        name,
        [](const Project& a, const Project& b) { return a.*field == b.*field; },
        [](const Project& project) { return Coding<T>::encode(project.*field); },
        [](Project& project, const json::Reader& reader) { project.*field = Coding<T>::decode(reader); },
    };
}

using Counters = std::array<std::int64_t, 3>;

Counters countersOf(const Project& project) { return {project.lastClip, project.lastBookmark, project.lastVideo}; }

constexpr Part countersPart{
    "counters",
    [](const Project& a, const Project& b) { return countersOf(a) == countersOf(b); },
    [](const Project& project) { return json::Value(countersOf(project)); },
    [](Project& project, const json::Reader& reader) {
        const auto counters = reader.list([](const json::Reader& each) { return each.integer(); });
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

using TranscriptCoding = Coding<std::optional<Transcript>>;

// The project's transcript of the source, or null when it has none.
json::Value encodeTranscript(const Project& project, const Uuid& source) {
    const auto found = project.transcripts.find(source);
    return found == project.transcripts.end() ? json::Value(nullptr) : Coding<Transcript>::encode(*found->second);
}

Bytes compactBytes(const json::Value& value) { return bytesOf(json::dump(value, json::Style::compact)); }

// Stores both sides of a changed part; a side that cannot be encoded leaves the part out.
template <class EncodeBefore, class EncodeAfter>
void store(Parts::Changes& changes, const std::string& name, EncodeBefore&& before, EncodeAfter&& after) {
    try {
        auto beforeData = compactBytes(before());
        auto afterData = compactBytes(after());
        changes.before.emplace(name, std::move(beforeData));
        changes.after.emplace(name, std::move(afterData));
    } catch (const json::EncodeError&) {
        // Such a value cannot have been read from a file either: the step goes without it.
    }
}

// Parses data and hands the document to set; false when either fails to decode.
template <class Set>
bool decodeWith(const Bytes& data, Set&& set) {
    try {
        const auto document = json::parse(data);
        set(json::Reader(document));
        return true;
    } catch (const json::DecodeError&) {
        return false;
    }
}

// Sets the named part from its data. False when the part is named but its data does not decode,
// which leaves the project as it was; true for names of no part, which are passed over.
bool setPart(Project& project, const std::string& name, const Bytes& data) {
    if (const Part* part = partNamed(name))
        return decodeWith(data, [&](const json::Reader& reader) { part->set(project, reader); });
    if (!name.starts_with(Parts::transcriptPrefix)) return true;
    const auto source = Uuid::parse(std::string_view(name).substr(Parts::transcriptPrefix.size()));
    if (!source) return true;
    return decodeWith(data, [&](const json::Reader& reader) {
        auto transcript = TranscriptCoding::decode(reader);
        if (transcript)
            project.transcripts.insert_or_assign(*source, std::move(*transcript));
        else
            project.transcripts.erase(*source);
    });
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
        const auto before = from.transcripts.find(source);
        const auto after = to.transcripts.find(source);
        const bool hadOne = before != from.transcripts.end();
        const bool hasOne = after != to.transcripts.end();
        if (hadOne == hasOne && (!hadOne || before->second == after->second)) return;
        store(changes, std::string(transcriptPrefix) + source.text(), [&] { return encodeTranscript(from, source); },
              [&] { return encodeTranscript(to, source); });
    };
    for (const auto& entry : from.transcripts) compareTranscript(entry.first);
    for (const auto& entry : to.transcripts)
        if (!from.transcripts.contains(entry.first)) compareTranscript(entry.first);
    return changes;
}

bool decodes(const PartData& data) {
    Project scratch;
    for (const auto& [name, bytes] : data)
        if (!setPart(scratch, name, bytes)) return false;
    return true;
}

}  // namespace Parts

void Project::apply(const std::map<std::string, Bytes>& data) {
    for (const auto& [name, bytes] : data) setPart(*this, name, bytes);
}

}  // namespace tarvi
