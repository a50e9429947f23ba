/*
 * Transcribes a WAV file on this computer by running whisper's command-line program and reading
 * the JSON file it writes. transcribe() first asks missing() whether the program and the model are
 * there, then builds the command with arguments(), runs it through Tool::run() and has linesOf()
 * read the result. The WAV path ties the steps together, since the output's name is derived from
 * it in two places.
 */
#include "core/Transcription/Whisper.h"

#include "core/Playbooks/Problem.h"
#include "core/Transcription/Tool.h"
#include "platform/json/Json.h"
#include "platform/system/HomeFolder.h"
#include "platform/system/TemporaryPath.h"
#include "platform/text/Unicode.h"
#include "platform/text/Utf8Repair.h"

namespace tarvi {

namespace {

constexpr const char* program = "whisper-cli";
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// The segment text without replacement characters and blanks at its ends.
std::string cleaned(std::string text) {
    // The search resumes at the place of the removal, because the rest of the text has moved up to
    // it; neighbouring replacement characters are thus all caught.
    for (auto found = text.find(replacementCharacter); found != std::string::npos;
         found = text.find(replacementCharacter, found)) {
        text.erase(found, replacementCharacter.size());
    }
    return std::string(Unicode::trimWhiteSpace(text));
}

// whisper's JSON: {"transcription": [{"offsets": {"from": ms, "to": ms}, "text": "..."}, ...]}.
std::vector<TimedText> linesOf(const Bytes& output) {
    // Broken UTF-8 is repaired before parsing; cleaned() then takes replacement characters out of
    // each segment's text.
    const auto document = json::parse(repairUtf8(textOf(output)));
    const json::Reader root(document);
    std::vector<TimedText> lines;
    for (const auto& segment : root["transcription"].elements()) {
        const auto offsets = segment["offsets"];
        const double from = offsets["from"].number();
        const double to = offsets["to"].number();
        auto text = cleaned(segment["text"].string());
        if (text.empty()) continue;
        // whisper counts in milliseconds, TimedText in seconds: 1500 becomes 1.5.
        lines.push_back({from / 1000, to / 1000, std::move(text)});
    }
    return lines;
}

}  // namespace

Path Whisper::standardModel() { return homeFolder() / ".whisper-models" / "ggml-large-v3-turbo.bin"; }

// Gives the message to show the user, or nothing when whisper can run. The program is checked
// before the model, so with both absent only the first is named.
std::optional<std::string> Whisper::missing(const Path& model) {
    if (!Tool::find(program)) {
        // Short enough to show whole in the window's one-line toast; the build steps are in the README.
        return "whisper is not installed: see \"Transcription\" in the README";
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(model, error)) return std::nullopt;
    // The download command below fetches the standard model to its standard place, so it would not
    // help with another path; that one is only named.
    if (model != standardModel()) return "whisper's model " + model.string() + " is missing.";
    return "whisper's model is missing. In a terminal: mkdir -p ~/.whisper-models && curl -L -o "
           "~/.whisper-models/ggml-large-v3-turbo.bin "
           "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-large-v3-turbo.bin";
}

std::vector<std::string> Whisper::arguments(const Path& model, const Path& wav, const std::string& language,
                                            const std::string& hint) {
    // -ml 60 keeps segments to about 60 characters, caption size. -oj asks for JSON and -of names
    // the output without its extension: for /tmp/a.wav whisper gets /tmp/a and writes /tmp/a.json.
    // transcribe() works out the same name, so the two must change together.
    std::vector<std::string> list = {"-m", model.string(), "-f", wav.string(), "-l", language,
                                     "-np", "-ml", "60", "-oj", "-of", Path(wav).replace_extension().string()};
    if (!hint.empty()) {
        list.emplace_back("--prompt");
        list.push_back(hint);
    }
    return list;
}

Transcribed Whisper::transcribe(const Path& wav, const std::string& language, const std::string& hint,
                                std::stop_token stop) const {
    if (auto problem = missing(model_)) throw Problem(*problem);
    const auto list = arguments(model_, wav, language, hint);
    // whisper writes "<wav without .wav>.json"; it goes on every path once whisper has run.
    const TemporaryPath output(Path(wav).replace_extension(".json"));
    Tool::run(program, list, stop);
    // The cost is 0 because nothing is paid for a local run. The request text is the program's
    // name followed by its arguments, the hint included.
    Transcribed result{linesOf(Files::read(output.path())), 0, program};
    for (const auto& argument : list) result.request += " " + argument;
    return result;
}

}  // namespace tarvi
