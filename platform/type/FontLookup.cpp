/*
 * Answers questions about installed fonts through fontconfig and converts weight traits to CSS
 * weights. Both font queries list fonts with only their family names loaded and compare names by
 * folded. isInstalled keeps its answers, "no" included, in a map guarded by a mutex, whereas
 * installedFamilies queries fontconfig at each call and weightFor is plain arithmetic.
 */
#include "platform/type/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarvi::type::FontLookup {
namespace {

// One deleter with an overload for each fontconfig handle, so that early returns release them too.
struct FcDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Lowercases byte by byte; the unsigned char parameter matters because std::tolower is undefined
// for other negative values.
std::string folded(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The listed fonts are checked again here by comparing each of their family names with the wanted
// one, since a font may carry several, such as localized ones.
bool lookUp(const std::string& family) {
    const std::unique_ptr<FcPattern, FcDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    const std::unique_ptr<FcObjectSet, FcDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    const std::unique_ptr<FcFontSet, FcDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) return false;
    const std::string wanted = folded(family);
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
            if (folded(reinterpret_cast<const char*>(name)) == wanted) return true;
    }
    return false;
}

}  // namespace

bool isInstalled(std::string_view family) {
    if (family.empty()) return false;
    static std::mutex mutex;
    static std::map<std::string, bool> known;
    // Spellings that differ only in case share one entry.
    const std::string key = folded(family);
    {
        const std::lock_guard lock(mutex);
        if (const auto found = known.find(key); found != known.end()) return found->second;
    }
    // The lookup runs without the lock, so a slow query does not hold up other threads. Two
    // threads may then look up the same name, and the later write replaces the earlier.
    const bool installed = lookUp(std::string(family));
    const std::lock_guard lock(mutex);
    known[key] = installed;
    return installed;
}

std::vector<std::string> installedFamilies() {
    FcInitBringUptoDate();
    const std::unique_ptr<FcPattern, FcDeleter> pattern(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, FcDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    const std::unique_ptr<FcFontSet, FcDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    std::vector<std::string> families;
    if (!fonts) return families;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
            families.emplace_back(reinterpret_cast<const char*>(name));
    }
    // Ties are broken by the raw bytes, so that identical names end up side by side, as
    // std::unique needs. "Foo" and "foo" both stay.
    std::ranges::sort(families, [](const std::string& a, const std::string& b) {
        const std::string left = folded(a), right = folded(b);
        return left != right ? left < right : a < b;
    });
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

int weightFor(double trait) {
    static constexpr std::pair<double, double> steps[] = {{-0.8, 100}, {-0.6, 200}, {-0.4, 300}, {0, 400}, {0.23, 500},
                                                          {0.3, 600},  {0.4, 700},  {0.56, 800}, {0.62, 900}};
    // NaN would fail each comparison below and come out as 900, so it is caught here.
    if (std::isnan(trait) || trait <= steps[0].first) return 100;
    for (std::size_t i = 1; i < std::size(steps); ++i) {
        const auto [x1, w1] = steps[i];
        if (trait <= x1) {
            const auto [x0, w0] = steps[i - 1];
            // Interpolates between neighbouring steps: 0.1 lies between 0 and 0.23, so 400 + 100 ×
            // 0.1 / 0.23 rounds to 443.
            return static_cast<int>(std::lround(w0 + (w1 - w0) * (trait - x0) / (x1 - x0)));
        }
    }
    return 900;
}

}  // namespace tarvi::type::FontLookup
