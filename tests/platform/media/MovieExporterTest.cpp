#include "platform/media/MovieExporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <span>

#include "platform/media/MovieError.h"
#include "platform/system/Cancelled.h"
#include "platform/system/Files.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"
#include "support/Tones.h"

namespace tarvi {
namespace {

// Frames of flat grey, 32 × 32, at 30 fps.
VideoCompositionSettings greyFrames() {
    VideoCompositionSettings settings;
    settings.frameDuration = {1, 30};
    settings.renderSize = {32, 32};
    settings.compositor = [](const FrameRequest&) {
        graphics::PixelBuffer pixels(32, 32);
        pixels.setOpaque(true);
        return graphics::Image(std::move(pixels));
    };
    return settings;
}

// The sound of a movie exported from `seconds` of one sound file laid whole from its start.
std::vector<float> exportedSound(const Path& source, double seconds, const Path& movie) {
    Composition composition;
    composition.insert(composition.addTrack(TrackKind::sound), source, 0, ticksOf(seconds), 0);
    CompositionRenderer renderer(std::move(composition), greyFrames(), std::nullopt);
    MovieExporter::write(renderer, movie, MovieSettings{}, {});
    return stereoSoundOf(movie);
}

TEST(MovieExporter, CancellingMidwayLeavesThePreviousMovieAndNoPartialFile) {
    TemporaryFolder folder;
    const Path movie = folder.path() / "movie.mp4";
    Files::writeAtomically(movie, "the previous movie");
    std::stop_source stop;
    std::atomic<int> drawn{0};
    Composition composition;
    composition.insertEmpty(0, 3 * kTicksPerSecond);
    VideoCompositionSettings settings = greyFrames();
    // The user cancels while a third of the frames are drawn, some of them already encoded.
    settings.compositor = [&](const FrameRequest&) {
        if (++drawn == 30) stop.request_stop();
        graphics::PixelBuffer pixels(32, 32);
        pixels.setOpaque(true);
        return graphics::Image(std::move(pixels));
    };
    CompositionRenderer renderer(std::move(composition), std::move(settings), std::nullopt);
    EXPECT_THROW(MovieExporter::write(renderer, movie, MovieSettings{}, {}, stop.get_token()), Cancelled);
    EXPECT_GE(drawn, 30);
    EXPECT_LT(drawn, 90);
    EXPECT_EQ(Files::read(movie).size(), 18U);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(MovieExporter, AWriteThatFailsLateNamesTheMovie) {
    TemporaryFolder folder;
    const Path movie = folder.path() / "movie.mp4";
    const Path source = TestMedia::sound();
    Composition composition;
    composition.insert(composition.addTrack(TrackKind::sound), source, 0, ticksOf(2.5), 0);
    CompositionRenderer renderer(std::move(composition), greyFrames(), std::nullopt);
    try {
        const FileSizeLimit full(16 * 1024);
        MovieExporter::write(renderer, movie, MovieSettings{}, {});
        FAIL() << "the movie was written whole";
    } catch (const MovieError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("“movie.mp4” could not be written: ", 0), 0U) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(movie));
}

// The sound is encoded on a thread of its own, a second at a time and a little ahead of the
// pictures: a tone that starts, stops and starts again must come out whole, in place, and end
// with the movie.
TEST(MovieExporter, TheSoundComesOutWholeAtItsTimes) {
    TemporaryFolder folder;
    const Path movie = folder.path() / "movie.mp4";
    Composition composition;
    const int sound = composition.addTrack(TrackKind::sound);
    composition.insert(sound, TestMedia::sound(), 0, ticksOf(1.0), ticksOf(0.5));
    composition.insert(sound, TestMedia::sound(), 0, ticksOf(1.0), ticksOf(3.5));
    composition.insertEmpty(ticksOf(4.5), ticksOf(0.5));
    CompositionRenderer renderer(std::move(composition), greyFrames(), std::nullopt);
    MovieExporter::write(renderer, movie, MovieSettings{}, {});

    const std::vector<float> heard = stereoSoundOf(movie);
    EXPECT_NEAR(static_cast<double>(heard.size()), 2 * 5.0 * 48000, 2 * 1024);
    // How loud a tenth of a second from `seconds` on is, on the left.
    const auto loudness = [&](double seconds) {
        const auto first = static_cast<std::size_t>(seconds * 48000);
        double sum = 0;
        for (std::size_t i = first; i < first + 4800 && 2 * i < heard.size(); ++i) sum += heard[2 * i] * heard[2 * i];
        return std::sqrt(sum / 4800);
    };
    for (double at : {0.0, 0.3, 1.6, 2.0, 2.5, 3.0, 3.3, 4.6, 4.85}) EXPECT_LT(loudness(at), 0.01) << at;
    for (double at : {0.6, 1.0, 1.35, 3.6, 4.0, 4.35}) EXPECT_GT(loudness(at), 0.05) << at;
}

// Each channel is written as it was recorded, up to two: one channel to both sides at its level,
// two kept apart, more folded to two, and nothing louder than its source.
TEST(MovieExporter, TheSoundKeepsItsChannelsAndTheirLevels) {
    TemporaryFolder folder;
    struct Tone {
        int channel;
        double frequency;
        double amplitude;  // 0: absent
    };
    struct Case {
        const char* name;
        const char* channels;  // aevalsrc's expressions
        std::vector<Tone> heard;
    };
    const auto sine = [](double amplitude, int frequency) {
        return std::to_string(amplitude) + "*sin(2*PI*" + std::to_string(frequency) + "*t)";
    };
    const std::string dualMono = sine(0.8, 440) + "|" + sine(0.8, 440);
    const std::string stereo = sine(0.8, 440) + "|" + sine(0.25, 660);
    const std::string mono = sine(0.8, 440);
    // Front left, right and centre of 5.1; the centre is heard 3 dB down on both sides.
    const std::string surround = sine(0.5, 440) + "|" + sine(0.25, 660) + "|" + sine(0.4, 880) + "|0|0|0";
    for (const auto& [name, channels, heard] : std::vector<Case>{
             {"stereo", stereo.c_str(), {{0, 440, 0.8}, {0, 660, 0}, {1, 660, 0.25}, {1, 440, 0}}},
             {"dual mono", dualMono.c_str(), {{0, 440, 0.8}, {1, 440, 0.8}}},
             {"mono", mono.c_str(), {{0, 440, 0.8}, {1, 440, 0.8}}},
             {"5.1", surround.c_str(),
              {{0, 440, 0.5}, {1, 660, 0.25}, {0, 660, 0}, {1, 440, 0}, {0, 880, 0.4 * M_SQRT1_2}, {1, 880, 0.4 * M_SQRT1_2}}},
         }) {
        SCOPED_TRACE(name);
        const Path source = folder.path() / "source.wav";
        const std::string layout = std::string(name) == "5.1" ? ":c=5.1" : "";
        TestMedia::ffmpeg("-f lavfi -i 'aevalsrc=" + std::string(channels) + layout + ":s=48000:d=3' -c:a pcm_f32le '" +
                          source.string() + "'");
        const auto sound = exportedSound(source, 3, folder.path() / "movie.mp4");
        for (const auto& [channel, frequency, amplitude] : heard) {
            const double level = toneLevel(std::span<const float>(sound).subspan(2 * 48000, 2 * 48000), channel, frequency);
            if (amplitude == 0) {
                EXPECT_LT(level, 0.01) << channel << " " << frequency;
            } else {
                EXPECT_NEAR(20 * std::log10(level / amplitude), 0, 1) << channel << " " << frequency;
            }
        }
        // Away from the encoder's own ringing where a loud tone begins from nothing.
        float peak = 0;
        for (std::size_t i = 2 * 24000; i < 2 * 120000 && i < sound.size(); ++i) peak = std::max(peak, std::abs(sound[i]));
        EXPECT_LE(peak, 1.0F);
    }
}

// A beep on the first sample of every second of a source, at each rate sound is commonly recorded
// at, is written within 20 ms of its second to the end of the movie: the source laid whole, and
// cut into seconds, each of which is read from a seek into the file.
TEST(MovieExporter, TheSoundKeepsItsTimeAtEveryRate) {
    TemporaryFolder folder;
    constexpr int seconds = 10;
    for (const int rate : {8000, 44100, 48000, 96000}) {
        const Path source = folder.path() / "beeps.m4a";
        TestMedia::ffmpeg("-f lavfi -i 'aevalsrc=if(lt(mod(t\\,1)\\,0.02)\\,0.5*sin(2*PI*1000*t)\\,0):s=" +
                          std::to_string(rate) + ":d=" + std::to_string(seconds) + "' -c:a aac '" + source.string() + "'");
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(std::to_string(rate) + (cut ? " Hz, cut" : " Hz, whole"));
            Composition composition;
            const int track = composition.addTrack(TrackKind::sound);
            if (cut) {
                for (int second = 0; second < seconds; ++second)
                    composition.insert(track, source, ticksOf(second), ticksOf(1), ticksOf(second));
            } else {
                composition.insert(track, source, 0, ticksOf(seconds), 0);
            }
            CompositionRenderer renderer(std::move(composition), greyFrames(), std::nullopt);
            const Path movie = folder.path() / "movie.mp4";
            MovieExporter::write(renderer, movie, MovieSettings{}, {});
            const auto sound = stereoSoundOf(movie);
            for (int second = 0; second < seconds; ++second) {
                // The beep's first sample: where the left side first passes a fifth of full scale
                // from a little before its second.
                std::size_t at = static_cast<std::size_t>(std::max(0.0, second - 0.3) * 48000);
                while (2 * at < sound.size() && std::abs(sound[2 * at]) < 0.2F) ++at;
                EXPECT_NEAR(static_cast<double>(at) / 48000, second, 0.02) << second;
            }
        }
    }
}

// How many of the process's open files lie in the folder.
int filesOpenIn(const Path& folder) {
    int open = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const Path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder) ++open;
    }
    return open;
}

// A video of twenty half-second cuts, each of a source of its own with picture and sound, a
// picture track and a sound track per source: the picture decoders are held to the cache's 8
// (one more while one is replaced), and the sound holds only the file it is hearing. Sampled
// each time a frame is drawn, the sound a little ahead of the pictures.
TEST(MovieExporter, AnExportOfManySourcesHoldsFewOpen) {
    TemporaryFolder folder;
    const Path sources = std::filesystem::canonical(folder.path()) / "sources";
    std::filesystem::create_directory(sources);
    TestMedia::ffmpeg("-f lavfi -i testsrc=s=32x32:r=30:d=0.6 -f lavfi -i sine=sample_rate=48000:d=0.6 "
                      "-c:v libx264 -pix_fmt yuv420p -c:a aac '" + (sources / "0.mp4").string() + "'");
    constexpr int kSources = 20;
    for (int i = 1; i < kSources; ++i)
        std::filesystem::copy_file(sources / "0.mp4", sources / (std::to_string(i) + ".mp4"));

    Composition composition;
    VideoCompositionSettings settings = greyFrames();
    for (int i = 0; i < kSources; ++i) {
        const Path source = sources / (std::to_string(i) + ".mp4");
        const TickRange cut{ticksOf(0.5 * i), ticksOf(0.5)};
        const int picture = composition.addTrack(TrackKind::picture);
        composition.insert(picture, source, 0, cut.duration, cut.start);
        composition.insert(composition.addTrack(TrackKind::sound), source, 0, cut.duration, cut.start);
        settings.instructions.push_back(std::make_shared<const CompositionInstruction>(cut, std::vector{picture}));
    }
    std::mutex lock;
    int most = 0;
    int shown = 0;
    settings.compositor = [&](const FrameRequest& request) {
        if (request.instruction() && request.sourceFrame(request.instruction()->requiredSourceTrackIds.front())) {
            const int open = filesOpenIn(sources);
            std::lock_guard guard(lock);
            most = std::max(most, open);
            ++shown;
        }
        graphics::PixelBuffer pixels(32, 32);
        pixels.setOpaque(true);
        return graphics::Image(std::move(pixels));
    };
    CompositionRenderer renderer(std::move(composition), std::move(settings), std::nullopt);
    const Path movie = folder.path() / "movie.mp4";
    MovieExporter::write(renderer, movie, MovieSettings{}, {});

    EXPECT_EQ(shown, 300);
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 10);
    EXPECT_NEAR(static_cast<double>(stereoSoundOf(movie).size()), 2 * 10.0 * 48000, 2 * 1024);
}

}  // namespace
}  // namespace tarvi
