#include "core/Intake/Intake.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/media/Asset.h"
#include "platform/system/CloudFiles.h"
#include "platform/system/Date.h"
#include "platform/system/DateText.h"
#include "platform/system/UserError.h"
#include "platform/text/NaturalOrder.h"
#include "platform/text/Unicode.h"

namespace tarvi::Intake {

namespace {

std::string extensionOf(const Path& path) {
    const std::string extension = path.extension().string();
    return extension.empty() ? std::string() : Unicode::lower(extension.substr(1));
}

// The file types that count as movies: video containers, not sound-only ones.
constexpr std::string_view movieTypes[] = {
    "3g2", "3gp", "3gp2", "3gpp", "asf", "avi", "dif", "dv", "f4v", "flv", "m1v", "m2t", "m2ts", "m2v",
    "m4v", "mkv", "mov", "mp4", "mpe", "mpeg", "mpg", "mts", "mxf", "ogv", "qt", "ts", "webm", "wmv"};

// Folders that are one document to the user; their inside is never footage to add. Linux knows
// no packages, so these are the ones by convention: our own project and playbook folders and the
// bundles that come from other systems' media tools.
constexpr std::string_view packageExtensions[] = {
    "app", "bundle", "fcpbundle", "imovielibrary", "photoslibrary", "rtfd", "tvplay", "tvproj", "framework"};

bool isPackage(const Path& folder) {
    return std::ranges::find(packageExtensions, extensionOf(folder)) != std::end(packageExtensions);
}

bool isHidden(const Path& path) { return path.filename().string().starts_with('.'); }

void collectFolder(const Path& folder, std::vector<Path>& result) {
    std::error_code error;
    auto entries = std::filesystem::recursive_directory_iterator(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    if (error) return;
    for (auto entry = entries; entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (error) break;
        const Path& path = entry->path();
        if (isHidden(path)) {
            if (entry->is_directory(error)) entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_directory(error) && isPackage(path)) entry.disable_recursion_pending();
        if (isMovie(path)) result.push_back(path);
    }
}

}  // namespace

bool isMovie(const Path& path) {
    return std::ranges::find(movieTypes, extensionOf(path)) != std::end(movieTypes);
}

std::span<const std::string_view> movieExtensions() { return movieTypes; }

std::vector<Path> videos(const std::vector<Path>& paths) {
    std::vector<Path> result;
    for (const Path& path : paths) {
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::exists(status)) continue;
        if (std::filesystem::is_directory(status)) {
            collectFolder(path, result);
        } else if (isMovie(path)) {
            result.push_back(path);
        }
    }
    std::ranges::stable_sort(result, [](const Path& a, const Path& b) { return naturalLess(a.native(), b.native()); });
    return result;
}

std::vector<Measured> lengths(const std::vector<Path>& files, std::vector<std::string>* refused) {
    std::vector<Measured> result;
    const auto cloud = CloudFiles::current();
    for (const Path& file : files) {
        // A cloud file without its contents here is asked for and left out; adding it again a
        // little later finds it.
        if (!cloud->here(file)) {
            cloud->startDownload(file);
            continue;
        }
        try {
            const Asset asset = Asset::load(file);
            if (const auto why = asset.video ? asset.video->undrawable() : std::nullopt) {
                if (refused != nullptr) refused->push_back(file.filename().string() + " cannot be used: " + *why + ".");
                continue;
            }
            const double seconds = asset.duration;
            if (std::isfinite(seconds) && seconds > 0) result.push_back({file, seconds});
        } catch (const UserError&) {
            // Unreadable media is left out without a word; the caller sees it missing.
        }
    }
    return result;
}

std::string groupName(const std::vector<Path>& files) {
    std::set<std::string> folders;
    for (const Path& file : files) folders.insert(file.parent_path().filename().string());
    if (folders.size() == 1) return *folders.begin();
    return "Added " + abbreviatedDateAndShortTime(Date::now());
}

}  // namespace tarvi::Intake
