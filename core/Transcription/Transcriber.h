#pragma once

#include <stop_token>
#include <string>

#include "core/Transcription/Transcribed.h"
#include "platform/system/Files.h"

namespace tarvi {

// A transcription engine: turns a 16 kHz mono WAV file into timed lines. Implementations hold
// no state between calls, so one engine may serve several threads at once.
class Transcriber {
public:
    virtual ~Transcriber() = default;

    // The engine's display name.
    virtual std::string name() const = 0;
    // True when each use costs money.
    virtual bool paid() const = 0;
    // Transcribes the whole file, spoken in language (a code such as "th"), with a free-text
    // hint. Blocks until done; a stop request ends it with Cancelled.
    virtual Transcribed transcribe(const Path& wav, const std::string& language, const std::string& hint,
                                   std::stop_token stop) const = 0;
};

}  // namespace tarvi
