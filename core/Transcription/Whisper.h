#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Transcription/Transcriber.h"

namespace tarvi {

// The free engine: whisper.cpp's `whisper-cli`, run on this computer against a ggml model file.
// It writes its segments as JSON next to the WAV file, which is read back and removed.
class Whisper : public Transcriber {
public:
    explicit Whisper(Path model) : model_(std::move(model)) {}

    // ~/.whisper-models/ggml-large-v3-turbo.bin
    static Path standardModel();
    // What the user has to install before whisper can run with the model, or nothing when
    // `whisper-cli` is found and the model file exists. Asks the file system at every call.
    static std::optional<std::string> missing(const Path& model = standardModel());
    // The arguments handed to `whisper-cli` for one file, in their order.
    static std::vector<std::string> arguments(const Path& model, const Path& wav, const std::string& language,
                                              const std::string& hint);

    const Path& model() const { return model_; }

    std::string name() const override { return "whisper (on this computer)"; }
    bool paid() const override { return false; }
    // Lines of whisper's segments (cost 0). Throws Problem when whisper or the model is missing
    // or whisper fails, Cancelled on a stop, FileError or json::DecodeError for its output.
    Transcribed transcribe(const Path& wav, const std::string& language, const std::string& hint,
                           std::stop_token stop) const override;

private:
    Path model_;
};

}  // namespace tarvi
