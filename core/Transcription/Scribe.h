#pragma once

#include <string>
#include <vector>

#include "core/AI/OpenRouterAddress.h"
#include "core/Transcription/Transcriber.h"

namespace tarvi {

// The paid engine: ElevenLabs Scribe through OpenRouter's audio transcription endpoint. The whole
// WAV file goes up base64-encoded in one JSON request; the timed words that come back are
// grouped into caption-sized lines here.
class Scribe : public Transcriber {
public:
    // A word of the reply, in seconds from the start of the WAV file.
    struct Word {
        std::string text;
        double start = 0;
        double end = 0;
    };

    static constexpr const char* standardModel = "elevenlabs/scribe-v2";

    // key: the OpenRouter key (empty: none); model: the OpenRouter id of the speech model;
    // address: where OpenRouter is (the user's setting unless given).
    Scribe(std::string key, std::string model, std::string address = openRouterAddress())
        : key_(std::move(key)), model_(std::move(model)), address_(std::move(address)) {}

    // Groups words, in their order, into lines: a word joins the last line when it follows
    // closely and the line stays short; English words get a space between them, Thai, Chinese
    // or Japanese ones none.
    static std::vector<TimedText> lines(const std::vector<Word>& words);

    const std::string& model() const { return model_; }

    std::string name() const override { return "ElevenLabs Scribe (OpenRouter)"; }
    bool paid() const override { return true; }
    // The hint is not sent. Throws Problem without a key or for a reply without timed words,
    // FileError, NetworkError, json::DecodeError for a reply that is not JSON, Cancelled.
    Transcribed transcribe(const Path& wav, const std::string& language, const std::string& hint,
                           std::stop_token stop) const override;

private:
    std::string key_;
    std::string model_;
    std::string address_;
};

}  // namespace tarvi
