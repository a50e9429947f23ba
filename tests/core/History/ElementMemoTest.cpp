#include <gtest/gtest.h>

#include "core/Format/ClipJson.h"
#include "core/History/ElementMemo.h"

namespace tarvi {
namespace {

using ClipMemo = ElementMemo<Clip, decodeClip>;

std::string wholeList(const std::vector<Clip>& clips, json::Style style = json::Style::compact) {
    return json::dump(json::array(clips, [](const Clip& clip) { return encode(clip); }), style);
}

std::vector<Clip> someClips() {
    std::vector<Clip> clips;
    for (int i = 0; i < 5; ++i)
        clips.push_back(Clip{.number = i + 1, .source = Uuid::random(), .start = i * 2.0, .end = i * 2.0 + 1.5});
    return clips;
}

TEST(ElementMemo, CodesExactlyAsTheWholeListAfterChanges) {
    ClipMemo memo;
    auto clips = someClips();
    EXPECT_EQ(memo.encodeList(clips), wholeList(clips));
    clips[2].name = "The jump";
    clips.erase(clips.begin());
    clips.push_back(Clip{.number = 9});
    clips.push_back(clips[0]);  // the same id twice
    clips.back().rating = -1;
    const auto text = memo.encodeList(clips);
    EXPECT_EQ(text, wholeList(clips));
    EXPECT_EQ(memo.decodeList(text), clips);
    EXPECT_EQ(memo.encodeList({}), "[]");
}

// Counts how often the memo lets go of it.
struct CountingLock {
    int unlocks = 0;
    bool held = true;
    void unlock() {
        ++unlocks;
        held = false;
    }
    void lock() { held = true; }
};

TEST(ElementMemo, NewRecordsAreCodedWithTheLockLetGo) {
    ClipMemo memo;
    auto clips = someClips();
    CountingLock lock;
    EXPECT_EQ(memo.encodeList(clips, lock), wholeList(clips));
    EXPECT_EQ(lock.unlocks, 1);
    EXPECT_TRUE(lock.held);
    // Every record held: the lock is kept throughout.
    EXPECT_EQ(memo.encodeList(clips, lock), wholeList(clips));
    EXPECT_EQ(lock.unlocks, 1);
    clips[1].rating = 2;
    clips.push_back(clips[0]);  // the same id twice, each as it is
    clips.back().name = "Again";
    EXPECT_EQ(memo.encodeList(clips, lock), wholeList(clips));
    EXPECT_EQ(lock.unlocks, 2);
    EXPECT_EQ(memo.encodeList(clips), wholeList(clips));
}

TEST(ElementMemo, DecodesAnyArrayTextAndRefusesWhatIsNoList) {
    ClipMemo memo;
    const auto clips = someClips();
    const auto spaced = wholeList(clips, json::Style::pretty);
    EXPECT_EQ(memo.decodeList(spaced), clips);
    EXPECT_EQ(memo.decodeList(spaced), clips);  // now from what it remembers
    // Texts remembered from decoding are not taken for the encoder's own.
    EXPECT_EQ(memo.encodeList(clips), wholeList(clips));
    for (const std::string_view damaged : {"", "{}", "[1]", "[{}]", "[", "[{\"number\": 1}] x"})
        EXPECT_THROW(memo.decodeList(damaged), json::DecodeError) << damaged;
}

}  // namespace
}  // namespace tarvi
