#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/SoundServerClients.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/Tones.h"

namespace tarvi {
namespace {

// What the process writes to its standard error while it lives.
class WrittenToTheLog {
public:
    WrittenToTheLog() { testing::internal::CaptureStderr(); }
    ~WrittenToTheLog() { lines(); }
    WrittenToTheLog(const WrittenToTheLog&) = delete;
    WrittenToTheLog& operator=(const WrittenToTheLog&) = delete;

    // The lines written so far; nothing more is caught after.
    const std::vector<std::string>& lines() {
        if (!taken_) {
            std::istringstream written(testing::internal::GetCapturedStderr());
            for (std::string line; std::getline(written, line);) lines_.push_back(line);
            taken_ = true;
        }
        return lines_;
    }

private:
    bool taken_ = false;
    std::vector<std::string> lines_;
};

std::ptrdiff_t linesReading(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// Hands an output a long tone as fast as it takes it, a call at a time.
class TonePlayer {
public:
    TonePlayer(SoundOutput& output, double frequency) : output_(output), tone_(twoTones(20, frequency, frequency, 0.3)) {}

    void playOn() {
        handed_ += output_.write(std::span<const float>(tone_).subspan(std::min(handed_, tone_.size())));
        output_.played();
    }

private:
    SoundOutput& output_;
    std::vector<float> tone_;
    std::size_t handed_ = 0;
};

// The outputs of the whole program (two viewers of a window and the library's listen) are one
// client of the server, their streams told apart by name, before the server goes and after it
// comes back; the log tells once that it went and once that it came back, not once an output.
TEST_F(PrivateSound, TheProgramsOutputsAreOneClientOfTheServerTellingItsLossAndReturnOnce) {
    WrittenToTheLog log;
    QtClock clock;
    const std::vector<std::string> names{"Interview - Source Viewer", "Interview - Video Viewer", "Sound Browser"};
    std::vector<std::unique_ptr<PulseSoundOutput>> outputs;
    for (const std::string& name : names) outputs.push_back(std::make_unique<PulseSoundOutput>(clock, name));
    const auto streaming = [&](bool are) {
        return std::all_of(outputs.begin(), outputs.end(),
                           [are](const auto& output) { return output->streaming() == are; });
    };
    // The server lists a client and its streams a moment after they are made, or gone.
    std::optional<std::vector<std::vector<std::string>>> clients;
    const auto oneClientWithEveryStream = [&] {
        return waitFor([&] {
            clients = soundServerClients("Tarvi");
            return clients == std::vector<std::vector<std::string>>{names};
        }, 10000);
    };

    ASSERT_TRUE(waitFor([&] { return streaming(true); }, 10000));
    EXPECT_TRUE(oneClientWithEveryStream()) << (clients ? clients->size() : 0) << " clients";
    ASSERT_TRUE(soundServer("--stop"));
    ASSERT_TRUE(waitFor([&] { return streaming(false); }, 10000));
    ASSERT_TRUE(soundServer("--start"));
    ASSERT_TRUE(waitFor([&] { return streaming(true); }, 10000)) << "not back with the server";
    EXPECT_TRUE(oneClientWithEveryStream()) << (clients ? clients->size() : 0) << " clients with the server back";

    outputs.clear();
    const std::vector<std::string>& lines = log.lines();
    EXPECT_EQ(linesReading(lines, "tarvi: no sound server answers: sound goes on silent until one does"), 1);
    EXPECT_EQ(linesReading(lines, "tarvi: the sound server answers again: sound goes on"), 1);
}

// An output let go while the server owes it an answer (a report on its stream, asked for as it
// plays, with the server frozen) is not called when the answer comes after it is gone, and the
// other output on the program's connection plays on. (With one output the connection would end
// with it and take the answer along.) Run in the sanitizer build, which stops at a freed output
// being called.
TEST_F(PrivateSound, AnOutputLetGoWhileTheServerOwesItAnAnswerIsNotCalledAfterIt) {
    QtClock clock;
    auto first = std::make_unique<PulseSoundOutput>(clock, "First");
    PulseSoundOutput second(clock, "Second");
    ASSERT_TRUE(waitFor([&] { return first->streaming() && second.streaming(); }, 10000));
    TonePlayer firstTone(*first, 440);
    first->start();
    ASSERT_TRUE(waitFor([&] {
        firstTone.playOn();
        return first->played() >= 0.3;
    }, 10000));

    ASSERT_TRUE(soundServer("--freeze", [&] { firstTone.playOn(); }));
    // Played on into the freeze, the output awaits a report the server has yet to answer: one asked
    // before the freeze, or, if that was answered first, one asked now.
    firstTone.playOn();
    firstTone.playOn();
    first.reset();
    TonePlayer secondTone(second, 1000);
    ASSERT_TRUE(soundServer("--thaw", [&] { secondTone.playOn(); }));

    second.start();
    EXPECT_TRUE(waitFor([&] {
        secondTone.playOn();
        return second.played() >= 0.5;
    }, 10000)) << "the other output fell silent";
    EXPECT_TRUE(second.streaming());
    second.stop();
}

// A stream the server ends alone (a desktop's mixer, `pacmd kill-sink-input`) is made again alone:
// the connection stands and the other output plays on with its stream, the log names the stream's
// loss and its return once each, not a server that no longer answers, and the ended stream's run
// is heard again.
TEST_F(PrivateSound, AStreamTheServerEndsIsMadeAgainAloneWhileTheOtherPlaysOn) {
    WrittenToTheLog log;
    QtClock clock;
    PulseSoundOutput first(clock, "First");
    PulseSoundOutput second(clock, "Second");
    ASSERT_TRUE(waitFor([&] { return first.streaming() && second.streaming(); }, 10000));
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    TonePlayer firstTone(first, 440);
    TonePlayer secondTone(second, 1000);
    bool secondAlwaysStreaming = true;
    const auto playOn = [&] {
        firstTone.playOn();
        secondTone.playOn();
        secondAlwaysStreaming = secondAlwaysStreaming && second.streaming();
    };
    first.start();
    second.start();
    ASSERT_TRUE(waitFor([&] {
        playOn();
        return first.played() >= 0.3 && second.played() >= 0.3;
    }, 10000));

    const double killedAt = steadyNow();
    ASSERT_TRUE(killSoundServerStream("First", playOn));
    ASSERT_TRUE(waitFor([&] {
        playOn();
        return first.streaming();
    }, 10000)) << "the ended stream was not made again";
    const std::size_t remadeFrom = recorder.frames();
    ASSERT_TRUE(waitFor([&] {
        playOn();
        return steadyNow() >= killedAt + 1.5 && recorder.frames() >= remadeFrom + SoundOutput::kRate / 2;
    }, 10000));
    first.stop();
    second.stop();

    EXPECT_TRUE(secondAlwaysStreaming) << "the other output lost its stream";
    const std::vector<float> recorded = recorder.samples();
    const std::span<const float> remade = std::span<const float>(recorded).subspan(remadeFrom * SoundOutput::kChannels);
    EXPECT_GT(toneLevel(remade, 0, 440), 0.1) << "the ended stream's run was not heard again";
    EXPECT_GT(toneLevel(remade, 0, 1000), 0.2) << "the other output was not heard";
    const std::vector<std::string>& lines = log.lines();
    EXPECT_EQ(linesReading(lines, "tarvi: the sound server ended the stream \"First\" (Entity killed): its sound goes "
                                  "on silent until it is made again"),
              1);
    EXPECT_EQ(linesReading(lines, "tarvi: the stream \"First\" is made again: its sound goes on"), 1);
    EXPECT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
}

}  // namespace
}  // namespace tarvi
