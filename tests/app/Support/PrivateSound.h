#pragma once

#include <QString>
#include <gtest/gtest.h>

#include <functional>

namespace tarvi {

// Tests that need a sound server: tests/support/private-sound starts one with a null sink; they are
// skipped elsewhere.
class PrivateSound : public testing::Test {
protected:
    void SetUp() override;
};

// Asks the private sound server for `what` (tests/support/private-sound names itself in
// TARVI_PRIVATE_SOUND_SERVER: --stop, --start, --freeze, --thaw, --suspend, --resume) and waits
// for it to be done, doing `meanwhile` as it waits, as the main thread goes on feeding the sound;
// whether it was done.
bool soundServer(const QString& what, const std::function<void()>& meanwhile = [] {});

// Whether the private sound server put its null sink to sleep (as a desktop's server does with an
// idle sink).
bool sinkSleeps();

}  // namespace tarvi
