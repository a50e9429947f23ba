#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/SoundServerClients.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/PulseSoundOutput.h"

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

}  // namespace
}  // namespace tarvi
