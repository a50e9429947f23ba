/*
 * Checks how a stored level and mute flag become a symbol and a gain, and how that gain reaches
 * the players that follow a PreviewVolume. A change goes to the store and to the followers, while
 * the signals fire just for a value that differs. Most tests use an in-memory store whose values
 * and write count the test reads directly. The last one goes through Preferences to a real
 * defaults file.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/Editor/Preferences.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeMediaPlayer.h"
#include "app/Support/MemoryVolumeStore.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(PreviewVolume, StoredValuesGiveTheLevelTheSymbolAndTheGain) {
    struct Case {
        std::optional<double> level;
        std::optional<bool> muted;
        double expectedLevel;
        // The symbol follows the level, not the gain: -1 still shows one wave though its gain is
        // 0, while a level of exactly 0, or mute, shows the slash. In the rows 0.2 gives one wave,
        // 0.34 and 0.5 give two, and 0.67 and above give three.
        std::string symbol;
        float gain;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1.0, "speaker.wave.3.fill", 1.0F},
        {0.5, std::nullopt, 0.5, "speaker.wave.2.fill", 0.5F},
        {0.34, false, 0.34, "speaker.wave.2.fill", 0.34F},
        {0.2, false, 0.2, "speaker.wave.1.fill", 0.2F},
        {0.0, false, 0.0, "speaker.slash.fill", 0.0F},
        {0.67, false, 0.67, "speaker.wave.3.fill", 0.67F},
        {0.8, true, 0.8, "speaker.slash.fill", 0.0F},
        // A hand-edited file may hold anything: the level is kept, the sound is never louder
        // than recorded nor inverted.
        {3.0, false, 3.0, "speaker.wave.3.fill", 1.0F},
        {-1.0, false, -1.0, "speaker.wave.1.fill", 0.0F},
        {std::numeric_limits<double>::quiet_NaN(), false, 1.0, "speaker.wave.3.fill", 1.0F},
    };
    for (const auto& c : cases) {
        // The store works on this struct, so the test sees writes here. It is declared before the
        // volume and so outlives it.
        MemoryVolumeStore::Values stored{c.level, c.muted};
        PreviewVolume volume(std::make_unique<MemoryVolumeStore>(stored));
        const std::string label = c.level ? std::to_string(*c.level) : "nothing";
        EXPECT_EQ(volume.level(), c.expectedLevel) << label;
        EXPECT_EQ(volume.muted(), c.muted.value_or(false)) << label;
        EXPECT_EQ(volume.symbol(), c.symbol) << label;
        // The gain is the level held within 0 to 1, or 0 while muted: 3.0 gives 1, and 0.8 muted
        // gives 0 although level() still answers 0.8.
        EXPECT_FLOAT_EQ(volume.gain(), c.gain) << label;
        EXPECT_EQ(stored.writes, 0) << "reading writes nothing";
    }
}

TEST(PreviewVolume, MuteSilencesEveryPlayerAndKeepsTheLevel) {
    FakeClock clock;
    MemoryVolumeStore::Values stored{0.6, false};
    PreviewVolume volume(std::make_unique<MemoryVolumeStore>(stored));
    auto first = std::make_shared<FakeMediaPlayer>(clock);
    auto second = std::make_shared<FakeMediaPlayer>(clock);
    volume.follow(first);
    volume.follow(second);
    // Following a player applies the current gain at once, without waiting for a change.
    EXPECT_EQ(first->volumes.back(), 0.6F);

    volume.setMuted(true);
    EXPECT_EQ(first->volumes.back(), 0.0F);
    EXPECT_EQ(second->volumes.back(), 0.0F);
    EXPECT_EQ(volume.level(), 0.6);
    EXPECT_EQ(stored.level, 0.6);
    EXPECT_EQ(stored.muted, true);

    auto late = std::make_shared<FakeMediaPlayer>(clock);
    volume.follow(late);
    // The whole list is compared, not just its last entry: a player that joins while muted must
    // never be given 0.6 first, or it could sound for a moment.
    EXPECT_EQ(late->volumes, std::vector<float>{0.0F});

    volume.setMuted(false);
    // Muting left the level alone, so unmuting can bring 0.6 back to the players, including the
    // one that joined while muted.
    for (const auto& player : {first, second, late}) EXPECT_EQ(player->volumes.back(), 0.6F);
}

TEST(PreviewVolume, AnEqualValueStillWritesAndAppliesButIsNotSignalled) {
    FakeClock clock;
    MemoryVolumeStore::Values stored{0.5, false};
    PreviewVolume volume(std::make_unique<MemoryVolumeStore>(stored));
    auto player = std::make_shared<FakeMediaPlayer>(clock);
    volume.follow(player);
    int levelSignals = 0;
    int muteSignals = 0;
    QObject::connect(&volume, &PreviewVolume::levelChanged, [&] { ++levelSignals; });
    QObject::connect(&volume, &PreviewVolume::mutedChanged, [&] { ++muteSignals; });

    volume.setLevel(0.5);
    volume.setMuted(false);
    // Both setters write even though neither value changed. The player has three volumes: one from
    // follow() and one from each setter.
    EXPECT_EQ(stored.writes, 2);
    EXPECT_EQ(player->volumes.size(), 3U);
    EXPECT_EQ(levelSignals + muteSignals, 0);

    volume.setLevel(0.7);
    EXPECT_EQ(levelSignals, 1);
    EXPECT_EQ(stored.level, 0.7);
}

TEST(PreviewVolume, APlayerThatIsGoneIsLeftOut) {
    FakeClock clock;
    MemoryVolumeStore::Values stored;
    PreviewVolume volume(std::make_unique<MemoryVolumeStore>(stored));
    auto kept = std::make_shared<FakeMediaPlayer>(clock);
    std::weak_ptr<FakeMediaPlayer> gone;
    {
        auto player = std::make_shared<FakeMediaPlayer>(clock);
        // The weak pointer lets the test see that follow() keeps no ownership: once the block
        // drops the only shared pointer, the player must be gone.
        gone = player;
        volume.follow(player);
    }
    volume.follow(kept);
    EXPECT_TRUE(gone.expired());
    // The level is applied to the followers with one of them already destroyed, which has to be
    // passed over without keeping the others from their gain.
    volume.setLevel(0.3);
    EXPECT_EQ(kept->volumes.back(), 0.3F);
}

TEST(PreviewVolume, KeepsItsValuesInTheUserDefaults) {
    TemporaryFolder folder;
    Defaults defaults(folder.path() / "defaults.json");
    {
        Preferences preferences(defaults);
        // The store is made from the preferences, so the volume is declared after them and
        // destroyed first. The end of the block then leaves both values in the file for the checks
        // below.
        PreviewVolume volume(PreviewVolume::storeIn(preferences));
        EXPECT_EQ(volume.level(), 1.0);
        // Reading the default of 1 does not store it: the key appears in the file only after a
        // level is set.
        EXPECT_FALSE(defaults.number("previewVolume").has_value());
        volume.setLevel(0.25);
        volume.setMuted(true);
    }
    EXPECT_EQ(defaults.number("previewVolume"), 0.25);
    EXPECT_EQ(defaults.boolean("previewMuted"), true);
    Preferences preferences(defaults);
    PreviewVolume again(PreviewVolume::storeIn(preferences));
    EXPECT_EQ(again.level(), 0.25);
    EXPECT_TRUE(again.muted());

    // The defaults hold only numbers: a level that is none leaves the key out and reads as 1.
    again.setLevel(std::numeric_limits<double>::quiet_NaN());
    preferences.flush();
    EXPECT_FALSE(defaults.number("previewVolume").has_value());
    EXPECT_EQ(defaults.boolean("previewMuted"), true);
    // Text under a number's key counts as no level. A new Preferences object is needed to see it,
    // because the earlier one answers from memory.
    defaults.set("previewVolume", "loud");
    Preferences reread(defaults);
    EXPECT_EQ(PreviewVolume(PreviewVolume::storeIn(reread)).level(), 1.0);
}

}  // namespace
}  // namespace tarvi
