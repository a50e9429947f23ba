/*
 * Checks how a source, its stream details and its group are written to JSON and read back. Most
 * decoding tests complete one shared text with the keys they are about, then look at the fields or
 * expect a decode error. Optional fields are left out when unset, while the id, the kind and both
 * stream fields must be present. The last test sends a source with its optional fields filled in
 * through the text form and compares it whole.
 */
#include <gtest/gtest.h>

#include "core/Format/SourceJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

// Lacks the closing brace, so each test appends its extra keys, if it has some, and then the
// brace.
constexpr const char* sourceJson =
    R"({"id":"11111111-2222-4333-8444-555555555555","group":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",)"
    R"("path":"/a/b/Clip 01.mov","kind":"file","length":12.5)";

// Unset optional fields leave no key behind, not even a null. The kind is stored as lowercase text
// and matched by exact case, so Stream with a capital gives no value.
TEST(Source, NewSourceWritesOnlyItsRequiredKeys) {
    for (const auto kind : {Source::Kind::stream, Source::Kind::file}) {
        const Source source{.group = Uuid::random(), .path = "/x.mov", .kind = kind, .length = 3};
        const auto encoded = encode(source);
        EXPECT_EQ(keysOf(encoded), (std::vector<std::string>{"group", "id", "kind", "length", "path"}));
        EXPECT_EQ(encoded["kind"], rawValue(kind));
    }
    EXPECT_EQ(fromRawValue<Source::Kind>("stream"), Source::Kind::stream);
    EXPECT_FALSE(fromRawValue<Source::Kind>("Stream"));
}

TEST(Source, OptionalFieldsMayBeMissingButIdAndKindMayNot) {
    const auto source = decodeFrom(std::string(sourceJson) + "}", decodeSource);
    EXPECT_FALSE(source.bookmark);
    EXPECT_FALSE(source.note);
    EXPECT_FALSE(source.stream);
    EXPECT_FALSE(source.framing);
    EXPECT_EQ(source.kind, Source::Kind::file);

    EXPECT_THROW(decodeFrom(R"({"group":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","path":"/p","kind":"file","length":1})",
                            decodeSource),
                 json::DecodeError);
    EXPECT_THROW(decodeFrom(R"({"id":"11111111-2222-4333-8444-555555555555","group":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",)"
                            R"("path":"/p","kind":"movie","length":1})",
                            decodeSource),
                 json::DecodeError);
}

// The four bytes 0, 1, 2 and 255 become eight characters: AAEC carries the first three, and /w==
// the last one with its padding. A change in a single byte makes two sources unequal.
TEST(Source, BookmarkIsBase64AndComparedByteForByte) {
    const auto source = decodeFrom(std::string(sourceJson) + R"(,"bookmark":"AAEC/w=="})", decodeSource);
    EXPECT_EQ(source.bookmark, (Bytes{0, 1, 2, 255}));
    EXPECT_EQ(encode(source)["bookmark"], "AAEC/w==");
    Source other = source;
    other.bookmark = Bytes{0, 1, 2, 254};
    EXPECT_NE(source, other);
}

// The name is the last part of the path with its extension and spaces kept, while url() gives the
// full path.
TEST(Source, NameIsTheFileNameOfItsPath) {
    const auto source = decodeFrom(std::string(sourceJson) + "}", decodeSource);
    EXPECT_EQ(source.name(), "Clip 01.mov");
    EXPECT_EQ(source.url(), Path("/a/b/Clip 01.mov"));
}

// An empty markers text counts as present and is kept; a missing key is an error.
TEST(Source, StreamNeedsBothFieldsButMarkersMayBeEmpty) {
    EXPECT_THROW(decodeFrom(R"({"markersName":"m.csv"})", decodeSourceStream), json::DecodeError);
    const auto stream = decodeFrom(R"({"markersName":"m.csv","markers":""})", decodeSourceStream);
    EXPECT_EQ(stream, (Source::Stream{.markersName = "m.csv", .markers = std::string()}));
}

TEST(Source, EveryFieldRoundTrips) {
    Source source{.group = Uuid::random(), .path = "/streams/night.mkv", .bookmark = Bytes{1, 2, 3},
                  .kind = Source::Kind::stream, .length = 3600.5, .note = "climbing",
                  .stream = Source::Stream{.markersName = "night.csv", .markers = std::string("0:10,jump\n")},
                  .framing = Framing{.split = 0.4, .eyes = Spot{.x = 0.7, .y = 0.6}}};
    EXPECT_EQ(decodeFrom(encode(source).dump(), decodeSource), source);
    const SourceGroup group{.name = "Day 1"};
    EXPECT_EQ(decodeFrom(encode(group).dump(), decodeSourceGroup), group);
}

}  // namespace
}  // namespace tarvi
