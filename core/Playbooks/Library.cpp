/*
 * Finds the folders of the user's library, keeps the saved caption styles, lists sound files and
 * brings cloud files to this computer. The other paths build on folder(), which tries the
 * override, then the setting, then the default. Styles are read strictly by readStyles(), which a
 * change of the list should start from, while styles() turns a user error into an empty list. For
 * cloud files, ask() starts a download and fetch() waits for it by polling.
 */
#include "core/Playbooks/Library.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "core/Format/CaptionStyleJson.h"
#include "platform/json/Json.h"
#include "platform/system/CloudFiles.h"
#include "platform/system/Folders.h"
#include "platform/system/UserError.h"
#include "platform/text/NaturalOrder.h"

namespace tarvi::Library {

namespace {

// Guards overrideFolder. override() hands out a copy, so no caller holds on to the folder outside
// the lock.
std::mutex overrideMutex;
std::optional<Path> overrideFolder;

Path home() {
    // An empty HOME counts as unset; then the user's account record decides, and the root folder
    // is the last resort.
    if (const char* path = std::getenv("HOME"); path && *path) return path;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return "/";
}

// A folder setting counts when it is present and not empty; it is taken exactly as written.
std::optional<Path> setting(const Defaults& settings, const char* key) {
    auto value = settings.string(key);
    if (!value || value->empty()) return std::nullopt;
    return Path(*value);
}

std::string lowerExtension(const Path& path) {
    auto extension = path.extension().string();
    // extension() keeps its dot, which the sets of extensions do not have: "Take.WAV" gives "wav".
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::vector<std::filesystem::directory_entry> entriesOrNothing(const Path& folder) {
    try {
        return Folders::entries(folder);
    } catch (const UserError&) {
        return {};
    }
}

}  // namespace

std::optional<Path> override() {
    std::lock_guard lock(overrideMutex);
    return overrideFolder;
}

void setOverride(std::optional<Path> folder) {
    std::lock_guard lock(overrideMutex);
    overrideFolder = std::move(folder);
}

Path folder(const Defaults& settings) {
    if (auto chosen = override()) return *chosen;
    if (auto chosen = setting(settings, "libraryFolder")) return *chosen;
    return home() / "Videos" / "Tarvi";
}

Path playbooks(const Defaults& settings) { return folder(settings) / "Playbooks"; }

Path sounds(const Defaults& settings) {
    if (!override())
        if (auto chosen = setting(settings, "soundsFolder")) return *chosen;
    return folder(settings) / "Sounds";
}

Path music(const Defaults& settings) {
    if (!override())
        if (auto chosen = setting(settings, "musicFolder")) return *chosen;
    return folder(settings) / "Music";
}

Path stylesFile(const Defaults& settings) { return folder(settings) / "Caption Styles.json"; }

std::vector<CaptionStyle> styles(const Defaults& settings) {
    try {
        return readStyles(settings);
    } catch (const UserError&) {
        // A file that does not read whole: no saved styles.
        return {};
    }
}

std::vector<CaptionStyle> readStyles(const Defaults& settings) {
    std::string text;
    try {
        text = Files::readText(stylesFile(settings));
    } catch (const FileError& error) {
        // Only a missing file means no styles. Other errors, such as a refused permission, go on
        // to the caller, who would otherwise save a new list over styles that are still there.
        if (error.errorNumber() == ENOENT) return {};
        throw;
    }
    // Blank text is not valid JSON, so it is answered before the parser sees it.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    return json::Reader(json::parse(text)).list([](const json::Reader& style) { return decodeCaptionStyle(style); });
}

void saveStyles(const std::vector<CaptionStyle>& styles, const Defaults& settings) {
    Files::makeFolders(folder(settings));
    const auto list = json::array(styles, [](const CaptionStyle& style) { return encode(style); });
    Files::writeAtomically(stylesFile(settings), json::dump(list, json::Style::pretty));
}

const std::set<std::string>& audio() {
    static const std::set<std::string> extensions{"wav", "mp3", "m4a", "aif", "aiff", "caf", "flac", "ogg"};
    return extensions;
}

std::vector<AudioFile> audioFiles(const Path& folder) {
    std::vector<AudioFile> out;
    for (const auto& entry : entriesOrNothing(folder)) {
        std::error_code error;
        // An entry that cannot be tested is treated as a file and judged by its extension.
        if (entry.is_directory(error) && !error) {
            const auto name = entry.path().filename().string();
            for (const auto& inner : entriesOrNothing(entry.path()))
                if (audio().contains(lowerExtension(inner.path()))) out.push_back({name, inner.path()});
        } else if (audio().contains(lowerExtension(entry.path()))) {
            out.push_back({"", entry.path()});
        }
    }
    // Folders are compared both ways, and the file names decide only when neither comes first. The
    // empty folder name puts the top files first, and natural order puts "Kick 2.wav" before "Kick
    // 10.wav".
    std::stable_sort(out.begin(), out.end(), [](const AudioFile& a, const AudioFile& b) {
        if (naturalLess(a.folder, b.folder)) return true;
        if (naturalLess(b.folder, a.folder)) return false;
        return naturalLess(a.file.filename().string(), b.file.filename().string());
    });
    return out;
}

bool here(const Path& file) { return CloudFiles::current()->here(file); }

// More than a test: each call for an absent file starts its download, so use here() to look
// without that effect.
bool ask(const Path& file) {
    const auto cloud = CloudFiles::current();
    if (cloud->here(file)) return true;
    cloud->startDownload(file);
    return false;
}

// Goes through the whole list instead of stopping at the first absent file, so one call requests
// all the missing ones.
std::vector<Path> away(const std::vector<Path>& files) {
    std::vector<Path> out;
    for (const auto& file : files)
        if (!ask(file)) out.push_back(file);
    return out;
}

bool fetch(const Path& file, double limit, std::stop_token stop) {
    // Asks once; the loop below only looks with here(), so the wait does not request the download
    // again.
    if (ask(file)) return true;
    // A limit that is not a finite positive number waits not at all.
    const double polls = std::isfinite(limit) && limit > 0 ? std::floor(limit * 4) : 0;
    // Four polls a second: a limit of 2.6 gives floor(10.4) = 10 polls, or 2.5 seconds, and one
    // under 0.25 gives none. The cap keeps a huge limit within what the cast can hold.
    const auto count = static_cast<long long>(std::min(polls, 1.0e9));
    std::mutex mutex;
    std::condition_variable_any wake;
    for (long long i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        // Nothing notifies this condition, and the predicate is false throughout, so a spurious
        // wake-up does not shorten the wait. It ends after a quarter second or at once on a stop
        // request.
        wake.wait_for(lock, stop, std::chrono::milliseconds(250), [] { return false; });
        // Tested before the file, so a stopped wait gives false even if the file has just arrived.
        if (stop.stop_requested()) return false;
        if (here(file)) return true;
    }
    return false;
}

}  // namespace tarvi::Library
